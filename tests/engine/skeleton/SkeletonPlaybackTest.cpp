// A skeleton node playing as the game plays it: events told once each, durations that count
// every timeline, one completion at the true end, skins set on the node, and the log lines
// for what is not applied. Also the pose tool's output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Log.h"
#include "engine/render/SkeletonAnimation.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// The region names body and hat are the same words as the attachment names in kSkeleton, and each
// region is an 8 x 8 half of the page's lower or upper bounds row, so neither overlaps the other.
const char* kAtlas = "\nactor.png\nsize: 16, 16\nbody\n  bounds: 0, 0, 8, 8\nhat\n  bounds: 8, 0, 8, 8\n";

// The last key of "wave" is a deform at 0.467 s; events at 0, 0.2 and 0.467.
const char* kSkeleton = R"({
  "skeleton": {"spine": "4.2.00"},
  "bones": [{"name": "root"}, {"name": "hatBone", "parent": "root", "skin": true}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}, {"name": "hat", "bone": "hatBone", "attachment": "hat"}],
  "skins": [{"name": "default", "attachments": {"body": {"body": {"type": "mesh", "uvs": [0, 1, 1, 1, 0, 0],
                                                "triangles": [0, 1, 2], "vertices": [0, 0, 8, 0, 0, 8]}}}},
            {"name": "dressed", "bones": ["hatBone"], "attachments": {"hat": {"hat": {"width": 8, "height": 8}}}}],
  "events": {"step": {"int": 3}, "shout": {"string": "hey"}},
  "animations": {"wave": {
    "bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 0.1, "value": 10}]}},
    "attachments": {"default": {"body": {"body": {"deform": [{"time": 0}, {"time": 0.467, "vertices": [1, 1]}]}}}},
    "events": [{"time": 0, "name": "step"}, {"time": 0.2, "name": "shout", "string": "ho"}, {"time": 0.467, "name": "step", "int": 7}]
  }}
})";

// Both files are written before a test body runs, and tests then open them by bare name. scene_ is
// handed out by harness_ and is not released here, so it must not be used once harness_ is gone.
class SkeletonPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<testsupport::Harness>();
        dir_ = harness_->writableDir();
        write("actor.json", kSkeleton);
        write("actor.atlas", kAtlas);
        // Without this path the bare names "actor.json" and "actor.atlas" would not lead to the
        // files just written.
        FileUtils::getInstance()->addSearchPath(dir_);
        scene_ = harness_->runScene();
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // text can be read by the next line. An existing file of that name is replaced.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name) << text;
    }
    std::unique_ptr<testsupport::Harness> harness_;
    std::string dir_;
    Scene* scene_ = nullptr;
};

TEST_F(SkeletonPlayback, EventsDurationAndOneCompletionAtTheEnd) {
    SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("actor.json", "actor.atlas");
    ASSERT_NE(s, nullptr);
    // The bone's rotation ends at 0.1 s; only the deform and the last event reach 0.467 s, so a
    // duration taken from bone timelines alone would fail here.
    EXPECT_NEAR(s->getAnimationDuration("wave"), 0.467f, 1e-6);
    std::vector<std::string> events;
    std::vector<float> completions;
    float clock = 0;
    // Each entry joins name, int and string, which shows where the values come from: the first
    // "step" takes the default 3, "shout" has no int (0) and its key's "ho" replaces "hey", and
    // the last "step" carries its own 7.
    s->setEventListener([&](const TrackEntry&, const spine::Event& e) {
        events.push_back(s->getSkeletonData().events[static_cast<size_t>(e.data)].name + ":" + std::to_string(e.intValue) +
                         e.stringValue);
    });
    // clock is captured by reference and advanced before each step, so the stored value is the
    // time at the end of the frame in which the completion came.
    s->setCompleteListener([&](const TrackEntry&) { completions.push_back(clock); });
    scene_->addChild(s);
    s->setAnimation(0, "wave", false);
    // Sixty frames run to about twice the animation's length, so a repeated event or a second
    // completion after the end would be recorded too.
    for (int i = 0; i < 60; ++i) {
        clock += testsupport::Harness::kFrame;
        harness_->step();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"step:3", "shout:0ho", "step:7"}));
    ASSERT_EQ(completions.size(), 1u);
    // The completion may come no earlier than the duration and at most one frame after it; the
    // 1e-4 covers the rounding of the summed frame times.
    EXPECT_GE(completions[0], 0.467f - 1e-4f);
    EXPECT_LT(completions[0], 0.467f + testsupport::Harness::kFrame + 1e-4f);

    // Looped: every event once per loop; 0.95 s is two loops and the first key of a third.
    events.clear();
    completions.clear();
    // The listeners set above stay in use. Two loops end at 0.934 s, so 0.95 s gives 3 + 3 + 1 = 7
    // events and two completions.
    s->setAnimation(0, "wave", true);
    for (int i = 0; i < 57; ++i) harness_->step();
    EXPECT_EQ(events.size(), 7u);
    EXPECT_EQ(completions.size(), 2u);
}

