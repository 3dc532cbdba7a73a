/*
 * Plays scripted launches of the game and returns the timing of the frames they draw. runTour
 * writes a launch's save, then runLaunch forks a child that drives the game through a Game object
 * and prints one tab-separated row per frame into a pipe; the parent reads it to the end and
 * parses the rows into FrameRecords. The scripts are plain functions that set a label, wait and
 * send touches; the current label tags the rows and names the screenshots. The save must be on
 * disk before the fork. spriteReferenceMs uses the same fork and pipe to bring back one median.
 */
#include "tour/ScreenTour.h"

#include <GLES2/gl2.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Overlay.h"
#include "Runner.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/KeyCode.h"
#include "engine/Scene.h"
#include "engine/render/GLViewHeadless.h"
#include "engine/render/SpriteFrameCache.h"
#include "puzzle/LayerMain.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "screens/LayerHome.h"
#include "screens/LayerLogo.h"
#include "screens/LayerPauseGame.h"
#include "screens/LayerRate.h"
#include "screens/LayerWinEngine.h"
#include "splice/LayerSplice.h"
#include "splice/SpliceBoard.h"
#include "splice/SpliceObjJewel.h"
#include "splice/SpliceObjMode.h"
#include "state/EngineGlueTesting.h"
#include "state/uiData.h"
#include "state/uiRms.h"
#include "tour/SpriteReference.h"

using namespace engine;
namespace fs = std::filesystem;

namespace tour {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// CPU time of the calling thread: the main thread's own work, without its waits for the
// rasteriser's threads (the view finishes each frame) or for a busy machine.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Depth first, the node itself before its children, so the first match in tree order wins. The
// dynamic_cast also accepts classes derived from T.
template <class T>
T* findInTree(Node* node) {
    if (!node) return nullptr;
    if (auto* hit = dynamic_cast<T*>(node)) return hit;
    for (Node* child : node->getChildren())
        if (T* hit = findInTree<T>(child)) return hit;
    return nullptr;
}

// Same walk as findInTree, by name; where several nodes share a name, the first in tree order is
// returned.
Node* findNamed(Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren())
        if (Node* hit = findNamed(child, name)) return hit;
    return nullptr;
}

// Searches the running scene afresh on each call, so a wait condition notices when a layer appears
// or goes away. Null when there is no such layer.
template <class T>
T* running() {
    return findInTree<T>(Director::getInstance()->getRunningScene());
}

// The game in a child process: frames, touches and screenshots, each frame reported on `out`.
class Game {
public:
    // Keeps references to the options and the session, so both must outlive the Game.
    Game(FILE* out, const TourOptions& options, desktop::Session& session)
        : out_(out), options_(options), session_(session) {
        Director::getInstance()->setNotificationNode(overlay_.root());
    }

    void screen(const std::string& name) { screen_ = name; }

    // One step of the script. The host callback and the overlay update come before the clocks
    // start, so their cost stays out of the measured times.
    void frame() {
        session_.host->onFrame();
        Director* director = Director::getInstance();
        overlay_.update(kDt, director->getVisibleSize(), director->getVisibleOrigin());
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuMs();
        // A director that is not animating draws nothing, but a row is still printed, so rows and
        // calls of frame() stay one to one.
        if (director->isAnimating()) director->drawFrame(kDt);
        // Read before glFinish, so the wait for the rasteriser counts in `finished` but not here.
        const double main = threadCpuMs() - cpuStart;
        glFinish();
        const double finished = msSince(start);
        const auto& r = static_cast<GLRenderer&>(director->getRenderer());
        // The order of the fields must match the parsing at the end of runLaunch. The label comes
        // first and ends at the tab.
        std::fprintf(out_, "%s\t%.3f\t%.3f\t%d\t%d\t%.4f\n", screen_.c_str(), finished, main, r.drawCallsLastFrame(),
                     r.textureBindsLastFrame(), r.fillLastFrame());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until `done` holds (checked before each); false when it never did.
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        // The last frame may have made the condition true, so it is tested once more: up to
        // maxFrames frames, maxFrames + 1 tests.
        return done();
    }
    // The file is named after the current label alone, so a second shot under the same label goes
    // to the same path.
    void shot() {
        if (options_.screenshotDir.empty()) return;
        auto* view = dynamic_cast<GLViewHeadless*>(Director::getInstance()->getOpenGLView());
        if (view) view->saveScreenshot(options_.screenshotDir + "/" + screen_ + ".png");
    }

