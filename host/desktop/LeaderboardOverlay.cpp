/*
 * Draws a modal score board and a queue of achievement banners over the running game, both under
 * one root node attached to the director's notification node. The first request creates that root
 * and registers the input listeners and the per-frame update. While the board shows, touches and
 * the back key are taken before the game sees them; banners take no input. The update counts down
 * the banner at the front of the queue, then moves to the next.
 */
#include "LeaderboardOverlay.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace desktop {

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::Vec2;

namespace {

// Before the game's own listeners (scene-graph ones come at 0).
constexpr int kInputPriority = -1000;
// A row and its gap take 72 points. The card's height and the step between rows both use this sum,
// so they have to change together.
constexpr float kRowHeight = 64;
constexpr float kRowGap = 8;

engine::ui::Layout* panel(const Color3B& color, std::uint8_t opacity, const Size& size) {
    auto* p = engine::ui::Layout::create();
    p->setBackGroundColor(color);
    p->setBackGroundColorOpacity(opacity);
    p->setContentSize(size);
    return p;
}

engine::ui::Text* label(const std::string& text, float size, const Color4B& color, const Vec2& anchor) {
    auto* t = engine::ui::Text::create(text, "", size);
    t->setTextColor(color);
    t->setAnchorPoint(anchor);
    return t;
}

// Long names end in an ellipsis, cut between characters.
std::string shortName(const std::string& name) {
    constexpr size_t kMaxBytes = 22;
    if (name.size() <= kMaxBytes) return name;
    // Leaves room for the three-byte ellipsis, so the result stays within 22 bytes: 30 ASCII
    // letters become 19 plus the ellipsis. If byte 19 continues a character that began at byte 18,
    // the cut moves back to 18 and drops that character whole.
    size_t cut = kMaxBytes - 3;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80) --cut;
    return name.substr(0, cut) + "\xE2\x80\xA6";
}

}  // namespace

// The suffix is added after shortening, so a long name can't push it out.
std::string boardRowName(const BoardRow& row) {
    const std::string name = shortName(row.name.empty() ? "Player" : row.name);
    // a player with no profile name is already called "You"
    return row.mine && row.name != "You" ? name + "  (you)" : name;
}

namespace {

// Edges count as inside, and a null node contains nothing, which lets the touch handler pass on a
// failed lookup unchecked.
bool inside(const engine::Node* n, const Vec2& world) {
    if (!n) return false;
    const Vec2 p = n->convertToNodeSpace(world);
    return p.x >= 0 && p.y >= 0 && p.x <= n->getContentSize().width && p.y <= n->getContentSize().height;
}

}  // namespace

LeaderboardOverlay::LeaderboardOverlay() = default;

// Hooked in only once something shows: until then the game runs exactly as without us.
void LeaderboardOverlay::hook() {
    if (hooked_) return;
    hooked_ = true;
    root_ = engine::Node::create();
    engine::Director* director = engine::Director::getInstance();
    touches_ = engine::EventListenerTouchOneByOne::create();
    touches_->setSwallowTouches(true);
    // Claims every touch while the board shows, and swallowing keeps it from the game. With only a
    // banner up this returns false and the touch goes on to the game.
    touches_->onTouchBegan = [this](engine::Touch*, engine::Event*) { return boardShowing_; };
    touches_->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
        // The close button, or anywhere off the card, closes it.
        engine::Node* card = board_ ? board_->getChildByName("card") : nullptr;
        engine::Node* close = card ? card->getChildByName("close") : nullptr;
        if (inside(close, t->getLocation()) || !inside(card, t->getLocation())) closeBoard();
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(touches_.get(), kInputPriority);
    keys_ = engine::EventListenerKeyboard::create();
    // Both halves of the key press are stopped, but the board closes on the release. Closing on
    // the press would clear boardShowing_ and let the release through to the game.
    auto back = [this](engine::KeyCode key, engine::Event* e, bool released) {
        if (!boardShowing_ || key != engine::KeyCode::KEY_BACK) return;
        e->stopPropagation();
        if (released) closeBoard();
    };
    keys_->onKeyPressed = [back](engine::KeyCode k, engine::Event* e) { back(k, e, false); };
    keys_->onKeyReleased = [back](engine::KeyCode k, engine::Event* e) { back(k, e, true); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keys_.get(), kInputPriority);
    director->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, false);
}

LeaderboardOverlay::~LeaderboardOverlay() {
    // Without a hook there is no root and nothing registered. Otherwise the listeners and the
    // update hold this pointer, so they must go before the object does.
    if (!hooked_) return;
    root_->removeFromParent();
    engine::Director* director = engine::Director::getInstance();
    director->getScheduler()->unscheduleUpdate(this);
    director->getEventDispatcher()->removeEventListener(touches_.get());
    director->getEventDispatcher()->removeEventListener(keys_.get());
}

void LeaderboardOverlay::attach() {
    hook();
    engine::Node* layer = engine::Director::getInstance()->getNotificationNode();
    // Moves the root if the notification node has changed since the last call. With no such node
    // the root stays as it is until a later attach.
    if (layer && root_->getParent() != layer) {
        root_->removeFromParent();
        layer->addChild(root_.get(), 10);
    }
}

void LeaderboardOverlay::showBoard(const std::string& title, const std::vector<BoardRow>& rows) {
    title_ = title;
    rows_ = rows;
    boardShowing_ = true;
    // Fingers already down were claimed by the game before the board appeared; cancelling them
    // stops their moves and releases from acting beneath it.
    engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    attach();
    layoutBoard();
}

void LeaderboardOverlay::closeBoard() {
    boardShowing_ = false;
    if (board_) board_->removeFromParent();
    board_ = nullptr;
}

