#pragma once
// A board as one machine word: bit row * N + col is cell (row, col). The 10 x 10 board takes
// 100 bits of a 128-bit word, the 8 x 8 board exactly 64. A fit test is then an AND, a full line
// a compare, and "every anchor where a shape fits" a handful of shifts.

#include <array>
#include <bit>
#include <cstdint>

namespace puzzle {

using u128 = unsigned __int128;

template <int N>
struct BoardWord;
template <>
struct BoardWord<8> {
    using type = uint64_t;
};
template <>
struct BoardWord<10> {
    using type = u128;
};

inline int popcount(uint64_t w) { return std::popcount(w); }
inline int popcount(u128 w) {
    return std::popcount(static_cast<uint64_t>(w)) + std::popcount(static_cast<uint64_t>(w >> 64));
}
// Index of the lowest set bit; the word must not be 0.
inline int lowestBit(uint64_t w) { return std::countr_zero(w); }
inline int lowestBit(u128 w) {
    const auto lo = static_cast<uint64_t>(w);
    return lo ? std::countr_zero(lo) : 64 + std::countr_zero(static_cast<uint64_t>(w >> 64));
}

template <int N>
struct Bits {
    using Word = typename BoardWord<N>::type;
    static constexpr int kCells = N * N;

    static constexpr Word bit(int index) { return Word{1} << index; }
    static constexpr Word cell(int row, int col) { return bit(row * N + col); }
    static constexpr Word all() {
        if constexpr (kCells == 8 * sizeof(Word)) return ~Word{0};
        else return (Word{1} << kCells) - 1;
    }
    static constexpr Word row(int r) { return ((Word{1} << N) - 1) << (r * N); }
    static constexpr Word col(int c) {
        Word w = 0;
        for (int r = 0; r < N; ++r) w |= cell(r, c);
        return w;
    }
    // Cells of the rectangle rows [r0, r1] x cols [c0, c1]; empty when either range is.
    static constexpr Word rect(int r0, int r1, int c0, int c1) {
        if (r0 > r1 || c0 > c1) return 0;
        const Word rowBits = ((Word{1} << (c1 - c0 + 1)) - 1) << c0;
        Word w = 0;
        for (int r = r0; r <= r1; ++r) w |= rowBits << (r * N);
        return w;
    }
    // Moves bit (a + d) to bit a: with d the offset of a shape cell, the cells it covers from
    // every anchor at once.
    static constexpr Word toAnchor(Word w, int d) { return d >= 0 ? w >> d : w << -d; }
};

template <int N>
struct LineMasks {
    using B = Bits<N>;
    using Word = typename B::Word;
    std::array<Word, N> rows{};
    std::array<Word, N> cols{};
    constexpr LineMasks() {
        for (int i = 0; i < N; ++i) {
            rows[i] = B::row(i);
            cols[i] = B::col(i);
        }
    }
};
template <int N>
inline constexpr LineMasks<N> kLines{};

// Calls f(index) for every set bit, lowest first (row-major scan order).
template <typename Word, typename F>
inline void forEachBit(Word w, F&& f) {
    while (w) {
        f(lowestBit(w));
        w &= w - 1;
    }
}

}  // namespace puzzle
