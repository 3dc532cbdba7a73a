#include "engine/render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "render/GLInclude.h"
#include "render/ShaderProgram.h"

namespace engine {

using render_detail::ShaderProgram;

namespace {
// 16-bit indices: a batch holds at most this many vertices.
constexpr size_t kMaxBatchVertices = 65535;
}  // namespace

GLRenderer::GLRenderer()
    : textureProgram_(std::make_unique<ShaderProgram>()),
      alphaTestProgram_(std::make_unique<ShaderProgram>()) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

GLRenderer::~GLRenderer() { releaseGL(); }

void GLRenderer::releaseGL() {
    if (!ready_) return;
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteTextures(1, &whiteTexture_);
    textureProgram_->release();
    alphaTestProgram_->release();
    vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    ready_ = false;
}

bool GLRenderer::initGL() {
    if (ready_) return true;
    using namespace render_detail;
    if (!textureProgram_->build(kVertexShader, kTextureFragmentShader) ||
        !alphaTestProgram_->build(kVertexShader, kAlphaTestFragmentShader)) {
        return false;
    }
    projectionUniform_[0] = textureProgram_->uniform("u_projection");
    projectionUniform_[1] = alphaTestProgram_->uniform("u_projection");
    thresholdUniform_ = alphaTestProgram_->uniform("u_alphaThreshold");
    for (ShaderProgram* p : {textureProgram_.get(), alphaTestProgram_.get()}) {
        glUseProgram(p->id());
        glUniform1i(p->uniform("u_texture"), 0);
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ready_ = true;
    return true;
}

GLRenderer* GLRenderer::from(Renderer& renderer) {
    auto* gl = dynamic_cast<GLRenderer*>(&renderer);
    return gl && gl->ready_ ? gl : nullptr;
}

void GLRenderer::beginFrame() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        beginFrame(0, 0, 1, 1, 0, 0, 1, 1);
        return;
    }
    const Rect vp = view->getViewportRect();
    const Size design = view->getDesignResolutionSize();
    beginFrame(static_cast<int>(vp.origin.x), static_cast<int>(vp.origin.y), static_cast<int>(vp.size.width + 0.5f),
               static_cast<int>(vp.size.height + 0.5f), 0, 0, design.width > 0 ? design.width : 1,
               design.height > 0 ? design.height : 1);
}

void GLRenderer::beginFrame(int viewportX, int viewportY, int viewportWidth, int viewportHeight, float worldLeft,
                            float worldBottom, float worldWidth, float worldHeight) {
    drawCalls_ = 0;
    textureBinds_ = 0;
    fill_ = 0;
    clips_.clear();
    writingStencil_ = false;
    vertices_.clear();
    indices_.clear();
    if (!ready_) return;
    worldRect_[0] = worldLeft;
    worldRect_[1] = worldBottom;
    worldRect_[2] = worldWidth;
    worldRect_[3] = worldHeight;
    // Column-major orthographic projection of the world rectangle onto clip space.
    for (float& f : projection_) f = 0;
    projection_[0] = 2.f / worldWidth;
    projection_[5] = 2.f / worldHeight;
    projection_[10] = -1.f;
    projection_[12] = -1.f - 2.f * worldLeft / worldWidth;
    projection_[13] = -1.f - 2.f * worldBottom / worldHeight;
    projection_[15] = 1.f;

    glViewport(viewportX, viewportY, viewportWidth, viewportHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClearStencil(0);
    // Only colour: depth is never tested, and each clip level rewrites its stencil bit over the
    // whole frame before use, so neither buffer needs a clear (a software rasteriser saves time).
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);

    for (int i = 0; i < 2; ++i) {
        ShaderProgram* p = i == 0 ? textureProgram_.get() : alphaTestProgram_.get();
        glUseProgram(p->id());
        glUniformMatrix4fv(projectionUniform_[i], 1, GL_FALSE, projection_);
    }
    batchProgram_ = Program::kTexture;
    glUseProgram(textureProgram_->id());
    glActiveTexture(GL_TEXTURE0);
    batchTexture_ = 0;
    batchBlend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    glBlendFuncSeparate(batchBlend_.src, batchBlend_.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    glEnableVertexAttribArray(render_detail::kAttribPosition);
    glEnableVertexAttribArray(render_detail::kAttribColor);
    glEnableVertexAttribArray(render_detail::kAttribTexCoord);
    glVertexAttribPointer(render_detail::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, x)));
    glVertexAttribPointer(render_detail::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, r)));
    glVertexAttribPointer(render_detail::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, u)));
}

void GLRenderer::endFrame() {
    flush();
    while (!clips_.empty()) endClip();
    lastFrameDrawCalls_ = drawCalls_;
    lastFrameTextureBinds_ = textureBinds_;
    const double screen = static_cast<double>(worldRect_[2]) * worldRect_[3];
    lastFrameFill_ = screen > 0 ? fill_ / screen : 0;
    ++frames_;
}

void GLRenderer::useProgram(Program program) {
    batchProgram_ = program;
    glUseProgram(program == Program::kTexture ? textureProgram_->id() : alphaTestProgram_->id());
}

