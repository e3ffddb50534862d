#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/input/Controller.h"
#include "engine/input/InputMaps.h"
#include "engine/io/IoResult.h"

namespace engine {

// One line of an input script: what happens on which frame (docs/input-script.md).
struct InputScriptStep {
    GRAVIK_NESTED_ENUM(Verb, int, (Press, 0), (Release, 1), (MouseMove, 2), (Scroll, 3), (TouchDown, 4),
                       (TouchMove, 5), (TouchUp, 6), (PadConnect, 7), (PadDisconnect, 8), (PadPress, 9),
                       (PadRelease, 10), (PadAxis, 11),
                       (FrameTime, 12),  // the real time the frame lasted (value), for the run loop
                       (Quit, 13));      // the window closed before the frame (run loop)
    GRAVIK_NESTED_ENUM(Target, int, (Key, 0), (MouseButton, 1), (Action, 2));

    int frame = 0;  // the world's frame count, from 1
    int line = 0;   // in the script, for messages
    Verb verb = Verb::Press;
    Target target = Target::Key;
    int element = 0;     // key code, mouse or pad element
    std::string action;  // action name; for a pad connecting, its name
    Pole pole = Pole::Positive;
    Vector2 position{};
    float value = 0.0f;  // scroll, pad axis, frame time
    int finger = 0;      // the finger, or the pad's device number
    PadStyle style = PadStyle::Generic;
};

// Device input written down: keys, mouse buttons and actions pressed and released, pointer moves,
// scrolls and touches on given frames. Tests and headless runs play one (`--input FILE`).
class InputScript {
public:
    // The steps in frame order (lines of one frame keep their order). A bad line fails the whole
    // script; the error names the source and the line.
    static IoResult<InputScript> Parse(std::string_view text, std::string source);
    static IoResult<InputScript> Load(const std::filesystem::path& path);

    const std::vector<InputScriptStep>& steps() const { return steps_; }
    const std::string& source() const { return source_; }

    // What the run loop takes from a script rather than the input poll: the real time a frame
    // lasted (its `time` step, none when it has none) and the first frame the window's closing
    // comes before (none when it never closes).
    std::optional<float> FrameTimeOf(int frame) const;
    std::optional<int> QuitFrame() const;

private:
    std::vector<InputScriptStep> steps_;
    std::string source_;
};

}  // namespace engine
