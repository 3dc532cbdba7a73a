/*
 * Draws a board panel and its resting cells from two composed pictures instead of node by node.
 * Each visit compares the cells with their rest looks: matching ones stop drawing themselves and
 * come from the full picture, while the others draw themselves over the panel-only picture. The
 * self-drawn flags sit on nodes outside this class, so switching composing off or leaving the
 * scene hands them back. It has to be visited before the cells, whose flags it sets for the same
 * frame.
 */
#include "screens/BoardBackdrop.h"

#include "engine/render/ComposedPicture.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {
// Whether a node draws as the other: same place, looks and picture, and so on down.
bool sameLook(const Node* a, const Node* b) {
    // The equal child counts checked here keep the index loop below within both lists.
    if (!(a->getNodeToParentTransform() == b->getNodeToParentTransform()) ||
        a->isVisible() != b->isVisible() || a->getOpacity() != b->getOpacity() ||
        !(a->getColor() == b->getColor()) || a->getChildrenCount() != b->getChildrenCount())
        return false;
    const auto* sa = dynamic_cast<const Sprite*>(a);
    const auto* sb = dynamic_cast<const Sprite*>(b);
    if ((sa == nullptr) != (sb == nullptr)) return false;
    if (sa &&
        (sa->getTexture() != sb->getTexture() || !(sa->getTextureRect() == sb->getTextureRect()) ||
         sa->isFlippedX() != sb->isFlippedX() || sa->isFlippedY() != sb->isFlippedY() ||
         !(sa->getBlendFunc() == sb->getBlendFunc()) || !(sa->getContentSize() == sb->getContentSize())))
        return false;
    // Children are compared by position, so the same children in another order count as a
    // different look.
    for (size_t i = 0; i < a->getChildrenCount(); ++i)
        if (!sameLook(a->getChildren()[i], b->getChildren()[i])) return false;
    return true;
}

void setSelfDrawnDown(Node* node, bool on) {
    node->setSelfDrawn(on);
    for (Node* child : node->getChildren()) setSelfDrawnDown(child, on);
}
}  // namespace

BoardBackdrop* BoardBackdrop::create(Node* panel, const std::vector<Cell>& cells, Node* layer) {
    if (!panel || !layer) return nullptr;
    auto* b = new BoardBackdrop();
    b->init();
    b->autorelease();
    b->panel_ = panel;
    b->cells_ = cells;

    // The panel and every cell's square, in the space of the node the cells are in.
    const Rect panelWorld = panel->getNodeToWorldTransform().apply(Rect(Vec2::ZERO, panel->getContentSize()));
    // Slots are in the layer's space, so the panel goes through world space to join them. A panel
    // spanning x 0 to 100 and a slot spanning 90 to 110 give an area from 0 to 110.
    Rect area = layer->getWorldToNodeTransform().apply(panelWorld);
    for (const Cell& cell : cells) area = area.unionWithRect(cell.slot);

    b->withCells_ = ComposedPicture::create(area);
    b->panelOnly_ = ComposedPicture::create(area);
    b->withCells_->addStandIn(panel);
    b->panelOnly_->addStandIn(panel);
    for (const Cell& cell : cells) b->withCells_->addChild(cell.restLook);
    b->addChild(b->panelOnly_);
    b->addChild(b->withCells_);
    b->shown_.assign(cells.size(), false);
    return b;
}

// A picture moved under another parent is not at rest, even if it looks the same, because its
// transform is then relative to a different node.
bool BoardBackdrop::atRest(const Cell& cell) const {
    return cell.picture->getParent() == getParent() && sameLook(cell.picture, cell.restLook);
}

// Switching on silences only the panel; the cells are decided one by one in visit(). Switching off
// gives the panel and all cells back their own drawing.
void BoardBackdrop::drawInstead(bool on) {
    panel_->setSelfDrawn(!on);
    if (on) return;
    for (const Cell& cell : cells_) setSelfDrawnDown(cell.picture, true);
    shown_.assign(cells_.size(), false);
}

void BoardBackdrop::onEnter() {
    Node::onEnter();
    drawInstead(composing_);
}

// Before the node is running the wish is only stored, and onEnter() applies it.
void BoardBackdrop::setComposing(bool on) {
    composing_ = on;
    if (isRunning()) drawInstead(on);
}

void BoardBackdrop::onExit() {
    drawInstead(false);
    Node::onExit();
}

// Decided as the frame is drawn, after the frame's actions, and before the cells draw.
void BoardBackdrop::visit(Renderer& renderer, const AffineTransform&) {
    if (!isVisible() || !composing_) return;
    // both pictures are asked, so that both note the frame's state
    const bool withCells = withCells_->isCurrent();
    const bool panelOnly = panelOnly_->isCurrent();
    // Until both pictures are current, no cell may stay silenced from an earlier frame, or it
    // would vanish.
    if (!withCells || !panelOnly) {
        // drawn as before: the panel here, every cell by itself
        for (const Cell& cell : cells_) setSelfDrawnDown(cell.picture, true);
        shown_.assign(cells_.size(), false);
        panelOnly_->drawDirect(renderer);
        return;
    }
    std::vector<Rect> busy;
    for (size_t i = 0; i < cells_.size(); ++i) {
        shown_[i] = atRest(cells_[i]);
        setSelfDrawnDown(cells_[i].picture, !shown_[i]);
        if (!shown_[i]) busy.push_back(cells_[i].slot);
    }
    // With 64 cells and 2 of them moving, the full picture supplies 62 and leaves two holes, which
    // the panel-only picture fills. The list is moved away in the second call, so the holes must
    // be set first.
    withCells_->setHoles(busy);
    panelOnly_->setParts(std::move(busy));
    withCells_->drawComposed(renderer);
    panelOnly_->drawComposed(renderer);
}