TEST_F(SkeletonPlayback, SkinOnTheNodeAndLogLines) {
    LogCapture logs;
    SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("actor.json", "actor.atlas");
    ASSERT_NE(s, nullptr);
    // hatBone is marked as a skin bone and only "dressed" lists it, so it starts inactive. Its
    // slot names the attachment "hat", which the default skin does not have, hence the null.
    EXPECT_FALSE(s->getPose().bones[1].active);
    EXPECT_EQ(s->getPose().slots[1].attachment, nullptr);
    EXPECT_TRUE(s->setSkin("dressed"));
    EXPECT_TRUE(s->getPose().bones[1].active);
    ASSERT_NE(s->getPose().slots[1].attachment, nullptr);
    EXPECT_FALSE(s->setSkin("nope"));
    EXPECT_TRUE(logs.contains("no skin nope"));

    // One line per file and feature; a version outside 3.8-4.2 is named.
    logs.clear();
    // Two slots carry a dark colour, and the path constraint appears both as a constraint and as a
    // timeline, so logging per use would give more than one line. The old version is reported but
    // the file must still load.
    write("old.json", R"({"skeleton": {"spine": "3.6.53"}, "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "dark": "000000"}, {"name": "t", "bone": "root", "dark": "101010"}],
      "path": [{"name": "p", "bones": ["root"], "target": "s"}],
      "physics": [{"name": "f", "bone": "root"}],
      "animations": {"a": {"path": {"p": {"mix": [{"time": 0}]}}}}})");
    ASSERT_NE(SkeletonAnimation::createWithJsonFile("old.json", "actor.atlas"), nullptr);
    const std::vector<std::string> lines = logs.lines();
    auto count = [&](const std::string& text) {
        int n = 0;
        // The bool is added as 0 or 1; a line counts only if it also names old.json, so messages
        // about other files do not disturb the totals.
        for (const std::string& l : lines) n += l.find(text) != std::string::npos && l.find("old.json") != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("version 3.6.53 is outside 3.8-4.2"), 1);
    EXPECT_EQ(count("not applied: path constraints"), 1);
    EXPECT_EQ(count("not applied: physics constraints"), 1);
    EXPECT_EQ(count("not applied: tint black"), 1);
}

// Returns what the tool prints on stdout; stderr is dropped. status is the raw value from pclose,
// 0 only for a clean exit, or -1 if no pipe could be opened. args reach the shell unchanged, so
// callers quote their paths.
std::string run(const std::string& args, int& status) {
    const std::string exe = std::string(POLYBLOCK_BINARY_DIR) + "/tools/skeleton/polyblock-skeleton";
    const std::string cmd = "'" + exe + "' " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    status = p ? pclose(p) : -1;
    return out;
}

TEST_F(SkeletonPlayback, PoseToolPrintsListsAndPoses) {
    const std::string files = "'" + dir_ + "/actor.json' '" + dir_ + "/actor.atlas'";
    int status = 0;
    EXPECT_EQ(run(files + " --list", status), "{\"animation\":\"wave\",\"duration\":0.467}\n");
    EXPECT_EQ(status, 0);
    const std::string setup = run(files, status);
    EXPECT_EQ(setup,
              "{\"animation\":\"<setup>\",\"time\":0.0,\"bones\":["
              "{\"name\":\"root\",\"a\":1.0,\"b\":0.0,\"c\":0.0,\"d\":1.0,\"x\":0.0,\"y\":0.0},"
              "{\"name\":\"hatBone\",\"a\":1.0,\"b\":0.0,\"c\":0.0,\"d\":1.0,\"x\":0.0,\"y\":0.0}],"
              "\"slots\":[{\"name\":\"body\",\"attachment\":\"body\",\"drawn\":true},"
              "{\"name\":\"hat\",\"attachment\":null,\"drawn\":false}]}\n");
    // Two poses, the second with the skin's hat; 10 degrees: a = cos 10 = 0.984808.
    const std::string poses = run(files + " --skin dressed --animation wave --time 0 --animation wave --time 0.2", status);
    EXPECT_EQ(status, 0);
    // Each pose is one line, so the search starts after the first newline. At time 0 the root has
    // a = 1; at 0.2 the rotation is past its last key at 0.1 and holds 10 degrees.
    const size_t second = poses.find('\n') + 1;
    EXPECT_NE(poses.find("\"a\":0.984808", second), std::string::npos) << poses;
    EXPECT_NE(poses.find("{\"name\":\"hat\",\"attachment\":\"hat\",\"drawn\":true}"), std::string::npos);
    // An unknown animation name must show up in the exit status, not just as empty output.
    run(files + " --animation missing --time 1", status);
    EXPECT_NE(status, 0);
}

}  // namespace
