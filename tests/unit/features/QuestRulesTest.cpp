// Quest files and rules: parsing, description text, progress capping, the reward draw.
#include <gtest/gtest.h>

#include <deque>

#include "puzzle/features/QuestRules.h"

using namespace features;

namespace {

// Four entries give three quests: the bare string is skipped, while an object that has only a max
// is kept with its other members at zero or empty. The file's weight is a percentage, so 35
// becomes 0.35.
TEST(QuestRules, ParsesQuestsWithMissingMembersAsZeroOrEmpty) {
    const auto quests = parseQuests(R"([
        {"ID": 7, "max": 10, "type": 1, "name": "Gems",
         "reward": {"block": 17, "color": 4, "weight": 35, "diamond": [0, 2]}},
        {"max": 3},
        "not a quest",
        {"ID": 9, "type": 2, "reward": {"diamond": [15, 16, 33]}}
    ])");
    ASSERT_EQ(quests.size(), 3u);
    EXPECT_EQ(quests[0].id, 7);
    EXPECT_EQ(quests[0].max, 10);
    EXPECT_EQ(quests[0].type, 1);
    EXPECT_EQ(quests[0].name, "Gems");
    EXPECT_EQ(quests[0].reward.block, 17);
    EXPECT_EQ(quests[0].reward.color, 4);
    EXPECT_FLOAT_EQ(quests[0].reward.weight, 0.35f);
    EXPECT_EQ(quests[0].reward.diamondMask, 5);  // [0, 2]
    EXPECT_EQ(quests[1].id, 0);
    EXPECT_EQ(quests[1].type, 0);
    EXPECT_EQ(quests[1].name, "");
    EXPECT_EQ(quests[1].reward.diamondMask, 0);
    // index 16 is lost above bit 15; 33 wraps to bit 1
    EXPECT_EQ(quests[2].reward.diamondMask, (1 << 15) | (1 << 1));
    EXPECT_EQ(questKey(7), "__qq7");
}

// The quest file must be an array at the top level, so a lone object gives nothing. The template
// result has two places whatever the input: they are empty strings on a failed parse, and a third
// template is ignored.
TEST(QuestRules, UnparsableFilesGiveNothing) {
    EXPECT_TRUE(parseQuests("").empty());
    EXPECT_TRUE(parseQuests("[{\"ID\": 1,").empty());
    EXPECT_TRUE(parseQuests("{\"ID\": 1}").empty());
    EXPECT_TRUE(parseQuests("[]").empty());
    const auto none = parseQuestTemplates("not json");
    EXPECT_EQ(none[0], "");
    EXPECT_EQ(none[1], "");
    const auto two = parseQuestTemplates(R"(["Collect %d", "Clear %d lines", "extra"])");
    EXPECT_EQ(two[0], "Collect %d");
    EXPECT_EQ(two[1], "Clear %d lines");
}

// Each index sets one bit, so a repeated index changes nothing: {3, 3} gives 8, not 16. Indices
// wrap at 32 and only the low 16 bits are kept.
TEST(QuestRules, DiamondMaskFromCellIndices) {
    EXPECT_EQ(diamondMaskFrom({0, 2}), 5);
    EXPECT_EQ(diamondMaskFrom({}), 0);
    EXPECT_EQ(diamondMaskFrom({3, 3}), 8);
    EXPECT_EQ(diamondMaskFrom({-1}), 0);  // bit 31: lost
}

