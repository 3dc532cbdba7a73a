/*
 * Records a frame of 2D triangles as batches and stencil steps, then uploads and replays it
 * through GL ES 2 in one go. After initGL, a frame runs from beginFrame through draw and clip
 * calls to endFrame, which calls send. drawTriangles drops or folds what cannot be seen, then
 * appends the rest to a batch of the same state when the drawing order allows it. steps_ holds the
 * replay order and refers to batches by their index in batchPool_, whose storage is reused from
 * frame to frame.
 */
#include "engine/render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/render/Texture2D.h"
#include "render/GLInclude.h"
#include "render/ShaderProgram.h"

namespace engine {

using render_detail::ShaderProgram;

namespace {
// 16-bit indices: a batch holds at most this many vertices.
constexpr size_t kMaxBatchVertices = 65535;
// How many draws back a piece may look for a batch of its state; pieces kept per batch for the
// overlap test before its bounds stand in for them.
constexpr int kLookBack = 24;
constexpr size_t kPiecesKept = 96;

// Whether the blend leaves the target as it is for a source of alpha 0 (and, for a source
// factor of one, colour 0).
bool zeroAlphaDrawsNothing(BlendFunc blend, const V2F_C4B_T2F& v) {
    // Blending adds source times src factor to target times dst factor. At alpha 0,
    // GL_ONE_MINUS_SRC_ALPHA is 1, so both accepted factors keep the target whole.
    const bool dstKeeps = blend.dst == GL_ONE_MINUS_SRC_ALPHA || blend.dst == GL_ONE;
    if (!dstKeeps || v.a != 0) return false;
    // The source term must vanish too: GL_SRC_ALPHA and GL_ZERO scale it to 0, while GL_ONE adds
    // the colour as it is, so that colour has to be black.
    return blend.src == GL_SRC_ALPHA || (blend.src == GL_ONE && v.r == 0 && v.g == 0 && v.b == 0) ||
           blend.src == GL_ZERO;
}
}  // namespace

GLRenderer::GLRenderer()
    : textureProgram_(std::make_unique<ShaderProgram>()),
      alphaTestProgram_(std::make_unique<ShaderProgram>()),
      mixProgram_(std::make_unique<ShaderProgram>()) {
    // Room for 1024 quads at 4 vertices and 6 indices each before the first reallocation.
    frameVertices_.reserve(4096);
    frameIndices_.reserve(6144);
}

GLRenderer::~GLRenderer() { releaseGL(); }

// Needs the GL context that made the objects to be current. A repeated call does nothing because
// ready_ is already false. The recorded frame is dropped as well, so nothing recorded before the
// release is sent after it.
void GLRenderer::releaseGL() {
    if (!ready_) return;
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &addBuffer_);
    glDeleteBuffers(1, &mixBuffer_);
    glDeleteTextures(1, &whiteTexture_);
    textureProgram_->release();
    alphaTestProgram_->release();
    mixProgram_->release();
    vertexBuffer_ = indexBuffer_ = addBuffer_ = mixBuffer_ = whiteTexture_ = 0;
    draws_.clear();
    framePieces_.clear();
    steps_.clear();
    clips_.clear();
    ready_ = false;
}

// Repeated calls return true at once. ready_ is set last, so when a shader fails to build, the
// drawing and clip methods keep returning early.
bool GLRenderer::initGL() {
    if (ready_) return true;
    using namespace render_detail;
    if (!textureProgram_->build(kVertexShader, kTextureFragmentShader) ||
        !alphaTestProgram_->build(kVertexShader, kAlphaTestFragmentShader) ||
        !mixProgram_->build(kMixVertexShader, kMixFragmentShader)) {
        return false;
    }
    projectionUniform_[0] = textureProgram_->uniform("u_projection");
    projectionUniform_[1] = alphaTestProgram_->uniform("u_projection");
    projectionUniform_[2] = mixProgram_->uniform("u_projection");
    thresholdUniform_ = alphaTestProgram_->uniform("u_alphaThreshold");
    for (ShaderProgram* p : {textureProgram_.get(), alphaTestProgram_.get(), mixProgram_.get()}) {
        glUseProgram(p->id());
        glUniform1i(p->uniform("u_texture"), 0);
    }
    // glUniform1i acts on the program in use, which is mixProgram_ because it comes last in the
    // loop above. Reordering that list would send this value to another program.
    glUniform1i(mixProgram_->uniform("u_texture2"), 1);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &addBuffer_);
    glGenBuffers(1, &mixBuffer_);
    glGenTextures(1, &whiteTexture_);
    // Draws without a texture use this white texel, so they go through the same shader and
    // batching as textured ones.
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ready_ = true;
    return true;
}

