/*
 * Prepares bit-level placement data for a catalogue of shapes, so that later fit tests need only
 * word operations. Each shape is turned to its four angles, and each turn gets its cell shifts,
 * its legal anchors and a cover mask per anchor. Only the set for the chosen board size is built,
 * so callers must ask for that size alone.
 */
#include "puzzle/Placements.h"

#include <algorithm>

namespace puzzle {

namespace {

// Columns 0, 0, 1 end up as the groups {0, 2} and {1, 1}. One call per cell keeps the count within
// the array.
void addToGroup(std::array<LineGroup, kMaxShapeCells>& groups, int& count, int offset) {
    for (int g = 0; g < count; ++g)
        if (groups[g].offset == offset) {
            ++groups[g].cells;
            return;
        }
    groups[count++] = {offset, 1};
}

template <int N>
ShapeBits<N> prepare(const Shape& shape, int angle) {
    using B = Bits<N>;
    ShapeBits<N> p;
    p.count = shape.count;
    if (shape.count == 0) {  // fits everywhere
        p.legal = B::all();
        return p;
    }
    for (int i = 0; i < shape.count; ++i) {
        const CellOffset k = rotate_(shape.cells[i], angle);
        for (int j = 0; j < i; ++j)
            if (p.cells[j] == k) p.valid = false;
        p.cells[i] = k;
        p.shift[i] = k.row * N + k.col;
        if (i == 0) {
            p.minRow = p.maxRow = k.row;
            p.minCol = p.maxCol = k.col;
        }
        p.minRow = std::min(p.minRow, k.row);
        p.maxRow = std::max(p.maxRow, k.row);
        p.minCol = std::min(p.minCol, k.col);
        p.maxCol = std::max(p.maxCol, k.col);
        addToGroup(p.colGroups, p.colGroupCount, k.col);
        addToGroup(p.rowGroups, p.rowGroupCount, k.row);
    }
    // A bar over rows 0 to 2 on an 8-row board may be anchored at rows 0 to 5; a cell at column -1
    // makes column 1 the first legal one.
    p.legal = B::rect(std::max(0, -p.minRow), std::min(N - 1, N - 1 - p.maxRow), std::max(0, -p.minCol),
                      std::min(N - 1, N - 1 - p.maxCol));
    // Only legal anchors are used, so no shifted bit can leave the board or wrap into a
    // neighbouring row.
    forEachBit(p.legal, [&](int a) {
        typename B::Word m = 0;
        for (int i = 0; i < p.count; ++i) m |= B::bit(a + p.shift[i]);
        p.mask[a] = m;
    });
    return p;
}

}  // namespace

template <int N>
Placements<N>::Placements(const ShapeCatalogue& shapes) {
    shapes_.resize(shapes.size());
    for (size_t s = 0; s < shapes.size(); ++s)
        for (int a = 0; a < 4; ++a) shapes_[s][a] = prepare<N>(shapes[s], angleOf(a));
}

template class Placements<8>;
template class Placements<10>;

PlacementTable::PlacementTable(const ShapeCatalogue& shapes, int boardSize)
    : shapes_(shapes), size_(boardSize == 8 ? 8 : 10) {
    if (size_ == 8) eight_ = std::make_unique<Placements<8>>(shapes_);
    else ten_ = std::make_unique<Placements<10>>(shapes_);
}

}  // namespace puzzle
