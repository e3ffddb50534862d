/*
 * Runs real programs through RunProcess and checks the reported start, exit code, output and
 * timeout. It relies on printf, false and sleep being on the machine.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/base/Process.h"

using namespace engine;

namespace {

TEST(ProcessTest, RunsWithoutAShellAndReportsWhatHappened) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool started;
        int exitCode;
        std::string output;
    };
    const Case cases[] = {
        {"output collected", {"printf", "a%sb", "x"}, true, 0, "axb"},
        // An argument with shell syntax reaches the program as it is.
        {"no shell", {"printf", "%s", "$(echo hi); ls"}, true, 0, "$(echo hi); ls"},
        {"failure code", {"false"}, true, 1, ""},
        {"missing program", {"gravik-no-such-program"}, false, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = RunProcess(c.args);
        // The started flag tells a program that never ran from one that ran and failed.
        EXPECT_EQ(r.started, c.started);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.output, c.output);
        EXPECT_FALSE(r.timedOut);
    }
}

TEST(ProcessTest, ATimeoutStopsTheProgram) {
    const auto begin = std::chrono::steady_clock::now();
    // Without the timeout the program would sleep for 20 seconds. The limit of 5 is far above 0.2
    // to allow for a busy machine.
    const auto r = RunProcess({"sleep", "20"}, {.workingFolder = {}, .timeoutSeconds = 0.2});
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

}  // namespace
