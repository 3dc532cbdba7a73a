// The program's command line, input scripts and host files: what they accept and how they
// report mistakes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "HostFile.h"
#include "InputScript.h"
#include "Options.h"

namespace desktop {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    Options o;
    std::string error;
    // The arguments come without the program's name, and an option and its value are separate
    // strings.
    ASSERT_TRUE(parseOptions({"--headless", "--assets", "a", "--data-dir", "d", "--seed", "42", "--clock",
                              "1767225600", "--host", "h.json", "--input", "in.txt", "--frames", "90",
                              "--screenshot", "s.png", "--state", "s.json", "--record", "r.txt"},
                             &o, &error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.seed, 42u);
    // The clock is compared exactly, which works because a double holds whole numbers of this size
    // without rounding.
    EXPECT_EQ(o.clock, 1767225600.0);
    EXPECT_EQ(o.hostFile, "h.json");
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.frames, 90);
    // A separate flag tells a frame count from the command line apart from the field's initial
    // value.
    EXPECT_TRUE(o.framesGiven);
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.state, "s.json");
}

TEST(CommandLine, RejectsBadValues) {
    // In order: a missing value, a negative count, a word for a number, a seed of 2^32 (one more
    // than 32 bits hold), a word for a time, an unknown option, and digits followed by a letter,
    // which must not be read as 1.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--seed", "4294967296"},
        {"--clock", "soon"}, {"--colour"}, {"--seed", "1x"},
    };
    for (const auto& args : bad) {
        Options o;
        std::string error;
        EXPECT_FALSE(parseOptions(args, &o, &error)) << args[0];
        // A refusal has to come with a message as well as the false result.
        EXPECT_FALSE(error.empty());
    }
}

TEST(InputScript, ParsesEveryEventAndOrdersByFrame) {
    std::vector<InputEvent> ev;
    std::string error;
    // Eight lines give six events, since the comment and the blank line count for nothing. One
    // line ends in a carriage return, as files from Windows do, and "5 key back" is written after
    // frame 14 but has to come first.
    ASSERT_TRUE(parseInputScript("# a comment\n"
                                 "10 down 100 200.5\n"
                                 "\n"
                                 "12 move 110 210\r\n"
                                 "14 up 120 220\n"
                                 "5 key back\n"
                                 "30 background\n"
                                 "31 foreground\n",
                                 &ev, &error))
        << error;
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[0].frame, 5);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::KeyBack);
    EXPECT_EQ(ev[1].kind, InputEvent::Kind::Down);
    EXPECT_FLOAT_EQ(ev[1].y, 200.5f);
    EXPECT_EQ(ev[2].kind, InputEvent::Kind::Move);
    EXPECT_EQ(ev[3].kind, InputEvent::Kind::Up);
    EXPECT_EQ(ev[4].kind, InputEvent::Kind::Background);
    EXPECT_EQ(ev[5].kind, InputEvent::Kind::Foreground);
}

TEST(InputScript, ARecordingCarriesItsStartAndLengthAndComesBackAsWritten) {
    // The coordinates are chosen to be hard to print: floats that need up to nine significant
    // digits, a negative one and one small enough to invite an exponent.
    std::vector<InputEvent> events = {{0, InputEvent::Kind::Down, 359.272736f, 570.181824f},
                                      {3, InputEvent::Kind::Move, 0.1f, 1279.99988f},
                                      {4, InputEvent::Kind::Up, -2.5f, 1e-7f},
                                      {9, InputEvent::Kind::KeyBack},
                                      {20, InputEvent::Kind::VideoClosed},
                                      {21, InputEvent::Kind::Background},
                                      {22, InputEvent::Kind::Foreground},
                                      {30, InputEvent::Kind::VideoWatched}};
    // 4294967295 is the largest 32-bit seed and would not fit a signed int.
    std::string text = "seed 4294967295\nclock 1767225600\n";
    // Nothing is added between events, so formatInputEvent has to end its text with a newline
    // itself.
    for (const auto& e : events) text += formatInputEvent(e);
    text += "frames 31\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(parseInputScript(text, &script, &error)) << error;
    EXPECT_EQ(script.seed, 4294967295u);
    EXPECT_EQ(script.clock, 1767225600.0);
    EXPECT_EQ(script.frames, 31);
    // True because the recording holds video outcomes, one closed and one watched.
    EXPECT_TRUE(script.decidesVideos());
    ASSERT_EQ(script.events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(script.events[i].frame, events[i].frame);
        EXPECT_EQ(script.events[i].kind, events[i].kind);
        // EXPECT_EQ is deliberate: EXPECT_FLOAT_EQ accepts values a few steps apart and would hide
        // a lost digit.
        EXPECT_EQ(script.events[i].x, events[i].x) << "exactly, or a replay drifts";
        EXPECT_EQ(script.events[i].y, events[i].y);
    }

    // The same script object is parsed into again, so the parser must clear the seed, clock, frame
    // count and events of the previous text.
    ASSERT_TRUE(parseInputScript("0 down 1 1\n", &script, &error));
    EXPECT_FALSE(script.seed || script.clock || script.frames || script.decidesVideos());
}