// Null when the renderer is of another kind or its GL objects are not built, so callers have to
// check the result.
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
    // Adding 0.5 rounds the size to the nearest pixel, so 719.6 becomes 720 instead of 719. A
    // design size of 0 is replaced by 1 because the projection divides by it.
    beginFrame(static_cast<int>(vp.origin.x), static_cast<int>(vp.origin.y), static_cast<int>(vp.size.width + 0.5f),
               static_cast<int>(vp.size.height + 0.5f), 0, 0, design.width > 0 ? design.width : 1,
               design.height > 0 ? design.height : 1);
}

void GLRenderer::beginFrame(int viewportX, int viewportY, int viewportWidth, int viewportHeight, float worldLeft,
                            float worldBottom, float worldWidth, float worldHeight) {
    // The record is emptied even when GL is not ready, so no draws of an earlier frame stay
    // behind. worldWidth and worldHeight must not be 0, as the projection divides by them.
    textureBinds_ = 0;
    fill_ = 0;
    opaqueBelow_ = false;
    clips_.clear();
    writingStencil_ = false;
    draws_.clear();
    steps_.clear();
    framePieces_.clear();
    if (!ready_) return;
    worldRect_[0] = worldLeft;
    worldRect_[1] = worldBottom;
    worldRect_[2] = worldWidth;
    worldRect_[3] = worldHeight;
    // Column-major orthographic projection of the world rectangle onto clip space.
    for (float& f : projection_) f = 0;
    // For worldLeft 100 and worldWidth 200 the scale is 0.01 and the offset in projection_[12] is
    // -2, so x = 100 lands on -1 and x = 300 on 1.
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
    // glClear obeys the colour mask, so the mask has to be fully on before the clear below.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    // Only colour: depth is never tested, and each clip level clears its own stencil bit before
    // use, so neither buffer needs a clear here (a software rasteriser saves time).
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Uniform values belong to a program, so the projection has to be set in all three, each while
    // it is in use.
    for (int i = 0; i < 3; ++i) {
        ShaderProgram* p =
            i == 0 ? textureProgram_.get() : (i == 1 ? alphaTestProgram_.get() : mixProgram_.get());
        glUseProgram(p->id());
        glUniformMatrix4fv(projectionUniform_[i], 1, GL_FALSE, projection_);
    }
}

// Clips still open are closed first, so the steps end with the stencil test off. endClip pops
// nothing while ready_ is false; the loop still ends then, because releaseGL empties clips_ and
// beginClip refuses to push.
void GLRenderer::endFrame() {
    while (!clips_.empty()) endClip();
    send();
    // textureBinds_ is counted by setState during send, so the statistics are read after it. The
    // fill is in screens: 960000 units of area over an 800 by 600 world give 2.
    lastFrameDrawCalls_ = static_cast<int>(draws_.size());
    lastFrameTextureBinds_ = textureBinds_;
    const double screen = static_cast<double>(worldRect_[2]) * worldRect_[3];
    lastFrameFill_ = screen > 0 ? fill_ / screen : 0;
    ++frames_;
}

