#include "splice/SpliceTray.h"

#include <algorithm>

std::vector<SplicePoint> spliceTrayPositions(int count, SplicePoint centre, float width, float rowOffset) {
    const float cx = centre.x;
    const float cy = centre.y;
    const float w = width;
    const float lower = cy - rowOffset;
    const float upper = cy + rowOffset;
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
