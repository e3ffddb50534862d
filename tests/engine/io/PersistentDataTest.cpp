/*
 * Checks how the data folder is chosen from an override and three environment variables, and what
 * happens when it cannot be created. Variables and override belong to the whole process, so the
 * fixture saves the variables when built, and its destructor restores them and clears the
 * override. Asking for Folder() is what resolves the path and creates it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/base/Log.h"
#include "engine/io/PersistentData.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Owns the variables the folder is resolved from, and the override, for one test.
class PersistentDataTest : public ::testing::Test {
protected:
    // The destructor pairs these with saved_ by index, so both must keep the same order.
    static constexpr const char* kNames[] = {"GRAVIK_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    PersistentDataTest() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // Null means unset, which is kept apart from set but empty. The text is copied because
            // a later setenv may invalidate the pointer.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~PersistentDataTest() override {
        for (size_t i = 0; i < saved_.size(); ++i) Set(kNames[i], saved_[i]);
        PersistentData::SetFolder({});
    }

    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    TempFolder root_;

private:
    std::vector<std::optional<std::string>> saved_;
};

}  // namespace

TEST_F(PersistentDataTest, ResolvesInOrderAndCreatesTheFolder) {
    const std::string r = root_.Path().string();
    struct Case {
        const char* what;
        std::optional<std::string> override, gravik, xdg, home;
        fs::path expected;
    };
    const Case cases[] = {
        {"override first", r + "/o", r + "/g", r + "/x", r + "/h", r + "/o"},
        {"then GRAVIK_DATA_DIR", std::nullopt, r + "/g", r + "/x", r + "/h", r + "/g"},
        {"an empty variable is unset", std::nullopt, "", r + "/x", r + "/h", r + "/x/gravik"},
        {"then XDG_DATA_HOME", std::nullopt, std::nullopt, r + "/x", r + "/h", r + "/x/gravik"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "rel", r + "/h",
         r + "/h/.local/share/gravik"},
        {"then HOME", std::nullopt, std::nullopt, std::nullopt, r + "/h", r + "/h/.local/share/gravik"},
    };
    for (const auto& c : cases) {
        // Every row sets all four inputs, absent ones too, so nothing carries over from the row
        // before.
        PersistentData::SetFolder(c.override ? fs::path(*c.override) : fs::path());
        Set("GRAVIK_DATA_DIR", c.gravik);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(PersistentData::Folder(), c.expected) << c.what;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.what;
        EXPECT_EQ(PersistentData::PathOf("gravik.settings.__default.dat"),
                  c.expected / "gravik.settings.__default.dat")
            << c.what;
    }
    // The ignored relative path must not have been created in the working directory either.
    EXPECT_FALSE(fs::exists("rel"));
}

TEST_F(PersistentDataTest, FolderThatCannotBeMadeIsLoggedAndStillReturned) {
    std::ofstream(root_ / "file") << "in the way";
    // A path below a regular file cannot become a folder, whatever rights the test runs with.
    const fs::path blocked = root_ / "file" / "data";
    PersistentData::SetFolder(blocked);
    // Starts after SetFolder, so the error found must come from Folder().
    LogCapture log;
    EXPECT_EQ(PersistentData::Folder(), blocked);
    EXPECT_TRUE(log.Contains(LogType::Error, blocked.string())) << ::testing::PrintToString(log.Messages());
}
