#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Runs a program with a fixed argument list (found on PATH when it has no slash) and no shell,
// so no argument is ever parsed as a command. Its standard output and error are collected.
struct ProcessResult {
    bool started = false;
    int exitCode = -1;  // -1 when it did not exit by itself (killed, signalled, timed out)
    bool timedOut = false;
    std::string output;
};

struct ProcessOptions {
    std::string workingFolder;             // empty: this process's
    std::optional<double> timeoutSeconds;  // stopped (SIGTERM) after this long
};

ProcessResult RunProcess(const std::vector<std::string>& args, const ProcessOptions& options = {});

}  // namespace engine
