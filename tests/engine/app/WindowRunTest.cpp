// The executable as a player sees it: a real window on a virtual X display (xvfb-run, which
// tools/setup installs), showing the first scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Process.h"
#include "engine/render/Texture2D.h"

namespace {

namespace fs = std::filesystem;

// The gravik executable of the same build: tests/<binary> -> ../gravik.
fs::path Executable() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "gravik";
}

TEST(WindowRunTest, GravikOpensAWindowUnderXvfbAndShowsTheFirstScene) {
    const fs::path exe = Executable();
    ASSERT_TRUE(fs::exists(exe)) << exe;
    const fs::path dir = fs::temp_directory_path() / ("gravik-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path shot = dir / "window.png";
    // A real window: no offscreen driver, the X display xvfb-run makes.
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("GRAVIK_DATA_DIR", dir.c_str(), 1);
    // Under the sanitizers: the X11 and D-Bus libraries SDL loads for a window leak at exit,
    // outside our code; our own leaks are checked by the headless runs.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const auto run = engine::RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", exe.string(),
                                         "--frames", "20", "--screenshot", shot.string()},
                                        {.workingFolder = {}, .timeoutSeconds = 120.0});
    const std::string& output = run.output;
    ASSERT_TRUE(run.started) << "xvfb-run is missing: run tools/setup";
    ASSERT_EQ(run.exitCode, 0) << output;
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

// A window session, recorded, replays headless to the same state: the record carries the real
// frame times the window had, and nothing the display decides is in the state.
TEST(WindowRunTest, ARecordedWindowSessionReplaysHeadlessToItsState) {
    const fs::path exe = Executable();
    ASSERT_TRUE(fs::exists(exe)) << exe;
    const fs::path dir = fs::temp_directory_path() / ("gravik-window-record-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "play.input", record = dir / "record.input";
    {
        std::ofstream out(script);
        out << "10 press UI_Move_Vertically-\n12 release UI_Move_Vertically-\n"
               "20 press UI_Make_Selection\n22 release UI_Make_Selection\n";
    }
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    auto hashOf = [](const std::string& output) {
        const auto at = output.find("state-hash: ");
        return at == std::string::npos ? std::string() : output.substr(at + 12, 16);
    };
    const auto window =
        engine::RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", exe.string(), "--frames", "90",
                            "--seed", "4", "--data-dir", (dir / "window-data").string(), "--input",
                            script.string(), "--record-input", record.string(), "--state-hash"},
                           {.workingFolder = {}, .timeoutSeconds = 120.0});
    ASSERT_TRUE(window.started) << "xvfb-run is missing: run tools/setup";
    ASSERT_EQ(window.exitCode, 0) << window.output;
    EXPECT_NE(window.output.find("LevelSelectScene loaded"), std::string::npos) << window.output;

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto replay =
        engine::RunProcess({exe.string(), "--headless", "--frames", "90", "--seed", "4", "--data-dir",
                            (dir / "replay-data").string(), "--input", record.string(), "--state-hash"},
                           {.workingFolder = {}, .timeoutSeconds = 120.0});
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_FALSE(hashOf(window.output).empty()) << window.output;
    EXPECT_EQ(hashOf(replay.output), hashOf(window.output));
    fs::remove_all(dir);
}

}  // namespace
