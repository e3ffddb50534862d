/*
 * Runs a child program and gathers what it prints. RunProcess joins the child's output and error
 * to one pipe, reads it until end of file or the deadline, then waits for the child and records
 * its exit code. A pipe or spawn failure returns with started still false.
 */
#include "engine/base/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace engine {

ProcessResult RunProcess(const std::vector<std::string>& args, const ProcessOptions& options) {
    ProcessResult result;
    if (args.empty()) return result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
    // posix_spawnp takes non-const pointers, and argv points into these strings, so they must stay
    // unchanged until the call is done.
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end open, read would not report end of file.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return result;
    }
    result.started = true;
    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(options.timeoutSeconds.value_or(0.0)));
    char buffer[4096];
    for (;;) {
        int wait = -1;
        if (options.timeoutSeconds) {
            // Truncated to whole milliseconds, so 0.9 ms left counts as expired.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                result.timedOut = true;
                kill(pid, SIGTERM);
                break;
            }
            wait = static_cast<int>(left);
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, wait) < 0) break;
        // Nothing arrived within the wait; the next pass checks the deadline again.
        if (p.revents == 0) continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A timed-out child that answers SIGTERM by exiting with 0 still reports -1.
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace engine
