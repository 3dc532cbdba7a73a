#pragma once
// Tray slots for a level's pieces, in two rows for five and more pieces.

#include <vector>

#include "splice/SpliceTypes.h"

// `centre` is the tray image's anchor point in the world, `width` 0.9 of its width and
// `rowOffset` a quarter of 0.8 of its height. A count without a layout (outside 2..10) leaves
// every slot at the origin.
std::vector<SplicePoint> spliceTrayPositions(int count, SplicePoint centre, float width, float rowOffset);