TEST(InputScript, NamesTheBadLine) {
    // Covers too few and too many fields, a frame that is no number or is negative, unknown
    // events, keys and video outcomes, bad or absent header values, and a header given twice.
    const char* bad[] = {"1 down 5\n", "x down 1 2\n", "1 jump\n", "1 key home\n", "1 up 1 2 3\n", "-3 up 1 2\n",
                         "1 video seen\n", "seed -1\n", "clock\n", "frames 5 6\n", "seed 1\nseed 2\n"};
    for (const char* text : bad) {
        std::vector<InputEvent> ev;
        std::string error;
        EXPECT_FALSE(parseInputScript(std::string("0 down 1 1\n") + text, &ev, &error)) << text;
        EXPECT_NE(error.find(std::string(text).find("seed 1\n") == 0 ? "line 3" : "line 2"), std::string::npos)
            << error;
    }
}

TEST(HostFile, ReadsConfigRemoteMissingAndOutcomes) {
    HostFile f;
    std::string error;
    // Config keys are JSON strings that become ints, and values may be text or numbers. Both are
    // kept as text, so 1080 reads back as "1080".
    ASSERT_TRUE(HostFile::parse(R"({"config": {"6": "en", "9": "build-key", "4": 1080, "5": "1920"},
        "remote": {"mode_8x8": true, "move_scale_type": 2, "leaderboard": "fb"},
        "missing": ["track", "hasRewardAd"], "rewardAd": false, "rewardWatched": false})",
                                &f, &error))
        << error;
    EXPECT_EQ(f.config[6], "en");
    EXPECT_EQ(f.config[4], "1080");
    // The frame size is built from entries 4 and 5, width then height, and must be present before
    // it is dereferenced below.
    ASSERT_TRUE(f.frameSize());
    EXPECT_EQ(*f.frameSize(), std::make_pair(1080, 1920));
    EXPECT_TRUE(remoteAsBool(f.remote["mode_8x8"]));
    EXPECT_EQ(remoteAsInt(f.remote["move_scale_type"]), 2);
    EXPECT_EQ(remoteAsString(f.remote["leaderboard"]), "fb");
    EXPECT_EQ(f.missing.count("track"), 1u);
    EXPECT_FALSE(f.rewardAd);
    EXPECT_FALSE(f.rewardWatched);
}

TEST(HostFile, RemoteNumbersPastTheIntRangeReadAsTheNearestInt) {
    // Converting a double outside the int range is undefined in C++, so the limits have to be
    // applied before the cast. NaN fits neither limit and reads as 0, while -2.9 is cut towards
    // zero to -2.
    const std::pair<RemoteValue, int> cases[] = {
        {RemoteValue(3.7e105), INT_MAX}, {RemoteValue(-1e300), INT_MIN}, {RemoteValue(std::nan("")), 0}, {RemoteValue(-2.9), -2}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(remoteAsInt(value), expected);
}

TEST(HostFile, RejectsMistakesAndIgnoresAnUnusableScreenSize) {
    // In order: a root that isn't an object, a config key that isn't a number, a boolean config
    // value, a bare string for the list of missing methods, a number for a boolean, an array as a
    // remote value, and JSON that breaks off.
    const char* bad[] = {"[1]", "{\"config\": {\"six\": \"en\"}}", "{\"config\": {\"6\": true}}",
                         "{\"missing\": \"track\"}", "{\"rewardAd\": 1}", "{\"remote\": {\"a\": [1]}}", "{"};
    for (const char* text : bad) {
        HostFile f;
        std::string error;
        EXPECT_FALSE(HostFile::parse(text, &f, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
    HostFile f;
    std::string error;
    // The height alone is valid, but a size needs both halves. The file itself still parses, so a
    // bad screen size doesn't stop the run.
    ASSERT_TRUE(HostFile::parse(R"({"config": {"4": "wide", "5": "1280"}})", &f, &error));
    EXPECT_FALSE(f.frameSize());
}

}  // namespace
}  // namespace desktop
