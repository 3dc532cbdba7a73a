/*
 * Checks how ResourceSelector turns a JSON description of classes, languages and dependencies into
 * an ordered list of search folders, and how FlowSelector runs queued steps. Selector tests build
 * one from a text, select a class and language, and compare the whole path list, since earlier
 * folders win a lookup. The choice is also written to Settings, from which a later selector
 * resumes. The flow tests record the steps that ran in a vector, so both order and number are
 * checked.
 */
#include "../state/StateFixture.h"
#include "app/FlowSelector.h"
#include "app/ResourceSelector.h"
#include "state/Settings.h"

using statetest::StateTest;

namespace {
// "class" names the default, and "lang" is a class's own fallback language. B depends on A, while
// C depends on a class Z that is not defined here.
const char* kConfig = R"({
  "classes": ["A", "B", "C"],
  "class": "A",
  "common": {"lang": "", "dep": ""},
  "A": {"lang": "en", "dep": "", "langs": ["en", "de"]},
  "B": {"lang": "fr", "dep": "A"},
  "C": {"lang": "", "dep": "Z"}
})";
}  // namespace

class Resources : public StateTest {
protected:
    // "res" stands for a path that was there before any selector; the expected lists show it
    // staying last.
    void SetUp() override {
        StateTest::SetUp();
        glue::addSearchPathBack("res");
    }
    std::vector<std::string> paths() const { return glue::searchPaths(); }
    // Converts expected folders to the form in which the engine stores them, so that they compare
    // equal to paths().
    static std::vector<std::string> stored(std::vector<std::string> in) {
        for (auto& p : in) p = glue::storedSearchPath(p);
        return in;
    }
};

TEST_F(Resources, SelectingAClassPutsItsFoldersFirstThenCommonThenTheEarlierPaths) {
    ResourceSelector sel(kConfig);
    EXPECT_EQ(sel.currentClass(), "A");
    EXPECT_EQ(sel.currentLanguage(), "");
    // The chosen language comes first, then the class's fallback "en", then the class folder. The
    // common class has an empty fallback, which gives the entry "RS/common/lang/".
    sel.selectClass("A", "de");
    EXPECT_EQ(paths(), stored({"RS/A/lang/de", "RS/A/lang/en", "RS/A", "RS/common/lang/de",
                               "RS/common/lang/", "RS/common", "res"}));
    EXPECT_EQ(Settings::getString("__res_class__", ""), "A");
    EXPECT_EQ(Settings::getString("__res_lang__", ""), "de");

    // another language: the old language's folders go before the new ones come
    sel.selectClass("A", "ja");
    // "ja" is not among the "langs" of A, yet its folder is added all the same.
    EXPECT_EQ(paths(), stored({"RS/A/lang/ja", "RS/A/lang/en", "RS/A", "RS/common/lang/ja",
                               "RS/common/lang/", "RS/common", "res"}));
}

TEST_F(Resources, ADependencyIsSearchedAfterTheClassItself) {
    ResourceSelector sel(kConfig);
    sel.selectClass("B", "de");
    EXPECT_EQ(paths(), stored({"RS/B/lang/de", "RS/B/lang/fr", "RS/B", "RS/A/lang/de", "RS/A/lang/en",
                               "RS/A", "RS/common/lang/de", "RS/common/lang/", "RS/common", "res"}));
    // Leaving B must also take out the folders of A that came in as its dependency, or they would
    // now be listed twice.
    sel.selectClass("A", "de");
    EXPECT_EQ(paths(), stored({"RS/A/lang/de", "RS/A/lang/en", "RS/A", "RS/common/lang/de",
                               "RS/common/lang/", "RS/common", "res"}));
}

TEST_F(Resources, ADependencyCycleStopsAtTheClassAlreadyBeingWalked) {
    const char* cycle = R"({
      "classes": ["JEWEL", "TT"],
      "class": "JEWEL",
      "common": {"lang": "", "dep": ""},
      "JEWEL": {"lang": "en", "dep": "TT"},
      "TT": {"lang": "", "dep": "JEWEL"}
    })";
    ResourceSelector sel(cycle);
    EXPECT_TRUE(logged("resource class JEWEL depends on itself, enabling stops there"));
    // No language is chosen yet, so JEWEL gets "lang/" and then its fallback "lang/en". For TT
    // both are empty and the folder appears once.
    EXPECT_EQ(paths(), stored({"RS/JEWEL/lang/", "RS/JEWEL/lang/en", "RS/JEWEL", "RS/TT/lang/", "RS/TT",
                               "RS/common/lang/", "RS/common", "res"}));
    // The switch first disables the old class and then enables the new one. Each walk stops when
    // it returns to its own start, so the first message names JEWEL and the second TT.
    sel.selectClass("TT", "de");
    EXPECT_TRUE(logged("resource class JEWEL depends on itself, disabling stops there"));
    EXPECT_TRUE(logged("resource class TT depends on itself, enabling stops there"));
    EXPECT_EQ(paths(), stored({"RS/TT/lang/de", "RS/TT/lang/", "RS/TT", "RS/JEWEL/lang/de", "RS/JEWEL/lang/en",
                               "RS/JEWEL", "RS/common/lang/de", "RS/common/lang/", "RS/common", "res"}));
}