    // The touch id is always 0: the scripts play with a single finger.
    void touch(EventTouch::EventCode code, Vec2 at) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(code, 0, at);
    }
    // Like move and up, sends the event and then draws one frame, so the game gets a frame between
    // any two touch events.
    void down(Vec2 at) {
        touch(EventTouch::EventCode::BEGAN, at);
        frame();
    }
    void move(Vec2 at) {
        touch(EventTouch::EventCode::MOVED, at);
        frame();
    }
    void up(Vec2 at) {
        touch(EventTouch::EventCode::ENDED, at);
        frame();
    }
    // A drag in `steps` moves, one a frame.
    void drag(Vec2 from, Vec2 to, int steps, bool release = true) {
        down(from);
        // Move i goes to i/steps of the way: with 4 steps, 25, 50, 75 and 100 percent, so the last
        // one is on `to` before the release. With `release` false the finger stays down and the
        // caller must end the touch with up().
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps));
        if (release) up(to);
    }
    // Touches the middle of the node, worked out in its own space and converted to world space. It
    // takes two frames, and a null node gives false without drawing any.
    bool tap(Node* node) {
        if (!node) return false;
        const Vec2 at = node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        down(at);
        up(at);
        return true;
    }
    bool tapNamed(const std::string& name) { return tap(findNamed(Director::getInstance()->getRunningScene(), name)); }
    // A full key press, down and up, is dispatched before the one frame is drawn.
    void back() {
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        d->dispatchKey(KeyCode::KEY_BACK, true);
        d->dispatchKey(KeyCode::KEY_BACK, false);
        frame();
    }

private:
    // A fixed step, whatever the frame really took, so 60 frames are one second of game time on a
    // slow machine as well.
    static constexpr float kDt = 1.0f / 60.0f;
    FILE* out_;
    const TourOptions& options_;
    desktop::Session& session_;
    desktop::Overlay overlay_;
    std::string screen_ = "loading";
};

// Where the touch must go for a tray piece to land with its first cell on (row, col).
Vec2 dropPoint(int slot, int row, int col) {
    const Vec2 slotPos = puzzle::traySlotPos[slot];
    ObjMode* piece = puzzle::tray[slot].get();
    // With an empty slot the answer is the slot itself, so a drag there goes nowhere.
    if (!piece) return slotPos;
    const auto& cells = uiData::getInstance()->modeShapes[piece->shapeIndex];
    // The first cell's distance from the piece's origin. Rows count downwards while y grows
    // upwards, so the row is subtracted here and in `target`.
    const Vec2 firstCell((cells[0].col + cells[0].offsetX) * uiData::engineSpaceW,
                         (cells[0].offsetY - cells[0].row) * uiData::engineSpaceH);
    const Vec2 target(uiData::engineStarX + col * uiData::engineSpaceW, uiData::engineStarY - row * uiData::engineSpaceH);
    const Vec2 lifted(slotPos.x, slotPos.y + puzzle::moveOffset);
    // The piece starts at `lifted` and travels moveScale times as far as the finger, so the
    // distance left is divided by that scale. If the scale were 1.5, a piece with 150 to go would
    // need a finger move of 100.
    return slotPos + (target - firstCell - lifted) * (1.0f / puzzle::moveScale);
}

// Drags splice piece i so that its shape's origin lands on board (row, col).
void dragSplicePiece(Game& g, LayerSplice* l, int i, int row, int col) {
    SpliceObjMode* piece = l->piece(i);
    const float pitch = uiData::engineSpaceW;
    // The shape's first cell serves as the reference: its place on the board, less its place
    // within the piece, is where the piece itself has to be.
    const SpliceCellOffset first = piece->shapeCells().front();
    const SplicePoint cell =
        spliceCellCenter(uiData::engineStarX, uiData::engineStarY, pitch, row + first.row, col + first.col);
    const Vec2 reference = piece->cells().front()->getPosition();
    const Vec2 wanted = Vec2(cell.x, cell.y) - reference;
    const Vec2 from = l->trayPosition(i);
    // Solves wanted = from + (0, 100) + 1.456 * d for the finger's move d. A piece that must end
    // 145.6 to the right of its raised start needs a finger move of 100.
    const Vec2 d = (wanted - (from + Vec2(0, 100))) / 1.456f;
    // Rounding shifts the finger by at most half a unit on each axis, which is about 0.73 for the
    // piece.
    g.drag(from, from + Vec2(std::round(d.x), std::round(d.y)), 4);
    g.frames(18);
}

