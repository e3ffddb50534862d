#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/audio/AudioOutput.h"

using namespace engine;
using namespace engine::detail;

namespace {

// What StepPosition stands for: one rounded addition at a time.
int64_t StepOneByOne(double& position, double step, double limit, int64_t count) {
    for (int64_t i = 1; i <= count; ++i) {
        position += step;
        if (position >= limit) return i;
    }
    return count;
}

// Steps whose last bit is half the unit of the ranges they are added in, so that additions tie
// and round to even, beside the steps clips at other rates and pitches give.
TEST(StepPositionTest, LandsExactlyWhereEachAdditionWouldHave) {
    struct Case {
        double start;
        double step;
        double limit;
        int64_t count;
    };
    std::vector<Case> cases = {
        {0.0, 44100.0 / 48000.0, 88200.0, 200000},
        {0.0, 1.0, 1e9, 100000},
        {0.0, 0.5, 1e9, 100000},
        {0.0, 1.0 + std::ldexp(1.0, -52), 1e9, 100000},                        // ties from [2, 4) on
        {2.0 + std::ldexp(1.0, -51), 1.0 + std::ldexp(1.0, -52), 1e9, 50000},  // from an odd multiple
        {0.0, 0.5 + std::ldexp(1.0, -53), 1e9, 100000},
        {3.0, 3.0 * std::ldexp(1.0, -20), 4.0, 2000000},  // stops at the limit
        {1000.25, 22050.0 * 1.37 / 48000.0, 1000.25 + 900.0, 5000},
        {65535.9, 0.0625, 65536.0, 10},
        {0.0, std::ldexp(1.0, -40), 1.0, 3000},  // too small to leave the first ranges
        {1e15, 0.01, 2e15, 1000},                // too small to move a value this large
        {0.0, 3000.0, 44100.0, 800},             // every addition changes range
    };
    std::mt19937_64 rng(20261228);
    std::uniform_real_distribution<double> pitch(0.05, 3.0);
    std::uniform_real_distribution<double> start(0.0, 50000.0);
    const int rates[] = {8000, 11025, 22050, 44100, 48000, 96000};
    for (int i = 0; i < 300; ++i) {
        const double step = static_cast<double>(static_cast<float>(pitch(rng))) * rates[i % 6] / 48000.0;
        cases.push_back({i % 3 == 0 ? 0.0 : start(rng), step, 1e5, 1 + static_cast<int64_t>(rng() % 60000)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << "start " << c.start << " step " << c.step);
        double expected = c.start;
        const int64_t expectedTaken = StepOneByOne(expected, c.step, c.limit, c.count);
        double got = c.start;
        EXPECT_EQ(StepPosition(got, c.step, c.limit, c.count), expectedTaken);
        EXPECT_EQ(got, expected);
    }
}

std::shared_ptr<const ClipSamples> Clip(int frames, int frequency) {
    auto clip = std::make_shared<ClipSamples>();
    clip->channels = 1;
    clip->frequency = frequency;
    clip->data.assign(static_cast<size_t>(frames), 0.25f);
    return clip;
}

// Voices that end, loop, wait for a scheduled start, stop at a scheduled end, hold at pitch 0
// and play an empty clip, mixed and only moved on side by side.
TEST(AudioOutputTest, VoicesMovedOnUnmixedEndLoopAndStopOnTheFramesMixingGives) {
    struct Setup {
        int frames;
        int frequency;
        float pitch;
        bool loop;
        int64_t start;
        int64_t end;  // 0: none
    };
    const Setup setups[] = {
        {22050, 44100, 1.0f, false, 0, 0},     {9000, 48000, 1.37f, true, 0, 0},
        {30000, 22050, 0.83f, false, 5000, 0}, {4000, 44100, 2.2f, true, 0, 90001},
        {12000, 48000, 0.0f, false, 0, 0},     {0, 48000, 1.0f, false, 3000, 0},
        {7000, 11025, 1.9f, true, 777, 0},     {48000, 96000, 0.5f, false, 100, 40000},
    };
    AudioOutput mixed;
    AudioOutput moved;
    AudioOutput silent;  // mixed, but every voice at gain 0
    std::vector<uint32_t> ids;
    for (const Setup& s : setups) {
        const auto clip = Clip(s.frames, s.frequency);
        for (AudioOutput* out : {&mixed, &moved, &silent}) {
            const uint32_t id = out->Create();
            out->SetClip(id, clip);
            out->SetParams(id, out == &silent ? 0.0f : 1.0f, 0.0f, s.pitch, s.loop);
            out->Start(id, s.start);
            if (s.end) out->SetEnd(id, s.end);
            if (out == &mixed) ids.push_back(id);
        }
    }
    const int64_t blocks[] = {800, 801, 799, 4096, 1, 3000, 800};
    std::vector<float> buffer(2 * 4096);
    for (int i = 0; i < 240; ++i) {
        const int64_t n = blocks[i % 7];
        mixed.Render(buffer.data(), n);
        silent.Render(buffer.data(), n);
        for (int64_t k = 0; k < 2 * n; ++k)
            ASSERT_EQ(buffer[static_cast<size_t>(k)], 0.0f) << "frame " << k / 2;
        moved.Advance(n);
        ASSERT_EQ(moved.clock(), mixed.clock());
        for (size_t v = 0; v < ids.size(); ++v) {
            const VoiceState a = mixed.State(ids[v]);
            for (AudioOutput* other : {&moved, &silent}) {
                const VoiceState b = other->State(ids[v]);
                ASSERT_EQ(a.playing, b.playing) << "voice " << v << " block " << i;
                ASSERT_EQ(a.started, b.started) << "voice " << v << " block " << i;
                ASSERT_EQ(a.position, b.position) << "voice " << v << " block " << i;
            }
        }
    }
    EXPECT_FALSE(mixed.State(ids[0]).playing) << "the fixture lets the plain sound end";
    EXPECT_TRUE(mixed.State(ids[1]).playing) << "and the looping one go on";
}

}  // namespace