TEST_F(Resources, StoredChoiceIsResumedAndAnUnknownClassFallsBack) {
    // Both settings must be in place before construction, because the selector reads the stored
    // choice there.
    Settings::setString("__res_class__", "B");
    Settings::setString("__res_lang__", "de");
    {
        ResourceSelector sel(kConfig);
        EXPECT_EQ(sel.currentClass(), "B");
        EXPECT_EQ(sel.currentLanguage(), "de");
    }
    // The folders added by the first selector outlive it, so the list is emptied before the second
    // one is built.
    glue::setSearchPaths({});
    Settings::setString("__res_class__", "Gone");
    ResourceSelector sel(kConfig);
    EXPECT_EQ(sel.currentClass(), "A");
    EXPECT_EQ(sel.classNames(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(Resources, MissingOrMalformedConfigurationGivesNoClasses) {
    // The third text is valid JSON, but its common class has no "dep", and that alone is enough to
    // reject the whole configuration.
    for (const char* text : {"", "{", R"({"classes":["A"],"class":"A","common":{"lang":""},"A":{"lang":"","dep":""}})"}) {
        glue::setSearchPaths({});
        clearLog();
        ResourceSelector sel(text);
        EXPECT_TRUE(sel.classNames().empty());
        EXPECT_EQ(sel.currentClass(), "");
        EXPECT_TRUE(logged("get json data err!"));
        // Selecting still works with no classes: the empty name leaves a double slash, as in
        // "RS//lang/en".
        sel.selectClass("", "en");
        const auto p = paths();
        // Guards the begin() + 3 below, which would run past the end of a shorter list.
        ASSERT_GE(p.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(p.begin(), p.begin() + 3),
                  stored({"RS//lang/en", "RS//lang/", "RS/"}));
    }
}

TEST_F(Resources, LanguageCodesThatCouldLeaveTheFolderAreRefused) {
    ResourceSelector sel(kConfig);
    // Each of these contains a slash, brace, space, backslash or dot. The accepted codes further
    // down use letters, digits, hyphen and underscore.
    for (const char* bad : {"../../etc", "en/../../x", "{}", "e n", "de\\x", "zh.CN"}) {
        sel.selectClass("A", bad);
        EXPECT_EQ(sel.currentLanguage(), "") << bad;
        // Looks through the whole list, as a refused code must not reach the folders of the common
        // class either.
        for (const auto& p : paths()) {
            EXPECT_EQ(p.find(".."), std::string::npos) << p;
            EXPECT_EQ(p.find("{"), std::string::npos) << p;
        }
    }
    EXPECT_TRUE(logged("resource language \"../../etc\" refused"));
    for (const char* good : {"en", "zh-Hans", "pt_BR", "x9"}) {
        sel.selectClass("A", good);
        EXPECT_EQ(sel.currentLanguage(), good);
        EXPECT_EQ(paths().front(), glue::storedSearchPath(std::string("RS/A/lang/") + good));
    }
}

TEST_F(Resources, ShippedConfigurationHasTheJewelAndCommonClasses) {
    std::string text;
    ASSERT_TRUE(glue::readFile("RS/config.resources", text));
    ResourceSelector sel(text);
    EXPECT_EQ(sel.defaultClass(), "JEWEL");
    EXPECT_EQ(sel.currentClass(), "JEWEL");
    sel.selectClass("JEWEL", "zh");
    EXPECT_EQ(paths().front(), glue::storedSearchPath("RS/JEWEL/lang/zh"));
    // A folder being in the search list does not prove that it exists, so the disk is checked as
    // well.
    EXPECT_TRUE(std::filesystem::is_directory(std::string(POLYBLOCK_ASSETS_DIR) + "/RS/JEWEL/lang/zh"));
    EXPECT_TRUE(std::filesystem::is_directory(std::string(POLYBLOCK_ASSETS_DIR) + "/RS/common/lang/zh"));
}

TEST(Flow, StepsRunOnePerNextInQueueOrder) {
    FlowSelector flow;
    flow.next();  // nothing queued: nothing happens
    std::vector<int> ran;
    flow.append([&] { ran.push_back(1); });
    flow.append([&] { ran.push_back(2); });
    flow.next();
    EXPECT_EQ(ran, std::vector<int>{1});
    // A step leaves the queue when it runs, so one of the two remains.
    EXPECT_EQ(flow.size(), 1u);
    flow.next();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    flow.next();
    EXPECT_EQ(ran.size(), 2u);
}

TEST(Flow, AStepThatFinishesAtOnceHandsOverToTheNext) {
    FlowSelector flow;
    std::vector<int> ran;
    flow.append([&] {
        ran.push_back(1);
        // This nested call runs step 2 before step 1 has returned. It works only if a step is
        // taken off the queue before it is run; otherwise step 1 would start again.
        flow.next();  // nothing to show: go on
    });
    flow.append([&] {
        ran.push_back(2);
        // Appending from inside a running step just queues step 3, which waits for the following
        // next().
        flow.append([&] { ran.push_back(3); });
    });
    flow.next();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    flow.next();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FlowSelector::shared(), FlowSelector::shared());
}

TEST(Flow, DroppingAScreensStepsKeepsTheOthersInOrder) {
    FlowSelector flow;
    // Only the addresses of these two serve, as tags for the steps' owners.
    int screenA = 0, screenB = 0;
    std::vector<int> ran;
    flow.append([&] { ran.push_back(1); }, &screenA);
    flow.append([&] { ran.push_back(2); });
    flow.append([&] { ran.push_back(3); }, &screenB);
    flow.append([&] { ran.push_back(4); }, &screenA);
    EXPECT_EQ(flow.dropSteps(&screenA), 2u);
    EXPECT_EQ(flow.dropSteps(&screenA), 0u);
    EXPECT_EQ(flow.dropSteps(nullptr), 0u);  // steps of no screen stay
    // Two steps are left for three calls, so the last one finds the queue empty.
    for (int i = 0; i < 3; ++i) flow.next();
    EXPECT_EQ(ran, (std::vector<int>{2, 3}));
}
