#include "engine/render/SheetPacker.h"

#include <algorithm>
#include <cstring>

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

void SheetPacker::endGroup() { ++group_; }

namespace {
// Copies `from` into the page at (x, y) with `pad` pixels of its edge repeated around it.
void blit(std::vector<uint8_t>& page, int pageSize, const Image& from, int x, int y, int pad) {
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

// Shelves: within a group the tallest pictures first, left to right; a group starts a new shelf
// and a full page a new page.
void SheetPacker::layOut() {
    std::stable_sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) {
        return a.group != b.group ? a.group < b.group : a.image.height > b.image.height;
    });
    int page = static_cast<int>(sheets_.size()), x = 0, y = 0, shelf = 0;
    int group = pieces_.empty() ? 0 : pieces_.front().group;
    for (Piece& p : pieces_) {
        const int w = p.image.width + 2 * kPad, h = p.image.height + 2 * kPad;
        if (p.group != group || x + w > pageSize_) {
            y += shelf;
            x = 0;
            shelf = 0;
            group = p.group;
        }
        if (y + h > pageSize_) {
            ++page;
            x = y = shelf = 0;
        }
        p.page = page, p.x = x, p.y = y;
        x += w;
        shelf = std::max(shelf, h);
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
        if (p.page == page) blit(sheet.pixels, pageSize_, p.image, p.x + kPad, p.y + kPad, kPad);
    Texture2D* texture = TextureCache::getInstance()->addImage(std::move(sheet), "sheet:" + std::to_string(page));
    sheets_[static_cast<size_t>(page)] = texture;
    if (!texture) return;
    for (Piece& p : pieces_) {
        if (p.page != page) continue;
        const Rect rect(static_cast<float>(p.x + kPad), static_cast<float>(p.y + kPad), static_cast<float>(p.image.width),
                        static_cast<float>(p.image.height));
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect);
        frame->setName(p.name);
        SpriteFrameCache::getInstance()->addSpriteFrame(frame, p.name);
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
