#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What the `gravik` executable was asked to do.
struct RunOptions {
    bool headless = false;
    std::optional<int> frames;         // stop after this many frames
    std::optional<uint32_t> seed;      // seeds the shared random generator
    std::optional<std::string> scene;  // first scene instead of the build list's first
    std::optional<std::string> contentDir;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;   // PNG of the last frame
    std::optional<std::string> inputScript;  // device input to play (docs/input-script.md)
    std::optional<std::string> edition;      // one of the names the program offers
    std::optional<std::string> recordInput;  // write the run's input as an input script
    bool stateHash = false;                  // print the state hash at the end
    std::optional<std::string> stateDump;    // write the state as JSON at the end
    std::optional<std::pair<std::string, std::string>> stateDiff;  // compare two dumps, run nothing
    bool frameStats = false;                                       // print frame time statistics at the end
    bool drawEveryFrame = false;  // headless: draw every frame, not only the screenshot's
    bool help = false;
    bool version = false;
};

struct CommandLineResult {
    RunOptions options;
    std::string error;  // empty when the line parsed
    bool ok() const { return error.empty(); }
};

// `editions` are the names --edition accepts; the engine itself knows none, the program passes its
// own.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args,
                                   std::span<const std::string> editions = {});
std::string CommandLineHelp();

}  // namespace engine
