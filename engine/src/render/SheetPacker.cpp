#include "engine/render/SheetPacker.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "render/OpaqueArea.h"

namespace engine {

bool SheetPacker::add(const std::string& name, Image image) {
    if (image.empty() || image.width + 2 * kPad > pageSize_ || image.height + 2 * kPad > pageSize_) return false;
    // found now, picture by picture, rather than all at once when the sheet is made
    const render_detail::PixelRect opaque =
        render_detail::largestOpaqueRect(image, {0, 0, image.width, image.height});
    pieces_.push_back({name, std::move(image), group_, 0, 0, 0, opaque.x, opaque.y, opaque.w, opaque.h});
    return true;
}

bool SheetPacker::addWithClearBorder(const std::string& name, Image image) {
    if (!add(name, std::move(image))) return false;
    pieces_.back().clearBorder = true;
    return true;
}

void SheetPacker::endGroup() {
    ++group_;
}

namespace {
// Copies `from` into the page at (x, y) with `pad` pixels of its edge repeated around it.
void blit(std::vector<uint8_t>& page, int pageSize, const Image& from, int x, int y, int pad) {
    // Rows outside the picture are clamped to its first or last row, so with a pad of 2 the rows
    // -2 and -1 repeat row 0, corners included. The border keeps texture filtering at a frame's
    // edge from picking up its neighbour.
    for (int row = -pad; row < from.height + pad; ++row) {
        const int sy = std::clamp(row, 0, from.height - 1);
        uint8_t* dst = &page[(static_cast<size_t>(y + row) * pageSize + x) * 4];
        const uint8_t* src = from.pixel(0, sy);
        for (int i = 0; i < pad; ++i) std::memcpy(dst - (pad - i) * 4, src, 4);
        std::memcpy(dst, src, static_cast<size_t>(from.width) * 4);
        for (int i = 0; i < pad; ++i) std::memcpy(dst + (from.width + i) * 4, src + (from.width - 1) * 4, 4);
    }
}
}  // namespace

namespace {
// The top edge of what a page holds so far, as runs of equal height from left to right.
struct Skyline {
    struct Run {
        int x, y, width;
    };
    std::vector<Run> runs;
    int size;
    explicit Skyline(int pageSize) : runs{{0, 0, pageSize}}, size(pageSize) {}

    // The lowest place (then the leftmost) for a w x h picture; false when none is left.
    bool find(int w, int h, int& bestX, int& bestY) const {
        bool found = false;
        for (size_t i = 0; i < runs.size() && runs[i].x + w <= size; ++i) {
            int y = 0;
            for (size_t j = i; j < runs.size() && runs[j].x < runs[i].x + w; ++j) y = std::max(y, runs[j].y);
            if (y + h > size) continue;
            if (!found || y < bestY || (y == bestY && runs[i].x < bestX)) {
                bestX = runs[i].x, bestY = y;
                found = true;
            }
        }
        return found;
    }
    void add(int x, int y, int w, int h) {
        std::vector<Run> next;
        for (const Run& r : runs) {
            const int end = r.x + r.width;
            if (end <= x || r.x >= x + w) {
                next.push_back(r);
                continue;
            }
            if (r.x < x) next.push_back({r.x, r.y, x - r.x});
            if (end > x + w) next.push_back({x + w, r.y, end - x - w});
        }
        next.push_back({x, y + h, w});
        std::sort(next.begin(), next.end(), [](const Run& a, const Run& b) { return a.x < b.x; });
        runs.clear();
        for (const Run& r : next) {
            if (!runs.empty() && runs.back().y == r.y && runs.back().x + runs.back().width == r.x)
                runs.back().width += r.width;
            else
                runs.push_back(r);
        }
    }
};
}  // namespace

// Groups in order, each the tallest pictures first, each picture at the lowest place left on
// the current page; a picture that fits nowhere there starts the next page. Pages are never
// gone back to, so what a screen draws together stays on as few pages as it can.
void SheetPacker::layOut() {
    std::stable_sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) {
        return a.group != b.group ? a.group < b.group : a.image.height > b.image.height;
    });
    int page = static_cast<int>(sheets_.size());
    Skyline sky(pageSize_);
    for (Piece& p : pieces_) {
        const int w = p.image.width + 2 * kPad, h = p.image.height + 2 * kPad;
        int x = 0, y = 0;
        if (!sky.find(w, h, x, y)) {
            ++page;
            sky = Skyline(pageSize_);
            sky.find(w, h, x, y);
        }
        sky.add(x, y, w, h);
        p.page = page, p.x = x, p.y = y;
    }
    if (!pieces_.empty()) sheets_.resize(static_cast<size_t>(page) + 1);
}

void SheetPacker::makeSheet(int page) {
    if (page < 0 || static_cast<size_t>(page) >= sheets_.size() || sheets_[static_cast<size_t>(page)]) return;
    // the sheet only as tall as its pictures need
    int height = 0;
    for (const Piece& p : pieces_)
        if (p.page == page) height = std::max(height, p.y + p.image.height + 2 * kPad);
    if (height == 0) return;
    Image sheet;
    sheet.width = pageSize_;
    sheet.height = height;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    for (const Piece& p : pieces_)
        if (p.page == page)
            blit(sheet.pixels, pageSize_, p.image, p.x + kPad, p.y + kPad, p.clearBorder ? 0 : kPad);
    Texture2D* texture =
        TextureCache::getInstance()->addImage(std::move(sheet), "sheet:" + std::to_string(page));
    sheets_[static_cast<size_t>(page)] = texture;
    if (!texture) return;
    for (Piece& p : pieces_) {
        if (p.page != page) continue;
        const Rect rect(static_cast<float>(p.x + kPad), static_cast<float>(p.y + kPad),
                        static_cast<float>(p.image.width), static_cast<float>(p.image.height));
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect);
        frame->setName(p.name);
        SpriteFrameCache::getInstance()->addPackedSpriteFrame(frame, p.name);
        if (p.opaqueW > 0 && p.opaqueH > 0)
            texture->addOpaqueArea(p.x + kPad + p.opaqueX, p.y + kPad + p.opaqueY, p.opaqueW, p.opaqueH);
        p.image = Image();
    }
}

void SheetPacker::pack() {
    layOut();
    for (size_t i = 0; i < sheets_.size(); ++i) makeSheet(static_cast<int>(i));
    pieces_.clear();
}

void SheetPacker::uploadSheet(int page) {
    if (page >= 0 && static_cast<size_t>(page) < sheets_.size() && sheets_[static_cast<size_t>(page)])
        sheets_[static_cast<size_t>(page)]->getName();
}

}  // namespace engine
