#include "render/OpaqueArea.h"

#include <vector>

namespace engine::render_detail {

namespace {
// Smaller rectangles hide too little to pay for the test.
constexpr int kMinSide = 8;
}  // namespace

// Row by row, the run of opaque pixels above each column makes a histogram; the largest
// rectangle under it (with a stack of rising bars) is the largest ending on that row.
PixelRect largestOpaqueRect(const Image& image, const PixelRect& part) {
    PixelRect best;
    if (part.empty() || part.x < 0 || part.y < 0 || part.x + part.w > image.width ||
        part.y + part.h > image.height)
        return best;
    std::vector<int> height(static_cast<size_t>(part.w) + 1, 0);
    std::vector<int> stack;
    stack.reserve(height.size());
    long bestArea = 0;
    for (int row = 0; row < part.h; ++row) {
        const uint8_t* p = image.pixel(part.x, part.y + row);
        for (int col = 0; col < part.w; ++col)
            height[static_cast<size_t>(col)] =
                p[col * 4 + 3] == 255 ? height[static_cast<size_t>(col)] + 1 : 0;
        stack.clear();
        for (int col = 0; col <= part.w; ++col) {
            const int h = col < part.w ? height[static_cast<size_t>(col)] : 0;
            while (!stack.empty() && height[static_cast<size_t>(stack.back())] >= h) {
                const int top = height[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(top) * (col - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {part.x + left, part.y + row - top + 1, col - left, top};
                }
            }
            stack.push_back(col);
        }
    }
    best = {best.x + 1, best.y + 1, best.w - 2, best.h - 2};
    if (best.w < kMinSide || best.h < kMinSide) return {};
    return best;
}

}  // namespace engine::render_detail