// Takes the next pool slot, so vectors left from earlier frames keep their capacity. Growing the
// pool can move the batches, so a Batch reference taken before this call must not be used after
// it.
GLRenderer::Batch& GLRenderer::newBatch(unsigned int texture, BlendFunc blend, Program program, float threshold) {
    const size_t index = draws_.size();
    if (batchPool_.size() <= index) batchPool_.emplace_back();
    Batch& b = batchPool_[index];
    b.texture = texture;
    b.blend = blend;
    b.program = program;
    b.threshold = threshold;
    b.vertices.clear();
    b.adds.clear();
    b.indices.clear();
    b.pieces.clear();
    // A mix texture of 0 marks an ordinary batch; batchFor adds pieces only to those.
    b.mix.texture = 0;
    b.bounds = {0, 0, 0, 0};
    // A first guess from texture, program and blend, which drawTriangles withdraws once a vertex
    // alpha is below 255. With alpha 1 these blends give source * 1 + target * 0, so send can turn
    // blending off for the batch.
    b.opaque = (texture == whiteTexture_ || Texture2D::isOpaqueName(texture)) && program == Program::kTexture &&
               blend.dst == GL_ONE_MINUS_SRC_ALPHA && (blend.src == GL_SRC_ALPHA || blend.src == GL_ONE);
    draws_.push_back(static_cast<int>(index));
    steps_.push_back({Step::kDraw, static_cast<int>(index), static_cast<int>(clips_.size()), false});
    return b;
}

// The batch a piece goes into: the last draw when it has the piece's state, else an earlier one
// of that state that nothing drawn since overlaps the piece, else a new one.
GLRenderer::Batch* GLRenderer::batchFor(unsigned int texture, BlendFunc blend, Program program, float threshold,
                                        const Area& area, size_t vertexCount) {
    // A mixed batch is never joined, and the vertex limit keeps its 16-bit indices from
    // overflowing.
    auto fits = [&](const Batch& b) {
        return b.texture == texture && b.blend == blend && b.program == program && !b.mix.texture &&
               b.threshold == threshold && b.vertices.size() + vertexCount <= kMaxBatchVertices;
    };
    int looked = 0;
    for (size_t i = steps_.size(); i-- > 0 && looked < kLookBack; ++looked) {
        const Step& step = steps_[i];
        if (step.kind != Step::kDraw) break;  // never across a stencil step
        Batch& b = batchPool_[static_cast<size_t>(step.batch)];
        // Overlap with this batch itself does not matter: the piece is appended after its
        // triangles, so it is still drawn on top of them.
        if (fits(b)) return &b;
        bool overlapped = false;
        // Once the list is full it may lack later pieces, so the bounds, which contain them all,
        // are tested instead. That can report an overlap that is not there, which costs a draw
        // call but never breaks the order.
        if (b.pieces.size() < kPiecesKept) {
            for (const Area& p : b.pieces) overlapped = overlapped || p.overlaps(area);
        } else {
            overlapped = b.bounds.overlaps(area);
        }
        // Going further back would draw the piece beneath something it should cover. With draws of
        // texture 1 and then 2, a new piece of texture 1 joins the first if it misses the second,
        // which leaves two draw calls instead of three.
        if (overlapped) break;
    }
    return nullptr;
}

