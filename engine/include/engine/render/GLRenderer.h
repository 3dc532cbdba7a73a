#pragma once
// The GL ES 2 renderer: nodes hand it triangles in world coordinates while the tree is visited,
// and the frame is recorded, then sent at its end in one upload. Triangles that share texture,
// blend state and program go out in one draw call; a piece may join an earlier batch of its
// state when nothing drawn in between overlaps it, since the order of pixels that do not overlap
// cannot be seen. Nothing is recorded for what cannot be seen: triangles outside the world
// rectangle, fully transparent ones, the fully transparent tiles of a large picture, and what an
// opaque quad hides (everything, under one that covers the whole world rectangle); a veil of one
// colour is folded into the colours below it instead of filling its area once more (but drawn
// over light added below it). A batch of only opaque texels is drawn without blending, which
// then need not read the target. Clipping nodes use the stencil buffer, one bit per nesting level.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Renderer.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"

namespace engine {

namespace render_detail {
class ShaderProgram;
}

class GLRenderer : public Renderer {
public:
    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Needs a current GL context; false when the shaders cannot be built.
    bool initGL();
    bool isReady() const { return ready_; }
    // Frees the GL objects while their context is still current (the view calls it before the
    // context goes); the renderer then draws nothing.
    void releaseGL();

    // The GL renderer behind a node's draw call; nullptr for a renderer that draws nothing.
    static GLRenderer* from(Renderer& renderer);

    // A frame over the director's view: the design area onto the view's viewport.
    void beginFrame() override;
    void endFrame() override;
    int drawCallCount() const override { return lastFrameDrawCalls_; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }

    // The world rectangle (left, bottom, width, height) onto the viewport (x, y, w, h in
    // framebuffer pixels, bottom-left origin).
    void beginFrame(int viewportX, int viewportY, int viewportWidth, int viewportHeight, float worldLeft,
                    float worldBottom, float worldWidth, float worldHeight);

    void drawTriangles(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount);
    // Corners in the order bottom-left, bottom-right, top-left, top-right.
    void drawQuad(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* quad);

    // A 1x1 white texture for untextured geometry (colour layers, draw nodes).
    unsigned int whiteTexture() const { return whiteTexture_; }

    // Kept for callers of the immediate renderer: the frame is sent at its end.
    void flush() {}

    // Clipping: beginClip(); draw the stencil; beginClipContent(); draw the content; endClip().
    // Inverted: what the stencil draws becomes a hole. alphaThreshold < 1 discards texels of the
    // stencil whose alpha is at or below it.
    bool beginClip(bool inverted, float alphaThreshold);
    void beginClipContent();
    void endClip();
    int clipDepth() const { return static_cast<int>(clips_.size()); }

    int drawCallsThisFrame() const { return static_cast<int>(draws_.size()); }
    int drawCallsLastFrame() const { return lastFrameDrawCalls_; }
    int framesDrawn() const { return frames_; }
    // What the last complete frame cost the rasteriser: texture binds, and the pixels its
    // triangles covered inside the viewport (stencil writes included) in viewports (overdraw).
    int textureBindsLastFrame() const { return lastFrameTextureBinds_; }
    double fillLastFrame() const { return lastFrameFill_; }

private:
    enum class Program { kTexture, kAlphaTest, kMix };
    struct ClipLevel {
        bool inverted;
        float alphaThreshold;
    };
    struct Area {
        float l, b, r, t;
        bool overlaps(const Area& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
        bool contains(const Area& o) const { return o.l >= l && o.r <= r && o.b >= b && o.t <= t; }
        Area intersection(const Area& o) const {
            return {std::max(l, o.l), std::max(b, o.b), std::min(r, o.r), std::min(t, o.t)};
        }
        Area unionWith(const Area& o) const {
            return {std::min(l, o.l), std::min(b, o.b), std::max(r, o.r), std::max(t, o.t)};
        }
    };
    // One recorded draw call: its state, its triangles and where its pieces lie.
    struct Batch {
        unsigned int texture = 0;
        BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        Program program = Program::kTexture;
        float threshold = 1.f;
        std::vector<V2F_C4B_T2F> vertices;
        std::vector<Color4B> adds;  // per vertex: a colour added after texturing (folded veils)
        std::vector<uint16_t> indices;
        std::vector<Area> pieces;
        Area bounds{};
        bool opaque = false;  // every texel it draws is opaque: drawn without blending
        // A full-screen quad drawn over this batch's one full-screen quad, blended in the same
        // pass: its texture (0 for none), and per corner its texture coordinates and colour.
        struct Mix {
            unsigned int texture = 0;
            float u[4], v[4];
            Color4B color[4];
        } mix;
    };
    // The frame as recorded: draws, and the stencil steps between them.
    struct Step {
        enum Kind { kDraw, kClipStencil, kClipContent, kClipEnd } kind;
        int batch;   // kDraw
        int depth;   // clip levels open after the step
        bool inverted;
    };