// A template that does not qualify is shown exactly as written, which is why 50%% keeps both signs
// when there is no conversion but 100%% becomes 100% next to a %d. Only one int is on offer, so
// %s, %n, %ld, %*d or a second %d would not match the argument. Flags and a small width are
// accepted, as %03d with 7 gives 007; a huge width is not.
TEST(QuestRules, DescriptionIsFormattedOnlyWithExactlyOneIntegerConversion) {
    struct Case {
        const char* tmpl;
        int max;
        const char* shown;
    } cases[] = {
        {"Collect diamonds %d times", 12, "Collect diamonds 12 times"},
        {"%i gems", 5, "5 gems"},
        {"100%% sure: %d", 3, "100% sure: 3"},
        {"%03d left", 7, "007 left"},
        {"no conversion, 50%%", 9, "no conversion, 50%%"},
        {"two %d and %d", 4, "two %d and %d"},
        {"a string %s", 4, "a string %s"},
        {"written %n here", 4, "written %n here"},
        {"long %ld", 4, "long %ld"},
        {"star %*d", 4, "star %*d"},
        {"wide %999999d", 4, "wide %999999d"},
        {"dangling %", 4, "dangling %"},
        {"", 4, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(formatQuestDescription(c.tmpl, c.max), c.shown) << c.tmpl;
}

TEST(QuestRules, DescriptionIsCutAt127BytesOnACharacterBoundary) {
    // The formatted text would be 201 bytes, 200 letters and the number, so the cut also removes
    // the number.
    EXPECT_EQ(formatQuestDescription(std::string(200, 'a') + "%d", 1), std::string(127, 'a'));
    // 63 two-byte letters are 126 bytes; the 64th would pass 127 and is dropped whole
    std::string umlauts;
    // Each letter is two bytes in UTF-8, 140 in all. The text has no conversion, so this also
    // shows that the limit applies to templates that are passed through unformatted.
    for (int i = 0; i < 70; ++i) umlauts += "\xC3\xBC";
    EXPECT_EQ(formatQuestDescription(umlauts, 1).size(), 126u);
}

TEST(QuestRules, ProgressIsCappedAtMax) {
    int p = 0;
    // Each result is fed back in as the next progress, so the last step starts at the max of 3 and
    // must stay there.
    for (int expected : {1, 2, 3, 3}) {
        p = advanceQuestProgress(p, 3, 1);
        EXPECT_EQ(p, expected);
    }
    // 8 + 5 = 13 is cut to 10.
    EXPECT_EQ(advanceQuestProgress(8, 10, 5), 10);
    EXPECT_EQ(advanceQuestProgress(12, 10, 1), 12);  // already past max: untouched
}

// A scripted source of random numbers that counts how often it is asked. Taking from an empty
// deque is undefined, so a case must list at least as many values as the draw will use.
struct Draws {
    std::deque<float> values;
    int used = 0;
    float operator()() {
        ++used;
        float v = values.front();
        values.pop_front();
        return v;
    }
};

// The first draw is a threshold that a reward's weight must reach, and the second picks among
// those that did. The result is an index into the full list that was passed in, or -1 when no
// reward qualifies. Draws goes in through std::ref so that its count of used values can be read
// afterwards.
TEST(QuestRules, RewardDraw) {
    const Reward sure{17, 4, 15, 1.0f};
    const Reward never{17, 2, 1, 0.0f};
    const Reward half{17, 3, 2, 0.5f};

    {  // weight 100 always replaces, whatever the draw
        // The first value is the largest float below 1, the hardest threshold a draw from 0 up to
        // but excluding 1 can set. The second draw is used even with a single candidate, so used
        // is 2.
        Draws d{{0.99999994f, 0.7f}};
        EXPECT_EQ(chooseReward({sure}, std::ref(d)), 0);
        EXPECT_EQ(d.used, 2);
    }
    {  // weight 0 only on an exact 0
        // The smallest positive threshold already rules out weight 0, and without a candidate the
        // second draw is not made.
        Draws d{{0.0000001f}};
        EXPECT_EQ(chooseReward({never}, std::ref(d)), -1);
        EXPECT_EQ(d.used, 1);
        Draws zero{{0.0f, 0.0f}};
        EXPECT_EQ(chooseReward({never}, std::ref(zero)), 0);
    }
    {  // the candidates are those at or above the first draw; the second picks among them
        // At 0.5 both half and sure qualify. The second draw splits its range evenly between them:
        // 0.6 falls in the upper part and gives sure, index 2, while 0.4 falls in the lower part
        // and gives half, index 1.
        Draws d{{0.5f, 0.6f}};
        EXPECT_EQ(chooseReward({never, half, sure}, std::ref(d)), 2);
        Draws low{{0.5f, 0.4f}};
        EXPECT_EQ(chooseReward({never, half, sure}, std::ref(low)), 1);
    }
    {  // no rewards: no draw at all (the twister's sequence stays as it was)
        Draws d{{}};
        EXPECT_EQ(chooseReward({}, std::ref(d)), -1);
        EXPECT_EQ(d.used, 0);
    }
}

}  // namespace