// Tells whether the quad hides the whole world rectangle once its alpha is taken as full. Each
// vertex must carry exactly the given alpha, the texture must be opaque, and all four world
// corners must lie on the same side of every quad edge or on it.
bool GLRenderer::coversWorld(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* q, uint8_t alpha) const {
    if (blend.dst != GL_ONE_MINUS_SRC_ALPHA || (blend.src != GL_SRC_ALPHA && blend.src != GL_ONE)) return false;
    for (int i = 0; i < 4; ++i)
        if (q[i].a != alpha || q[i].u < 0 || q[i].u > 1 || q[i].v < 0 || q[i].v > 1) return false;
    if (texture != whiteTexture_ && !Texture2D::isOpaqueName(texture)) return false;
    // The quad's corners in turn: bottom-left, bottom-right, top-right, top-left.
    const V2F_C4B_T2F* ring[4] = {&q[0], &q[1], &q[3], &q[2]};
    const float l = worldRect_[0], b = worldRect_[1], r = l + worldRect_[2], t = b + worldRect_[3];
    const float corners[4][2] = {{l, b}, {r, b}, {r, t}, {l, t}};
    int sign = 0;
    for (const auto& c : corners) {
        for (int i = 0; i < 4; ++i) {
            const V2F_C4B_T2F& p = *ring[i];
            const V2F_C4B_T2F& n = *ring[(i + 1) % 4];
            // The sign tells on which side of the edge p to n the corner lies. For a quad from -10
            // to 810 in x and a bottom edge at y = -10, the corner (0, 0) gives 820 * 10 = 8200,
            // so it is on the left. Keeping the first sign found accepts both windings.
            const float cross = (n.x - p.x) * (c[1] - p.y) - (n.y - p.y) * (c[0] - p.x);
            const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            if (s == 0) continue;  // on the edge: still covered
            if (sign == 0) sign = s;
            else if (s != sign) return false;
        }
    }
    // A quad shrunk to a single point gives nothing but zeros and covers nothing.
    return sign != 0;
}

// Indices count from the first vertex of this call. The piece is culled, then, if it is a quad
// outside any clip, tried against the shortcuts that hide or fold layers, and whatever is left is
// appended to a batch.
void GLRenderer::drawTriangles(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* vertices,
                               size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (!ready_ || vertexCount == 0 || indexCount == 0 || vertexCount > kMaxBatchVertices) return;
    Program program = Program::kTexture;
    float threshold = 1.f;
    // While a stencil shape is drawn, a threshold below 1 selects the alpha-test program, so the
    // texture's alpha can shape the clip. At 1 or above the whole geometry counts.
    if (writingStencil_ && !clips_.empty() && clips_.back().alphaThreshold < 1.f) {
        program = Program::kAlphaTest;
        threshold = clips_.back().alphaThreshold;
    }
    if (!texture) texture = whiteTexture_;

    Area area{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    bool visible = false;
    for (size_t i = 0; i < vertexCount; ++i) {
        const V2F_C4B_T2F& v = vertices[i];
        area.l = std::min(area.l, v.x), area.r = std::max(area.r, v.x);
        area.b = std::min(area.b, v.y), area.t = std::max(area.t, v.y);
        // One visible vertex is enough to keep the piece, since colours are interpolated: a fade
        // from alpha 0 to 255 still shows.
        visible = visible || !zeroAlphaDrawsNothing(blend, v);
    }
    const Area world{worldRect_[0], worldRect_[1], worldRect_[0] + worldRect_[2], worldRect_[1] + worldRect_[3]};
    if (!area.overlaps(world)) return;                    // outside the screen (or of no area)
    if (!visible && !writingStencil_) return;              // fully transparent; a stencil still counts
    // Inside a clip a quad may reach only part of its area, so it cannot be relied on to hide what
    // is below. The order of the branches matters, as the first one that applies decides.
    if (vertexCount == 4 && indexCount == 6 && clips_.empty() && !writingStencil_ && !veilOverLight_) {
        // This branch does not return: with the record emptied, the quad itself is appended below
        // as the first draw. Clearing draws_ also lets newBatch start again at pool slot 0.
        if (coversWorld(texture, blend, vertices, 255)) {
            // an opaque quad over the whole screen: nothing drawn so far can be seen
            draws_.clear();
            steps_.clear();
            framePieces_.clear();
            fill_ = 0;
            opaqueBelow_ = true;
        } else if (isVeil(texture, blend, vertices) && foldVeil(vertices[0])) {
            return;  // folded into what is below it
        } else if (mixIntoCover(texture, blend, vertices)) {
            return;  // one pass over the screen draws both
        } else if (isQuadIndices(indices) && isPlainQuad(vertices) && vertices[0].a < 255 &&
                   isVeilColour(texture, blend, vertices) && foldVeilOver(area, vertices[0])) {
            return;  // a veil over part of the screen, folded into what it covers
        } else if (isQuadIndices(indices)) {
            const Area cover = opaquePartOf(texture, blend, vertices);
            if (cover.r > cover.l && cover.t > cover.b) hideUnder(cover);
            // A true result ends the call here, so the quad is not appended a second time below.
            if (drawVisibleTiles(texture, blend, vertices)) return;
        }
    }
    const double fillBefore = fill_;
    countFill(vertices, vertexCount, indices, indexCount);

    Batch* batch = batchFor(texture, blend, program, threshold, area, vertexCount);
    if (!batch) batch = &newBatch(texture, blend, program, threshold);
    // Indices are shifted to the batch's own vertices: with 8 vertices already there, 0, 1, 2, 2,
    // 1, 3 become 8, 9, 10, 10, 9, 11. The cast cannot overflow because a batch holds at most
    // 65535 vertices.
    const auto base = static_cast<uint16_t>(batch->vertices.size());
    const size_t firstIndex = batch->indices.size();
    for (size_t i = 0; i < vertexCount && batch->opaque; ++i) batch->opaque = vertices[i].a == 255;
    batch->vertices.insert(batch->vertices.end(), vertices, vertices + vertexCount);
    // adds must stay as long as vertices, because send uses one vertex offset for both buffers.
    batch->adds.insert(batch->adds.end(), vertexCount, Color4B(0, 0, 0, 0));
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) continue;  // a bad index would read past the batch
        batch->indices.push_back(static_cast<uint16_t>(base + indices[i]));
    }
    // The first piece replaces the zero bounds set by newBatch; a union with them would stretch
    // the area to the origin. The test has to come before the piece is pushed.
    if (batch->pieces.empty()) batch->bounds = area;
    batch->bounds = batch->bounds.unionWith(area);
    if (batch->pieces.size() < kPiecesKept) batch->pieces.push_back(area);
    const bool plain = vertexCount == 4 && indexCount == 6 && isQuadIndices(indices);
    // The piece keeps the batch's index instead of a pointer, which would dangle when the pool
    // grows. The index count is taken after bad indices were skipped, and the fill is this piece's
    // own share.
    framePieces_.push_back({static_cast<int>(batch - batchPool_.data()), base, vertexCount, firstIndex,
                            batch->indices.size() - firstIndex, fill_ - fillBefore, area,
                            plain && isPlainQuad(vertices), writingStencil_});
}

