#pragma once
// Plays the splice scene through the real input path: touches on the harness, frames by the
// fixed step. Shared by the splice scenario tests.

#include <memory>
#include <string>

#include "engine/host/ScriptedHost.h"
#include "engine/render/GLViewHeadless.h"
#include "splice/LayerSplice.h"
#include "support/Harness.h"

namespace splicetest {

// The game's splice levels, loaded from the shipped files when no earlier test in this process
// has loaded them (each test may run in a process of its own).
std::vector<SpliceLevelData>& gameLevels();

struct SpliceDriverOptions {
    int level = 0;
    int tips = 5;
    bool render = false;      // frames drawn by a headless GL view, for screenshots
    bool smallBoard = false;  // the 8 x 8 variant of the main board is in force
    int frameWidth = 720;     // the device's screen
    int frameHeight = 1280;
    // how the design is fitted to the screen (the game keeps the whole height from 3:5 on)
    engine::ResolutionPolicy policy = engine::ResolutionPolicy::FIXED_WIDTH;
};

class SpliceDriver {
public:
    // Builds the game state (the shipped data files), a scripted host, and the scene at the
    // given level index with `tips` tips.
    // With `render` the frames are drawn by a headless GL view, for screenshots.
    explicit SpliceDriver(int level, int tips = 5, bool render = false);
    explicit SpliceDriver(const SpliceDriverOptions& options);
    ~SpliceDriver();

    testsupport::Harness& harness() { return *harness_; }
    engine::ScriptedHost& host() { return *host_; }
    LayerSplice* layer() const;

    // Drags piece i from its tray slot (or off the board when placed) so that its shape's
    // origin lands on board (row, col), `offset` (in cells) away from the exact spot.
    void dragPiece(int i, int row, int col, engine::Vec2 offset = {});
    // Every piece to its stored solution, in index order.
    void solveFromSolution();
    void tapNode(engine::Node* node);
    void tapTip() { tapNode(layer()->tipButton()); }
    // A button of the success dialog: "Close", "Again", "Next".
    bool tapSuccessButton(const std::string& name);
    void settle(float seconds = 1.5f) { harness_->stepSeconds(seconds); }
    // Whether frames are drawn (a GL context could be had).
    bool rendering() const { return view_ != nullptr; }
    engine::GLViewHeadless* view() const { return view_; }
    // Draws one frame and writes it as PNG under the build tree; the path, or "" on failure.
    std::string screenshot(const std::string& name);

private:
    std::unique_ptr<testsupport::Harness> harness_;
    std::shared_ptr<engine::ScriptedHost> host_;
    engine::GLViewHeadless* view_ = nullptr;
    bool smallBoard_ = false;
};

}  // namespace splicetest
