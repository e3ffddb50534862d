/*
 * Drives an AudioSource on a fixture that renders output frames by hand and hands back what was
 * rendered. A typical test makes an object, gives its source a clip of one constant level, empties
 * the capture, starts the source, then advances the device and checks both the captured frames and
 * the source's own position. Schedules are absolute times in seconds on the device clock, which
 * keeps running, so tests offset them by the frame count read just beforehand. Frames come either
 * from AdvanceFrames directly or from stepping the world's frames.
 */
#include <cmath>

#include "AudioTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

using namespace engine;

using AudioSourceTest = AudioTest;

// Starts and ends on the clock land on their sample whatever the clip's rate and however the
// output is cut into blocks.
TEST_F(AudioSourceTest, ScheduledStartAndEndLandOnTheirSample) {
    struct Case {
        int clipRate;
        long startFrame;
        long endFrame;
        long block;  // output frames per advance
    };
    // Between them the cases have a clip at the clip's own rate of 48000 and two others, a start
    // one frame in, and a span of a single frame, 48000 to 48001. The blocks divide the start
    // evenly only in the third case.
    const Case cases[] = {{48000, 12007, 30001, 333}, {22050, 1, 4096, 4096}, {44100, 48000, 48001, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipRate);
        auto* object = Make("source");
        auto* source = object->AddComponent<AudioSource>();
        // The clip lasts two seconds whatever its rate, so the sound's end comes from the schedule
        // and not from the clip running out.
        source->clip = Handle<AudioClip>(ConstantClip(c.clipRate * 2, c.clipRate));
        // The capture is emptied at the moment the origin is read, so frame 0 of the next capture
        // is the origin and the span compares directly with the case's offsets.
        AudioDevice::TakeCapture();
        const long origin = static_cast<long>(AudioDevice::dspFrames());
        source->PlayScheduled(static_cast<double>(origin + c.startFrame) / kRate);
        source->SetScheduledEndTime(static_cast<double>(origin + c.endFrame) / kRate);
        EXPECT_TRUE(source->isPlaying()) << "waiting for its start counts as playing";
        // The last block is cut short so that the clock stops exactly on the start frame. For
        // 12007 in blocks of 333 that is 36 full blocks, 11988 frames, and then one of 19.
        for (long done = 0; done < c.startFrame; done += c.block)
            AudioDevice::AdvanceFrames(std::min(c.block, c.startFrame - done));
        EXPECT_EQ(source->timeSamples(), 0);
        // The 500 frames past the end give the capture a silent tail, so the span's end is where
        // the sound stopped and not where the capture did.
        AudioDevice::AdvanceFrames(c.endFrame - c.startFrame + 500);
        EXPECT_EQ(AudibleSpan(AudioDevice::TakeCapture()), std::make_pair(c.startFrame, c.endFrame));
        EXPECT_FALSE(source->isPlaying());
        Object::DestroyImmediate(object);
    }
}

TEST_F(AudioSourceTest, PositionFollowsTheClipsOwnRate) {
    auto* source = Make("source")->AddComponent<AudioSource>();
    source->clip = Handle<AudioClip>(ConstantClip(24000, 24000));  // one second
    source->Play();
    AudioDevice::AdvanceFrames(kRate / 4);
    // A quarter of a second has been played, which is 6000 samples of a 24000 Hz clip; the
    // position counts the clip's samples, not output frames.
    EXPECT_EQ(source->timeSamples(), 6000);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->Play();  // again while playing: from the top
    EXPECT_EQ(source->timeSamples(), 0);
    AudioDevice::AdvanceFrames(kRate / 4);
    source->pitch = 2.0f;
    // Pitch is changed on a source already playing, so Sync comes before the next advance. The
    // first quarter second moves the position to 0.25 and the second, at double pitch, adds 0.5,
    // giving 0.75.
    source->Sync();
    AudioDevice::AdvanceFrames(kRate / 4);
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    // Past the end a clip that does not loop stops and goes back to its start.
    AudioDevice::AdvanceFrames(kRate / 4);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->timeSamples(), 0);

    source->loop = true;
    source->pitch = 1.0f;
    // A position set while the source is stopped is where Play begins, unlike Play on a playing
    // source, which returns to the top. From 0.9 a fifth of a second reaches 1.1, which wraps to
    // 0.1 in the one-second clip.
    source->SetTime(0.9f);
    source->Play();
    AudioDevice::AdvanceFrames(kRate / 5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
}

TEST_F(AudioSourceTest, PlayDelayedWaitsOnTheAudioClockNotTheGameClock) {
    auto* source = Make("source")->AddComponent<AudioSource>();
    source->clip = Handle<AudioClip>(ConstantClip(kRate));
    // With the game clock frozen, a delay counted in game time would never run out.
    world().clock().timeScale = 0.0f;
    AudioDevice::TakeCapture();
    const long origin = static_cast<long>(AudioDevice::dspFrames());
    source->PlayDelayed(0.5f);
    StepSeconds(1.0f);  // the null output plays the frames' unscaled time
    const auto span = AudibleSpan(AudioDevice::TakeCapture());
    EXPECT_EQ(span.first, kRate / 2);
    EXPECT_EQ(AudioDevice::dspFrames() - origin, kRate);
}

