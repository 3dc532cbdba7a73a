// Small synthesis kit for the sound generator: oscillators, envelopes, filters, a room reverb
// and loudness measurement. Mono, 44.1 kHz, floats in -1..1. Deterministic (seeded noise).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Buf = std::vector<float>;

inline Buf silence(double seconds) {
    return Buf(size_t(std::lround(seconds * kRate)), 0.f);
}
inline double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    float next() {  // uniform in -1..1
        s = s * 1664525u + 1013904223u;
        return float(int32_t(s)) / 2147483648.f;
    }
};

// Add a tone starting at t0: sine partials with exponential decay, soft attack, optional pitch
// glide (ratio reached over the tone) — the building block of chimes, plucks and thumps.
struct Tone {
    double hz = 440, seconds = 0.5, gain = 0.5, attack = 0.004, decay = 6.0;  // decay: 1/s
    double glide = 1.0;                                                       // end pitch / start pitch
    std::vector<std::pair<double, double>> partials = {{1.0, 1.0}};           // (ratio, gain)
    double vibrato = 0;  // depth in semitones (slow, for pads)
};

inline void add(Buf& b, double t0, const Tone& t) {
    size_t start = size_t(std::lround(t0 * kRate));
    size_t n = size_t(std::lround(t.seconds * kRate));
    if (b.size() < start + n) b.resize(start + n, 0.f);
    size_t np = t.partials.size();
    // Decays run as per-sample multipliers; a steady pitch turns each partial by a fixed
    // rotation, so only glides and vibrato need a sine per sample.
    std::vector<double> ph(np, 0.0), px(np, 0.0), py(np, 1.0), rc(np), rs(np), pe(np, 1.0), pm(np);
    bool steady = t.glide == 1.0 && t.vibrato == 0;
    for (size_t k = 0; k < np; ++k) {
        double w = kTau * t.hz * t.partials[k].first / kRate;
        rc[k] = std::cos(w);
        rs[k] = std::sin(w);
        pm[k] = std::exp(-t.decay * (k ? 1.0 + k * 0.5 : 1.0) / kRate);
        px[k] = 0;
        py[k] = 1;
    }
    double release = std::min(0.03, t.seconds * 0.3);
    double glideStep = std::pow(t.glide, 1.0 / (t.seconds * kRate)), f = t.hz;
    for (size_t i = 0; i < n; ++i) {
        double tt = double(i) / kRate;
        double env = std::min(1.0, tt / t.attack);
        double tail = t.seconds - tt;
        if (tail < release) env *= tail / release;  // no click at the end
        double v = 0;
        if (steady) {
            for (size_t k = 0; k < np; ++k) {
                double x = px[k] * rc[k] + py[k] * rs[k];
                double y = py[k] * rc[k] - px[k] * rs[k];
                px[k] = x;
                py[k] = y;
                v += x * t.partials[k].second * pe[k];
                pe[k] *= pm[k];
            }
        } else {
            double fi = f;
            if (t.vibrato > 0) fi *= std::pow(2.0, t.vibrato * std::sin(kTau * 4.5 * tt) / 12.0);
            for (size_t k = 0; k < np; ++k) {
                ph[k] += kTau * fi * t.partials[k].first / kRate;
                v += std::sin(ph[k]) * t.partials[k].second * pe[k];
                pe[k] *= pm[k];
            }
            f *= glideStep;
        }
        b[start + i] += float(v * env * t.gain);
    }
}

// Filtered noise burst (band-pass swept from f0 to f1), for swishes, crumbles and booms.
inline void addNoise(Buf& b, double t0, double seconds, double gain, double f0, double f1, double q,
                     double attack, double decay, uint32_t seed) {
    size_t start = size_t(std::lround(t0 * kRate));
    size_t n = size_t(std::lround(seconds * kRate));
    if (b.size() < start + n) b.resize(start + n, 0.f);
    Noise nz(seed);
    double z1 = 0, z2 = 0;
    double release = std::min(0.03, seconds * 0.3);
    for (size_t i = 0; i < n; ++i) {
        double tt = double(i) / kRate;
        double f = f0 * std::pow(f1 / f0, tt / seconds);
        // State-variable band-pass.
        double F = 2 * std::sin(kTau / 2 * std::min(f, kRate / 6.0) / kRate);
        double x = nz.next();
        double hp = x - z2 - z1 / q;
        z1 += F * hp;
        z2 += F * z1;
        double env = std::min(1.0, tt / attack) * std::exp(-decay * tt);
        double tail = seconds - tt;
        if (tail < release) env *= tail / release;
        b[start + i] += float(z1 * env * gain);
    }
}