void GLRenderer::drawQuad(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* quad) {
    // Vertices come as bottom-left, bottom-right, top-left, top-right; the two triangles share the
    // diagonal from 1 to 2.
    static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, blend, quad, 4, kQuadIndices, 6);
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
        // Inner corners are kept, and an edge that changes sides adds its crossing point. A
        // triangle with one corner outside becomes 2 kept corners plus 2 crossings. For a convex
        // polygon the count grows by at most 1.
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
        // Eight points suffice: a triangle has 3 and the four clips add at most one each, which
        // makes 7. The two buffers take turns as input and output.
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
                // The division is by a non-zero number, since clipPolygon asks for a crossing only
                // when the two ends lie on different sides of the line.
                return [x](const Pt& p, const Pt& q) { return Pt{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
            };
            auto atY = [](float y) {
                return [y](const Pt& p, const Pt& q) { return Pt{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
            };
            // Four passes, an even number, leave the result in poly[0], where the unclipped
            // triangle also is, so the sum below reads one place in both cases.
            n = clipPolygon(poly[0], n, poly[1], [l](const Pt& p) { return p.x >= l; }, atX(l));
            n = clipPolygon(poly[1], n, poly[0], [r](const Pt& p) { return p.x <= r; }, atX(r));
            n = clipPolygon(poly[0], n, poly[1], [b](const Pt& p) { return p.y >= b; }, atY(b));
            n = clipPolygon(poly[1], n, poly[0], [t](const Pt& p) { return p.y <= t; }, atY(t));
        }
        // The shoelace sum gives twice the signed area: (0, 0), (10, 0), (0, 10) sum to 100, so 50
        // is added. The absolute value makes the winding irrelevant, and a polygon clipped away
        // adds 0.
        double twice = 0;
        for (int k = 0; k < n; ++k) {
            const Pt& p = poly[0][k];
            const Pt& q = poly[0][(k + 1) % n];
            twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        fill_ += std::abs(twice) / 2;
    }
}

// Issues GL calls only for what differs from the bound* fields. That holds only while those fields
// match the real GL state, which send establishes before its first draw.
void GLRenderer::setState(unsigned int texture, BlendFunc blend, Program program, float threshold) {
    if (program != boundProgram_) {
        glUseProgram(program == Program::kTexture     ? textureProgram_->id()
                     : program == Program::kAlphaTest ? alphaTestProgram_->id()
                                                      : mixProgram_->id());
        boundProgram_ = program;
    }
    // The uniform lives in the alpha-test program, so it can be set only after the switch above
    // has put that program in use.
    if (program == Program::kAlphaTest && threshold != boundThreshold_) {
        glUniform1f(thresholdUniform_, threshold);
        boundThreshold_ = threshold;
    }
    if (texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
        ++textureBinds_;
    }
    if (!(blend == boundBlend_)) {
        // Alpha has its own factors, so the target's alpha builds up as coverage whatever the
        // colour blend is: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        boundBlend_ = blend;
    }
}

// The recorded frame: one upload of every batch's triangles, then the draws and stencil steps.
void GLRenderer::send() {
    if (!ready_ || steps_.empty()) return;
    frameVertices_.clear();
    frameAdds_.clear();
    frameIndices_.clear();
    std::vector<std::pair<size_t, size_t>>& offsets = batchOffsets_;
    // The offsets are looked up by pool index, not by position in draws_, so the table has to span
    // the whole pool.
    offsets.resize(batchPool_.size());
    for (int index : draws_) {
        const Batch& b = batchPool_[static_cast<size_t>(index)];
        offsets[static_cast<size_t>(index)] = {frameVertices_.size(), frameIndices_.size()};
        frameVertices_.insert(frameVertices_.end(), b.vertices.begin(), b.vertices.end());
        frameAdds_.insert(frameAdds_.end(), b.adds.begin(), b.adds.end());
        frameIndices_.insert(frameIndices_.end(), b.indices.begin(), b.indices.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameVertices_.size() * sizeof(V2F_C4B_T2F)),
                 frameVertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameIndices_.size() * sizeof(uint16_t)),
                 frameIndices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, addBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameAdds_.size() * sizeof(Color4B)),
                 frameAdds_.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(render_detail::kAttribAdd);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(render_detail::kAttribPosition);
    glEnableVertexAttribArray(render_detail::kAttribColor);
    glEnableVertexAttribArray(render_detail::kAttribTexCoord);
    glActiveTexture(GL_TEXTURE0);

    // Other code may have changed GL state since the last frame, so program and blend are set
    // outright. Texture 0 and threshold -1 stand for nothing set yet; drawTriangles replaces
    // texture 0 with the white one, so its batches do not match by accident.
    boundProgram_ = Program::kTexture;
    glUseProgram(textureProgram_->id());
    boundThreshold_ = -1.f;
    boundTexture_ = 0;
    boundBlend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    glBlendFuncSeparate(boundBlend_.src, boundBlend_.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const GLsizei stride = sizeof(V2F_C4B_T2F);
    bool blending = true;
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Step::kDraw: {
            const Batch& b = batchPool_[static_cast<size_t>(step.batch)];
            if (b.indices.empty()) break;
            setState(b.texture, b.blend, b.program, b.threshold);
            // The two flags are equal just when a switch is needed: an opaque batch while blending
            // is on, or a translucent one while it is off.
            if (b.opaque == blending) {
                blending = !b.opaque;
                if (blending) glEnable(GL_BLEND);
                else glDisable(GL_BLEND);
            }
            // The attribute pointers move to the batch's first vertex, because its indices count
            // from there and plain GL ES 2 draws take no base vertex. So a frame may hold more
            // than 65535 vertices in total although the indices are 16-bit.
            const auto [firstVertex, firstIndex] = offsets[static_cast<size_t>(step.batch)];
            const size_t at = firstVertex * sizeof(V2F_C4B_T2F);
            glVertexAttribPointer(render_detail::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(at + offsetof(V2F_C4B_T2F, x)));
            glVertexAttribPointer(render_detail::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(at + offsetof(V2F_C4B_T2F, r)));
            glVertexAttribPointer(render_detail::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(at + offsetof(V2F_C4B_T2F, u)));
            // glVertexAttribPointer remembers the array buffer bound at the time of the call, so
            // addBuffer_ is bound for this one attribute and vertexBuffer_ put back for the next
            // batch.
            glBindBuffer(GL_ARRAY_BUFFER, addBuffer_);
            glVertexAttribPointer(render_detail::kAttribAdd, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Color4B),
                                  reinterpret_cast<void*>(firstVertex * sizeof(Color4B)));
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
            if (b.mix.texture) bindMix(b);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(firstIndex * sizeof(uint16_t)));
            if (b.mix.texture) unbindMix();
            break;
        }
        case Step::kClipStencil: {
            // This level's bit starts at "visible" when inverted (the stencil cuts holes), else
            // "hidden"; what the stencil then draws flips it.
            const GLuint bit = 1u << (step.depth - 1);
            glEnable(GL_STENCIL_TEST);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            // The mask limits both the clear and the writes to this level. At depth 3 the bit is
            // 4, so bits 1 and 2 of the outer levels survive.
            glStencilMask(bit);
            glClearStencil(step.inverted ? static_cast<GLint>(bit) : 0);
            glClear(GL_STENCIL_BUFFER_BIT);
            // GL_NEVER fails every fragment, so the first operation of glStencilOp runs wherever a
            // shape is drawn: it writes the level's bit, or zeroes it when inverted.
            glStencilFunc(GL_NEVER, bit, bit);
            glStencilOp(step.inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
            break;
        }
        case Step::kClipContent:
        case Step::kClipEnd:
            // Both kinds resume colour drawing. The end step carries the depth of the level
            // outside, so it restores that level's test, or none at depth 0.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            applyContentStencil(step.depth);
            break;
        }
    }
    // Leaves the stencil off and blending on, the state the next send assumes when it starts with
    // blending as true.
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glEnable(GL_BLEND);
}

