/*
 * Computes where waiting pieces sit in the tray and checks that they keep their distance. The
 * piece count picks a fixed layout of one or two rows centred on the tray, scaled by the size of
 * the tray image. A separate check turns each piece and its slot into a box at tray scale and
 * compares the boxes pairwise, so a level's shapes can be tested against the layout. Nothing is
 * kept between calls.
 */
#include "splice/SpliceTray.h"

#include <algorithm>

std::vector<SplicePoint> spliceTrayPositions(int count, SplicePoint centre, float width, float rowOffset) {
    const float cx = centre.x;
    const float cy = centre.y;
    const float w = width;
    const float lower = cy - rowOffset;
    const float upper = cy + rowOffset;
    // Clamping to 0 keeps a negative count from turning into a huge unsigned size.
    std::vector<SplicePoint> slots(static_cast<std::size_t>(std::max(count, 0)));
    if (count < 2 || count > 10) return slots;

    for (int i = 0; i < count; ++i) {
        const float f = static_cast<float>(i);
        SplicePoint& p = slots[static_cast<std::size_t>(i)];
        if (count == 2) {
            p = {cx - w / 6 + f * w / 3, cy};
        } else if (count == 3) {
            p = {cx + (f - 1) * w / 4, cy};
        } else if (count == 4) {
            p = {cx - 0.3f * w + f * w / 5, cy};
        } else if (count <= 8) {
            // Five to eight pieces put four below and the rest above. With 7, f - 5 runs -1, 0, 1,
            // so the upper three sit at cx - w/4, cx and cx + w/4.
            if (i < 4) {
                p = {cx - 0.3f * w + f * w / 5, lower};
            } else if (count == 5) {
                p = {cx, upper};
            } else if (count == 6) {
                p = {cx - w / 6 + (f - 4) * w / 3, upper};
            } else if (count == 7) {
                p = {cx + (f - 5) * w / 4, upper};
            } else {
                p = {cx - 0.3f * w + (f - 4) * w / 5, upper};
            }
        } else if (i < 5) {
            p = {cx + (f - 2) * w / 6, lower};
        } else if (count == 9) {
            p = {cx - 0.3f * w + (f - 5) * w / 5, upper};
        } else {
            p = {cx + (f - 7) * w / 6, upper};
        }
    }
    return slots;
}

std::vector<SplicePoint> spliceTraySlots(int count, SplicePoint centre, float imageWidth, float imageHeight) {
    // An image 100 high gives a row offset of 20, so two rows lie 40 apart.
    return spliceTrayPositions(count, centre, imageWidth * 0.9f, imageHeight * 0.8f * 0.25f);
}

SpliceBox spliceTrayPieceBox(const SpliceShapeCells& cells, SplicePoint slot, float pitch) {
    if (cells.empty()) return {slot.x, slot.y, slot.x, slot.y};
    int minRow = cells.front().row, maxRow = minRow, minCol = cells.front().col, maxCol = minCol;
    for (const SpliceCellOffset& c : cells) {
        minRow = std::min(minRow, c.row);
        maxRow = std::max(maxRow, c.row);
        minCol = std::min(minCol, c.col);
        maxCol = std::max(maxCol, c.col);
    }
    // The + 1 counts both end cells: columns 0 to 2 at pitch 50 give 3 * 50 * 0.4 / 2 = 30.
    const float halfW = static_cast<float>(maxCol - minCol + 1) * pitch * kSpliceTrayScale / 2;
    const float halfH = static_cast<float>(maxRow - minRow + 1) * pitch * kSpliceTrayScale / 2;
    return {slot.x - halfW, slot.y - halfH, slot.x + halfW, slot.y + halfH};
}

std::optional<std::pair<int, int>> spliceTrayOverlap(const std::vector<SpliceShapeCells>& pieces,
                                                     const std::vector<SplicePoint>& slots, float pitch) {
    const std::size_t n = std::min(pieces.size(), slots.size());
    std::vector<SpliceBox> boxes;
    for (std::size_t i = 0; i < n; ++i) boxes.push_back(spliceTrayPieceBox(pieces[i], slots[i], pitch));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const SpliceBox& a = boxes[i];
            const SpliceBox& b = boxes[j];
            // A gap on one axis is enough, and a gap of exactly kSpliceTrayGap counts as apart.
            const bool apartX = a.right + kSpliceTrayGap <= b.left || b.right + kSpliceTrayGap <= a.left;
            const bool apartY = a.top + kSpliceTrayGap <= b.bottom || b.top + kSpliceTrayGap <= a.bottom;
            if (!apartX && !apartY) return std::pair<int, int>{static_cast<int>(i), static_cast<int>(j)};
        }
    }
    return std::nullopt;
}
