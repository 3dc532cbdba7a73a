#include "puzzle/BoardBackdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ComposedPicture.h"
#include "engine/render/Sprite.h"
#include "puzzle/ObjJewel.h"

using namespace engine;

namespace {
// Whether a node draws as the other: same place, looks and picture, and so on down.
bool sameLook(const Node* a, const Node* b) {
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
    for (size_t i = 0; i < a->getChildrenCount(); ++i)
        if (!sameLook(a->getChildren()[i], b->getChildren()[i])) return false;
    return true;
}

void setSelfDrawnDown(Node* node, bool on) {
    node->setSelfDrawn(on);
    for (Node* child : node->getChildren()) setSelfDrawnDown(child, on);
}
}  // namespace

BoardBackdrop* BoardBackdrop::create(Node* panel, const std::vector<std::vector<ObjJewel*>>& cells,
                                     Node* layer) {
    if (!panel || !layer || cells.empty() || cells[0].empty()) return nullptr;
    auto* b = new BoardBackdrop();
    b->init();
    b->autorelease();
    b->panel_ = panel;
    b->columns_ = static_cast<int>(cells[0].size());
    for (const auto& row : cells) b->cells_.insert(b->cells_.end(), row.begin(), row.end());
    const ObjJewel& first = *cells[0][0];
    const ObjJewel& diagonal = *cells[cells.size() > 1 ? 1 : 0][b->columns_ > 1 ? 1 : 0];
    b->pitch_ = Size(std::abs(static_cast<float>(diagonal.centerX - first.centerX)),
                     std::abs(static_cast<float>(diagonal.centerY - first.centerY)));
    if (b->pitch_.width <= 0) b->pitch_.width = b->pitch_.height;
    if (b->pitch_.height <= 0) b->pitch_.height = b->pitch_.width;

    // The panel and the grid of cells, in the space of the node the cells are in.
    const Rect panelWorld = panel->getNodeToWorldTransform().apply(Rect(Vec2::ZERO, panel->getContentSize()));
    Rect area = layer->getWorldToNodeTransform().apply(panelWorld);
    for (const ObjJewel* cell : b->cells_) {
        const Rect slot(cell->centerX - b->pitch_.width / 2, cell->centerY - b->pitch_.height / 2,
                        b->pitch_.width, b->pitch_.height);
        area = area.unionWithRect(slot);
    }
    b->area_ = area;

    b->withCells_ = ComposedPicture::create(area);
    b->panelOnly_ = ComposedPicture::create(area);
    b->withCells_->addStandIn(panel);
    b->panelOnly_->addStandIn(panel);
    for (const ObjJewel* cell : b->cells_) {
        const CellPicture look = createCellPicture();
        look.node->setPosition(Vec2(static_cast<float>(cell->centerX), static_cast<float>(cell->centerY)));
        look.node->setScale(ObjJewel::normalScale());
        ObjJewel::showLook(look.timeline, 0);
        b->withCells_->addChild(look.node);
        b->looks_.push_back(look.node);
    }
    b->addChild(b->panelOnly_);
    b->addChild(b->withCells_);
    b->shown_.assign(b->cells_.size(), false);
    return b;
}

bool BoardBackdrop::atRest(const ObjJewel& cell, Node* look) const {
    Node* picture = cell.picture();
    return cell.look() == 0 && picture->getParent() == getParent() && sameLook(picture, look);
}

void BoardBackdrop::drawInstead(bool on) {
    panel_->setSelfDrawn(!on);
    if (on) return;
    for (ObjJewel* cell : cells_) setSelfDrawnDown(cell->picture(), true);
    shown_.assign(cells_.size(), false);
}

void BoardBackdrop::onEnter() {
    Node::onEnter();
    drawInstead(composing_);
}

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
    if (!withCells || !panelOnly) {
        // drawn as before: the panel here, every cell by itself
        for (ObjJewel* cell : cells_) setSelfDrawnDown(cell->picture(), true);
        shown_.assign(cells_.size(), false);
        bool shownInTree = true;
        for (const Node* n = panel_.get(); n && shownInTree; n = n->getParent()) shownInTree = n->isVisible();
        if (shownInTree) panel_->draw(renderer, panel_->getNodeToWorldTransform());
        return;
    }
    for (size_t i = 0; i < cells_.size(); ++i) {
        shown_[i] = atRest(*cells_[i], looks_[i]);
        setSelfDrawnDown(cells_[i]->picture(), !shown_[i]);
    }
    // Runs of cells of a row: at rest from the picture with the cells, else the panel alone; the
    // margins around the grid from the picture with the cells.
    std::vector<Rect> rest, busy;
    const float w = pitch_.width, h = pitch_.height;
    float gridL = area_.getMaxX(), gridR = area_.getMinX(), gridB = area_.getMaxY(), gridT = area_.getMinY();
    for (size_t row = 0; row * columns_ < cells_.size(); ++row) {
        size_t c = 0;
        while (c < static_cast<size_t>(columns_)) {
            const size_t start = c;
            const bool shown = shown_[row * columns_ + c];
            while (c < static_cast<size_t>(columns_) && shown_[row * columns_ + c] == shown) ++c;
            const ObjJewel& a = *cells_[row * columns_ + start];
            const Rect run(a.centerX - w / 2, a.centerY - h / 2, w * static_cast<float>(c - start), h);
            (shown ? rest : busy).push_back(run);
            gridL = std::min(gridL, run.getMinX()), gridR = std::max(gridR, run.getMaxX());
            gridB = std::min(gridB, run.getMinY()), gridT = std::max(gridT, run.getMaxY());
        }
    }
    const float L = area_.getMinX(), R = area_.getMaxX(), B = area_.getMinY(), T = area_.getMaxY();
    for (const Rect& margin :
         {Rect(L, B, R - L, gridB - B), Rect(L, gridT, R - L, T - gridT),
          Rect(L, gridB, gridL - L, gridT - gridB), Rect(gridR, gridB, R - gridR, gridT - gridB)})
        if (margin.size.width > 0 && margin.size.height > 0) rest.push_back(margin);
    withCells_->setParts(std::move(rest));
    panelOnly_->setParts(std::move(busy));
    withCells_->drawComposed(renderer);
    panelOnly_->drawComposed(renderer);
}
