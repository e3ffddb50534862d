/*
 * Reads an input script from text into a list of steps sorted by frame. Parse cuts the text into
 * lines and words, reads the frame number and hands the words to ReadStep, which fills the step by
 * its verb and passes pad lines on to ReadPadStep. These readers return an error text, empty on
 * success, and Parse drops the step when there is one. A single bad line makes the whole script
 * fail, and the lookups by frame rely on the sorted order.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/Excerpt.h"
#include "engine/base/Format.h"
#include "engine/input/KeyCode.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

// Splits at spaces, tabs and carriage returns, so files with Windows line ends read the same: "12
// press key:A\r" gives "12", "press" and "key:A". The words are views into the line, whose text
// must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // After trailing blanks nothing is left to take, and this test keeps an empty word out of
        // the list. ReadStep counts on that when it looks at a word's last character.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Accepts the text only when the whole of it is a number: "12x" fails because parsing stops at the
// x, and "1.5" fails for an int. A leading '+' is refused as well. On failure out may already hold
// a partial result, so callers must give up the step.
template <typename T>
bool Number(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads "inf" and "nan" as valid floating-point numbers, so they are turned
        // away here.
        if (ec == std::errc() && !std::isfinite(out)) return false;
    }
    return ec == std::errc() && end == text.data() + text.size();
}

// "FRAME pad DEVICE connect STYLE [NAME...]", "... disconnect", "... press|release BUTTON",
// "... axis AXIS VALUE".
std::string ReadPadStep(const std::vector<std::string_view>& w, InputScriptStep& step) {
    using Verb = InputScriptStep::Verb;
    constexpr const char* kForms =
        "'pad' takes the form 'FRAME pad DEVICE connect STYLE [NAME]', 'FRAME pad DEVICE disconnect', "
        "'FRAME pad DEVICE press|release BUTTON' or 'FRAME pad DEVICE axis AXIS VALUE'";
    // Four words are the shortest valid form, and checking that first makes w[2] and w[3] safe to
    // index. The device number is kept in step.finger, the field that touches use for the finger.
    if (w.size() < 4 || !Number(w[2], step.finger) || step.finger < 0) return kForms;
    const std::string_view what = w[3];
    if (what == "connect") {
        if (w.size() < 5) return kForms;
        const std::pair<std::string_view, PadStyle> styles[] = {{"Generic", PadStyle::Generic},
                                                                {"PlayStation", PadStyle::PlayStation},
                                                                {"Nintendo", PadStyle::Nintendo}};
        auto style = std::find_if(std::begin(styles), std::end(styles),
                                  [&](const auto& s) { return SameIdentifier(s.first, w[4]); });
        if (style == std::end(styles))
            return Format("a pad's style is Generic, PlayStation or Nintendo, not '{0}'", TextExcerpt(w[4]));
        step.verb = Verb::PadConnect;
        step.style = style->second;
        // The name is what remains of the line, rejoined with single spaces and kept in
        // step.action: "5 pad 0 connect Generic Blue  Pad" gives "Blue Pad". Without these words
        // it stays empty.
        for (size_t i = 5; i < w.size(); ++i) {
            if (i > 5) step.action += ' ';
            step.action.append(w[i]);
        }
        return {};
    }
    if (what == "disconnect") {
        step.verb = Verb::PadDisconnect;
        return w.size() == 4 ? std::string() : kForms;
    }
    const bool axis = what == "axis";
    if (!axis && what != "press" && what != "release") return kForms;
    // The counts include the frame number: "7 pad 0 press South" has five words, "7 pad 0 axis
    // LeftStickX -0.5" has six.
    if (w.size() != (axis ? 6u : 5u)) return kForms;
    const auto elements = PadElements(PadStyle::Generic);
    const ControllerElement* e = FindElementIn(elements, w[4]);
    // The element's type must suit the verb, so an axis cannot be pressed and a button takes no
    // axis value.
    if (!e || e->type != (axis ? ElementType::Axis : ElementType::Button))
        return Format("a pad has no {0} '{1}'", axis ? "axis" : "button", TextExcerpt(w[4]));
    step.element = e->id;
    step.verb = axis ? Verb::PadAxis : what == "press" ? Verb::PadPress : Verb::PadRelease;
    if (axis && !Number(w[5], step.value)) return Format("'{0}' is not a number", TextExcerpt(w[5]));
    return {};
}

// Fills the step from the words after the frame number; an error text when they do not fit.
std::string ReadStep(const std::vector<std::string_view>& w, InputScriptStep& step) {
    using Verb = InputScriptStep::Verb;
    using Target = InputScriptStep::Target;
    // Needs at least two words, which Parse checks before calling.
    const std::string_view verb = w[1];
    // The count covers the frame number and the verb too, so "FRAME mouse X Y" expects 4.
    auto expect = [&](size_t count, const char* form) -> std::string {
        if (w.size() == count) return {};
        return Format("'{0}' takes the form '{1}'", TextExcerpt(verb), form);
    };
    if (verb == "press" || verb == "release") {
        if (auto e = expect(3, "FRAME press|release key:KEY | mouse:BUTTON | ACTION[+|-]"); !e.empty())
            return e;
        step.verb = verb == "press" ? Verb::Press : Verb::Release;
        std::string_view target = w[2];
        // rfind with position 0 tests for a prefix. A target with neither the "key:" nor the
        // "mouse:" prefix is taken as an action name.
        if (target.rfind("key:", 0) == 0) {
            auto key = ParseKey(target.substr(4));
            if (!key) return Format("no key is called '{0}'", TextExcerpt(target.substr(4)));
            step.target = Target::Key;
            step.element = static_cast<int>(*key);
        } else if (target.rfind("mouse:", 0) == 0) {
            const auto elements = MouseElements();
            const ControllerElement* e = FindElementIn(elements, target.substr(6));
            // An element that is not a button is refused, as it cannot be pressed or released.
            if (!e || e->type != ElementType::Button)
                return Format("the mouse has no button '{0}'", TextExcerpt(target.substr(6)));
            step.target = Target::MouseButton;
            step.element = e->id;
        } else {
            step.target = Target::Action;
            // A trailing sign picks the pole and is cut from the name: "Move-" gives the action
            // "Move" with the negative pole. Without a sign the step keeps its default pole. A
            // lone "+" leaves no name and fails just below.
            if (target.back() == '+' || target.back() == '-') {
                step.pole = target.back() == '-' ? Pole::Negative : Pole::Positive;
                target.remove_suffix(1);
            }
            if (target.empty()) return "an action needs a name";
            step.action = std::string(target);
        }
        return {};
    }
    if (verb == "mouse") {
        if (auto e = expect(4, "FRAME mouse X Y"); !e.empty()) return e;
        step.verb = Verb::MouseMove;
        if (!Number(w[2], step.position.x) || !Number(w[3], step.position.y))
            return "the mouse needs two numbers";
        return {};
    }
    if (verb == "scroll") {
        if (auto e = expect(3, "FRAME scroll AMOUNT"); !e.empty()) return e;
        step.verb = Verb::Scroll;
        if (!Number(w[2], step.value)) return Format("'{0}' is not a number", TextExcerpt(w[2]));
        return {};
    }
    if (verb == "touch") {
        if (w.size() < 4 || !Number(w[2], step.finger) || step.finger < 0)
            return "'touch' takes the form 'FRAME touch FINGER down|move X Y' or 'FRAME touch FINGER up'";
        // Lifting a finger carries no position, so "up" is settled with four words before the
        // six-word forms are checked.
        if (w[3] == "up") {
            step.verb = Verb::TouchUp;
            return expect(4, "FRAME touch FINGER up");
        }
        if (w[3] != "down" && w[3] != "move")
            return Format("a touch goes down, moves or goes up, not '{0}'", TextExcerpt(w[3]));
        step.verb = w[3] == "down" ? Verb::TouchDown : Verb::TouchMove;
        if (auto e = expect(6, "FRAME touch FINGER down|move X Y"); !e.empty()) return e;
        if (!Number(w[4], step.position.x) || !Number(w[5], step.position.y))
            return "a touch needs two numbers";
        return {};
    }
    if (verb == "pad") return ReadPadStep(w, step);
    if (verb == "time") {
        if (auto e = expect(3, "FRAME time SECONDS"); !e.empty()) return e;
        step.verb = Verb::FrameTime;
        // Zero is refused along with negative times, so a stored frame time is above 0.
        if (!Number(w[2], step.value) || step.value <= 0.0f)
            return Format("'{0}' is not a number of seconds above 0", TextExcerpt(w[2]));
        return {};
    }
    if (verb == "quit") {
        step.verb = Verb::Quit;
        return expect(2, "FRAME quit");
    }
    return Format("unknown verb '{0}' (press, release, mouse, scroll, touch, pad, time, quit)",
                  TextExcerpt(verb));
}

}  // namespace

IoResult<InputScript> InputScript::Parse(std::string_view text, std::string source) {
    InputScript script;
    script.source_ = std::move(source);
    int lineNumber = 0;
    std::string firstError;
    int errors = 0;
    size_t pos = 0;
    // With <= the loop also ends correctly on text without a final newline: "1 quit" has size 6,
    // so end is 6, pos becomes 7 and the loop stops. A final newline adds one empty pass, which is
    // skipped as a blank line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so that error messages give the line
        // as an editor shows it.
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;
        // A fresh step per line keeps fields set by one line from reaching the next.
        InputScriptStep step;
        step.line = lineNumber;
        std::string error;
        if (!Number(words[0], step.frame) || step.frame < 1)
            error = Format("'{0}' is not a frame number (1 or more)", TextExcerpt(words[0]));
        else if (words.size() < 2)
            error = "a frame needs something to happen";
        else
            error = ReadStep(words, step);
        if (!error.empty()) {
            // Parsing goes on after a bad line to count the others, but just the first is
            // described. Three bad lines give the first message followed by " (and 2 more bad
            // lines)".
            if (errors++ == 0) firstError = Format("{0}:{1}: {2}", script.source_, lineNumber, error);
            continue;
        }
        script.steps_.push_back(std::move(step));
    }
    if (errors > 0) {
        if (errors > 1) firstError += Format(" (and {0} more bad lines)", errors - 1);
        return IoResult<InputScript>::Failure(firstError);
    }
    // The sort has to be stable: steps of the same frame keep their order in the file, so a press
    // written before a release stays before it.
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const InputScriptStep& a, const InputScriptStep& b) { return a.frame < b.frame; });
    return script;
}

// The binary search needs the steps sorted by frame. With frames 1, 3, 3, 7, asking for 3 starts
// at the second step and stops at the 7; asking for 5 lands on the 7 and finds nothing. If a frame
// has several times, the first in the file counts.
std::optional<float> InputScript::FrameTimeOf(int frame) const {
    auto it = std::lower_bound(steps_.begin(), steps_.end(), frame,
                               [](const InputScriptStep& s, int f) { return s.frame < f; });
    for (; it != steps_.end() && it->frame == frame; ++it)
        if (it->verb == InputScriptStep::Verb::FrameTime) return it->value;
    return std::nullopt;
}

std::optional<int> InputScript::QuitFrame() const {
    // As the steps are sorted, the first quit found is the earliest one.
    for (const auto& step : steps_)
        if (step.verb == InputScriptStep::Verb::Quit) return step.frame;
    return std::nullopt;
}

IoResult<InputScript> InputScript::Load(const std::filesystem::path& path) {
    auto text = Files::ReadAllText(path);
    if (!text) return IoResult<InputScript>::Failure(text.Error());
    // The path serves as the source name, so a parse error begins with the path and the line
    // number.
    return Parse(text.Value(), path.string());
}

}  // namespace engine
