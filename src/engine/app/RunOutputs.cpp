/*
 * Handles what a run writes besides the game, and the comparison of two state dumps. Open runs
 * before the game, so that an unwritable path is found before any frame is played; Finish runs
 * after the last frame, while the world still exists. In between, InputSystem holds a plain
 * pointer to the recorder owned here, which must be detached before the recorder is freed.
 */
#include "engine/app/RunOutputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/scene/StateDiff.h"
#include "engine/scene/StateHash.h"

namespace engine {
namespace {

// Fails for a folder and for a file that cannot be created or written, leaving it for the end.
std::string WritableError(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw; if the lookup fails, the fopen below decides.
    if (std::filesystem::is_directory(path, ec)) return "it is a folder";
    // Append mode creates a missing file but does not truncate an existing one, so an older dump
    // keeps its contents until Finish.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) return std::strerror(errno);
    std::fclose(file);
    return {};
}

}  // namespace

RunOutputs::RunOutputs() = default;

RunOutputs::~RunOutputs() {
    // Covers runs that end without reaching Finish. It runs before the members are destroyed, so
    // InputSystem lets go first.
    if (recorder_) InputSystem::SetRecorder(nullptr);
}

bool RunOutputs::Open(const RunOptions& options, const std::string& scene, std::optional<uint32_t> seed) {
    if (options.stateDump) {
        if (const std::string error = WritableError(*options.stateDump); !error.empty()) {
            Log::Error(Format("cannot write the state dump to '{0}': {1}", *options.stateDump, error));
            return false;
        }
        dump_ = options.stateDump;
    }
    if (options.recordInput) {
        std::string header;
        if (options.edition) header += Format("# edition: {0}\n", *options.edition);
        // The lines begin with '#', and the edition and seed appear only when set.
        header += Format("# scene: {0}\n", scene);
        if (seed) header += Format("# seed: {0}\n", *seed);
        auto opened = InputRecorder::Open(*options.recordInput, header);
        if (!opened) {
            Log::Error(opened.Error());
            return false;
        }
        recorder_ = std::move(opened).Value();
        InputSystem::SetRecorder(recorder_.get());
    }
    printHash_ = options.stateHash;
    if (options.frameStats) stats_.emplace();
    return true;
}

bool RunOutputs::Finish(World& world) {
    bool ok = true;
    if (printHash_) std::printf("state-hash: %s\n", StateHash::Hex(StateHash::Compute(world)).c_str());
    if (dump_) {
        if (auto written = Files::WriteAllText(*dump_, StateHash::Dump(world)); !written) {
            // A failed dump changes only the result: the statistics are still printed and the
            // record is still closed.
            Log::Error(Format("cannot write the state dump: {0}", written.Error()));
            ok = false;
        }
    }
    if (stats_) std::fputs(stats_->Report().c_str(), stdout);
    if (recorder_) {
        InputSystem::SetRecorder(nullptr);
        recorder_.reset();
    }
    std::fflush(stdout);
    return ok;
}

int DiffStateFiles(const std::string& a, const std::string& b) {
    auto left = Files::ReadAllText(a);
    auto right = Files::ReadAllText(b);
    // Both files are read first, then checked in order, so if neither can be read only the first
    // is reported.
    for (const auto* read : {&left, &right})
        if (!*read) {
            std::fprintf(stderr, "gravik: %s\n", read->Error().c_str());
            return 2;
        }
    const StateDiff diff = DiffStateDumps(left.Value(), right.Value(), a, b);
    if (!diff.error.empty()) {
        std::fprintf(stderr, "gravik: %s\n", diff.error.c_str());
        return 2;
    }
    if (diff.Same()) {
        std::printf("state-diff: the states are the same\n");
        return 0;
    }
    std::printf("state-diff: the states differ:\n");
    for (const auto& line : diff.differences) std::printf("  %s\n", line.c_str());
    if (diff.truncated) std::printf("  ... and more\n");
    return 1;
}

}  // namespace engine
