/*
 * Turns applied input events into lines of script text and appends them to a memory buffer, in the
 * order of the calls. Line puts the frame number in front and is the common path for events, frame
 * times and the quit. Flush moves the buffer to the file, driven by its size, by the time checked
 * in Polled, by Quit and by the destructor. The words written here must stay those that
 * InputScript.cpp reads.
 */
#include "engine/input/InputRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"

namespace engine {
namespace {

// Written out well before a second's worth of lines could make it grow.
constexpr size_t kBufferBytes = 64 * 1024;
constexpr auto kFlushInterval = std::chrono::seconds(1);

// The view points into the given list, so the list must outlive it; the two callers below keep
// theirs in statics, which also spares building a list per event.
std::string_view ElementName(const std::vector<ControllerElement>& elements, int id) {
    for (const auto& e : elements)
        if (e.id == id) return e.identifier;
    return "?";
}

std::string_view MouseName(int id) {
    static const std::vector<ControllerElement> elements = MouseElements();
    return ElementName(elements, id);
}

// Pads name their elements alike in every style; the style changes only the labels.
std::string_view PadName(int id) {
    static const std::vector<ControllerElement> elements = PadElements(PadStyle::Generic);
    return ElementName(elements, id);
}

// These spellings are the ones ReadPadStep looks up after "connect".
std::string_view StyleName(PadStyle style) {
    switch (style) {
        case PadStyle::PlayStation:
            return "PlayStation";
        case PadStyle::Nintendo:
            return "Nintendo";
        case PadStyle::Generic:
            break;
    }
    return "Generic";
}

}  // namespace

IoResult<std::unique_ptr<InputRecorder>> InputRecorder::Open(const std::filesystem::path& path,
                                                             std::string_view header) {
    using Result = IoResult<std::unique_ptr<InputRecorder>>;
    std::error_code ec;
    // The overload with an error code does not throw and gives false for a path that does not
    // exist, which fopen then creates.
    if (std::filesystem::is_directory(path, ec))
        return Result::Failure(Format("cannot record input into '{0}': it is a folder", path.string()));
    // Mode "w" empties a file that already exists.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return Result::Failure(
            Format("cannot record input into '{0}': {1}", path.string(), std::strerror(errno)));
    // The constructor is private, so std::make_unique could not call it. From here the recorder
    // owns the file and its destructor closes it.
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(file, path));
    recorder->buffer_.append("# Input recorded by gravik (docs/input-script.md).\n");
    recorder->buffer_.append(header);
    recorder->Flush();
    return Result(std::move(recorder));
}

InputRecorder::InputRecorder(std::FILE* file, std::filesystem::path path)
    : file_(file), path_(std::move(path)), lastFlush_(std::chrono::steady_clock::now()) {
    // Line flushes once the buffer holds more than 32768 of these 65536 bytes, so a line that fits
    // in the other half never forces a reallocation.
    buffer_.reserve(kBufferBytes);
}

InputRecorder::~InputRecorder() {
    // Added before the last Flush so that it goes out with the remaining lines. It starts with
    // '#', so the script parser skips it; without a call to Polled the number is 0.
    fmt::format_to(std::back_inserter(buffer_), "# frames: {}\n", lastFrame_);
    Flush();
    // Closing can still fail to deliver bytes, so its result is checked too.
    if (std::fclose(file_) != 0)
        Log::Error(Format("INPUT: the recorded input in '{0}' may be cut short: {1}", path_.string(),
                          std::strerror(errno)));
}

// Line(12, "scroll {}", 1.5f) appends "12 scroll 1.5" and a newline. For a float, "{}" gives the
// shortest text that reads back as the same value, so a replay gets the exact number.
template <typename... Args>
void InputRecorder::Line(int frame, std::string_view format, const Args&... args) {
    auto out = std::back_inserter(buffer_);
    fmt::format_to(out, "{} ", frame);
    fmt::vformat_to(out, fmt::string_view(format.data(), format.size()), fmt::make_format_args(args...));
    buffer_.push_back('\n');
    if (buffer_.size() > kBufferBytes / 2) Flush();
}

void InputRecorder::Applied(const InputEvent& e, int frame) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp:
            Line(frame, "{} key:{}", e.kind == K::KeyDown ? "press" : "release",
                 KeyIdentifier(static_cast<KeyCode>(e.element)));
            return;
        case K::MouseButtonDown:
        case K::MouseButtonUp:
            Line(frame, "{} mouse:{}", e.kind == K::MouseButtonDown ? "press" : "release",
                 MouseName(e.element));
            return;
        case K::MouseMove:
            Line(frame, "mouse {} {}", e.position.x, e.position.y);
            return;
        case K::MouseWheel:
            Line(frame, "scroll {}", e.value);
            return;
        case K::PadConnected: {
            // The name runs to the end of the line, so it must not start a comment or a line.
            std::string name = e.name;
            // Replacing keeps the rest of the name: "Pad #1" becomes "Pad  1", which the parser,
            // joining words with one space, reads as "Pad 1".
            for (char& c : name)
                if (c == '#' || c == '\n' || c == '\r') c = ' ';
            Line(frame, "pad {} connect {} {}", e.device, StyleName(e.style), name);
            return;
        }
        case K::PadDisconnected:
            Line(frame, "pad {} disconnect", e.device);
            return;
        case K::PadButtonDown:
        case K::PadButtonUp:
            Line(frame, "pad {} {} {}", e.device, e.kind == K::PadButtonDown ? "press" : "release",
                 PadName(e.element));
            return;
        case K::PadAxis:
            Line(frame, "pad {} axis {} {}", e.device, PadName(e.element), e.value);
            return;
        case K::TouchDown:
        case K::TouchMove:
            Line(frame, "touch {} {} {} {}", e.device, e.kind == K::TouchDown ? "down" : "move", e.position.x,
                 e.position.y);
            return;
        case K::TouchUp:
            Line(frame, "touch {} up", e.device);
            return;
    }
}

void InputRecorder::FrameTime(int frame, float seconds) {
    Line(frame, "time {}", seconds);
}

// Written out at once instead of waiting for the next Polled. lastFrame_ stays as it is, because
// this frame did not run.
void InputRecorder::Quit(int frame) {
    Line(frame, "quit");
    Flush();
}

void InputRecorder::Polled(int frame) {
    lastFrame_ = std::max(lastFrame_, frame);
    const auto now = std::chrono::steady_clock::now();
    // A Flush for another reason, such as a full buffer, also restarts this interval.
    if (now - lastFlush_ < kFlushInterval) return;
    Flush();
}

void InputRecorder::Flush() {
    lastFlush_ = std::chrono::steady_clock::now();
    if (buffer_.empty()) return;
    // fwrite may leave bytes in the C library's buffer, so success also needs the fflush, which is
    // tried after a complete write.
    const bool written =
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size() && std::fflush(file_) == 0;
    // failed_ silences repeated messages but does not stop later attempts to write.
    if (!written && !failed_) {
        failed_ = true;
        Log::Error(Format("INPUT: cannot write the recorded input to '{0}': {1}", path_.string(),
                          std::strerror(errno)));
    }
    // Emptied after a failed write as well, so the buffer cannot grow without bound. clear() keeps
    // the reserved capacity.
    buffer_.clear();
}

}  // namespace engine
