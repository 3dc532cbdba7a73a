// Every sound effect of the game, synthesised. One function per file; the table at the end
// names them exactly as the game plays them.
#include "sounds.h"

namespace synth {

namespace {

// Partials as pairs of frequency multiple and strength. Whole multiples blend into one pitch; the
// uneven ones of kMetal, such as 2.76, give a clang.
const std::vector<std::pair<double, double>> kBell = {
    {1, 1}, {2, 0.45}, {3, 0.2}, {4.16, 0.12}, {5.43, 0.05}};
const std::vector<std::pair<double, double>> kPluck = {{1, 1}, {2, 0.5}, {3, 0.28}, {4, 0.12}};
const std::vector<std::pair<double, double>> kSoft = {{1, 1}, {2, 0.18}};
const std::vector<std::pair<double, double>> kMetal = {{1, 1}, {2.76, 0.6}, {5.4, 0.4}, {8.93, 0.25}};

// Pitch is a MIDI note number, where 12 steps make an octave and 69 is the A at 440 Hz; fractions
// are allowed. Glide and attack keep Tone's defaults, so a caller that wants others must set them
// before it calls add.
Tone tone(double midi, double seconds, double gain, double decay,
          const std::vector<std::pair<double, double>>& p) {
    Tone t;
    t.hz = noteHz(midi);
    t.seconds = seconds;
    t.gain = gain;
    t.decay = decay;
    t.partials = p;
    return t;
}

// Scatters short high notes over t0 to t0 + spread. n.next() * 0.5 + 0.5 maps -1..1 to 0..1, so
// pitches fall between 96 and 104. Each note takes two draws, time first, and the same seed gives
// the same pattern.
void sparkle(Buf& b, double t0, double spread, int count, uint32_t seed, double gain) {
    Noise n(seed);
    for (int i = 0; i < count; ++i) {
        double t = t0 + spread * (n.next() * 0.5 + 0.5);
        double midi = 96 + 8 * (n.next() * 0.5 + 0.5);
        add(b, t, tone(midi, 0.18, gain, 22, kSoft));
    }
}

Buf click() {
    Buf b = silence(0.09);
    Tone t = tone(84, 0.07, 0.6, 60, kSoft);
    t.glide = 0.7;
    add(b, 0, t);
    addNoise(b, 0, 0.02, 0.25, 3000, 2000, 1.5, 0.0005, 200, 11);
    return b;
}

Buf hover() {
    Buf b = silence(0.12);
    Tone t = tone(88, 0.11, 0.4, 30, kSoft);
    t.glide = 1.12;
    add(b, 0, t);
    return b;
}

Buf drop() {
    Buf b = silence(0.2);
    Tone t = tone(50, 0.18, 0.9, 22, kSoft);
    t.glide = 0.8;
    add(b, 0, t);
    add(b, 0, tone(69, 0.08, 0.25, 45, kPluck));
    addNoise(b, 0, 0.05, 0.35, 1800, 900, 1.2, 0.001, 70, 21);
    return b;
}

// Line clears rise with the number of lines: a higher root and a fuller arpeggio each time.
Buf lines(int k) {
    // Indexed by the line count, so k must be 1 to 7; entry 0 is only filler.
    static const int roots[8] = {0, 72, 74, 76, 79, 81, 84, 86};
    Buf b = silence(0.55 + 0.06 * k);
    int root = roots[k];
    const int steps[5] = {0, 4, 7, 12, 16};
    // One line plays 3 notes: 72, 76, 79. From three lines on all 5 steps are used, and min keeps
    // the index inside the array; beyond that the higher root, the length and the sparkle still
    // grow.
    int notes = std::min(5, 2 + k);
    for (int i = 0; i < notes; ++i) add(b, i * 0.045, tone(root + steps[i], 0.5, 0.32, 7.5, kBell));
    Tone whoosh;
    addNoise(b, 0, 0.25, 0.18 + 0.03 * k, 1500, 6000 + 800 * k, 2.0, 0.01, 12, 100 + k);
    // Starts at three lines with 9 notes and reaches 21 at seven. Adding k to the seeds gives each
    // file its own pattern.
    if (k >= 3) sparkle(b, 0.12, 0.3, 3 * k, 200 + k, 0.08);
    // Comes after all the parts are mixed in, because it works on what the buffer holds; a part
    // added later would stay dry.
    reverb(b, 0.22, 0.03, 0.25);
    return b;
}

Buf hitcoll() {
    Buf b = silence(0.45);
    Tone t = tone(45, 0.3, 0.9, 12, kSoft);
    t.glide = 0.7;
    add(b, 0, t);
    add(b, 0.02, tone(79, 0.35, 0.3, 9, kBell));
    add(b, 0.05, tone(86, 0.3, 0.22, 10, kBell));
    addNoise(b, 0, 0.2, 0.3, 4000, 8000, 1.5, 0.002, 18, 31);
    reverb(b, 0.2, 0.03, 0.15);
    return b;
}

Buf popStar() {
    Buf b = silence(0.32);
    Tone t = tone(62, 0.12, 0.7, 25, kSoft);
    t.glide = 3.0;
    add(b, 0, t);
    sparkle(b, 0.06, 0.12, 4, 41, 0.12);
    reverb(b, 0.18, 0.025, 0.1);
    return b;
}

Buf fanfare() {
    Buf b = silence(1.7);
    const int notes[5] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) add(b, i * 0.11, tone(notes[i], 0.9, 0.3, 4.0, kBell));
    // The held chord enters at 0.44, together with the fifth note above (4 * 0.11). It ends at
    // 1.64, inside the 1.7 seconds.
    for (int n : {60, 64, 67, 72}) {
        Tone p = tone(n, 1.2, 0.12, 1.6, kSoft);
        p.attack = 0.12;
        add(b, 0.44, p);
    }
    sparkle(b, 0.5, 0.7, 10, 51, 0.07);
    reverb(b, 0.28, 0.035, 0.3);
    return b;
}

Buf ready() {
    Buf b = silence(0.95);
    add(b, 0, tone(67, 0.45, 0.4, 6, kBell));
    // The second step plays two notes at once, 74 and 79, so it sounds fuller than the first.
    add(b, 0.22, tone(74, 0.65, 0.45, 4.5, kBell));
    add(b, 0.22, tone(79, 0.65, 0.25, 4.5, kBell));
    sparkle(b, 0.25, 0.3, 5, 61, 0.06);
    reverb(b, 0.25, 0.03, 0.2);
    return b;
}

// Loops while the result screen counts up: ticks at a steady rate, length a whole number of them.
Buf scoreTicks() {
    const double period = 0.06;
    // Eight ticks make 0.48 s. The last one ends at 0.465, so nothing is cut at the seam, and the
    // even number keeps the two pitches alternating when the loop restarts.
    Buf b = silence(period * 8);
    for (int i = 0; i < 8; ++i) add(b, i * period, tone(i % 2 ? 91 : 96, 0.045, 0.35, 70, kSoft));
    return b;
}

Buf combo(int level) {
    Buf b = silence(0.7 + 0.1 * level);
    int root = 67 + 2 * level;
    // The steps rise by 5 and wrap at 17. Level 3 plays six notes with offsets 0, 5, 10, 15, 3, 8:
    // a climb, a fall back and a new climb. Level 0 stops after three.
    for (int i = 0; i < 3 + level; ++i) add(b, i * 0.06, tone(root + (i * 5) % 17, 0.4, 0.26, 7, kPluck));
    addNoise(b, 0, 0.4, 0.2, 800, 5000 + 1500 * level, 1.8, 0.03, 6, 70 + level);
    sparkle(b, 0.2, 0.3, 4 + 2 * level, 80 + level, 0.07);
    reverb(b, 0.25, 0.03, 0.2);
    return b;
}

Buf achievement(bool big) {
    Buf b = silence(big ? 1.5 : 1.25);
    const int notes[4] = {76, 79, 83, 88};
    for (int i = 0; i < 4; ++i) add(b, i * 0.09, tone(notes[i], 0.8, 0.32, 4.5, kBell));
    // The big version adds a held chord under the same four notes, and its longer buffer gives
    // that room. The sparkle seeds differ too, so the two files do not share a pattern.
    if (big)
        for (int n : {64, 71, 76}) {
            Tone p = tone(n, 1.0, 0.12, 2.0, kSoft);
            p.attack = 0.08;
            add(b, 0.3, p);
        }
    sparkle(b, 0.3, 0.6, 8, big ? 91 : 92, 0.07);
    reverb(b, 0.3, 0.035, 0.25);
    return b;
}

Buf dead() {
    Buf b = silence(1.3);
    const int notes[4] = {71, 67, 64, 59};
    for (int i = 0; i < 4; ++i) {
        Tone t = tone(notes[i], 0.6, 0.36, 3.2, kSoft);
        t.attack = 0.01;
        add(b, i * 0.18, t);
    }
    // Filters before the reverb, so the echo is made from the already dulled notes.
    lowpass(b, 3500);
    reverb(b, 0.3, 0.04, 0.3);
    return b;
}

Buf crumble(uint32_t seed, double seconds) {
    Buf b = silence(seconds);
    Noise n(seed);
    for (int i = 0; i < 9; ++i) {
        // Spreads nine bursts with a jitter of up to 0.03 s. For 0.8 seconds they start around 0
        // to 0.53, and the 0.2 held back leaves room for the last burst of 0.16. The jitter can
        // put the first below zero, hence the max. seed + i gives each burst different noise.
        double t = (seconds - 0.2) * (i / 9.0) + 0.03 * n.next();
        addNoise(b, std::max(0.0, t), 0.16, 0.5, 900 + 400 * n.next(), 300, 2.5, 0.002, 25, seed + i);
    }
    Tone th = tone(40, 0.3, 0.5, 10, kSoft);
    th.glide = 0.8;
    add(b, 0, th);
    return b;
}

Buf hammer() {
    Buf b = silence(0.45);
    add(b, 0, tone(74, 0.4, 0.5, 10, kMetal));
    addNoise(b, 0, 0.05, 0.5, 5000, 2500, 1.2, 0.0005, 60, 111);
    reverb(b, 0.2, 0.025, 0.1);
    return b;
}

Buf hammerDrop() {
    Buf b = silence(0.55);
    Tone t = tone(43, 0.35, 0.9, 11, kSoft);
    t.glide = 0.75;
    add(b, 0, t);
    // Two weaker knocks at 0.06 and 0.16 follow the main hit, like a bounce.
    add(b, 0.06, tone(81, 0.2, 0.18, 18, kMetal));
    add(b, 0.16, tone(78, 0.2, 0.12, 18, kMetal));
    addNoise(b, 0, 0.12, 0.4, 1200, 500, 1.3, 0.001, 30, 121);
    return b;
}

Buf blockBreak() {
    Buf b = silence(0.45);
    addNoise(b, 0, 0.3, 0.6, 6000, 3000, 3.0, 0.001, 14, 131);
    // A separate generator for the pitches, which fall between 88 and 94; its seed differs from
    // that of the noise burst above.
    Noise n(132);
    for (int i = 0; i < 6; ++i)
        add(b, 0.02 + 0.035 * i, tone(88 + 6 * (n.next() * 0.5 + 0.5), 0.2, 0.18, 20, kBell));
    reverb(b, 0.18, 0.025, 0.1);
    return b;
}

// Five seconds, one tick a second, the last one brighter: the revive countdown.
Buf countdown() {
    Buf b = silence(5.0);
    for (int i = 0; i < 5; ++i) {
        double midi = i < 4 ? 81 : 88;
        add(b, i * 1.0, tone(midi, 0.3, 0.5, 14, kBell));
        // A quieter, lower tick on each half second, between the bell strokes.
        add(b, i * 1.0 + 0.5, tone(69, 0.12, 0.18, 40, kSoft));
    }
    reverb(b, 0.15, 0.025, 0.0);
    // Sets the length to exactly five seconds of samples, whatever the reverb left, so the file
    // keeps time with the count.
    b.resize(size_t(5.0 * kRate));
    return b;
}

Buf bomb() {
    Buf b = silence(1.0);
    Tone t = tone(40, 0.9, 1.0, 4.5, kSoft);
    t.glide = 0.45;
    add(b, 0, t);
    addNoise(b, 0, 0.8, 0.9, 900, 120, 0.9, 0.002, 5, 141);
    // Applied to tone and noise together, so the whole blast is dulled.
    lowpass(b, 2500);
    return b;
}

Buf rotate() {
    Buf b = silence(0.2);
    addNoise(b, 0, 0.18, 0.7, 700, 3800, 3.0, 0.03, 8, 151);
    Tone t = tone(79, 0.12, 0.16, 25, kSoft);
    t.glide = 1.3;
    add(b, 0.04, t);
    return b;
}

Buf getProp() {
    Buf b = silence(0.8);
    const int notes[5] = {79, 84, 88, 91, 96};
    for (int i = 0; i < 5; ++i) add(b, i * 0.05, tone(notes[i], 0.4, 0.28, 8, kBell));
    sparkle(b, 0.2, 0.3, 8, 161, 0.07);
    reverb(b, 0.25, 0.03, 0.15);
    return b;
}

}  // namespace

