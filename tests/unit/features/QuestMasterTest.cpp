// QuestMaster over the settings store and its two files: building, collecting, unlocking.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "puzzle/features/QuestMaster.h"
#include "state/EngineGlueTesting.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"
#include "support/Harness.h"
#include "support/ProcessState.h"

namespace {

// Gives every test an asset folder of its own below the harness's writable folder, so a test
// decides which quest files exist. Files and settings have to be written before the first
// QuestMaster::shared() call, because that call builds the quests from them.
class QuestMasterTest : public ::testing::Test {
protected:
    // The harness comes first since both paths are taken from its writable folder.
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        root = harness->writableDir() + "assets/";
        std::filesystem::create_directories(root);
        glue::testing::setAssetRoot(root);
        glue::testing::setWritableDir(harness->writableDir());
        testsupport::resetProcessState();
    }
    // Process state is reset while the harness still exists, and the asset root goes back to the
    // shipped assets before the harness is released.
    void TearDown() override {
        testsupport::resetProcessState();
        glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
        harness.reset();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // function returns.
    void write(const std::string& name, const std::string& text) { std::ofstream(root + name) << text; }
    // Quests 1 and 3 share type 1 and block 17, so both collecting and the rewards per block have
    // two entries to handle. Quest 4 has a type without a template and no reward.
    void writeQuests() {
        write("quest-detail.json", R"(["Collect %d times", "Clear %d lines"])");
        write("quest.json", R"([
            {"ID": 1, "type": 1, "max": 3, "name": "Three",
             "reward": {"block": 17, "color": 4, "weight": 100, "diamond": [0, 2]}},
            {"ID": 2, "type": 2, "max": 2, "name": "Lines",
             "reward": {"block": 21, "color": 1, "weight": 50, "diamond": [1]}},
            {"ID": 3, "type": 1, "max": 10, "name": "Ten",
             "reward": {"block": 17, "color": 2, "weight": 30, "diamond": [3]}},
            {"ID": 4, "type": 5, "max": 1, "name": "Odd type"}
        ])");
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::string root;
};

TEST_F(QuestMasterTest, BuildsQuestsInFileOrderWithDescriptionsAndStoredProgress) {
    writeQuests();
    // The key is the prefix __qq followed by the quest's ID; the stored 8 must show up as progress
    // of quest 3.
    Settings::setInt("__qq3", 8);
    QuestMaster* m = QuestMaster::shared();
    ASSERT_EQ(m->getQuests().size(), 4u);
    const Quest& first = *m->getQuests()[0];
    EXPECT_EQ(first.key, "__qq1");
    EXPECT_EQ(first.name, "Three");
    EXPECT_EQ(first.description, "Collect 3 times");
    // Diamond indices 0 and 2 set bits 0 and 2: 1 + 4 = 5.
    EXPECT_EQ(first.reward.diamondMask, 5);
    EXPECT_EQ(m->getQuests()[1]->description, "Clear 2 lines");
    EXPECT_EQ(m->getQuests()[2]->progress, 8);
    EXPECT_EQ(m->getQuests()[3]->description, "");
    EXPECT_EQ(m->getQuestsOfType(1).size(), 2u);
    EXPECT_EQ(m->getQuestsOfType(2).size(), 1u);
    EXPECT_TRUE(m->getRewards().empty());
    EXPECT_EQ(m->getCollectedTotal(), 0);
    EXPECT_EQ(QuestMaster::shared(), m);
}

TEST_F(QuestMasterTest, CollectAdvancesTypeOneCappedAndUnlocksAtTheNextBuild) {
    writeQuests();
    Settings::setInt("__qq3", 8);
    QuestMaster* m = QuestMaster::shared();
    m->collect(1);
    m->collect(1);
    EXPECT_EQ(m->getQuests()[0]->progress, 2);
    EXPECT_EQ(m->getQuests()[2]->progress, 10);  // 8 + 2
    // Quest 1 would reach 2 + 5 = 7 and stops at its max of 3; quest 3 is already at 10 and stays
    // there. The collected total is not capped: 1 + 1 + 5 = 7.
    m->collect(5);
    EXPECT_EQ(m->getQuests()[0]->progress, 3);
    EXPECT_EQ(m->getQuests()[1]->progress, 0);  // type 2 never advances
    EXPECT_EQ(m->getQuests()[2]->progress, 10);
    // The default of -1 tells a key that was never stored apart from a stored 0.
    EXPECT_EQ(Settings::getInt("__qq1", -1), 3);
    EXPECT_EQ(Settings::getInt("__qq2", -1), -1);  // never written
    EXPECT_EQ(m->getCollectedTotal(), 7);
    // The total is stored with an offset added, so anything that reads this setting directly has
    // to subtract it.
    EXPECT_EQ(Settings::getInt(SettingsKeys::kQuestMaster, 0), 7 + QuestMaster::kStoredOffset);
    EXPECT_TRUE(m->getRewards().empty());  // unlocked at the next build, not now

    // Stands in for a restart: the new instance knows only what the settings hold. The old pointer
    // must not be used after the purge, so m is fetched again.
    QuestMaster::purgeShared();
    m = QuestMaster::shared();
    EXPECT_EQ(m->getCollectedTotal(), 7);
    // Quests 1 (3 of 3) and 3 (10 of 10) are complete; quest 2 is at 0 of 2, so block 21 has no
    // reward and its lookup gives null.
    ASSERT_EQ(m->getRewards().size(), 2u);
    const auto* block17 = m->rewardsOfBlock(17);
    ASSERT_NE(block17, nullptr);
    ASSERT_EQ(block17->size(), 2u);
    // Rewards of one block keep file order: quest 1's color 4 comes before quest 3's color 2. The
    // file's weight of 100 is a percentage and becomes 1.0.
    EXPECT_EQ((*block17)[0].color, 4);
    EXPECT_FLOAT_EQ((*block17)[0].weight, 1.0f);
    EXPECT_EQ((*block17)[1].color, 2);
    EXPECT_EQ(m->rewardsOfBlock(21), nullptr);
}

TEST_F(QuestMasterTest, WithoutFilesThereAreNoQuestsAndCollectingStillCounts) {
    QuestMaster* m = QuestMaster::shared();
    EXPECT_TRUE(m->getQuests().empty());
    EXPECT_TRUE(m->getRewards().empty());
    EXPECT_EQ(m->descriptionTemplate(1), "");
    m->collect(2);
    EXPECT_EQ(m->getCollectedTotal(), 2);
    EXPECT_TRUE(harness->logs().contains("json file is not find [quest.json]"));
}

// The two files fail independently: a broken template file costs the descriptions but none of the
// four quests.
TEST_F(QuestMasterTest, AnUnreadableTemplateFileLeavesDescriptionsEmpty) {
    writeQuests();
    write("quest-detail.json", "[\"broken");
    QuestMaster* m = QuestMaster::shared();
    ASSERT_EQ(m->getQuests().size(), 4u);
    EXPECT_EQ(m->getQuests()[0]->description, "");
    EXPECT_TRUE(harness->logs().contains("get json data err!"));
}

TEST_F(QuestMasterTest, ShippedQuestsAreDiamondQuestsWithWorthwhileRewards) {
    // Has to come before shared(), or the build would look in this test's empty folder.
    glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
    QuestMaster* m = QuestMaster::shared();
    ASSERT_GE(m->getQuests().size(), 3u);
    for (const Quest* q : m->getQuests()) {
        EXPECT_EQ(q->type, 1) << q->key;
        EXPECT_GT(q->max, 0) << q->key;
        EXPECT_FALSE(q->name.empty()) << q->key;
        // Finding max in the text shows that the template was there and its number was filled in.
        EXPECT_NE(q->description.find(std::to_string(q->max)), std::string::npos) << q->description;
        EXPECT_NE(q->reward.diamondMask, 0) << q->key;
        EXPECT_GE(q->reward.color, 1);
        EXPECT_LE(q->reward.color, 6);
        EXPECT_GT(q->reward.weight, 0.0f);
    }
}

}  // namespace
