/*
 * Draws a group of nodes as one ready-made picture while its recorded state stays the same, and
 * node by node otherwise. Each visit takes a State snapshot and compares it with the one the
 * picture was composed from and with that of the visit before. Once two visits in a row match, the
 * scheduled composeIfSteady renders the group through drawDirect into an offscreen framebuffer,
 * reads the pixels back and keeps them as a texture. Later visits draw that texture, whole or only
 * in the parts chosen by setParts or setHoles.
 */
#include "engine/render/ComposedPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Texture2D.h"
#include "render/GLInclude.h"

namespace engine {

namespace {
constexpr const char* kComposeKey = "compose_picture";

// Whether a node and every node above it are visible.
bool shownInTree(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}
}  // namespace

// Floats are compared exactly: the slightest move or fade makes the states differ and sends the
// group back to direct drawing.
bool ComposedPicture::State::operator==(const State& o) const {
    return std::equal(viewport, viewport + 4, o.viewport) && design[0] == o.design[0] &&
           design[1] == o.design[1] && version == o.version && transforms == o.transforms &&
           looks == o.looks && visible == o.visible;
}

// The area is in this node's own coordinates; compose maps it to the world. The result is
// autoreleased, so the caller has to retain it or add it to a parent.
ComposedPicture* ComposedPicture::create(const Rect& area) {
    auto* p = new ComposedPicture();
    p->init();
    p->area_ = area;
    p->autorelease();
    return p;
}

void ComposedPicture::setArea(const Rect& area) {
    area_ = area;
    recompose();
}

// The same node added twice is drawn twice, as duplicates are not looked for.
void ComposedPicture::addStandIn(Node* node) {
    if (!node) return;
    standIns_.emplace_back(node);
    recompose();
}

// Parts are in the node's own coordinates and limit only the composed drawing; drawDirect ignores
// them. An empty list therefore draws nothing of the picture, unlike showWhole. The picture holds
// the whole area either way, so no new composition is asked for.
void ComposedPicture::setParts(std::vector<Rect> parts) {
    parts_ = std::move(parts);
    whole_ = false;
}

// The area without the holes: band by band between the holes' lower and upper edges, the spans
// of each band that no hole covers.
void ComposedPicture::setHoles(const std::vector<Rect>& holes) {
    // With an area of 100 by 100 and a hole at (20, 30) sized 40 by 10, the edges are 0, 30, 40
    // and 100. The bands 0 to 30 and 40 to 100 stay whole, and the middle one leaves x 0 to 20 and
    // 60 to 100: four parts. They follow area_ as it is at this call.
    const float L = area_.getMinX(), R = area_.getMaxX(), B = area_.getMinY(), T = area_.getMaxY();
    std::vector<float> edges{B, T};
    for (const Rect& h : holes) {
        edges.push_back(std::clamp(h.getMinY(), B, T));
        edges.push_back(std::clamp(h.getMaxY(), B, T));
    }
    std::sort(edges.begin(), edges.end());
    // Equal edges would make bands of no height.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Rect> parts;
    std::vector<std::pair<float, float>> spans;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const float b = edges[i], t = edges[i + 1];
        spans.clear();
        // Every hole's edges are band edges too, so a hole either spans a band's full height or
        // misses it; none covers it partly.
        for (const Rect& h : holes)
            if (h.getMinY() <= b && h.getMaxY() >= t && h.getMaxX() > L && h.getMinX() < R)
                spans.emplace_back(std::max(L, h.getMinX()), std::min(R, h.getMaxX()));
        std::sort(spans.begin(), spans.end());
        float x = L;
        for (const auto& [from, to] : spans) {
            if (from > x) parts.emplace_back(x, b, from - x, t - b);
            // The furthest end so far, not this span's own end: a short hole lying within a longer
            // one must not move x back.
            x = std::max(x, to);
        }
        if (x < R) parts.emplace_back(x, b, R - x, t - b);
    }
    setParts(std::move(parts));
}

void ComposedPicture::showWhole() {
    parts_.clear();
    whole_ = true;
}

