/*
 * Plays input scripts frame by frame while recording what each poll applied, then plays the record
 * and expects the same device states and the same text again. Run does one such pass and returns
 * one line of device state per frame; Read fetches the record it left behind. Further tests cover
 * paths that cannot be opened for a record, and the script steps that set a frame's time or end
 * the run.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/KeyCode.h"
#include "engine/io/Files.h"

using namespace engine;

namespace {

// The last scripted step is in frame 12, so two quiet frames follow it. The "# frames: 14" line
// expected in the record has to change with this number.
constexpr int kFrames = 14;

// Every device the script format reaches, as one line per frame.
std::string DeviceState() {
    // Flattening the state to text lets a whole frame be compared with one ==. A key that went
    // down in this frame reads "truetruefalse": down, held, not up.
    const Controller& keys = InputSystem::keyboard();
    const Controller& mouse = InputSystem::mouse();
    std::string s;
    for (KeyCode key : {KeyCode::Space, KeyCode::E, KeyCode::A, KeyCode::LeftControl})
        s += fmt::format("{}{}{} ", keys.GetButtonDownById(int(key)), keys.GetButtonById(int(key)),
                         keys.GetButtonUpById(int(key)));
    const Vector2 m = InputSystem::mousePosition();
    s += fmt::format("mouse {} {} {} {} ", m.x, m.y, mouse.GetButtonById(MouseElement::LeftButton),
                     mouse.GetAxisRawById(MouseElement::Wheel));
    // Touches and pads add text only while they are present, so one that appears or vanishes in
    // the wrong frame changes the line as well.
    for (const Touch& t : InputSystem::touches())
        s += fmt::format("touch {} {} {} {} ", t.fingerId, int(t.phase), t.position.x, t.position.y);
    for (const Controller* pad : InputSystem::joysticks())
        s += fmt::format("pad {} {} {} {} ", pad->name(), int(pad->style()),
                         pad->GetButtonById(PadElement::South), pad->GetAxisRawById(PadElement::LeftStickX));
    return s;
}

}  // namespace

class InputRecorderTest : public InputTest {
protected:
    // Plays the script from a fresh input state, polling frames by hand, and records what the
    // polls applied into `record`; the device state per frame.
    std::vector<std::string> Run(std::string_view script, const std::filesystem::path& record) {
        InputSystem::Reset();
        // These are EXPECT checks because the ASSERT macros return without a value, which a
        // function returning a vector cannot do.
        EXPECT_TRUE(InputSystem::Start());
        auto parsed = InputScript::Parse(script, "played.input");
        EXPECT_TRUE(parsed.Ok()) << parsed.Error();
        EXPECT_TRUE(InputSystem::PlayScript(parsed.Value()).Ok());
        auto recorder = InputRecorder::Open(record, "# scene: Test\n");
        EXPECT_TRUE(recorder.Ok()) << recorder.Error();
        // The input system gets a plain pointer while the local result keeps the recorder alive.
        InputSystem::SetRecorder(recorder.Value().get());
        std::vector<std::string> frames;
        // Frames count from 1 as they do in the scripts, so step N of a script is applied by the
        // poll for frame N, at N/60 seconds.
        for (int frame = 1; frame <= kFrames; ++frame) {
            InputSystem::Poll(frame / 60.0, frame);
            frames.push_back(DeviceState());
        }
        // The recorder is destroyed when Run returns, so it must be detached first or the input
        // system would keep a dangling pointer.
        InputSystem::SetRecorder(nullptr);
        return frames;
    }

    std::string Read(const std::filesystem::path& path) {
        auto text = Files::ReadAllText(path);
        EXPECT_TRUE(text.Ok()) << text.Error();
        return text.Ok() ? text.Value() : std::string();
    }
};

TEST_F(InputRecorderTest, ARecordedScriptPlaysTheSameDeviceStatesAndRecordsItselfAgain) {
    // Actions and taps within one frame come out as the keys and frames the poll applied.
    const char* script = R"(2 press Dash
                            2 release Dash
                            3 press key:LeftControl
                            3 press key:A
                            5 release key:A
                            5 release key:LeftControl
                            4 mouse 640.5 360.25
                            4 press mouse:LeftButton
                            4 release mouse:LeftButton
                            6 scroll -1.5
                            7 touch 0 down 10 20
                            8 touch 0 move 15.125 20
                            9 touch 0 up
                            9 pad 3 connect PlayStation Dual Pad # a name of two words
                            10 pad 3 press South
                            10 pad 3 axis LeftStickX -0.75
                            11 pad 3 release South
                            12 pad 3 disconnect
                            )";
    const auto first = data_.Path() / "first.input";
    const auto second = data_.Path() / "second.input";
    // The fractions in the script, such as 640.5 and 15.125, are exact in binary, so no rounding
    // blurs the comparison. Its lines need not be in frame order: steps for frame 5 stand before
    // those for frame 4.
    const auto played = Run(script, first);
    const std::string recorded = Read(first);
    // Both Dash steps are for frame 2, but a key changes only once per poll, so the release is
    // recorded in frame 3. The action has become the key bound to it.
    EXPECT_NE(recorded.find("2 press key:Space\n3 release key:Space"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("# scene: Test\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("# frames: 14\n"), std::string::npos) << recorded;

    // The record is itself a script, with its header and frame count written as comments.
    const auto replayed = Run(recorded, second);
    ASSERT_EQ(replayed.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(replayed[i], played[i]) << "frame " << i + 1;
    // The taps are already spread over frames in the first record, so recording its replay must
    // give the identical text.
    EXPECT_EQ(Read(second), recorded);
}

TEST_F(InputRecorderTest, AFolderOrAMissingFolderCannotTakeTheRecord) {
    // The first path is an existing folder, the second lies in a folder that does not exist. Open
    // must report failure for both and name the path.
    for (const auto& path : {data_.Path(), data_.Path() / "missing" / "record.input"}) {
        auto opened = InputRecorder::Open(path);
        ASSERT_FALSE(opened.Ok()) << path;
        EXPECT_NE(opened.Error().find(path.string()), std::string::npos) << opened.Error();
    }
}

TEST(InputScript, TheRunLoopsStepsAreReadAndBadOnesRefused) {
    auto script = InputScript::Parse("3 time 0.02\n3 press key:A\n9 quit\n5 quit\n", "t.input");
    ASSERT_TRUE(script.Ok()) << script.Error();
    // A time step holds for its own frame only: frame 3 has 0.02 seconds and frame 4 has no value.
    EXPECT_EQ(script.Value().FrameTimeOf(3), 0.02f);
    EXPECT_EQ(script.Value().FrameTimeOf(4), std::nullopt);
    // The quit at frame 9 is read first, yet the one at frame 5 ends the run.
    EXPECT_EQ(script.Value().QuitFrame(), 5);

    const std::pair<const char*, const char*> bad[] = {
        {"4 time 0", "is not a number of seconds above 0"},
        {"4 time soon", "'soon' is not a number"},
        {"4 quit now", "'quit' takes the form 'FRAME quit'"},
        {"4 pad 0 connect Sega", "a pad's style is Generic, PlayStation or Nintendo, not 'Sega'"},
        {"4 pad 0 press LeftStickX", "a pad has no button 'LeftStickX'"},
        {"4 pad 0 axis South 1", "a pad has no axis 'South'"},
        {"4 pad 0 axis LeftStickX far", "'far' is not a number"},
        {"4 pad x press South", "'pad' takes the form"},
    };
    for (const auto& [text, mentions] : bad) {
        auto r = InputScript::Parse(text, "t.input");
        ASSERT_FALSE(r.Ok()) << text;
        EXPECT_NE(r.Error().find(mentions), std::string::npos) << r.Error();
    }
}
