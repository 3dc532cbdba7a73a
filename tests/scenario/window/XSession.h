#pragma once
// A private X server for a test: Xvfb on a display number it picks itself, programs started
// on it, the screen read back, windows found and closed as a window manager would.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, top row first
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

struct WindowPlace {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // the client area on the screen
};

class XSession {
public:
    // Starts Xvfb with one screen of that size; ok() tells whether it answers.
    XSession(int width, int height);
    ~XSession();
    bool ok() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }  // ":N"
    const std::string& why() const { return why_; }    // why ok() is false

    Screenshot grab();
    // The mapped top-level window of that title; id 0 when none (yet).
    WindowPlace findWindow(const std::string& title);
    // Asks the window to close (WM_DELETE_WINDOW), as a window manager's close button does.
    void close(const WindowPlace& window);
    // Drops the connection of the program that made the window, as xkill does.
    void killClient(const WindowPlace& window);
    // Destroys the window from this client, as `xdotool windowclose` does; its owner stays connected.
    void destroyWindow(const WindowPlace& window);
    // Runs xdotool with these arguments on this display; true when it succeeded.
    bool xdotool(const std::string& args);

private:
    bool start(int width, int height);
    void connect();
    void stopServer();

    pid_t server_ = -1;
    void* display_ = nullptr;  // Display*
    std::string name_;
    std::string why_;
};

// A program started in the background with extra environment; stdout and stderr go to `log`.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log);
    ~Process();
    bool running();
    // Waits up to `seconds` for the end; the exit code, or -1 (killed, still running: then killed).
    int wait(double seconds);
    void signal(int sig);

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool done_ = false;
};

// Mean of |a - b| over every channel of a region of equal size, and the share of pixels whose
// largest channel difference exceeds `far`.
struct Difference {
    double mean = 0;
    double farShare = 0;
};
Difference compare(const Screenshot& screen, int left, int top, const std::vector<uint8_t>& rgba, int width,
                   int height, int far = 48);

}  // namespace wintest
