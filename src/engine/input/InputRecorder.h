#pragma once
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/InputEvent.h"
#include "engine/io/IoResult.h"

namespace engine {

// Writes the input a run receives as an input script (docs/input-script.md): every device change
// on the frame its poll applied it, the real time of frames that did not last the headless step,
// and the window's closing. Played with `--input` in a run of the same edition, scene, seed and
// data folder, the script gives the same game. Lines gather in a buffer that is written out at
// least once a second and when the recorder closes; after the first frames, recording allocates
// nothing.
class InputRecorder {
public:
    // Fails, naming the file, when it cannot be written (a folder, no permission). `header` opens
    // the script as comment lines (the run's edition, scene and seed).
    static IoResult<std::unique_ptr<InputRecorder>> Open(const std::filesystem::path& path,
                                                         std::string_view header = {});
    // Writes what is left, and "# frames: N" for the last frame seen.
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // A change the input poll applied on `frame` (InputSystem calls it).
    void Applied(const InputEvent& event, int frame);
    // The frame took this many seconds of real time (left out when it is the headless step).
    void FrameTime(int frame, float seconds);
    // The window closed before `frame` ran.
    void Quit(int frame);
    // The poll of `frame` is done: writes the buffer when a second has passed since the last write.
    void Polled(int frame);
    void Flush();

    const std::filesystem::path& path() const { return path_; }

private:
    InputRecorder(std::FILE* file, std::filesystem::path path);
    template <typename... Args>
    void Line(int frame, std::string_view format, const Args&... args);

    std::FILE* file_;
    std::filesystem::path path_;
    std::string buffer_;
    std::chrono::steady_clock::time_point lastFlush_;
    int lastFrame_ = 0;
    bool failed_ = false;  // said once
};

}  // namespace engine
