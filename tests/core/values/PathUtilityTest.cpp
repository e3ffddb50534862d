/*
 * Checks path conversion, asset listing and whole-file reading and writing against a real
 * temporary folder. The fixture points the global content root at that folder before each test and
 * resets it afterwards, so conversions and listings both work on the same small tree. Asset paths
 * start with "Assets", which stands for the content folder, and resource paths start below
 * "Resources/".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/values/FileUtility.h"
#include "core/values/PathUtility.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace Gravik;

namespace fs = std::filesystem;

namespace {

// Gives each test its own content tree on disk. The content root is global state, so TearDown must
// put it back or later tests would use a deleted folder.
class PathUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, which keeps the tests apart.
        root_ =
            fs::temp_directory_path() /
            ("gravik-paths-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, so listings hold only the files of
        // this test.
        fs::remove_all(root_);
        fs::create_directories(root_ / "content" / "Resources" / "Data" / "Towers" / "Old");
        LogCapture quiet;  // the bare content folder has no build settings to load
        Content::SetRoot(root_ / "content");
    }
    void TearDown() override {
        LogCapture quiet;
        // Reset comes before the delete, so the root does not point at a folder that is gone.
        Content::Reset();
        fs::remove_all(root_);
    }
    // Creates a one-byte file below the content folder. The temporary stream closes at the end of
    // the statement, so the file is complete when the call returns. The parent folder must already
    // exist.
    void Touch(const fs::path& relative) { std::ofstream(root_ / "content" / relative) << "x"; }

    fs::path root_;
};

}  // namespace

TEST_F(PathUtilityTest, ConvertsBetweenAbsoluteAssetAndResourcePaths) {
    std::string data = PathUtility::DataPath();
    // The data path uses forward slashes on every platform, hence generic_string.
    EXPECT_EQ(data, (root_ / "content").generic_string());
    EXPECT_EQ(PathUtility::GetAssetPathFromAbsolutePath(data + "/Resources/Data/Towers/Axe.json"),
              "Assets/Resources/Data/Towers/Axe.json");
    EXPECT_EQ(PathUtility::GetAbsolutePathFromAssetPath("Assets/Resources/Data"), data + "/Resources/Data");
    EXPECT_EQ(PathUtility::GetAbsolutePathFromAssetPath("Assets"), data);
    // A path that does not begin with "Assets" is taken relative to the parent of the content
    // folder.
    EXPECT_EQ(PathUtility::GetAbsolutePathFromAssetPath("Tools/x.txt"),
              root_.generic_string() + "/Tools/x.txt");

    EXPECT_EQ(PathUtility::GetResourcePathFromAssetPath("Assets/Resources/Data/Towers"), "Data/Towers");
    EXPECT_EQ(PathUtility::GetResourcePathFromAssetPath("Assets/Resources/Data/Towers/Axe.json"),
              "Data/Towers/Axe.json");
    EXPECT_EQ(PathUtility::GetResourcePathFromAbsolutePath(data + "/Resources/Sprites/Icons.png"),
              "Sprites/Icons.png");
    // Without "Resources/" the path comes back unchanged, however short.
    EXPECT_EQ(PathUtility::GetResourcePathFromAssetPath("Assets/Scenes/Level1.json"),
              "Assets/Scenes/Level1.json");
    EXPECT_EQ(PathUtility::GetResourcePathFromAssetPath("abc"), "abc");
    EXPECT_EQ(PathUtility::GetResourcePathFromAssetPath(""), "");
}

TEST_F(PathUtilityTest, ListsAssetsByExtension) {
    Touch("Resources/Data/Towers/Axe.asset");
    Touch("Resources/Data/Towers/Bear.asset");
    Touch("Resources/Data/Towers/Notes.txt");
    Touch("Resources/Data/Towers/Old/Crossbow.asset");
    // By default the extension is "asset" and subfolders are skipped, so Notes.txt and
    // Old/Crossbow.asset are absent. The vectors are compared in order, so the listing must come
    // back sorted by path.
    EXPECT_EQ(PathUtility::GetAssetPaths("Assets/Resources/Data/Towers"),
              (std::vector<std::string>{"Assets/Resources/Data/Towers/Axe.asset",
                                        "Assets/Resources/Data/Towers/Bear.asset"}));
    EXPECT_EQ(PathUtility::GetAssetPaths("Assets/Resources/Data/Towers", "asset", true),
              (std::vector<std::string>{"Assets/Resources/Data/Towers/Axe.asset",
                                        "Assets/Resources/Data/Towers/Bear.asset",
                                        "Assets/Resources/Data/Towers/Old/Crossbow.asset"}));
    EXPECT_EQ(PathUtility::GetAssetPaths("Assets/Resources/Data/Towers", "txt"),
              (std::vector<std::string>{"Assets/Resources/Data/Towers/Notes.txt"}));
    // A missing folder gives an empty list, and so does a path shorter than the "Assets" prefix.
    EXPECT_TRUE(PathUtility::GetAssetPaths("Assets/Missing").empty());
    EXPECT_TRUE(PathUtility::GetAssetPaths("Ass").empty());
}

TEST_F(PathUtilityTest, FilesRoundTripAndReportFailures) {
    fs::path file = root_ / "save.bin";
    // Includes 0, 10, 13 and 255, which a text-mode or zero-terminated transfer could change or
    // cut short.
    const std::vector<uint8_t> bytes{0, 1, 2, 255, 10, 13};
    ASSERT_TRUE(FileUtility::WriteToFile(file, bytes));
    auto read = FileUtility::ReadFromFile(file);
    // Value is read only after the result is known to hold one.
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value(), bytes);

    // An existing file is emptied and rewritten, not appended to.
    const std::vector<uint8_t> shorter{7};
    ASSERT_TRUE(FileUtility::WriteToFile(file, shorter));
    EXPECT_EQ(FileUtility::ReadFromFile(file).Value(), shorter);

    LogCapture log;
    auto missing = FileUtility::ReadFromFile(root_ / "nope.bin");
    EXPECT_FALSE(missing);
    // Missing parent folders are not created, so the write fails.
    EXPECT_FALSE(FileUtility::WriteToFile(root_ / "no" / "such" / "folder.bin", bytes));
    // One error from the read and one from the write.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_NE(missing.Error().find("nope.bin"), std::string::npos) << missing.Error();
}
