// The new-version notice on the flow queue: shown once per build for a newer version, never
// during the tutorial; its buttons close it and the update button opens the store page.
#include "FeatureFixture.h"
#include "app/FlowSelector.h"
#include "screens/LayerBase.h"

namespace featuretest {
namespace {

// Starts the main scene with chosen versions and looks for the notice among the layer's children.
// The version on offer comes from ints["versionCode"]; the host answers the installed one as
// config item 8 and a build name as item 9, and that name is also the settings key that marks the
// notice as shown. Tests set the versions before start(), since the notice is expected as soon as
// it returns. The flow queue is shared by the whole process, so it is emptied before and after
// each test.
class NoticeScene : public FeatureScene {
protected:
    void SetUp() override {
        FeatureScene::SetUp();
        FlowSelector::shared()->clear();
        host->respond("getConfig", "(I)Ljava/lang/String;",
                      [this](const std::vector<engine::HostValue>& args) {
                          const int item = std::get<int>(args.at(0));
                          return std::optional<engine::HostValue>(item == 8   ? installed
                                                                  : item == 9 ? std::string("build-77")
                                                                              : std::string(""));
                      });
    }
    void TearDown() override {
        FlowSelector::shared()->clear();
        FeatureScene::TearDown();
    }
    engine::Node* notice() const { return layer->getChildByTag(kPopupTag); }

    // Text rather than a number, because the host answers this item with a string; the callback
    // reads it at each call, so a test can change it.
    std::string installed = "11";
};

TEST_F(NoticeScene, ANewerVersionShowsTheNoticeOnceForThisBuild) {
    ints["versionCode"] = 12;
    ASSERT_TRUE(start());
    ASSERT_NE(notice(), nullptr);
    EXPECT_NE(notice()->getChildByName("Button_1"), nullptr);
    EXPECT_NE(layer->getChildByName(kPopupBackdropName), nullptr);
    EXPECT_TRUE(Settings::getBool("build-77", false));  // marked at once
    harness->stepSeconds(0.6f);
    ASSERT_TRUE(harness->tapNode(notice()->getChildByName("Button_1")));
    harness->step();
    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(layer->getChildByName(kPopupBackdropName), nullptr);
    EXPECT_FALSE(host->callsTo("rate").empty());

    // The mark is in the settings and outlives the scene, so a second start with the same versions
    // stays quiet.
    endScene();
    ASSERT_TRUE(start());
    EXPECT_EQ(notice(), nullptr);
}

TEST_F(NoticeScene, LaterClosesWithoutTheStore) {
    ints["versionCode"] = 30;
    // Letters after the number must not keep 29 from counting as older than 30.
    installed = "29abc";
    ASSERT_TRUE(start());
    ASSERT_NE(notice(), nullptr);
    harness->stepSeconds(0.6f);
    ASSERT_TRUE(harness->tapNode(notice()->getChildByName("Button_0")));
    harness->step();
    EXPECT_EQ(notice(), nullptr);
    EXPECT_TRUE(host->callsTo("rate").empty());
}

TEST_F(NoticeScene, NoNoticeForTheSameVersionWithoutTheRemoteValueOrDuringTheTutorial) {
    ints["versionCode"] = 11;
    ASSERT_TRUE(start());
    EXPECT_EQ(notice(), nullptr);
    endScene();

    ints.erase("versionCode");
    ASSERT_TRUE(start());
    EXPECT_EQ(notice(), nullptr);
    endScene();

    // 12 against 11 would show the notice, so here only the tutorial step holds it back.
    ints["versionCode"] = 12;
    uiData::teachIndex = 0;
    ASSERT_TRUE(start());
    EXPECT_EQ(notice(), nullptr);
    // Left unmarked, so the notice is not used up by a start that could not show it.
    EXPECT_FALSE(Settings::getBool("build-77", false));
}

}  // namespace
}  // namespace featuretest
