#pragma once
// Tests that launch the desktop program headless: the fixture gives each test a harness with
// its own folder and the shipped assets searched as at launch; HeadlessLaunch says how one
// run of the program is started.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "state/EngineGlueTesting.h"
#include "support/Harness.h"

namespace testsupport {

// One headless run of the program on a data folder, from a seed, for a number of frames, with
// the clock at 2026-01-01 00:00:00 UTC.
struct HeadlessLaunch {
    HeadlessLaunch(std::string dataDir, unsigned seed, int frames);

    std::string dataDir;
    unsigned seed;
    int frames;
    std::string host, input, state, screenshot;  // each passed only when set

    // The program and its arguments, the program first.
    std::vector<std::string> args() const;
    // The same as one shell command.
    std::string commandLine() const;
    // Runs it to its end, its standard error into the file `errors` (dropped when empty); true
    // when it exited with 0.
    bool run(const std::string& errors = "") const;
};

// What the program left in a file (its state dump, a save, its log); empty when missing.
std::string readFile(const std::string& path);

// `Base` is ::testing::Test or a ::testing::TestWithParam.
template <class Base = ::testing::Test>
class ProgramTest : public Base {
protected:
    void SetUp() override {
        harness = std::make_unique<Harness>();
        dir = harness->writableDir();
        glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
        engine::FileUtils::getInstance()->addSearchPath("res", false);
    }
    void TearDown() override { harness.reset(); }

    std::unique_ptr<Harness> harness;
    std::string dir;
};

}  // namespace testsupport