ComposedPicture::State ComposedPicture::currentState() const {
    State s;
    // Without a view the viewport and design keep the values State starts with.
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        // the mapping the frame uses (GLRenderer::beginFrame)
        const Rect vp = view->getViewportRect();
        const Size design = view->getDesignResolutionSize();
        s.viewport[0] = static_cast<int>(vp.origin.x);
        s.viewport[1] = static_cast<int>(vp.origin.y);
        s.viewport[2] = static_cast<int>(vp.size.width + 0.5f);
        s.viewport[3] = static_cast<int>(vp.size.height + 0.5f);
        // compose divides by these, so they must not be zero.
        s.design[0] = design.width > 0 ? design.width : 1;
        s.design[1] = design.height > 0 ? design.height : 1;
    }
    s.version = version_;
    // This node's own transform has to stay first: compose takes transforms.front() to place the
    // area.
    s.transforms.push_back(getNodeToWorldTransform());
    s.looks.emplace_back(getDisplayedColor(), getDisplayedOpacity());
    for (const RefPtr<Node>& n : standIns_) {
        s.transforms.push_back(n->getNodeToWorldTransform());
        s.looks.emplace_back(n->getDisplayedColor(), n->getDisplayedOpacity());
        s.visible = s.visible && shownInTree(n.get());
    }
    return s;
}

bool ComposedPicture::isCurrent() {
    State s = currentState();
    // Must come before seen_ is replaced below. After onEnter the first visit has nothing to
    // compare with, so the second is the earliest that can count as steady.
    steady_ = hasSeen_ && s == seen_;
    const bool current = picture_ && s == composed_;
    seen_ = std::move(s);
    hasSeen_ = true;
    return current;
}

void ComposedPicture::onEnter() {
    Node::onEnter();
    schedule([this](float) { composeIfSteady(); }, kComposeKey);
}

void ComposedPicture::onExit() {
    unschedule(kComposeKey);
    // After a return to the scene, two matching visits are needed again before composing. The
    // picture itself is kept here, and can be drawn at once if its state still matches.
    hasSeen_ = steady_ = false;
    Node::onExit();
}

// Between frames, so that the renderer is free to draw into the framebuffer.
void ComposedPicture::composeIfSteady() {
    if (!steady_) return;
    // Taken afresh, since nodes may have moved between the last visit and this call; a picture of
    // a group in motion would be out of date at once.
    State s = currentState();
    if (!(s == seen_) || Texture2D::currentContextId() == 0 || (picture_ && s == composed_)) return;
    GLRenderer* gl = GLRenderer::from(Director::getInstance()->getRenderer());
    if (!gl) return;
    // One composition a frame: a screen of several still groups spreads them over its first
    // frames (each drawn directly until its turn) instead of stalling one of them.
    static unsigned composedInFrame = ~0u;
    // composedInFrame is shared by all composed pictures, and starts at the largest unsigned value
    // so that frame 0 is not taken as used.
    const unsigned frame = Director::getInstance()->getTotalFrames();
    if (composedInFrame == frame) return;
    // The turn is taken before composing, so a failed attempt uses it up as well.
    composedInFrame = frame;
    // Dropped first, so that a failure cannot leave the old picture paired with the new state.
    picture_ = nullptr;
    if (compose(*gl, s)) ++compositions_;
    composed_ = std::move(s);  // a group of no area (or no framebuffer) is not tried again
}

