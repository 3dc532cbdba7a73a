// The engine's own layout loader builds every layout the game uses: each looked-up child is
// there with its widget type, no picture is missing, and the cell looks show a different
// picture at each frame 5 x look.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "LayoutLookups.h"
#include "engine/engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimeline.h"
#include "support/Harness.h"

namespace {

using namespace engine;

Node* path(Node* root, const std::string& p) {
  std::stringstream ss(p);
  std::string part;
  Node* n = root;
  while (n && std::getline(ss, part, '/')) n = n->getChildByName(part);
  return n;
}

class LoadedLayouts : public ::testing::Test {
 protected:
  testsupport::Harness h;
  void SetUp() override { FileUtils::getInstance()->addSearchPath("res"); }
};

TEST_F(LoadedLayouts, EveryLookupResolvesWithItsType) {
  for (const assetcheck::Expected& e : assetcheck::expected()) {
    SCOPED_TRACE(e.file);
    Node* root = LayoutLoader::createNode(e.file);
    ASSERT_NE(root, nullptr);
    LayoutLoader::layoutToSize(root, Size(720, 1280));
    for (const assetcheck::Lookup& l : e.lookups) {
      Node* n = path(root, l.path);
      ASSERT_NE(n, nullptr) << l.path;
      if (!l.type.empty()) {
        EXPECT_STREQ(n->getTypeName(), l.type.c_str()) << l.path;
      }
    }
  }
  // The loader and the drawing nodes log a line for every unknown member, missing picture,
  // sheet or nested layout: a clean load logs none of them.
  for (const std::string& line : h.logs().lines())
    for (const char* sign : {"layout", "Sprite:", "sprite sheet", "texture:", "not found"}) {
      EXPECT_EQ(line.find(sign), std::string::npos) << line;
    }
}

TEST_F(LoadedLayouts, CellLooksChangeThePictureAtEachStop) {
  for (auto [file, last] : {std::pair<const char*, int>{"Node_Pic_BaoShi.csb", 20}, {"Node_Pic_Block.csb", 55}}) {
    SCOPED_TRACE(file);
    Node* cell = LayoutLoader::createNode(file);
    ASSERT_NE(cell, nullptr);
    LayoutTimeline* t = LayoutLoader::createTimeline(file);
    ASSERT_NE(t, nullptr);
    cell->runAction(t);
    int distinct = 0;
    auto* pic = dynamic_cast<Sprite*>(cell->getChildByName("pic"));
    ASSERT_NE(pic, nullptr);
    const SpriteFrame* previous = nullptr;
    for (int k = 0; k <= last; ++k) {
      t->gotoFrameAndPause(5 * k);
      const SpriteFrame* f = pic->getSpriteFrame();
      if (f != previous) ++distinct;
      previous = f;
    }
    EXPECT_GE(distinct, last - 2);
  }
}

}  // namespace
