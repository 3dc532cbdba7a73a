#pragma once
// A still group drawn once: its children, and the own pictures of nodes elsewhere in the tree
// that it stands in for, are drawn into a framebuffer of the pixels under its area, on the
// screen's own pixel grid, onto transparent black; what that leaves (premultiplied colours) is
// read back as a picture of its own, which it then shows texel for pixel. So it gives the pixels
// that drawing the group directly would give, over any background, and the renderer knows
// where the picture is opaque or clear as for any picture.
//
// It composes again, between frames, when what it shows would come out differently: the view's
// size, or the world transforms, colours or opacities of the group change, or recompose() says
// its content changed. Until the picture is current again (and without a GL renderer), the
// group is drawn directly, so the picture is never stale.

#include <vector>

#include "engine/AffineTransform.h"
#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class GLRenderer;

class ComposedPicture : public Node {
public:
    // `area` in the node's own space: what lies outside it is cut off.
    static ComposedPicture* create(const Rect& area);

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
    // Shows all of the area but these rectangles.
    void setHoles(const std::vector<Rect>& holes);
    void showWhole();

    // Whether the picture shows the group as it would be drawn now. Called while drawing, once
    // a frame, it also notes that state: a state seen on two frames in a row is composed.
    bool isCurrent();
    // The group drawn as it is, without the picture (a stand-in hidden in the tree is left out).
    void drawDirect(Renderer& renderer);
    // The picture's parts (nothing before it composed).
    void drawComposed(Renderer& renderer);

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;

    // For tests: how often it composed, and the picture (nullptr before it composed).
    int compositions() const { return compositions_; }
    Texture2D* picture() const { return picture_.get(); }

private:
    ComposedPicture() = default;

    // Everything the composed pixels depend on.
    struct State {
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

    Rect area_;
    std::vector<RefPtr<Node>> standIns_;
    std::vector<Rect> parts_;
    bool whole_ = true;
    unsigned int version_ = 0;

    State composed_;  // what the picture shows
    State seen_;      // what the last frame drew
    bool hasSeen_ = false;
    bool steady_ = false;  // the last two frames drew the same state

    RefPtr<Texture2D> picture_;
    float worldRect_[4] = {};  // what the picture covers: left, bottom, width, height
    int compositions_ = 0;
};

}  // namespace engine