namespace {
// Read back bottom row first with premultiplied colours; a picture's rows go top first with
// straight colours, so that it blends as any other picture does.
Image straightImage(const std::vector<uint8_t>& premultiplied, int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(premultiplied.size());
    for (int y = 0; y < h; ++y) {
        // Row 0 of the result comes from row h - 1 of what was read, which turns the picture
        // upright.
        const uint8_t* from = &premultiplied[static_cast<size_t>(h - 1 - y) * w * 4];
        uint8_t* to = &image.pixels[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x, from += 4, to += 4) {
            // Dividing by alpha undoes the premultiplying, with a / 2 added to round to nearest:
            // 64 at alpha 128 gives (16320 + 64) / 128 = 128. A colour above its alpha would pass
            // 255 and is capped, and alpha 0 gives black without a division.
            const unsigned a = from[3];
            for (int k = 0; k < 3; ++k)
                to[k] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (from[k] * 255u + a / 2) / a));
            to[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}
}  // namespace

bool ComposedPicture::compose(GLRenderer& gl, const State& s) {
    // The area's bounds in framebuffer pixels, widened to whole pixels and kept to the viewport.
    const float sx = static_cast<float>(s.viewport[2]) / s.design[0];
    const float sy = static_cast<float>(s.viewport[3]) / s.design[1];
    const Rect world = s.transforms.front().apply(area_);
    // With a 1280 pixel viewport over a design width of 640, sx is 2: a world span of 10.3 to 20.2
    // becomes pixels 20.6 to 40.4, widened to 20 to 41, so w is 21. Pixels count from the
    // viewport's corner, not the window's.
    const int x0 = std::max(0, static_cast<int>(std::floor(world.getMinX() * sx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(world.getMinY() * sy)));
    const int x1 = std::min(s.viewport[2], static_cast<int>(std::ceil(world.getMaxX() * sx)));
    const int y1 = std::min(s.viewport[3], static_cast<int>(std::ceil(world.getMaxY() * sy)));
    const int w = x1 - x0, h = y1 - y0;
    // Nothing of the area is within the viewport; no GL object has been made yet, so there is
    // nothing to undo.
    if (w <= 0 || h <= 0) return false;

    // These bindings and the viewport are changed below and put back afterwards, as the caller's
    // drawing relies on them.
    GLint previousFramebuffer = 0, previousTexture = 0, previousViewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    GLuint texture = 0, framebuffer = 0, stencil = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // clipping nodes in the group need a stencil
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    // If colour and stencil together are refused, colour alone gets a second try.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<uint8_t> pixels;
    if (complete) {
        // Back from whole pixels to design units: the 20 to 41 above becomes 10 to 20.5. Using
        // these widened bounds, not the area's own, keeps each texel on exactly one screen pixel.
        // drawComposed places the picture by the same numbers.
        worldRect_[0] = x0 / sx;
        worldRect_[1] = y0 / sy;
        worldRect_[2] = w / sx;
        worldRect_[3] = h / sy;
        gl.beginFrame(0, 0, w, h, worldRect_[0], worldRect_[1], worldRect_[2], worldRect_[3]);
        // from clear: blending onto it leaves premultiplied colours
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // The same path as uncomposed drawing, so the picture holds what the screen would have
        // shown.
        drawDirect(gl);
        gl.endFrame();
        pixels.resize(static_cast<size_t>(w) * h * 4);
        // Rows are packed without padding, because straightImage steps through them by exactly w *
        // 4 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // From here on runs for success and failure alike, so neither return below leaks the temporary
    // objects. The pixels are already in memory by now.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    glDeleteRenderbuffers(1, &stencil);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    if (!complete) {
        log("composed picture: no framebuffer of %dx%d; drawn directly", w, h);
        return false;
    }
    // A picture of its own: what the renderer knows of pictures (where they are opaque or
    // clear) holds for it, and a lost context uploads it again.
    picture_ = Texture2D::createWithImage(straightImage(pixels, w, h));
    if (!picture_) return false;
    picture_->setAntiAliasTexParameters(false);  // texel for pixel: nothing to filter
    picture_->setPath("composed picture");
    return true;
}

void ComposedPicture::drawDirect(Renderer& renderer) {
    for (const RefPtr<Node>& n : standIns_)
        if (shownInTree(n.get())) n->draw(renderer, n->getNodeToWorldTransform());
    const AffineTransform world = getNodeToWorldTransform();
    for (Node* child : getChildren()) child->visit(renderer, world);
}

void ComposedPicture::drawComposed(Renderer& renderer) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || !picture_) return;
    const unsigned int name = picture_->getName();
    // No texture name to draw with, so this frame shows nothing of the group.
    if (!name) return;
    const float L = worldRect_[0], B = worldRect_[1], R = L + worldRect_[2], T = B + worldRect_[3];
    auto quad = [&](const Rect& r) {
        // Cut to the picture's bounds, or the texture coordinates would leave 0 to 1; a part
        // wholly outside is skipped.
        const float l = std::max(L, r.getMinX()), b = std::max(B, r.getMinY());
        const float rr = std::min(R, r.getMaxX()), t = std::min(T, r.getMaxY());
        if (rr <= l || t <= b) return;
        auto corner = [&](float x, float y) {
            V2F_C4B_T2F v;
            v.x = x, v.y = y;
            // With L at 10 and a width of 10.5, x = 15.25 gives u = 0.5.
            v.u = (x - L) / worldRect_[2];
            v.v = (T - y) / worldRect_[3];  // rows from the top
            return v;
        };
        const V2F_C4B_T2F q[4] = {corner(l, b), corner(rr, b), corner(l, t), corner(rr, t)};
        // Must match the straight colours made by straightImage; premultiplied blending would make
        // soft edges too bright.
        gl->drawQuad(name, BlendFunc::ALPHA_NON_PREMULTIPLIED, q);
    };
    if (whole_) {
        quad(Rect(L, B, worldRect_[2], worldRect_[3]));
        return;
    }
    const AffineTransform world = getNodeToWorldTransform();
    // Parts are kept in node coordinates and mapped here, while worldRect_ is already in world
    // units.
    for (const Rect& part : parts_) quad(world.apply(part));
}

// The transform passed in goes unused: the snapshot and both ways of drawing take
// getNodeToWorldTransform, so they agree on where the group is. A hidden node returns before
// isCurrent, leaving seen_ and steady_ untouched.
void ComposedPicture::visit(Renderer& renderer, const AffineTransform&) {
    if (!isVisible()) return;
    if (isCurrent())
        drawComposed(renderer);
    else
        drawDirect(renderer);
}

}  // namespace engine
