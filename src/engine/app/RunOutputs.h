#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/app/FrameStats.h"

namespace engine {

class InputRecorder;
class World;

// What a run writes besides the game, as its options ask: the recorded input, the state hash and
// dump, and the frame statistics.
class RunOutputs {
public:
    RunOutputs();
    ~RunOutputs();
    RunOutputs(const RunOutputs&) = delete;
    RunOutputs& operator=(const RunOutputs&) = delete;

    // Before the game starts: opens the input record and checks that the dump can be written;
    // false, with one log line naming the file, when either cannot. The record's header names
    // the scene and the seed the run was given, so that it replays.
    bool Open(const RunOptions& options, const std::string& scene, std::optional<uint32_t> seed);
    // Null unless recording.
    InputRecorder* recorder() const { return recorder_.get(); }
    // Null unless asked for.
    FrameStats* frameStats() { return stats_ ? &*stats_ : nullptr; }

    // At the end of the run: prints the state hash, writes the dump and prints the statistics,
    // then closes the record. False (logged) when the dump could not be written.
    bool Finish(World& world);

private:
    std::unique_ptr<InputRecorder> recorder_;
    std::optional<FrameStats> stats_;
    bool printHash_ = false;
    std::optional<std::string> dump_;
};

// `gravik --state-diff A B`: prints what the two dumps disagree on. 0 when they agree, 1 when
// they differ, 2 when a file is not a readable dump.
int DiffStateFiles(const std::string& a, const std::string& b);

}  // namespace engine
