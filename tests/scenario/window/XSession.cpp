/*
 * Starts a private Xvfb server, runs programs on it, acts on their windows through Xlib and
 * xdotool, and measures how far screen pixels lie from a reference picture. Constructing an
 * XSession spawns the server, learns its display number through a pipe and connects; the resulting
 * display_ is used unchecked by grab, findWindow and the closing calls, so ok() must be true
 * first. A WindowPlace from findWindow is the handle passed to those closing calls. Process tracks
 * one child by pid and remembers its exit status once reaped. compare needs no server, only the
 * pixels grab copied out.
 */
#include "XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace wintest {
namespace {

Display* dpy(void* d) { return static_cast<Display*>(d); }

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// X errors (a window gone between listing and asking) are not fatal to the test.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// The last few lines of a small log file, joined for one message.
std::string lastLines(const char* path) {
    std::string text;
    if (FILE* f = std::fopen(path, "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    // Keeps the last 600 bytes, so a 1000-byte log loses its first 400 and the text may begin
    // mid-line.
    if (text.size() > 600) text = text.substr(text.size() - 600);
    return text.empty() ? "(nothing)" : text;
}

std::string windowTitle(Display* d, Window w) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(d, w, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

}  // namespace

// Each failed attempt leaves server_ at -1 and display_ null, so the next one starts afresh. After
// a late success why_ can still hold an earlier attempt's message; ok() is what decides.
XSession::XSession(int width, int height) {
    // Another X server starting at the same moment can take the number Xvfb was binding; a
    // second try then picks the next free one.
    for (int attempt = 0; attempt < 3 && !display_; ++attempt) {
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (start(width, height)) connect();
    }
}

// True means only that a display number arrived and name_ is set; connect() finds out whether the
// server answers.
bool XSession::start(int width, int height) {
    // Xvfb picks a free display number and writes it to the pipe; its messages go to a file so
    // that a failure can say why.
    char errPath[] = "/tmp/polyblock-xvfb-XXXXXX";
    const int errFd = mkstemp(errPath);
    if (errFd < 0) return false;
    ::close(errFd);
    int fds[2];
    if (pipe(fds) != 0) {
        ::unlink(errPath);
        return false;
    }
    // For example "1280x1024x24". Depth 24 gives the 8 bits a channel that the shifts in grab()
    // count on.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // mkstemp has already made the file, so there is no O_CREAT and the mode of 0 goes unused.
    posix_spawn_file_actions_addopen(&actions, 2, errPath, O_WRONLY | O_TRUNC, 0);
    const int rc = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's copy of the write end is closed by now, so if Xvfb exits without writing,
    // read() sees end of file instead of blocking for good.
    std::string number;
    if (rc == 0) {
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    } else {
        server_ = -1;
        why_ = std::string("Xvfb could not be started: ") + std::strerror(rc);
    }
    ::close(fds[0]);
    if (number.empty() && server_ > 0) {
        // Stopped before the log is read, so that whatever it writes while ending is in the
        // message too.
        stopServer();
        why_ = "Xvfb gave no display number; it said: " + lastLines(errPath);
    }
    ::unlink(errPath);
    if (number.empty()) return false;
    name_ = ":" + number;
    return true;
}

void XSession::connect() {
    // Xlib's default handler would end the whole test program. The replacement is process-wide,
    // not tied to this display.
    XSetErrorHandler(ignoreXErrors);
    for (double end = now() + 15; !display_ && now() < end;) {
        display_ = XOpenDisplay(name_.c_str());
        if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!display_) {
        why_ = "Xvfb on " + name_ + " did not answer within 15 s";
        // Sets server_ back to -1, so the constructor's next attempt doesn't overwrite the pid of
        // a live server.
        stopServer();
    }
}

void XSession::stopServer() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    // Blocks until the server has ended and reaps it, so no zombie stays behind.
    waitpid(server_, &status, 0);
    server_ = -1;
}

XSession::~XSession() {
    // The connection goes first: Xlib ends the process when it finds the server gone in the middle
    // of a call.
    if (display_) XCloseDisplay(dpy(display_));
    stopServer();
}

// A failed read returns an empty 0 x 0 shot, on which at() must not be called.
Screenshot XSession::grab() {
    Screenshot shot;
    Display* d = dpy(display_);
    Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    XImage* image = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = a.width;
    shot.height = a.height;
    shot.rgb.resize(static_cast<size_t>(a.width) * a.height * 3);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            uint8_t* out = &shot.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            // The shifts fit masks of 0xff0000, 0xff00 and 0xff: pixel 0xFAC43C becomes 250, 196,
            // 60.
            out[0] = static_cast<uint8_t>((p & image->red_mask) >> 16);
            out[1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
            out[2] = static_cast<uint8_t>(p & image->blue_mask);
        }
    XDestroyImage(image);
    return shot;
}

// Looks only at direct children of the root, where program windows sit as long as no window
// manager reparents them. The first viewable match in the server's stacking order wins.
WindowPlace XSession::findWindow(const std::string& title) {
    WindowPlace place;
    Display* d = dpy(display_);
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return place;
    for (unsigned i = 0; i < count && !place.id; ++i) {
        XWindowAttributes a;
        // A window that vanished since the listing fails here and is skipped.
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        if (windowTitle(d, children[i]) != title) continue;
        Window child;
        // Translates the window's inner corner, so a border doesn't shift the position.
        XTranslateCoordinates(d, children[i], root, 0, 0, &place.x, &place.y, &child);
        place.id = children[i];
        place.width = a.width;
        place.height = a.height;
    }
    if (children) XFree(children);
    return place;
}

void XSession::close(const WindowPlace& window) {
    Display* d = dpy(display_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window.id;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. That program decides when to close, so callers wait for its exit separately.
    XSendEvent(d, window.id, False, NoEventMask, &e);
    XFlush(d);
}

void XSession::killClient(const WindowPlace& window) {
    Display* d = dpy(display_);
    XKillClient(d, window.id);
    // Waits until the server has handled the request, so the loss has happened when this returns.
    XSync(d, False);
}

void XSession::destroyWindow(const WindowPlace& window) {
    Display* d = dpy(display_);
    XDestroyWindow(d, window.id);
    XSync(d, False);
}

// The shell splits args, so one string can chain several xdotool commands, run in order:
// "mousemove 10 20 mousedown 1 sleep 0.1 mouseup 1".
bool XSession::xdotool(const std::string& args) {
    const std::string cmd = "DISPLAY=" + name_ + " xdotool " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

Process::Process(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    for (const auto& e : env) envStrings.push_back(e);
    std::vector<char*> argv, envp;
    // Both string lists must be complete before their data() pointers are taken, since a growing
    // vector moves its strings.
    std::vector<std::string> argsCopy = args;
    for (auto& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after the open, so both streams share one file offset and don't overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Unlike the Xvfb launch, this doesn't search PATH: args[0] must be a path to the program.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
    if (running()) {
        kill(pid_, SIGKILL);
        wait(5);
    }
}

// Also reaps: the call that sees the end stores status_ and sets done_. From then on the pid is
// left alone, as the system may give it to another process.
bool Process::running() {
    if (pid_ <= 0 || done_) return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
    return !done_;
}

int Process::wait(double seconds) {
    for (double end = now() + seconds; running() && now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        done_ = true;
        return -1;
    }
    // An exit with 3 gives 3; a death by signal, or a program that was never started, gives -1.
    // Calling again after the end returns the same value.
    return done_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void Process::signal(int sig) {
    if (running()) kill(pid_, sig);
}

Difference compare(const Screenshot& screen, int left, int top, const std::vector<uint8_t>& rgba, int width,
                   int height, int far) {
    Difference d;
    double sum = 0;
    size_t farCount = 0, n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = left + x, sy = top + y;
            // Pixels off the screen are left out of both the sums and the count n.
            if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
            const uint8_t* a = screen.at(sx, sy);
            // Four bytes a pixel here against three on the screen; alpha is not compared.
            const uint8_t* b = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            int most = 0;
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(a[c] - b[c]);
                sum += diff;
                most = std::max(most, diff);
            }
            // Strictly more than far: with 48, a difference of 48 is still near.
            farCount += most > far;
            ++n;
        }
    if (n) {
        // Two pixels, one equal and one off by 0, 10 and 60, give a mean of 70 / 6 = 11.7 and,
        // with far at 48, a share of 0.5.
        d.mean = sum / (3.0 * static_cast<double>(n));
        d.farShare = static_cast<double>(farCount) / static_cast<double>(n);
    }
    return d;
}

}  // namespace wintest
