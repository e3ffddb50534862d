// The executable as a player sees it: a real window on a virtual X display (xvfb-run, which
// tools/setup installs), showing the first scene.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The gravik executable of the same build: tests/<binary> -> ../gravik.
fs::path Executable() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "gravik";
}

// Runs argv with no shell; stdout and stderr go to the log file. The exit code, or -1.
int RunLogged(std::vector<std::string> args, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WindowRunTest, GravikOpensAWindowUnderXvfbAndShowsTheFirstScene) {
    const fs::path exe = Executable();
    ASSERT_TRUE(fs::exists(exe)) << exe;
    const fs::path dir = fs::temp_directory_path() / ("gravik-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path shot = dir / "window.png", log = dir / "run.log";
    // A real window: no offscreen driver, the X display xvfb-run makes.
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("GRAVIK_DATA_DIR", dir.c_str(), 1);
    const int code = RunLogged({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", exe.string(), "--frames",
                                "20", "--screenshot", shot.string()},
                               log);
    const std::string output = ReadAll(log);
    ASSERT_NE(code, -1) << "xvfb-run is missing: run tools/setup";
    ASSERT_EQ(code, 0) << output;
    EXPECT_EQ(output.find("offscreen"), std::string::npos) << "fell back to offscreen drawing:\n" << output;

    auto picture = engine::Texture2D::LoadFile(shot.string());
    ASSERT_TRUE(picture) << output;
    EXPECT_EQ(picture->width(), 1280);
    EXPECT_EQ(picture->height(), 720);
    std::set<uint32_t> colours;
    for (const auto& p : picture->GetPixels()) colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    // The scene's floor, walls, characters and title give far more than a cleared screen's one.
    EXPECT_GT(colours.size(), 20u);
    fs::remove_all(dir);
}

}  // namespace
