/*
 * Checks the mixer's groups, snapshots and exposed parameters against a small JSON mixer that is
 * parsed anew for each fixture test. Snapshot transitions run on the audio device's clock, so the
 * tests advance that clock and then call Update, or let the World's audio update do it. An exposed
 * parameter takes precedence over a snapshot until it is cleared. The last test feeds malformed
 * files and expects one error that names the field.
 */
#include <cmath>

#include "AudioTest.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/reflect/Json.h"

using namespace engine;

namespace {

// Music and MusicDuck form a chain, and so do SFX and WorldSFX, so a test can set a parent and
// look at its child. The default snapshot lists no values, which makes it a return to the groups'
// own.
const char* kMixer = R"({
  "groups": [
    {"name": "Master"},
    {"name": "Music", "parent": "Master"},
    {"name": "MusicDuck", "parent": "Music"},
    {"name": "SFX"},
    {"name": "WorldSFX", "parent": "SFX"}
  ],
  "parameters": [
    {"name": "MusicVolume", "group": "Music", "property": "volume"},
    {"name": "WorldSFXPitch", "group": "WorldSFX", "property": "pitch"}
  ],
  "snapshots": [
    {"name": "snapshotDefault"},
    {"name": "snapshotPaused", "values": [
      {"group": "MusicDuck", "property": "volume", "value": -20},
      {"group": "Music", "property": "volume", "value": -40},
      {"group": "SFX", "property": "pitch", "value": 0.5}
    ]}
  ],
  "startSnapshot": "snapshotDefault"
})";

}  // namespace

class AudioMixerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        mixer = AudioMixer::FromJson(nlohmann::json::parse(kMixer), "test mixer");
        ASSERT_TRUE(mixer);
    }
    AudioMixerGroup* Group(const char* name) { return mixer->FindGroup(name); }
    std::unique_ptr<AudioMixer> mixer;
};

TEST_F(AudioMixerTest, SnapshotTransitionReachesItsValuesAtItsEnd) {
    mixer->FindSnapshot("snapshotPaused")->TransitionTo(0.4f);
    // Frames, not seconds: the device clock runs on across the tests of a process, and a
    // difference of two large times in seconds is not exact.
    const int64_t start = AudioDevice::dspFrames();
    // A quarter of the 0.4 s transition: volume goes from 0 to -20 dB and stands at -5, pitch goes
    // from 1 to 0.5 and stands at 0.875. The volume moves evenly in decibels, not in gain.
    AudioDevice::AdvanceFrames(kRate / 10);
    mixer->Update(AudioDevice::dspTime());
    EXPECT_NEAR(Group("MusicDuck")->volumeDb(), -5.0f, 1e-4f);
    EXPECT_NEAR(Group("SFX")->pitch(), 0.875f, 1e-5f);
    AudioDevice::AdvanceFrames(3 * kRate / 10);
    ASSERT_EQ(AudioDevice::dspFrames() - start, 4 * kRate / 10);
    mixer->Update(AudioDevice::dspTime());
    // Compared exactly: at its end a transition has to land on the snapshot's value, with no
    // rounding left from the steps.
    EXPECT_EQ(Group("MusicDuck")->volumeDb(), -20.0f);
    EXPECT_EQ(Group("SFX")->pitch(), 0.5f);
    // The group's own pitch is untouched; the 0.5 of EffectivePitch is its 1 times the 0.5 of its
    // parent SFX.
    EXPECT_EQ(Group("WorldSFX")->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(Group("WorldSFX")->EffectivePitch(), 0.5f);

    // Back to the default: the groups it does not list return to their own values.
    mixer->FindSnapshot("snapshotDefault")->TransitionTo(0.0f);
    // No Update comes between: a transition of zero length takes effect in the call itself.
    EXPECT_EQ(Group("MusicDuck")->volumeDb(), 0.0f);
    EXPECT_EQ(Group("SFX")->pitch(), 1.0f);
}

TEST_F(AudioMixerTest, TheAudioUpdateMovesTransitionsWhileTheGameIsPaused) {
    // Stops game time, so a transition that still finishes must follow the audio clock.
    world().clock().timeScale = 0.0f;
    Make("listener")->AddComponent<AudioListener>();  // installs the audio update
    mixer->FindSnapshot("snapshotPaused")->TransitionTo(0.15f);
    StepSeconds(0.15f);
    EXPECT_EQ(Group("SFX")->pitch(), 0.5f);
}

TEST_F(AudioMixerTest, ExposedParametersOverrideSnapshotsUntilCleared) {
    // Half the gain in decibels, about -6.02.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", 20.0f * std::log10(0.5f)));
    EXPECT_NEAR(*mixer->GetFloat("MusicVolume"), -6.0206f, 1e-4f);
    auto* source = Make("music")->AddComponent<AudioSource>();
    source->outputAudioMixerGroup = Handle<AudioMixerGroup>(Group("MusicDuck"));
    // The source plays into MusicDuck, which is at 0 dB, so the 0.5 comes from its parent Music.
    EXPECT_NEAR(source->EffectiveGain(), 0.5f, 1e-5f);

    mixer->FindSnapshot("snapshotPaused")->TransitionTo(0.0f);
    EXPECT_NEAR(Group("Music")->volumeDb(), -6.0206f, 1e-4f) << "the parameter holds the group's volume";
    mixer->ClearFloat("MusicVolume");
    // The snapshot's -40 was set while the parameter held the group, and shows once the parameter
    // lets go.
    EXPECT_EQ(Group("Music")->volumeDb(), -40.0f);

    LogCapture log;
    EXPECT_FALSE(mixer->SetFloat("NoSuchVolume", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("NoSuchVolume"));
    EXPECT_TRUE(log.Contains(LogType::Error, "no parameter 'NoSuchVolume'"));
}

TEST(AudioMixerFile, AMalformedFileNamesTheFirstBadField) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // The rows fail on an empty group list, an unknown parent, an unknown property and a word in
    // place of a number, the last both in a snapshot and in a group. Lists are indexed from 0 in
    // the messages, so groups[1] is the second group.
    const Case cases[] = {
        {R"({"groups": []})", "groups: needs at least the root group"},
        {R"({"groups": [{"name": "Master"}, {"name": "A", "parent": "B"}]})", "groups[1].parent"},
        {R"({"groups": [{"name": "Master"}], "parameters": [{"name": "V", "group": "Master", "property": "gain"}]})",
         "parameters[0].property: 'gain'"},
        {R"({"groups": [{"name": "Master"}], "snapshots": [{"name": "S", "values": [{"group": "Master",
            "property": "volume", "value": "loud"}]}]})",
         "snapshots[0].values[0].value: expected a number"},
        {R"({"groups": [{"name": "Master", "volume": "x"}]})", "groups[0].volume: expected a number"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(AudioMixer::FromJson(nlohmann::json::parse(c.json), "Resources/Audio/Bad.json"));
        // Exactly one line per file, and an assertion, because Messages()[0] below needs an entry
        // to exist.
        ASSERT_EQ(log.Count(LogType::Error), 1u) << c.json;
        EXPECT_TRUE(log.Contains(LogType::Error, "Resources/Audio/Bad.json")) << log.Messages()[0];
        EXPECT_TRUE(log.Contains(LogType::Error, c.problem)) << log.Messages()[0];
    }
}