// Builds every sound anew and returns them with their file names. The order of the list has no
// effect on the sounds, as each has its own buffer and fixed seeds.
std::vector<Sound> effects() {
    std::vector<Sound> s;
    // Takes the buffer by value and moves it into the list, so the samples are not copied again.
    // All effects get the same loudness target.
    auto fx = [&](const char* name, Buf b) { s.push_back({name, std::move(b), kEffectLoudness}); };
    fx("sound/click.mp3", click());
    fx("sound/hover.mp3", hover());
    fx("sound/hitcoll2.mp3", hitcoll());
    fx("sound/pop_star.mp3", popStar());
    fx("sound/hwin.mp3", fanfare());
    fx("sound/ready.mp3", ready());
    fx("sound/score.mp3", scoreTicks());
    // A higher number in the name gets a higher level: 11, 6, 1 and the plain name map to 3, 2, 1
    // and 0.
    fx("sound/exp5/combo11.mp3", combo(3));
    fx("sound/exp5/combo6.mp3", combo(2));
    fx("sound/exp5/combo1.mp3", combo(1));
    fx("sound/exp5/combo.mp3", combo(0));
    fx("sound/achieveOneAch.mp3", achievement(false));
    fx("sound/good/dead.mp3", dead());
    fx("sound/good/drop.mp3", drop());
    fx("sound/good/die_break.mp3", crumble(171, 0.8));
    fx("sound/good/hammer.mp3", hammer());
    fx("sound/good/hammer_drop.mp3", hammerDrop());
    // The number in the name is the line count passed to lines, so this range must stay within its
    // roots table. The name is built as a string, which fx does not take, so the entry is added
    // directly.
    for (int k = 1; k <= 7; ++k) {
        std::string name = "sound/good/" + std::to_string(k) + ".mp3";
        s.push_back({name, lines(k), kEffectLoudness});
    }
    fx("sound/good/block_break.mp3", blockBreak());
    fx("sound/good/achievement.mp3", achievement(true));
    fx("sound/good/countdown.mp3", countdown());
    fx("sound/bomb.mp3", bomb());
    fx("sound/rotate.mp3", rotate());
    fx("sound/getprop.mp3", getProp());
    return s;
}

}  // namespace synth
