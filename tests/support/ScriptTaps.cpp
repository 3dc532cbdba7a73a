/*
 * Finds where a widget lies by loading and laying out its layout in the test itself, then writes
 * that point as down and up lines of an input script.
 */
#include "support/ScriptTaps.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/ui/LayoutLoader.h"
#include "support/Harness.h"

namespace testsupport {

engine::Vec2 layoutCentre(const std::string& layout, const std::string& path, const engine::Size& screen) {
    engine::Node* root = engine::LayoutLoader::createNode(layout);
    EXPECT_NE(root, nullptr) << layout;
    if (!root) return {};
    // Must come before the centre is taken, as positions depend on the screen size.
    engine::LayoutLoader::layoutToSize(root, screen);
    engine::Node* node = Harness::find(root, path);
    EXPECT_NE(node, nullptr) << layout << ": " << path;
    return node ? Harness::worldCenter(node) : engine::Vec2();
}

std::string scriptTap(int frame, engine::Vec2 p) {
    std::ostringstream s;
    // Frame 125 at (360, 900) gives "125 down 360 900" and "126 up 360 900", each ending its line.
    s << frame << " down " << p.x << " " << p.y << "\n" << frame + 1 << " up " << p.x << " " << p.y << "\n";
    return s.str();
}

std::string scriptTapPlay() {
    return scriptTap(125, layoutCentre("Scene_Home.csb", "Home_Button_Play"));
}

}  // namespace testsupport
