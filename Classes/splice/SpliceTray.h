#pragma once
// Tray slots for a level's pieces, in two rows for five and more pieces.

#include <optional>
#include <utility>
#include <vector>

#include "splice/SpliceTypes.h"

// Pieces wait in the tray at this scale.
inline constexpr float kSpliceTrayScale = 0.4f;
// The least room between two pieces in the tray, in design points, so they never touch.
inline constexpr float kSpliceTrayGap = 4.f;

// `centre` is the tray image's anchor point in the world, `width` 0.9 of its width and
// `rowOffset` a quarter of 0.8 of its height. A count without a layout (outside 2..10) leaves
// every slot at the origin.
std::vector<SplicePoint> spliceTrayPositions(int count, SplicePoint centre, float width, float rowOffset);

// The slots for a tray image of imageWidth x imageHeight whose anchor point is `centre`.
std::vector<SplicePoint> spliceTraySlots(int count, SplicePoint centre, float imageWidth, float imageHeight);

// The box a piece covers in its tray slot: the shape's bounding box at tray scale, centred on
// the slot, each cell `pitch` wide at scale 1.
struct SpliceBox {
    float left = 0.f;
    float bottom = 0.f;
    float right = 0.f;
    float top = 0.f;
};
SpliceBox spliceTrayPieceBox(const SpliceShapeCells& cells, SplicePoint slot, float pitch);

// The first two pieces (by index) that come closer than kSpliceTrayGap in their slots, or none.
std::optional<std::pair<int, int>> spliceTrayOverlap(const std::vector<SpliceShapeCells>& pieces,
                                                     const std::vector<SplicePoint>& slots, float pitch);