void loading(Game& g, bool shot) {
    g.screen("loading");
    g.frames(60);
    if (shot) g.shot();
    // The wait ends when the logo layer is gone, whichever screen follows, so both new and
    // returning players can use it.
    g.until([] { return !running<LayerLogo>(); }, 400);
}

void home(Game& g, bool shot) {
    g.screen("home");
    g.until([] { return running<LayerHome>() != nullptr; }, 60);
    g.frames(60);
    if (shot) g.shot();
}

// A new player: the loading screen opens the tutorial; its first piece clears two lines.
void newPlayer(Game& g) {
    loading(g, true);
    g.screen("tutorial");
    // The size is tested before slot 1 is read, and the slot must hold a piece, because dropPoint
    // needs its shape.
    g.until([] { return running<LayerMain>() && puzzle::tray.size() > 1 && puzzle::tray[1]; }, 120);
    g.frames(70);
    g.drag(puzzle::traySlotPos[1], dropPoint(1, 5, 4), 6);
    g.frames(12);
    g.shot();
    g.frames(60);
}

// A returning player: home, the saved round, a clear and a drag over its particles, pause, rate.
void returning(Game& g) {
    loading(g, false);
    home(g, true);
    // The label changes after the tap, so the tap's two frames still count as home.
    g.tapNamed("Home_Button_Play");
    g.screen("main");
    g.until([] { return running<LayerMain>() != nullptr; }, 60);
    g.frames(60);
    g.shot();
    g.drag(puzzle::traySlotPos[0], dropPoint(0, 4, 0), 5);  // the dot completes row 4
    g.screen("main_drag");
    g.frames(3);
    const Vec2 from = puzzle::traySlotPos[1];
    // The piece is held, not dropped, so that the shot below shows the drag; the up() further down
    // lets it go at the same point.
    g.drag(from, dropPoint(1, 6, 3), 8, false);
    g.frames(6);
    g.shot();
    g.frames(20);
    g.up(dropPoint(1, 6, 3));
    // Back to the earlier label, so the rows of "main" are not contiguous. No shot follows under
    // it, which leaves main.png as it was.
    g.screen("main");
    g.frames(40);
    g.back();
    g.screen("pause");
    g.until([] { return running<LayerPauseGame>() != nullptr; }, 30);
    g.frames(40);
    g.shot();
    g.tapNamed("Pause_rate");
    g.screen("rate");
    g.until([] { return running<LayerRate>() != nullptr; }, 30);
    g.frames(40);
    g.shot();
}

// A round that cannot go on: the revive offer, declined, then the result screen.
void lostRound(Game& g) {
    loading(g, false);
    home(g, false);
    g.tapNamed("Home_Button_Play");
    g.screen("main");
    // The dialog is opened by the game itself, not by a touch, so the script only draws frames
    // until it is there.
    g.until([] {
        LayerMain* m = running<LayerMain>();
        return m && m->reviveDialog();
    }, 400);
    g.screen("revive");
    g.frames(40);
    g.shot();
    g.tapNamed("Nothanks");
    g.screen("result");
    g.until([] { return running<LayerWinEngine>() != nullptr; }, 300);
    g.frames(150);
    g.shot();
}

// `name` is just the label; the level played comes from the save. With `solve` false the script
// ends after the first shot.
void splice(Game& g, const std::string& name, bool solve) {
    loading(g, false);
    home(g, false);
    g.tapNamed("Home_Button_Block_Play");
    g.screen(name);
    g.until([] { return running<LayerSplice>() != nullptr; }, 60);
    g.frames(40);
    g.shot();
    if (!solve) return;
    LayerSplice* l = running<LayerSplice>();
    for (int i = 0; l && i < l->round().pieceCount(); ++i) {
        // The tip is the piece's place in the solution, x for the column and y for the row. Pieces
        // without one are left in the tray.
        const auto& tip = l->round().pieces()[static_cast<std::size_t>(i)].tip;
        if (tip) dragSplicePiece(g, l, i, tip->y, tip->x);
    }
    g.screen("success");
    g.until([] {
        LayerSplice* s = running<LayerSplice>();
        return s && s->successDialog();
    }, 200);
    g.frames(60);
    g.shot();
}

struct Launch {
    // Also names the host file, the log and the data directory, so it must be unique among the
    // launches.
    std::string name;
    // Members of a JSON object without the outer braces; runLaunch puts them after its own
    // "config" member.
    std::string hostJson;
    std::function<void(Game&)> play;
};