    // One recorded draw's place in its batch, for what an opaque quad above it hides.
    struct Piece {
        int batch;
        size_t firstVertex;
        size_t vertexCount;
        size_t firstIndex;
        size_t indexCount;
        double fill;  // world units squared
        Area area;
        bool plainQuad;  // axis-aligned, one colour, texture coordinates along its sides
        bool stencil;
    };

    void send();
    static bool isQuadIndices(const uint16_t* indices);
    static bool isPlainQuad(const V2F_C4B_T2F* quad);
    Area opaquePartOf(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* quad) const;
    void hideUnder(const Area& cover);
    // The parts outside `cover` replace the piece; with keepInside the part inside it too, whose
    // index in framePieces_ is returned (else the number of pieces).
    size_t cutAround(size_t pieceIndex, const Area& cover, bool keepInside = false);
    void replaceIndices(size_t pieceIndex, const std::vector<uint16_t>& indices);
    bool isVeil(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* quad) const;
    bool isVeilColour(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* quad) const;
    bool foldVeil(const V2F_C4B_T2F& veil);
    bool foldable(const V2F_C4B_T2F& veil) const;
    void foldInto(size_t pieceIndex, const V2F_C4B_T2F& veil);
    bool foldVeilOver(const Area& area, const V2F_C4B_T2F& veil);
    bool canFoldOver(const Area& area, const V2F_C4B_T2F& veil) const;
    void foldOver(const Area& area, const V2F_C4B_T2F& veil);
    // The bounds, inside `area`, of the pieces below that add light; false when there are none.
    bool lightBelow(const Area& area, Area* lit) const;
    bool foldAroundLight(const Area& area, const Area& lit, const V2F_C4B_T2F& veil);
    bool mixIntoCover(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* quad);
    void bindMix(const Batch& batch);
    void unbindMix();
    void applyContentStencil(int depth);
    void setState(unsigned int texture, BlendFunc blend, Program program, float threshold);
    Batch& newBatch(unsigned int texture, BlendFunc blend, Program program, float threshold);
    Batch* batchFor(unsigned int texture, BlendFunc blend, Program program, float threshold, const Area& area,
                    size_t vertexCount);
    bool coversWorld(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* quad, uint8_t alpha) const;
    // Draws a large quad as only the parts of it that can show something: its picture's mesh
    // or its texture's tiles; false when it is drawn whole.
    bool drawVisibleTiles(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* quad);
    void countFill(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount);

    bool ready_ = false;
    std::unique_ptr<render_detail::ShaderProgram> textureProgram_;
    std::unique_ptr<render_detail::ShaderProgram> alphaTestProgram_;
    std::unique_ptr<render_detail::ShaderProgram> mixProgram_;
    int projectionUniform_[3] = {-1, -1, -1};
    int thresholdUniform_ = -1;
    unsigned int vertexBuffer_ = 0;
    unsigned int indexBuffer_ = 0;
    unsigned int addBuffer_ = 0;
    unsigned int mixBuffer_ = 0;
    unsigned int whiteTexture_ = 0;
    float projection_[16] = {};
    Color4F clearColor_ = Color4F::BLACK;
    float worldRect_[4] = {};

    // Batches are reused from frame to frame; draws_ are the ones in use.
    std::vector<Batch> batchPool_;
    std::vector<int> draws_;
    std::vector<Step> steps_;
    std::vector<Piece> framePieces_;
    std::vector<V2F_C4B_T2F> frameVertices_;
    std::vector<Color4B> frameAdds_;
    std::vector<uint16_t> frameIndices_;
    std::vector<std::pair<size_t, size_t>> batchOffsets_;  // per batch: its first vertex and index in the upload
    bool writingStencil_ = false;
    bool splittingTiles_ = false;
    bool veilOverLight_ = false;  // recording the part of a veil that is drawn, not folded
    int meshMadeInFrame_ = -1;  // the frame a picture's mesh was last made in
    bool opaqueBelow_ = false;  // an opaque full-screen quad was drawn this frame
    std::vector<ClipLevel> clips_;

    // while sending
    unsigned int boundTexture_ = 0;
    BlendFunc boundBlend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Program boundProgram_ = Program::kTexture;
    float boundThreshold_ = -1.f;

    int lastFrameDrawCalls_ = 0;
    int frames_ = 0;
    int textureBinds_ = 0;
    int lastFrameTextureBinds_ = 0;
    double fill_ = 0;  // in world units squared
    double lastFrameFill_ = 0;
};

}  // namespace engine
