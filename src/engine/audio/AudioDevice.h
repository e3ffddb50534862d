#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Enum.h"

namespace engine {

GRAVIK_ENUM(AudioBackend, int,
            (Null, 0),     // no sound; the clock moves only when advanced (tests, headless runs)
            (Device, 1));  // the system's sound output through SDL2_mixer; the clock moves as it plays

// The sound output and its clock. Every source is mixed here, sample by sample, so a start or an
// end scheduled on the clock happens at that sample on either back end. Process-wide; until it is
// opened the null back end runs at DefaultSampleRate.
class AudioDevice {
public:
    static constexpr int DefaultSampleRate = 48000;

    // Opens the back end asked for and returns the one that opened: a device that cannot open
    // falls back to the null back end with a log line. Sounds playing on a closed back end stop.
    static AudioBackend Open(AudioBackend wanted, int sampleRate = DefaultSampleRate);
    static void Close();
    static AudioBackend backend();
    static int outputSampleRate();

    // The audio clock: seconds, and sample frames, the output has played since it opened.
    // Monotonic; it does not follow the frame rate or the time scale.
    static double dspTime();
    static int64_t dspFrames();

    // Null back end only: plays this much output now (the clock moves by the same amount; parts
    // of a frame carry over to the next call), mixing it only while it is captured: otherwise the
    // voices are moved on as mixing would move them. Ignored, with an assertion, on a device.
    static void Advance(double seconds);
    static void AdvanceFrames(int64_t frames);

    // Null back end: keeps what it plays (stereo, interleaved) until taken, for checking output.
    static void SetCapture(bool capture);
    static std::vector<float> TakeCapture();
};

}  // namespace engine