// The save files of a launch, written in the parent process before any child starts.
struct Save {
    bool newPlayer = false;
    bool lostRound = false;
    bool clearRow = false;
    int spliceLevel = 0;
};

// Fills the game's own static state and lets the game's code write it, so the file has the format
// the game reads.
void writeSave(const std::string& dir, const Save& save) {
    fs::create_directories(dir);
    // The directory exists but holds no save, which is what makes the player new.
    if (save.newPlayer) return;
    glue::testing::setWritableDir(dir + "/");
    // Starts from the defaults, so nothing set for the previous launch gets into this save.
    uiData::destroyInstance();
    uiData::restoreDefaults();
    uiData::getInstance();
    uiData::teachIndex = 4;
    uiData::highScore = 5120;
    uiData::spliceLevel = save.spliceLevel;
    if (save.lostRound) {
        uiData::curScore = 2860;
        // Cells where r + c divides by 3 are empty, so of any three neighbours in a row just one
        // is free: row 0 has gaps at columns 0, 3, 6 and 9. No row or column is full either.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) uiData::gridData_[r][c] = (r + c) % 3 == 0 ? 0 : 1 + (r + c) % 6;
        uiData::waitGroupData_ = {18, -1, -1};  // the 3 x 3 square fits nowhere
    }
    if (save.clearRow) {
        uiData::curScore = 640;
        uiData::gridData_.assign(10, std::vector<int>(10, 0));
        // Row 4 is full but for column 0, where the script drops the dot. Row 8 below has only six
        // cells filled, so it stays after the clear.
        for (int c = 1; c < 10; ++c) uiData::gridData_[4][c] = 1 + c % 6;
        for (int c = 0; c < 6; ++c) uiData::gridData_[8][c] = 2 + c % 5;
        uiData::waitGroupData_ = {0, 18, 5};  // a dot for the gap in row 4
    }
    uiRms::saveData();
    uiRms::writeRMS();
    // The child is forked from this process and would inherit these values; cleared, it has to
    // take them from the save.
    uiData::destroyInstance();
    uiData::restoreDefaults();
}

int levelOfSize(int width, int height) {
    const auto& levels = uiData::getInstance()->spliceLevels;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].Width_ == width && levels[i].Height_ == height) return static_cast<int>(i);
    // Also the answer when no level has that size, so the caller cannot tell it from a match at
    // index 0.
    return 0;
}

// Runs one launch in a child process; its frames come back through a pipe.
bool runLaunch(const TourOptions& options, const Launch& launch, const std::string& dataDir,
               std::vector<FrameRecord>* records, std::string* error) {
    const std::string hostFile = options.workDir + "/" + launch.name + ".host.json";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // fork.
    std::ofstream(hostFile) << "{\"config\": {\"4\": \"" << options.width << "\", \"5\": \"" << options.height
                            << "\"}, " << launch.hostJson << "}";
    int fds[2];
    if (pipe(fds) != 0) {
        *error = "no pipe";
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        *error = "cannot fork";
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        // the game's log goes beside the data, for when a launch goes wrong
        const int log = open((options.workDir + "/" + launch.name + ".log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard error goes to the log; if the log could not be opened, it stays where it was.
        if (log >= 0) dup2(log, 2);
        FILE* out = fdopen(fds[1], "w");
        desktop::Options o;
        o.headless = true;
        o.assetsDir = options.assetsDir;
        o.dataDir = dataDir;
        // Seed and clock are fixed so that the launch plays out the same way on each run.
        o.seed = 3;
        o.clock = 1767225600;
        o.hostFile = hostFile;
        desktop::Session session;
        std::string why;
        // _exit ends the child without running the exit handlers and static destructors copied
        // from the parent. Any code but 0 makes the parent report a failure.
        if (!desktop::prepareSession(o, &session, &why)) _exit(2);
        Director::getInstance()->setRenderer(nullptr);
        Director::getInstance()->setOpenGLView(nullptr);
        if (!GLViewHeadless::install(session.frameWidth, session.frameHeight)) _exit(3);
        session.host->onToast = [](const std::string&) {};
        desktop::createGameApp();
        Application* app = Application::getInstance();
        if (!app) _exit(3);
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
        // Seeded again after the launch, so the script starts from the same point of the sequence
        // however many numbers the start-up drew.
        std::srand(3);
        Director::getInstance()->startAnimation();
        {
            Game game(out, options, session);
            launch.play(game);
        }
        // Flushes the last rows into the pipe; _exit does not flush stdio buffers, so they would
        // be lost without this.
        std::fclose(out);
        _exit(0);
    }
    // The parent's copy of the write end has to go, or the read loop would never see the end of
    // the data.
    close(fds[1]);
    std::string text;
    char buf[4096];
    // Reads to the end before waitpid. Waiting first could hang: a child with more rows than the
    // pipe holds blocks until someone reads.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "launch " + launch.name + " failed (see " + options.workDir + "/" + launch.name + ".log)";
        return false;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        FrameRecord r;
        std::istringstream f(line);
        // A row such as "home", 8.125, 3.500, 42, 17, 1.2500 fills one record; a row that does not
        // parse in full is skipped.
        if (std::getline(f, r.screen, '\t') && f >> r.finishedMs >> r.mainMs >> r.drawCalls >> r.textureBinds >> r.fill)
            records->push_back(r);
    }
    return true;
}

}  // namespace