TEST_F(AudioSourceTest, DistanceFromTheListenerAttenuates) {
    Make("listener")->AddComponent<AudioListener>();
    auto* source = Make("source")->AddComponent<AudioSource>();
    source->minDistance = 2.0f;
    source->maxDistance = 10.0f;
    struct Case {
        AudioRolloffMode mode;
        float blend;
        float distance;
        float gain;
    };
    // Linear gain falls evenly from minimum to maximum distance: at 6 it is (10 - 6) / (10 - 2) =
    // 0.5. Logarithmic gain is minimum over distance, 2 / 4 = 0.5, and is zero past the maximum.
    // The blend mixes that with full gain, so half of 0.5 and half of 1 make 0.75, and a blend of
    // 0 ignores distance.
    const Case cases[] = {
        {AudioRolloffMode::Linear, 1.0f, 1.0f, 1.0f},       {AudioRolloffMode::Linear, 1.0f, 6.0f, 0.5f},
        {AudioRolloffMode::Linear, 1.0f, 10.0f, 0.0f},      {AudioRolloffMode::Logarithmic, 1.0f, 4.0f, 0.5f},
        {AudioRolloffMode::Logarithmic, 1.0f, 12.0f, 0.0f}, {AudioRolloffMode::Linear, 0.0f, 50.0f, 1.0f},
        {AudioRolloffMode::Linear, 0.5f, 6.0f, 0.75f},
    };
    for (const Case& c : cases) {
        source->rolloffMode = c.mode;
        source->spatialBlend = c.blend;
        source->transform().SetPosition({0.0f, c.distance, 0.0f});
        EXPECT_NEAR(source->EffectiveGain(), c.gain, 1e-5f) << c.distance << " blend " << c.blend;
    }
    source->mute = true;
    // Right at the listener distance takes nothing away, so the zero can only come from mute.
    source->transform().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(source->EffectiveGain(), 0.0f);
}

TEST_F(AudioSourceTest, GainAndPanReachTheOutput) {
    auto* source = Make("source")->AddComponent<AudioSource>();
    source->clip = Handle<AudioClip>(ConstantClip(kRate, kRate, 0.5f));
    source->volume = 0.5f;
    source->panStereo = 1.0f;
    AudioDevice::TakeCapture();
    source->Play();
    AudioDevice::AdvanceFrames(10);
    // Samples are interleaved left then right. The clip's level 0.5 times the volume 0.5 gives
    // 0.25 on the right, and full right pan adds no boost.
    const auto out = AudioDevice::TakeCapture();
    EXPECT_FLOAT_EQ(out[0], 0.0f);   // left
    EXPECT_FLOAT_EQ(out[1], 0.25f);  // right
}

TEST_F(AudioSourceTest, PlayWithoutAClipSaysSoAndPlaysNothing) {
    LogCapture log;
    auto* source = Make("silent")->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "'silent' has no clip"));
}

TEST_F(AudioSourceTest, ASceneSourceFindsItsClipAndPlaysOnAwake) {
    LoadSceneJson(R"({"objects": [{"id": 1, "name": "Ambience", "components": [{"type": "AudioSource",
        "fields": {"clip": {"$asset": "Audio/Sfx/AmbienceRain"}, "loop": true, "volume": 0.5}}]}]})");
    auto* source = SceneObject::Find("Ambience")->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "AmbienceRain");
    // Nothing here calls Play: loading the scene has already started the source.
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(3.0f);  // longer than the clip
    EXPECT_TRUE(source->isPlaying());
}

// Sectioned music sets the sample to start from, then schedules the start.
TEST_F(AudioSourceTest, AStartSampleSetBeforeAScheduledStartIsWhereItStarts) {
    auto* clip = AudioClip::Create("ramp", kRate, 1, kRate);
    std::vector<float> ramp(kRate);
    // A sample's value is its index over the rate, so an output value tells which sample of the
    // clip was played.
    for (int i = 0; i < kRate; ++i) ramp[i] = static_cast<float>(i) / kRate;
    clip->SetData(ramp, 0);
    auto* source = Make("section")->AddComponent<AudioSource>();
    source->clip = Handle<AudioClip>(clip);
    source->SetTimeSamples(12000);
    AudioDevice::TakeCapture();
    const int64_t origin = AudioDevice::dspFrames();
    source->PlayScheduled(static_cast<double>(origin + 100) / kRate);
    // One frame past the start is rendered: frame 99 must still be silent, frame 100 carries
    // sample 12000, and the position has moved on by one.
    AudioDevice::AdvanceFrames(101);
    const auto out = AudioDevice::TakeCapture();
    EXPECT_EQ(out[2 * 99], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 100], 12000.0f / kRate);
    EXPECT_EQ(source->timeSamples(), 12001);
    // The source goes before the clip it plays.
    Object::DestroyImmediate(&source->sceneObject());
    Object::DestroyImmediate(clip);
}