// Schroeder-style room: four combs and two all-passes; wet mix added to the dry signal.
inline void reverb(Buf& b, double wet, double roomSeconds, double tail) {
    b.resize(b.size() + size_t(tail * kRate), 0.f);
    const int combLen[4] = {1557, 1617, 1491, 1422};
    const int apLen[2] = {225, 556};
    double scale = roomSeconds / 0.035;
    double fb = 0.78;
    Buf out(b.size(), 0.f);
    for (int c = 0; c < 4; ++c) {
        int L = std::max(50, int(combLen[c] * scale));
        std::vector<double> d(L, 0.0);
        double lp = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            double y = d[i % L];
            lp = y * 0.6 + lp * 0.4;  // damping
            d[i % L] = b[i] + lp * fb;
            out[i] += float(y * 0.25);
        }
    }
    for (int a = 0; a < 2; ++a) {
        int L = apLen[a];
        std::vector<double> d(L, 0.0);
        for (size_t i = 0; i < out.size(); ++i) {
            double buf = d[i % L];
            double x = out[i];
            double y = -x + buf;
            d[i % L] = x + buf * 0.5;
            out[i] = float(y);
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] += float(out[i] * wet);
}

inline void lowpass(Buf& b, double hz) {
    double a = 1 - std::exp(-kTau * hz / kRate), z = 0;
    for (float& v : b) v = float(z += a * (v - z));
}

inline void highpass(Buf& b, double hz) {
    double a = 1 - std::exp(-kTau * hz / kRate), z = 0;
    for (float& v : b) {
        z += a * (v - z);
        v = float(v - z);
    }
}

// Loudness: mean energy of the 20 ms blocks within 20 dB of the loudest block, in dBFS.
// The gate keeps short effects with long quiet tails comparable to dense ones.
inline double loudnessDb(const Buf& b) {
    const size_t block = kRate / 50;
    std::vector<double> e;
    for (size_t i = 0; i + block <= b.size(); i += block) {
        double s = 0;
        for (size_t k = 0; k < block; ++k) s += double(b[i + k]) * b[i + k];
        e.push_back(s / block);
    }
    if (e.empty()) return -120;
    double mx = *std::max_element(e.begin(), e.end());
    double sum = 0;
    int n = 0;
    for (double v : e)
        if (v >= mx * 0.01) {
            sum += v;
            ++n;
        }
    return 10 * std::log10(std::max(sum / n, 1e-12));
}

inline double peakDb(const Buf& b) {
    double p = 1e-9;
    for (float v : b) p = std::max(p, double(std::fabs(v)));
    return 20 * std::log10(p);
}

// Bring a sound to the target loudness, then keep peaks under the ceiling with a soft knee.
inline void master(Buf& b, double targetDb, bool loop = false, double ceilingDb = -1.5) {
    double g = std::pow(10.0, (targetDb - loudnessDb(b)) / 20);
    for (float& v : b) v = float(v * g);
    double ceil = std::pow(10.0, ceilingDb / 20);
    for (int pass = 0; pass < 3; ++pass) {
        for (float& v : b) {
            double a = std::fabs(v);
            double knee = ceil * 0.7;
            if (a > knee)
                v = float((v > 0 ? 1 : -1) * (knee + (ceil - knee) * std::tanh((a - knee) / (ceil - knee))));
        }
        double again = std::pow(10.0, (targetDb - loudnessDb(b)) / 20);
        if (std::fabs(20 * std::log10(again)) < 0.1) break;
        for (float& v : b) v = float(v * again);
    }
    // Fade the last 5 ms so every effect ends in silence; a loop runs on into its own start.
    if (loop) return;
    size_t f = std::min(b.size(), size_t(kRate / 200));
    for (size_t i = 0; i < f; ++i) b[b.size() - 1 - i] *= float(i) / f;
}

}  // namespace synth
