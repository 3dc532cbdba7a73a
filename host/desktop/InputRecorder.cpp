/*
 * Writes an input script as the game runs: open() puts down the seed and clock, write() adds
 * events through formatInputEvent(), and finish() adds the frame count; a null file_ makes the
 * last two do nothing.
 */
#include "InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace desktop {

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::open(const std::string& path, unsigned seed, double clock, std::string* error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        *error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    std::fprintf(file_, "# polyblock input recorded in the window; replay: polyblock --headless --input FILE\n");
    // The clock is rounded to whole seconds because the script parser accepts only whole numbers
    // there.
    std::fprintf(file_, "seed %u\nclock %.0f\n", seed, clock);
    std::fflush(file_);
    return true;
}

void InputRecorder::write(const InputEvent& event) {
    if (!file_) return;
    const std::string line = formatInputEvent(event);
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        engine::log("polyblock: cannot write the recording %s; it stops here", path_.c_str());
        std::fclose(file_);
        file_ = nullptr;
    }
}

void InputRecorder::finish(int frames) {
    if (!file_) return;
    std::fprintf(file_, "frames %d\n", frames);
    if (std::fclose(file_) != 0) engine::log("polyblock: cannot finish the recording %s", path_.c_str());
    // fclose ends the stream even when it fails, so the pointer must go or the destructor would
    // close it again.
    file_ = nullptr;
}

}  // namespace desktop