void LeaderboardOverlay::showAchievement(const std::string& name) {
    // The front entry is the one on show. Only an addition to an empty queue starts the timer and
    // draws; later ones wait for update to reach them.
    achievements_.push_back(name);
    if (achievements_.size() == 1) {
        bannerLeft_ = kAchievementSeconds;
        attach();
        layoutBanner();
    }
}

void LeaderboardOverlay::update(float dt) {
    if (achievements_.empty()) return;
    bannerLeft_ -= dt;
    if (bannerLeft_ > 0) return;
    // Each banner gets its full time, as any overshoot of dt is dropped and at most one entry
    // leaves per call. When the last one goes, layoutBanner just removes the old banner.
    achievements_.erase(achievements_.begin());
    bannerLeft_ = kAchievementSeconds;
    layoutBanner();
}

void LeaderboardOverlay::layoutBoard() {
    if (board_) board_->removeFromParent();
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    // dark enough that the dialog under the card recedes instead of framing it
    board_ = panel(Color3B(0, 0, 0), 215, visible);
    root_->addChild(board_.get(), 1);

    const float width = std::min(visible.width - 80, 620.0f);
    // An empty board keeps the space of one row for its "No scores yet" line.
    const size_t shown = std::max<size_t>(rows_.size(), 1);
    // 170 points hold the headings and 130 the close button. Three rows give 170 + 216 + 130 =
    // 516.
    const float height = 170 + shown * (kRowHeight + kRowGap) + 130;
    auto* card = panel(Color3B(24, 28, 48), 250, Size(width, height));
    card->setName("card");
    card->setPosition(Vec2((visible.width - width) / 2, (visible.height - height) / 2));
    board_->addChild(card);

    auto* heading = label(title_, 46, Color4B(255, 255, 255, 255), Vec2(0.5f, 0.5f));
    heading->setPosition(Vec2(width / 2, height - 60));
    card->addChild(heading);
    auto* sub = label("Best scores", 26, Color4B(170, 180, 210, 255), Vec2(0.5f, 0.5f));
    sub->setPosition(Vec2(width / 2, height - 112));
    card->addChild(sub);

    // The bottom edge of the top row, with y pointing up. For three rows it runs 282, 210, 138;
    // the last row lands on 138 whatever the count, clear of the button's top at 112.
    float y = height - 170 - kRowHeight;
    if (rows_.empty()) {
        auto* none = label("No scores yet", 30, Color4B(200, 200, 210, 255), Vec2(0.5f, 0.5f));
        none->setPosition(Vec2(width / 2, y + kRowHeight / 2));
        card->addChild(none);
    }
    for (const BoardRow& r : rows_) {
        const Color4B ink = r.mine ? Color4B(30, 24, 8, 255) : Color4B(235, 238, 250, 255);
        auto* row = panel(r.mine ? Color3B(250, 196, 60) : Color3B(44, 52, 84), 255, Size(width - 40, kRowHeight));
        row->setName(r.mine ? "mine" : "row");
        row->setPosition(Vec2(20, y));
        auto* rank = label(std::to_string(r.rank), 30, ink, Vec2(0, 0.5f));
        rank->setPosition(Vec2(20, kRowHeight / 2));
        row->addChild(rank);
        auto* name = label(boardRowName(r), 30, ink, Vec2(0, 0.5f));
        name->setPosition(Vec2(90, kRowHeight / 2));
        row->addChild(name);
        auto* score = label(std::to_string(r.score), 30, ink, Vec2(1, 0.5f));
        // The row is width - 40 wide, so the right-anchored score ends 20 points from its edge,
        // matching the rank's margin on the left.
        score->setPosition(Vec2(width - 60, kRowHeight / 2));
        row->addChild(score);
        card->addChild(row);
        y -= kRowHeight + kRowGap;
    }

    auto* close = panel(Color3B(70, 130, 200), 255, Size(220, 76));
    // The touch handler finds the button by this name under the child named "card"; renaming
    // either one breaks closing.
    close->setName("close");
    close->setPosition(Vec2((width - 220) / 2, 36));
    auto* text = label("Close", 34, Color4B(255, 255, 255, 255), Vec2(0.5f, 0.5f));
    text->setPosition(Vec2(110, 38));
    close->addChild(text);
    card->addChild(close);
}

void LeaderboardOverlay::layoutBanner() {
    // The old banner goes before the empty check, so an emptied queue also clears the screen.
    if (banner_) banner_->removeFromParent();
    banner_ = nullptr;
    if (achievements_.empty()) return;
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    const float width = std::min(visible.width - 60, 600.0f);
    banner_ = panel(Color3B(28, 30, 44), 235, Size(width, 112));
    // Centred, with its top 40 points below the visible top: at 720 by 1280 it is 600 wide and
    // sits at 60, 1128.
    banner_->setPosition(Vec2((visible.width - width) / 2, visible.height - 112 - 40));
    auto* stripe = panel(Color3B(250, 196, 60), 255, Size(12, 112));
    banner_->addChild(stripe);
    auto* what = label("Achievement unlocked", 26, Color4B(250, 196, 60, 255), Vec2(0, 0.5f));
    what->setPosition(Vec2(36, 80));
    banner_->addChild(what);
    auto* name = label(achievements_.front(), 32, Color4B(255, 255, 255, 255), Vec2(0, 0.5f));
    name->setPosition(Vec2(36, 36));
    banner_->addChild(name);
    // Above the board's order of 1, so an achievement stays readable while the board is open. The
    // root must exist by now, which is why attach comes first.
    root_->addChild(banner_.get(), 2);
}

}  // namespace desktop
