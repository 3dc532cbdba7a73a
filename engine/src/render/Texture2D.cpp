/*
 * Holds a picture's pixels, uploads them to OpenGL when a name is first needed, and answers
 * questions about them by GL name. The pixels stay in pending_ after the upload, so a texture can
 * be uploaded again in a new context and edited in place. Each context has a number; a texture's
 * name counts only while its generation_ equals the current one. What is known of the pixels
 * (opaque, white, clear tiles, opaque areas, cover meshes) is found on creation or on request, and
 * updatePixels must correct it whenever pixels change.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "render/ClearTiles.h"
#include "render/GLInclude.h"
#include "render/OpaqueArea.h"

namespace engine {

namespace {
// Bumped when a GL context goes away, so textures re-upload in the next one.
// Ids of contexts as they are made; 0 while no context is live. The newest live context is the
// one drawn into (an old view may go away after its successor is made).
unsigned int g_lastContextId = 0;
unsigned int g_currentContext = 0;
// The live textures by GL name: the renderer, which sees names only, asks them what they know
// of their pixels.
std::unordered_map<unsigned int, const Texture2D*>& liveTextures() {
    // Entries are for the current context only: the map is emptied when a context is made or the
    // current one is lost. The pointers do not own their textures, so the destructor takes a live
    // one out.
    static std::unordered_map<unsigned int, const Texture2D*> textures;
    return textures;
}

const Texture2D* liveTexture(unsigned int name) {
    auto it = liveTextures().find(name);
    return it == liveTextures().end() ? nullptr : it->second;
}

// Only small textures are looked at for being all white.
constexpr long kMaxPixelsForWhite = 64 * 64;

bool anyClear(const Texture2D::ClearTiles& tiles) {
    return std::any_of(tiles.clear.begin(), tiles.clear.end(), [](uint8_t c) { return c != 0; });
}

// Larger pictures are sheets, which learn their areas picture by picture.
constexpr long kMaxPixelsSearched = 1024 * 1024;

// A name from an earlier context may by now belong to another texture, so the number alone proves
// nothing. A texture uploaded in context 1 fails this test once context 2 exists.
bool ownsLiveName(unsigned int name, unsigned int generation) {
    return name && g_currentContext != 0 && generation == g_currentContext;
}
}  // namespace

Texture2D* Texture2D::createWithImage(Image image) {
    if (image.empty()) return nullptr;
    auto* t = new Texture2D();
    t->width_ = image.width;
    t->height_ = image.height;
    t->opaque_ = true;
    // Looks at the alpha byte of each RGBA pixel and stops at the first that is not 255.
    for (size_t i = 3; i < image.pixels.size() && t->opaque_; i += 4) t->opaque_ = image.pixels[i] == 255;
    t->white_ = t->opaque_ && static_cast<long>(image.width) * image.height <= kMaxPixelsForWhite &&
                std::all_of(image.pixels.begin(), image.pixels.end(), [](uint8_t c) { return c == 255; });
    if (!t->opaque_ && static_cast<long>(image.width) * image.height <= kMaxPixelsSearched) {
        const render_detail::PixelRect r =
            render_detail::largestOpaqueRect(image, {0, 0, image.width, image.height});
        // addOpaqueArea divides by width_ and height_, so these must be set before this call.
        if (!r.empty()) t->addOpaqueArea(r.x, r.y, r.w, r.h);
    }
    if (!t->opaque_) t->clearTiles_ = render_detail::findClearTiles(image);
    t->anyClearTile_ = anyClear(t->clearTiles_);
    // Moved last, since the searches above still read the image.
    t->pending_ = std::move(image);
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    // With the context gone there is nothing to delete; using the old number could delete a
    // texture of the new context.
    if (ownsLiveName(name_, generation_)) {
        liveTextures().erase(name_);
        glDeleteTextures(1, &name_);
    }
}

// An unknown name answers false, so the renderer treats it as a texture that may have see-through
// pixels.
bool Texture2D::isOpaqueName(unsigned int name) {
    const Texture2D* t = liveTexture(name);
    return t && t->opaque_;
}

bool Texture2D::isWhiteName(unsigned int name) {
    const Texture2D* t = liveTexture(name);
    return t && t->white_;
}

void Texture2D::addOpaqueArea(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || width_ <= 0 || height_ <= 0) return;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Kept as fractions of the texture: 64 by 64 pixels at (32, 0) in a 128 by 128 texture become
    // 0.25, 0, 0.75, 0.5.
    opaqueAreas_.push_back({x / w, y / h, (x + width) / w, (y + height) / h});
}

// Adds the largest opaque rectangle found within the given pixels. The sprite sheet loader calls
// this for each frame it accepts, which is how sheets too large for the search on creation get
// their areas.
void Texture2D::findOpaqueArea(int x, int y, int width, int height) {
    if (opaque_ || pending_.empty()) return;  // all of it is known to be opaque already
    const render_detail::PixelRect r = render_detail::largestOpaqueRect(pending_, {x, y, width, height});
    if (!r.empty()) addOpaqueArea(r.x, r.y, r.w, r.h);
}

const std::vector<Texture2D::OpaqueArea>* Texture2D::opaqueAreasOfName(unsigned int name) {
    const Texture2D* t = liveTexture(name);
    return t && !t->opaqueAreas_.empty() ? &t->opaqueAreas_ : nullptr;
}

const Texture2D::ClearTiles* Texture2D::clearTilesOfName(unsigned int name) {
    const Texture2D* t = liveTexture(name);
    return t && t->anyClearTile_ ? &t->clearTiles_ : nullptr;
}

// Null means that no mesh has been worked out for exactly this rectangle. A pointer to an empty
// optional is a known answer too, and saves building again.
const std::optional<CoverMesh>* Texture2D::knownCoverMeshOfName(unsigned int name, int x, int y, int width,
                                                                int height) {
    const Texture2D* t = liveTexture(name);
    if (!t) return nullptr;
    for (const CoverMeshOf& m : t->coverMeshes_)
        if (m.x == x && m.y == y && m.width == width && m.height == height) return &m.mesh;
    return nullptr;
}

// The result points into coverMeshes_, and updatePixels erases entries near the pixels it changes,
// so do not keep the pointer across such a call.
const std::optional<CoverMesh>* Texture2D::makeCoverMeshOfName(unsigned int name, int x, int y, int width,
                                                               int height) {
    if (const auto* known = knownCoverMeshOfName(name, x, y, width, height)) return known;
    const Texture2D* t = liveTexture(name);
    if (!t) return nullptr;
    t->coverMeshes_.push_back({x, y, width, height, buildCoverMesh(t->pending_, x, y, width, height)});
    return &t->coverMeshes_.back().mesh;
}

unsigned int Texture2D::onContextCreated() {
    // A new number makes the names of all earlier uploads stale at once; each texture uploads
    // again at its next getName.
    g_currentContext = ++g_lastContextId;
    liveTextures().clear();
    return g_currentContext;
}

unsigned int Texture2D::currentContextId() { return g_currentContext; }

void Texture2D::onContextLost(unsigned int contextId) {
    // The loss of an older context is ignored: if 2 was made before 1 goes away, 1 is not current
    // and the textures of 2 stay known.
    if (contextId == g_currentContext) {
        g_currentContext = 0;
        liveTextures().clear();
    }
}

void Texture2D::updatePixels(int x, int y, const Image& part) {
    if (part.empty() || pending_.empty()) return;
    // The part may hang over the edges: 10 pixels wide at x = -4, it covers columns 0 to 6 and is
    // read from its own column 4.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + part.width, width_), y1 = std::min(y + part.height, height_);
    if (x0 >= x1 || y0 >= y1) return;
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    for (int row = y0; row < y1; ++row)
        std::memcpy(&pending_.pixels[(static_cast<size_t>(row) * width_ + x0) * 4],
                    part.pixel(x0 - x, row - y), rowBytes);
    // Only the new pixels need a look, as the rest were opaque already. The flag can turn false
    // here but never back to true.
    for (int row = y0; row < y1 && opaque_; ++row)
        for (int col = x0; col < x1 && opaque_; ++col) opaque_ = pending_.pixel(col, row)[3] == 255;
    // what was known of the replaced pixels no longer holds
    white_ = false;
    render_detail::refreshClearTiles(clearTiles_, pending_, {x0, y0, x1 - x0, y1 - y0});
    anyClearTile_ = anyClear(clearTiles_);
    // a mesh follows the texels a few beyond its rectangle
    constexpr int kMeshReach = 8;
    // A mesh at x 100 and 50 wide goes when the change reaches past column 92 and starts before
    // column 158, with rows tested likewise.
    coverMeshes_.erase(std::remove_if(coverMeshes_.begin(), coverMeshes_.end(),
                                      [&](const CoverMeshOf& m) {
                                          return m.x - kMeshReach < x1 && x0 < m.x + m.width + kMeshReach &&
                                                 m.y - kMeshReach < y1 && y0 < m.y + m.height + kMeshReach;
                                      }),
                       coverMeshes_.end());
    // The change is turned into fractions to compare with the stored areas. Areas that merely
    // touch its edge stay.
    const float u0 = static_cast<float>(x0) / width_, u1 = static_cast<float>(x1) / width_;
    const float v0 = static_cast<float>(y0) / height_, v1 = static_cast<float>(y1) / height_;
    opaqueAreas_.erase(
        std::remove_if(opaqueAreas_.begin(), opaqueAreas_.end(),
                       [&](const OpaqueArea& a) { return a.u0 < u1 && u0 < a.u1 && a.v0 < v1 && v0 < a.v1; }),
        opaqueAreas_.end());
    // Without a live name the kept pixels are enough: the next getName uploads them with the
    // change included.
    if (!ownsLiveName(name_, generation_)) return;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // whole rows of the kept pixels: ES 2 has no unpack row length
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, width_, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                    &pending_.pixels[static_cast<size_t>(y0) * width_ * 4]);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

// Gives the GL name, uploading first if the current context has none for this texture. Returns 0
// while no context is live, so a name should be asked for afresh rather than stored across
// contexts.
unsigned int Texture2D::getName() {
    if (ownsLiveName(name_, generation_)) return name_;
    if (g_currentContext == 0 || pending_.empty()) return 0;
    // Uploading binds this texture; the renderer may have a batch waiting on the bound one.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &name_);
    generation_ = g_currentContext;
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pending_.pixels.data());
    // Only level 0 is uploaded, so the filter must be one without mipmaps; GL's default minifying
    // filter would leave the texture incomplete.
    const GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // ES 2 needs clamping for textures whose sides are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    liveTextures()[name_] = this;
    return name_;
}

void Texture2D::setAntiAliasTexParameters(bool linear) {
    // Remembered for later uploads, since filter settings are lost with the context; a live
    // texture is changed at once as well.
    linear_ = linear;
    if (ownsLiveName(name_, generation_)) {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, name_);
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
}

}  // namespace engine
