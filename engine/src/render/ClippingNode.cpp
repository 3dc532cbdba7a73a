/*
 * Draws a node's content only where a separate stencil node draws or, when inverted, only where it
 * does not. visit() brackets the two passes with the renderer's beginClip, beginClipContent and
 * endClip, in that order. The stencil is held apart from the node's children, so the lifecycle
 * methods pass their calls on to it by hand.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/GLRenderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* n = new ClippingNode();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->setStencil(stencil);
    n->autorelease();
    return n;
}

ClippingNode::~ClippingNode() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil) return;
    // The old stencil exits while stencil_ still refers to it; the new one gets its enter calls
    // here only if this node is already running.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || !stencil_) {
        // No stencil: nothing to clip against, or (inverted) nothing to cut away.
        if (!stencil_ && !inverted_) return;
        Node::visit(renderer, parentToWorld);
        return;
    }
    // False means no clip level was opened, so the content is drawn unclipped and endClip must not
    // follow.
    if (!gl->beginClip(inverted_, alphaThreshold_)) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // The stencil is placed in this node's own space, hence the node's transform ahead of its
    // parent's.
    const AffineTransform toWorld = concat(getNodeToParentTransform(), parentToWorld);
    stencil_->visit(renderer, toWorld);
    gl->beginClipContent();
    Node::visit(renderer, parentToWorld);
    gl->endClip();
}

}  // namespace engine
