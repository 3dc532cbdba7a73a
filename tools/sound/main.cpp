// sound: synthesises every sound of the game and encodes it to MP3 with LAME.
//   sound [OUT_DIR] [--wav WAV_DIR]
// Prints each file's length, loudness and peak. Output is deterministic.
#include <lame/lame.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sounds.h"

namespace {

// Clamping comes before scaling because a sample beyond ±1 would not fit in int16_t. The scale is
// symmetric: -1 becomes -32767, and 0.5 gives 16383.5, which lround takes to 16384.
std::vector<int16_t> toPcm16(const synth::Buf& b) {
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(b[i], -1.f, 1.f) * 32767.f));
    return out;
}

// Encodes the whole sound in memory and writes it in one go, because the first frame can only be
// completed once all samples are in.
bool encode(const std::string& path, const std::vector<int16_t>& pcm, int kbps) {
    lame_t l = lame_init();
    lame_set_num_channels(l, 1);
    lame_set_mode(l, MONO);
    lame_set_in_samplerate(l, synth::kRate);
    lame_set_out_samplerate(l, synth::kRate);
    lame_set_brate(l, kbps);
    lame_set_quality(l, 5);
    lame_set_bWriteVbrTag(l, 1);  // the info tag lets decoders trim encoder padding
    if (lame_init_params(l) < 0) {
        lame_close(l);
        return false;
    }
    // LAME's worst-case size is 1.25 bytes per sample plus 7200; the rest is headroom. One second,
    // 44100 samples, reserves 55125 + 8224 = 63349 bytes.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 1024);
    std::vector<int16_t> copy = pcm;
    // The call wants a left and a right channel, so the mono data is passed for both; the length
    // counts samples per channel.
    int n = lame_encode_buffer(l, copy.data(), copy.data(), int(copy.size()), mp3.data(), int(mp3.size()));
    if (n < 0) {
        lame_close(l);
        return false;
    }
    int m = lame_encode_flush(l, mp3.data() + n, int(mp3.size()) - n);
    size_t total = size_t(n) + size_t(std::max(m, 0));
    // Rewrite the first frame with the filled-in info tag.
    std::vector<unsigned char> tag(4096);
    // This must follow the flush, when the stream totals are known, and precede lame_close, which
    // frees the encoder.
    size_t tagLen = lame_get_lametag_frame(l, tag.data(), tag.size());
    lame_close(l);
    // The tag replaces the frame reserved at the start, so the total length stays the same.
    if (tagLen > 0 && tagLen <= total) std::copy(tag.begin(), tag.begin() + tagLen, mp3.begin());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(total));
    return bool(f);
}

void writeWav(const std::string& path, const std::vector<int16_t>& pcm) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then two per sample.
    u32(36 + uint32_t(pcm.size() * 2));
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(synth::kRate);
    u32(synth::kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(uint32_t(pcm.size() * 2));
    f.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = POLYBLOCK_ASSETS_DIR, wav;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--wav" && i + 1 < argc)
            wav = argv[++i];
        else
            out = a;
    }
    std::vector<synth::Sound> all = synth::effects();
    all.push_back(synth::music());
    int failures = 0;
    std::printf("%-28s %8s %10s %8s\n", "file", "seconds", "loudness", "peak");
    for (synth::Sound& s : all) {
        // Mastering edits the samples in place, so it must run before the conversion; the printed
        // levels therefore describe the mastered sound, before MP3 encoding.
        synth::master(s.pcm, s.loudness, s.loop);
        std::vector<int16_t> pcm = toPcm16(s.pcm);
        std::filesystem::path p = std::filesystem::path(out) / s.name;
        std::filesystem::create_directories(p.parent_path());
        // A failed file is counted and the run goes on, ending with exit code 1.
        if (!encode(p.string(), pcm, s.kbps)) {
            std::fprintf(stderr, "sound: cannot write %s\n", p.c_str());
            ++failures;
        }
        if (!wav.empty()) {
            std::filesystem::path w = std::filesystem::path(wav) / s.name;
            std::filesystem::create_directories(w.parent_path());
            writeWav(w.replace_extension(".wav").string(), pcm);
        }
        std::printf("%-28s %8.3f %8.1f dB %5.1f dB\n", s.name.c_str(), double(s.pcm.size()) / synth::kRate,
                    synth::loudnessDb(s.pcm), synth::peakDb(s.pcm));
    }
    return failures ? 1 : 0;
}
