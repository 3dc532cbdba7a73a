#pragma once
// Writes the window's input as it happens (--record FILE): an input script that the headless
// mode replays to the same game. Each line is flushed at once, so a game that crashes still
// leaves its script behind.

#include <cstdio>
#include <string>

#include "InputScript.h"

namespace desktop {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Starts the script with what the replay needs to start alike. false with a message when
    // the file cannot be written.
    bool open(const std::string& path, unsigned seed, double clock, std::string* error);
    bool isOpen() const { return file_ != nullptr; }
    void write(const InputEvent& event);
    // The number of frames the game ran; closes the file.
    void finish(int frames);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace desktop
