#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioDevice.h"

using namespace engine;

// The system output (SDL's dummy driver here, which plays in real time into nothing): its clock
// moves by itself, and closing it gives the null back end back.
TEST(AudioDeviceTest, TheDeviceClockMovesOnItsOwnAndClosingFallsBackToNull) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (AudioDevice::Open(AudioBackend::Device) != AudioBackend::Device)
        GTEST_SKIP() << "no sound output here";
    EXPECT_GT(AudioDevice::outputSampleRate(), 0);
    const double start = AudioDevice::dspTime();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (AudioDevice::dspTime() <= start && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(AudioDevice::dspTime(), start);
    AudioDevice::Close();
    EXPECT_EQ(AudioDevice::backend(), AudioBackend::Null);
    const double closed = AudioDevice::dspTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(AudioDevice::dspTime(), closed) << "the null clock waits to be advanced";
    AudioDevice::Advance(0.5);
    EXPECT_NEAR(AudioDevice::dspTime(), closed + 0.5, 1e-4);
}
