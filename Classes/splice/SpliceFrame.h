#pragma once
// Frame codes around a splice figure and the cell ids they become.

#include "splice/SpliceTypes.h"

// The grid value of a figure cell, or the frame code (3..48) of an outside cell, 0 for no frame.
// Reads only inside both the width x height rectangle and the grid's real extent.
int spliceFrameCode(const SpliceGrid& grid, int width, int height, int row, int col);

// The cell id a board cell shows for a value of spliceFrameCode: 0 shows nothing.
int spliceCellIdForValue(int value);

// Cell ids with a meaning of their own.
constexpr int kSpliceIdNone = 0;
constexpr int kSpliceIdOpen = 8;   // the only id that accepts a piece
constexpr int kSpliceIdFixed = 9;  // grid value 2
