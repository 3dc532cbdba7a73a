// "sound/bgbird3.mp3": a calm loop for long sessions. Soft pad chords, a sparse plucked
// pentatonic line that never repeats within the loop, and distant bird calls. The loop is
// rendered twice and the second pass kept, so reverb tails run across the seam.
#include "sounds.h"

namespace synth {

namespace {

constexpr double kBeat = 60.0 / 66.0;  // 66 beats per minute
constexpr int kBars = 32;              // about two minutes before the loop comes round
constexpr double kLoop = kBars * 4 * kBeat;

void chirp(Buf& b, double t0, Noise& n) {
    int calls = 2 + int((n.next() * 0.5 + 0.5) * 3);
    double base = 3000 + 1200 * (n.next() * 0.5 + 0.5);
    for (int i = 0; i < calls; ++i) {
        Tone t;
        t.hz = base * (1 + 0.08 * i);
        t.seconds = 0.07;
        t.gain = 0.05;
        t.attack = 0.01;
        t.decay = 18;
        t.glide = 1.35;
        t.partials = {{1, 1}};
        add(b, t0 + i * 0.11, t);
    }
}

}  // namespace

Sound music() {
    // Two bars per chord: Cmaj9 - Am7 - Fmaj7 - G6sus, then Am7 - Fmaj7 - Cmaj9 - Em7, each twice.
    const int chords[8][4] = {{48, 55, 64, 71}, {45, 52, 60, 67}, {41, 52, 57, 64}, {43, 50, 57, 62},
                              {45, 52, 60, 67}, {41, 52, 57, 64}, {48, 55, 64, 71}, {40, 47, 55, 62}};
    const int scale[10] = {60, 62, 64, 67, 69, 72, 74, 76, 79, 81};
    Buf b = silence(kLoop * 2 + 1);
    Noise rng(2026);
    for (int pass = 0; pass < 2; ++pass) {
        double off = pass * kLoop;
        Noise mel(7);  // same melody both passes
        Noise birds(9);
        for (int bar = 0; bar < kBars; ++bar) {
            const int* ch = chords[((bar / 2) % 4) + (bar >= 16 ? 4 : 0)];
            if (bar % 2 == 0)
                for (int k = 0; k < 4; ++k) {
                    Tone p;
                    p.hz = noteHz(ch[k]);
                    p.seconds = 8 * kBeat + 1.2;
                    p.gain = k == 0 ? 0.11 : 0.07;
                    p.attack = 1.4;
                    p.decay = 0.12;
                    p.vibrato = 0;
                    p.partials = {{1, 1}, {2, 0.22}, {3, 0.06}};
                    add(b, off + bar * 4 * kBeat, p);
                }
            // Sparse melody: about one note in two beats, leaning on chord tones.
            int prev = 4;
            for (int beat = 0; beat < 4; ++beat) {
                // Density breathes: quieter passages every few bars keep the ear rested.
                double density = (bar % 8 < 6) ? 0.52 : 0.25;
                double r = mel.next() * 0.5 + 0.5;
                if (r > density) continue;
                int step = int((mel.next() * 0.5 + 0.5) * 5) - 2;
                prev = std::clamp(prev + step, bar >= 16 ? 2 : 0, 9);
                double t = off + (bar * 4 + beat + (mel.next() > 0.6f ? 0.5 : 0.0)) * kBeat;
                Tone n;
                n.hz = noteHz(scale[prev]);
                n.seconds = 2.2;
                n.gain = 0.09;
                n.attack = 0.006;
                n.decay = 1.8;
                n.partials = {{1, 1}, {2, 0.35}, {3, 0.12}, {4, 0.05}};
                add(b, t, n);
            }
            if (birds.next() > 0.25f) chirp(b, off + (bar * 4 + 1.5 + 2 * birds.next()) * kBeat, birds);
        }
    }
    (void)rng;
    lowpass(b, 6000);
    reverb(b, 0.45, 0.045, 0.0);
    size_t L = size_t(std::lround(kLoop * kRate));
    Buf loop(b.begin() + L, b.begin() + 2 * L);
    return {"sound/bgbird3.mp3", std::move(loop), kMusicLoudness, 56, true};
}

}  // namespace synth
