#pragma once
// Plain data of the main board and its pieces, shared by the rules (fit, lines, generation, game
// over). No nodes here: the layer copies its cells into these before it asks a rule.

#include <array>
#include <cstdint>
#include <vector>

namespace puzzle {

// Storage is always 10 x 10 (index row * 10 + col); the 8 x 8 board uses the top-left part.
constexpr int kGridStride = 10;
constexpr int kGridCells = kGridStride * kGridStride;
constexpr int kMaxShapeCells = 9;

// Cell state ids of the main board.
constexpr int kCellEmpty = 0;
constexpr int kCellHint = 7;        // empty, drawn highlighted
constexpr int kCellDiamondBase = 7; // diamond of colour k has id k + 7
constexpr int kCellFiller = 20;     // tutorial filler: occupied, never completes a line

inline bool isFreeForPlacement(int id) { return id == kCellEmpty || id == kCellHint; }
inline bool isOccupied(int id) { return !isFreeForPlacement(id); }

struct CellOffset {
    int row = 0;
    int col = 0;
    bool operator==(const CellOffset&) const = default;
};

// One shape of the catalogue: its cell offsets in stored order, the reference cell first.
struct Shape {
    int count = 0;
    std::array<CellOffset, kMaxShapeCells> cells{};

    static Shape of(std::initializer_list<CellOffset> offsets);
    void push(CellOffset c);
    const CellOffset* begin() const { return cells.data(); }
    const CellOffset* end() const { return cells.data() + count; }
};

using ShapeCatalogue = std::vector<Shape>;

// Offset of a cell turned with its tray slot (angle 0, 90, 180 or 270).
CellOffset rotate_(CellOffset c, int angle);

struct BoardIds {
    int rows = 10;
    int cols = 10;
    std::array<int, kGridCells> id{};

    int at(int row, int col) const { return id[row * kGridStride + col]; }
    int& at(int row, int col) { return id[row * kGridStride + col]; }
    bool onBoard(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }
};

// A tray slot as the rules see it.
struct TraySlot {
    bool hasPiece = false;
    int shapeIndex = 0;
    int angle = 0;
};

// The fit rule: every rotated cell lies on the board on a cell of id 0 or 7. A shape without
// cells fits everywhere.
bool fitsAt(const BoardIds& board, const Shape& shape, int angle, int row, int col);

}  // namespace puzzle
