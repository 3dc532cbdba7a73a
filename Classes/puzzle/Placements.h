#pragma once
// Every shape of the catalogue at every angle, prepared once for a board size: the cells as bit
// offsets, the anchors where the shape stays on the board, and the cells it covers from each of
// them.

#include <array>
#include <memory>
#include <vector>

#include "puzzle/BitBoard.h"
#include "puzzle/BoardModel.h"

namespace puzzle {

// 0, 90, 180, 270 -> 0..3; any other angle turns nothing, as rotate_ does.
constexpr int angleIndex(int angle) { return angle == 90 ? 1 : angle == 180 ? 2 : angle == 270 ? 3 : 0; }
constexpr int angleOf(int index) { return 90 * index; }

// Cells of one offset row or column of a shape: the trial score of a generation needs only how
// many of the shape's cells share each board line.
struct LineGroup {
    int offset = 0;
    int cells = 0;
};

template <int N>
struct ShapeBits {
    using Word = typename Bits<N>::Word;
    // false for a shape with a repeated cell: it fits, but a generation trial never scores it
    // (the second copy meets the mark of the first)
    bool valid = true;
    int count = 0;
    std::array<CellOffset, kMaxShapeCells> cells{};  // rotated, stored order
    std::array<int, kMaxShapeCells> shift{};        // row * N + col of each cell
    Word legal = 0;                                 // anchors with every cell on the board
    int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
    int colGroupCount = 0, rowGroupCount = 0;
    std::array<LineGroup, kMaxShapeCells> colGroups{};
    std::array<LineGroup, kMaxShapeCells> rowGroups{};
    std::array<Word, N * N> mask{};  // cells covered from each anchor (0 where not legal)

    // Anchors from which no cell of the shape meets `taken` (legal anchors only).
    Word freeAnchors(Word taken) const {
        Word blocked = 0;
        for (int i = 0; i < count; ++i) blocked |= Bits<N>::toAnchor(taken, shift[i]);
        return legal & ~blocked;
    }
};

template <int N>
class Placements {
public:
    explicit Placements(const ShapeCatalogue& shapes);
    int size() const { return static_cast<int>(shapes_.size()); }
    // null for a shape index outside the catalogue
    const ShapeBits<N>* get(int shape, int angle) const {
        if (shape < 0 || shape >= size()) return nullptr;
        return &shapes_[shape][angleIndex(angle)];
    }

private:
    std::vector<std::array<ShapeBits<N>, 4>> shapes_;
};

// The catalogue and its placements for one board size (8 or 10).
class PlacementTable {
public:
    PlacementTable(const ShapeCatalogue& shapes, int boardSize);
    const ShapeCatalogue& shapes() const { return shapes_; }
    int boardSize() const { return size_; }
    const Placements<8>& eight() const { return *eight_; }
    const Placements<10>& ten() const { return *ten_; }
    template <int N>
    const Placements<N>& of() const {
        if constexpr (N == 8) return *eight_;
        else return *ten_;
    }

private:
    ShapeCatalogue shapes_;
    int size_ = 10;
    std::unique_ptr<Placements<8>> eight_;
    std::unique_ptr<Placements<10>> ten_;
};

}  // namespace puzzle
