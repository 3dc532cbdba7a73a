/*
 * Finds layout nodes by a slash-separated path, writes label texts whichever of two label types is
 * used, and plays the click sound.
 */
#include "screens/ScreenNodes.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "state/MusicHelper.h"

namespace screens {

engine::Node* findNode(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    std::size_t start = 0;
    // For "bg/win_bast" the first pass takes "bg" and moves the start to 3; the second finds no
    // slash, takes the rest and stops. A null root or a missing child ends the loop early.
    while (node && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        node = node->getChildByName(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (!node) engine::log("layout child not found: %s", path.c_str());
    return node;
}

void setLabelText(engine::Node* label, const std::string& text) {
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) {
        atlas->setString(text);
    } else if (auto* plain = dynamic_cast<engine::ui::Text*>(label)) {
        plain->setString(text);
    }
}

void playClick() { MusicHelper::shared()->playEffect("sound/click.mp3", false); }

}  // namespace screens