// These are the labels the scripts pass to Game::screen, and the two must stay in step. Loading,
// home and main come up in several launches but are listed once, where they first appear.
const std::vector<std::string>& screenNames() {
    static const std::vector<std::string> names = {"loading", "tutorial", "home",   "main",         "main_drag",
                                                   "pause",   "rate",     "revive", "result",       "splice_small",
                                                   "success", "splice_11x11"};
    return names;
}

std::vector<FrameRecord> runTour(const TourOptions& options, std::string* error) {
    fs::create_directories(options.workDir);
    if (!options.screenshotDir.empty()) fs::create_directories(options.screenshotDir);
    // The parent needs the assets too: levelOfSize looks through the game's level list before any
    // child exists.
    glue::testing::setAssetRoot(options.assetsDir);
    FileUtils::getInstance()->addSearchPath("res", false);
    const int eleven = levelOfSize(11, 11);

    const std::string noVideo = "\"rewardAd\": false";
    const std::vector<std::pair<Launch, Save>> launches = {
        {{"new_player", noVideo, newPlayer}, {.newPlayer = true}},
        {{"returning", noVideo, returning}, {.clearRow = true}},
        {{"lost_round", "\"rewardAd\": true, \"rewardWatched\": false, \"remote\": {\"reviveable\": true}", lostRound},
         {.lostRound = true}},
        {{"splice_small", noVideo, [](Game& g) { splice(g, "splice_small", true); }}, {.spliceLevel = 0}},
        {{"splice_11x11", noVideo, [](Game& g) { splice(g, "splice_11x11", false); }}, {.spliceLevel = eleven}},
    };
    std::vector<FrameRecord> records;
    for (const auto& [launch, save] : launches) {
        const std::string dataDir = options.workDir + "/" + launch.name;
        // Clears what an earlier run left, so the launch sees only the save written next.
        fs::remove_all(dataDir);
        writeSave(dataDir, save);
        // The first failure ends the run and drops the rows of the launches before it.
        if (!runLaunch(options, launch, dataDir, &records, error)) return {};
    }
    return records;
}

double spriteReferenceMs(const std::string& workDir, int frames) {
    fs::create_directories(workDir);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        close(fds[0]);
        Director* director = Director::getInstance();
        // The child inherits the parent's director, so it is reset before a view of its own is
        // installed.
        director->reset();
        GLViewHeadless* view = GLViewHeadless::install(720, 1280);
        if (!view || !loadReferenceSheet(workDir)) _exit(3);
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_HEIGHT);
        director->runWithScene(createReferenceScene());
        director->drawFrame(1.f / 60);  // textures uploaded outside the timing
        glFinish();
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            const Clock::time_point start = Clock::now();
            director->drawFrame(1.f / 60);
            glFinish();
            times.push_back(msSince(start));
        }
        std::sort(times.begin(), times.end());
        // With the default 60 samples this is index 30, the upper of the two middle values.
        // `frames` must be at least 1.
        const double median = times[times.size() / 2];
        // Sent as raw bytes, which works because both ends are the same program.
        if (write(fds[1], &median, sizeof median) != sizeof median) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    double median = -1;
    // A child that exits early closes the pipe without writing, so the read comes up short and the
    // result stays negative.
    if (read(fds[0], &median, sizeof median) != sizeof median) median = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? median : -1;
}

}  // namespace tour
