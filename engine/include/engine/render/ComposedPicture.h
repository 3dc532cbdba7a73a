#pragma once
// A still group drawn once: its children, and the own pictures of nodes elsewhere in the tree
// that it stands in for, are composed into a texture of the framebuffer pixels under its area,
// which it then shows as one picture. The texture is in framebuffer pixels on the framebuffer's
// own pixel grid and holds premultiplied colours, so showing it gives the pixels that drawing the
// group directly would give, over any background.
//
// It composes again, between frames, when what it shows would come out differently: the view's
// size or the world transforms, colours or opacities of the group change, the GL context was
// lost, or recompose() says its content changed. Until the texture is current again (and
// without a GL renderer), the group is drawn directly, so the picture is never stale.

#include <memory>
#include <vector>

#include "engine/AffineTransform.h"
#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"

namespace engine {

class GLRenderer;

class ComposedPicture : public Node {
public:
    // `area` in the node's own space: what lies outside it is cut off.
    static ComposedPicture* create(const Rect& area);
    ~ComposedPicture() override;

    const char* getTypeName() const override { return "ComposedPicture"; }

    void setArea(const Rect& area);
    const Rect& getArea() const { return area_; }
    // Composes `node`'s own picture (not its children) before the children, in the order added;
    // the caller turns the node's own drawing off while this shows it (Node::setSelfDrawn).
    void addStandIn(Node* node);
    // The content changed in a way its transforms and colours do not show (a new image).
    void recompose() { ++version_; }
    // Shows only these rectangles of the picture (in the node's space); all of it by default.
    void setParts(std::vector<Rect> parts);
    void showWhole();

    // Whether the texture shows the group as it would be drawn now. Called while drawing, once
    // a frame, it also notes that state: a state seen on two frames in a row is composed.
    bool isCurrent();
    // The group drawn as it is, without the texture.
    void drawDirect(Renderer& renderer);
    // The texture's parts (nothing when it is not current).
    void drawComposed(Renderer& renderer);

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;

    // For tests: how often it composed, and the texture's size in pixels.
    int compositions() const { return compositions_; }
    int textureWidth() const { return texWidth_; }
    int textureHeight() const { return texHeight_; }

private:
    ComposedPicture() = default;

    // Everything the composed pixels depend on.
    struct State {
        unsigned int context = 0;
        int viewport[4] = {};
        float design[2] = {};
        unsigned int version = 0;
        std::vector<AffineTransform> transforms;  // this node's, then each stand-in's
        std::vector<Color4B> looks;               // displayed colour and opacity, the same order
        bool visible = true;
        bool operator==(const State& o) const;
    };
    State currentState() const;
    void composeIfSteady();
    bool compose(GLRenderer& gl, const State& state);
    void forgetTexture();
    void releaseTexture();

    Rect area_;
    std::vector<RefPtr<Node>> standIns_;
    std::vector<Rect> parts_;
    bool whole_ = true;
    unsigned int version_ = 0;

    State composed_;  // what the texture shows
    State seen_;      // what the last frame drew
    bool hasComposed_ = false;
    bool hasSeen_ = false;
    bool steady_ = false;  // the last two frames drew the same state

    unsigned int texture_ = 0;
    unsigned int framebuffer_ = 0;
    unsigned int stencil_ = 0;
    unsigned int textureContext_ = 0;
    int texWidth_ = 0, texHeight_ = 0;
    float worldRect_[4] = {};  // what the texture covers: left, bottom, width, height
    int compositions_ = 0;
};

}  // namespace engine