void GLRenderer::setState(unsigned int texture, BlendFunc blend, Program program) {
    const bool same = texture == batchTexture_ && blend == batchBlend_ && program == batchProgram_;
    if (same) return;
    flush();
    if (program != batchProgram_) useProgram(program);
    if (texture != batchTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        batchTexture_ = texture;
        ++textureBinds_;
    }
    if (!(blend == batchBlend_)) {
        glBlendFuncSeparate(blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        batchBlend_ = blend;
    }
}

void GLRenderer::drawTriangles(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* vertices,
                               size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (!ready_ || vertexCount == 0 || indexCount == 0 || vertexCount > kMaxBatchVertices) return;
    Program program = Program::kTexture;
    if (writingStencil_ && !clips_.empty() && clips_.back().alphaThreshold < 1.f) {
        program = Program::kAlphaTest;
    }
    setState(texture ? texture : whiteTexture_, blend, program);
    if (vertices_.size() + vertexCount > kMaxBatchVertices) flush();
    countFill(vertices, vertexCount, indices, indexCount);
    const auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) continue;  // a bad index would read past the batch
        indices_.push_back(static_cast<uint16_t>(base + indices[i]));
    }
}

namespace {
struct Pt {
    float x, y;
};

// Keeps the part of a convex polygon on the inner side of one edge of the world rectangle.
template <class Inside, class Cross>
int clipPolygon(const Pt* in, int n, Pt* out, Inside inside, Cross cross) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Pt& a = in[i];
        const Pt& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) out[m++] = cross(a, b);
    }
    return m;
}
}  // namespace

// The area each triangle covers inside the world rectangle: what the rasteriser fills.
void GLRenderer::countFill(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                           size_t indexCount) {
    const float l = worldRect_[0], b = worldRect_[1], r = l + worldRect_[2], t = b + worldRect_[3];
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
        Pt poly[2][8];
        for (int k = 0; k < 3; ++k) poly[0][k] = {vertices[indices[i + k]].x, vertices[indices[i + k]].y};
        int n = 3;
        const float minX = std::min({poly[0][0].x, poly[0][1].x, poly[0][2].x});
        const float maxX = std::max({poly[0][0].x, poly[0][1].x, poly[0][2].x});
        const float minY = std::min({poly[0][0].y, poly[0][1].y, poly[0][2].y});
        const float maxY = std::max({poly[0][0].y, poly[0][1].y, poly[0][2].y});
        if (maxX <= l || minX >= r || maxY <= b || minY >= t) continue;
        if (minX < l || maxX > r || minY < b || maxY > t) {
            auto atX = [](float x) {
                return [x](const Pt& p, const Pt& q) { return Pt{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
            };
            auto atY = [](float y) {
                return [y](const Pt& p, const Pt& q) { return Pt{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
            };
            n = clipPolygon(poly[0], n, poly[1], [l](const Pt& p) { return p.x >= l; }, atX(l));
            n = clipPolygon(poly[1], n, poly[0], [r](const Pt& p) { return p.x <= r; }, atX(r));
            n = clipPolygon(poly[0], n, poly[1], [b](const Pt& p) { return p.y >= b; }, atY(b));
            n = clipPolygon(poly[1], n, poly[0], [t](const Pt& p) { return p.y <= t; }, atY(t));
        }
        double twice = 0;
        for (int k = 0; k < n; ++k) {
            const Pt& p = poly[0][k];
            const Pt& q = poly[0][(k + 1) % n];
            twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        fill_ += std::abs(twice) / 2;
    }
}

void GLRenderer::drawQuad(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* quad) {
    static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, blend, quad, 4, kQuadIndices, 6);
}

void GLRenderer::flush() {
    if (!ready_ || indices_.empty()) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    if (batchProgram_ == Program::kAlphaTest) glUniform1f(thresholdUniform_, batchThreshold_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(V2F_C4B_T2F)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

bool GLRenderer::beginClip(bool inverted, float alphaThreshold) {
    if (!ready_ || clips_.size() >= 8) return false;  // 8 stencil bits
    flush();
    clips_.push_back({inverted, alphaThreshold});
    const GLuint bit = 1u << (clips_.size() - 1);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(bit);
    // Start this level's bit at "visible" when inverted (the stencil cuts holes), else "hidden".
    glStencilFunc(GL_NEVER, bit, bit);
    glStencilOp(inverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    const float l = worldRect_[0], b = worldRect_[1], r = l + worldRect_[2], t = b + worldRect_[3];
    V2F_C4B_T2F full[4];
    full[0].x = l, full[0].y = b;
    full[1].x = r, full[1].y = b;
    full[2].x = l, full[2].y = t;
    full[3].x = r, full[3].y = t;
    drawQuad(whiteTexture_, BlendFunc::ALPHA_NON_PREMULTIPLIED, full);
    flush();
    // What the stencil draws flips the bit.
    glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    writingStencil_ = true;
    batchThreshold_ = alphaThreshold;
    return true;
}

void GLRenderer::applyContentStencil() {
    if (clips_.empty()) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    // Every level up to the current one must pass.
    const GLuint mask = (1u << clips_.size()) - 1;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, mask, mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GLRenderer::beginClipContent() {
    if (!ready_ || clips_.empty()) return;
    flush();
    writingStencil_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyContentStencil();
}

void GLRenderer::endClip() {
    if (!ready_ || clips_.empty()) return;
    flush();
    clips_.pop_back();
    writingStencil_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyContentStencil();
}

}  // namespace engine
