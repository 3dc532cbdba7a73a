#pragma once
// Draws its children only where its stencil node draws (or, inverted, only where it does not:
// what the stencil draws becomes a hole). Through the stencil buffer, so any node can be the
// stencil; with an alpha threshold below 1, the stencil's pixels at or under it do not count.

#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    const char* getTypeName() const override { return "ClippingNode"; }

    // The stencil is in this node's space and takes part in enter / exit, but is no child.
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClippingNode() = default;
    ~ClippingNode() override;

private:
    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.f;
};

}  // namespace engine
