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
}  // namespace

bool ComposedPicture::State::operator==(const State& o) const {
    return context == o.context && std::equal(viewport, viewport + 4, o.viewport) &&
           design[0] == o.design[0] && design[1] == o.design[1] && version == o.version &&
           transforms == o.transforms && looks == o.looks && visible == o.visible;
}

ComposedPicture* ComposedPicture::create(const Rect& area) {
    auto* p = new ComposedPicture();
    p->init();
    p->area_ = area;
    p->autorelease();
    return p;
}

ComposedPicture::~ComposedPicture() {
    releaseTexture();
}

void ComposedPicture::setArea(const Rect& area) {
    area_ = area;
    recompose();
}

void ComposedPicture::addStandIn(Node* node) {
    if (!node) return;
    standIns_.emplace_back(node);
    recompose();
}

void ComposedPicture::setParts(std::vector<Rect> parts) {
    parts_ = std::move(parts);
    whole_ = false;
}

void ComposedPicture::showWhole() {
    parts_.clear();
    whole_ = true;
}

ComposedPicture::State ComposedPicture::currentState() const {
    State s;
    s.context = Texture2D::currentContextId();
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        // the mapping the frame uses (GLRenderer::beginFrame)
        const Rect vp = view->getViewportRect();
        const Size design = view->getDesignResolutionSize();
        s.viewport[0] = static_cast<int>(vp.origin.x);
        s.viewport[1] = static_cast<int>(vp.origin.y);
        s.viewport[2] = static_cast<int>(vp.size.width + 0.5f);
        s.viewport[3] = static_cast<int>(vp.size.height + 0.5f);
        s.design[0] = design.width > 0 ? design.width : 1;
        s.design[1] = design.height > 0 ? design.height : 1;
    }
    s.version = version_;
    s.transforms.push_back(getNodeToWorldTransform());
    s.looks.emplace_back(getDisplayedColor(), getDisplayedOpacity());
    for (const RefPtr<Node>& n : standIns_) {
        s.transforms.push_back(n->getNodeToWorldTransform());
        s.looks.emplace_back(n->getDisplayedColor(), n->getDisplayedOpacity());
        s.visible = s.visible && n->isVisible();
    }
    return s;
}

bool ComposedPicture::isCurrent() {
    State s = currentState();
    steady_ = hasSeen_ && s == seen_;
    const bool current = hasComposed_ && s.context != 0 && s == composed_ && textureContext_ == s.context;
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
    hasSeen_ = steady_ = false;
    Node::onExit();
}

// Between frames, so that the renderer is free to draw into the texture.
void ComposedPicture::composeIfSteady() {
    if (!steady_) return;
    State s = currentState();
    if (!(s == seen_) || s.context == 0 || (hasComposed_ && s == composed_ && textureContext_ == s.context))
        return;
    GLRenderer* gl = GLRenderer::from(Director::getInstance()->getRenderer());
    if (!gl) return;
    if (compose(*gl, s)) {
        composed_ = std::move(s);
        hasComposed_ = true;
        ++compositions_;
    }
}

void ComposedPicture::forgetTexture() {
    texture_ = framebuffer_ = stencil_ = 0;
    texWidth_ = texHeight_ = 0;
    hasComposed_ = false;
}

void ComposedPicture::releaseTexture() {
    if (texture_ && textureContext_ != 0 && textureContext_ == Texture2D::currentContextId()) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
        if (stencil_) glDeleteRenderbuffers(1, &stencil_);
    }
    forgetTexture();
}

bool ComposedPicture::compose(GLRenderer& gl, const State& s) {
    // The area's bounds in framebuffer pixels, widened to whole pixels and kept to the viewport.
    const float sx = static_cast<float>(s.viewport[2]) / s.design[0];
    const float sy = static_cast<float>(s.viewport[3]) / s.design[1];
    const Rect world = s.transforms.front().apply(area_);
    const int x0 = std::max(0, static_cast<int>(std::floor(world.getMinX() * sx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(world.getMinY() * sy)));
    const int x1 = std::min(s.viewport[2], static_cast<int>(std::ceil(world.getMaxX() * sx)));
    const int y1 = std::min(s.viewport[3], static_cast<int>(std::ceil(world.getMaxY() * sy)));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) {
        releaseTexture();
        return false;
    }

    if (textureContext_ != s.context) forgetTexture();  // names of a lost context are not ours
    GLint previousFramebuffer = 0, previousTexture = 0, previousViewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    if (!texture_ || w != texWidth_ || h != texHeight_) {
        releaseTexture();
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // texel for pixel: nothing to filter
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        // clipping nodes in the group need a stencil
        glGenRenderbuffers(1, &stencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            glDeleteRenderbuffers(1, &stencil_);
            stencil_ = 0;
        }
        textureContext_ = s.context;
        texWidth_ = w;
        texHeight_ = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        worldRect_[0] = x0 / sx;
        worldRect_[1] = y0 / sy;
        worldRect_[2] = w / sx;
        worldRect_[3] = h / sy;
        gl.beginFrame(0, 0, w, h, worldRect_[0], worldRect_[1], worldRect_[2], worldRect_[3]);
        // from clear: blending onto it leaves premultiplied colours
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        drawDirect(gl);
        gl.endFrame();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    if (!complete) {
        log("composed picture: no framebuffer of %dx%d; drawn directly", w, h);
        releaseTexture();
    }
    return complete;
}

void ComposedPicture::drawDirect(Renderer& renderer) {
    for (const RefPtr<Node>& n : standIns_)
        if (n->isVisible()) n->draw(renderer, n->getNodeToWorldTransform());
    const AffineTransform world = getNodeToWorldTransform();
    for (Node* child : getChildren()) child->visit(renderer, world);
}

void ComposedPicture::drawComposed(Renderer& renderer) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || !texture_) return;
    const float L = worldRect_[0], B = worldRect_[1], R = L + worldRect_[2], T = B + worldRect_[3];
    auto quad = [&](const Rect& r) {
        const float l = std::max(L, r.getMinX()), b = std::max(B, r.getMinY());
        const float rr = std::min(R, r.getMaxX()), t = std::min(T, r.getMaxY());
        if (rr <= l || t <= b) return;
        auto corner = [&](float x, float y) {
            V2F_C4B_T2F v;
            v.x = x, v.y = y;
            v.u = (x - L) / worldRect_[2];
            v.v = (y - B) / worldRect_[3];  // the framebuffer's rows go up
            return v;
        };
        const V2F_C4B_T2F q[4] = {corner(l, b), corner(rr, b), corner(l, t), corner(rr, t)};
        gl->drawQuad(texture_, BlendFunc::ALPHA_PREMULTIPLIED, q);
    };
    if (whole_) {
        quad(Rect(L, B, worldRect_[2], worldRect_[3]));
        return;
    }
    const AffineTransform world = getNodeToWorldTransform();
    for (const Rect& part : parts_) quad(world.apply(part));
}

void ComposedPicture::visit(Renderer& renderer, const AffineTransform&) {
    if (!isVisible()) return;
    if (isCurrent())
        drawComposed(renderer);
    else
        drawDirect(renderer);
}

}  // namespace engine