// False means nothing was pushed, so the caller must skip the matching endClip, which would
// otherwise close the level outside. On success the draws that follow shape the stencil until
// beginClipContent.
bool GLRenderer::beginClip(bool inverted, float alphaThreshold) {
    if (!ready_ || clips_.size() >= 8) return false;  // 8 stencil bits
    clips_.push_back({inverted, alphaThreshold});
    steps_.push_back({Step::kClipStencil, -1, static_cast<int>(clips_.size()), inverted});
    writingStencil_ = true;
    return true;
}

void GLRenderer::applyContentStencil(int depth) {
    if (depth == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    // Every level up to the current one must pass.
    const GLuint mask = (1u << depth) - 1;
    glEnable(GL_STENCIL_TEST);
    // Content must not alter the stencil. At depth 3 the mask is 7, so a stored 7 passes, while 5
    // fails because the second level is hidden there.
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, mask, mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Ends the stencil shape begun by beginClip. The step also keeps content out of the shape's
// batches, since batchFor does not look past it.
void GLRenderer::beginClipContent() {
    if (!ready_ || clips_.empty()) return;
    writingStencil_ = false;
    steps_.push_back({Step::kClipContent, -1, static_cast<int>(clips_.size()), false});
}

void GLRenderer::endClip() {
    if (!ready_ || clips_.empty()) return;
    // The pop comes before the step is recorded, so the step holds the outer depth: closing level
    // 2 records 1, and closing level 1 records 0, which turns the test off.
    clips_.pop_back();
    writingStencil_ = false;
    steps_.push_back({Step::kClipEnd, -1, static_cast<int>(clips_.size()), false});
}

}  // namespace engine
