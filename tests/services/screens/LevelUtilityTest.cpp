/*
 * Checks how scene names turn into levels, in three stages that build on each other. The registry
 * tests write a build list into a temporary content folder and ask LevelUtility which chapter and
 * level pairs it finds there. The name table feeds names straight to the parser, with no build
 * list and no world. The last two tests create scenes in a running world and ask which of them
 * counts as the active level. The edition is a setting shared by the whole process, so the
 * registry fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFolder.h"
#include "EngineTest.h"
#include "engine/assets/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "services/screens/LevelUtility.h"
#include "services/settings/GravikApplicationSettings.h"

using namespace engine;
using namespace Gravik;

namespace {

using Game = GravikApplicationSettings::Game;

// A content folder whose build list holds the given scene names, and the edition under test.
class LevelRegistryTest : public ::testing::Test {
protected:
    // Writes the names as JSON paths below Scenes/, with a comma before each one but the first, so
    // {"A", "B"} becomes "Scenes/A", "Scenes/B". Call it before any query, since the lookups
    // depend on both the list and the edition.
    void UseBuild(const std::vector<std::string>& names, Game edition = Game::Gravik) {
        std::string list;
        for (const auto& name : names) list += (list.empty() ? "\"Scenes/" : ", \"Scenes/") + name + "\"";
        content.Write("BuildSettings.json", "{\"scenes\": [" + list + "]}");
        GravikApplicationSettings::Instance().GameMode = edition;
    }
    // The settings instance outlives the fixture, so an edition left behind would change which
    // levels later tests see.
    void TearDown() override { GravikApplicationSettings::Instance().GameMode = Game::Gravik; }

    ContentFolder content;
};

// The order matters: two scenes share the key 1.1, 1.0 comes last although it is the lowest, and
// two names are no level at all.
const std::vector<std::string> kBuild = {
    "MainMenuScene",     "Level1.1Scene_Intro", "Level1.1Scene_Old", "Level2.3Scene_The_Bridge",
    "TestLevel1.2Scene", "Level4.1Scene",       "LevelSelectScene",  "Level1.0Scene"};

TEST_F(LevelRegistryTest, RegistersLevelScenesInBuildOrderAndTheFirstOfAKeyWins) {
    UseBuild(kBuild);
    // Build order, not sorted order. Level1.1Scene_Old gives no second {1, 1} because
    // Level1.1Scene_Intro took that key first, and the two menu scenes leave no entry.
    const std::vector<Vector2Int> expected = {{1, 1}, {2, 3}, {1, 2}, {4, 1}, {1, 0}};
    EXPECT_EQ(LevelUtility::GetLevelScenes(), expected);
    EXPECT_EQ(LevelUtility::GetLevelSceneName(1, 1), "Level1.1Scene_Intro");
    EXPECT_EQ(LevelUtility::GetLevelSceneName(1, 2), "TestLevel1.2Scene");
    EXPECT_EQ(LevelUtility::GetLevelName(2, 3), "Level2.3Scene");
    EXPECT_EQ(LevelUtility::GetLevelDescription(2, 3), "The_Bridge");
    EXPECT_FALSE(LevelUtility::DoesLevelExists(2, 1));
}

TEST_F(LevelRegistryTest, ClassicTDLeavesOutChaptersFromFourAndIsReadAgainWhenTheEditionChanges) {
    const struct {
        Game edition;
        bool hasChapter4;
    } cases[] = {{Game::Gravik, true}, {Game::GravikClassicTD, false}, {Game::GravikPrologue, true}};
    // The build list is the same in each round, so only the edition can change the answer. The
    // last round expects chapter 4 again after the round without it, which fails if the filtered
    // registry is kept. Level 2.3 is there throughout, so the filter must not empty the list.
    for (const auto& c : cases) {
        UseBuild(kBuild, c.edition);
        EXPECT_EQ(LevelUtility::DoesLevelExists(4, 1), c.hasChapter4) << static_cast<int>(c.edition);
        EXPECT_TRUE(LevelUtility::DoesLevelExists(2, 3)) << static_cast<int>(c.edition);
    }
}

TEST_F(LevelRegistryTest, AnUnregisteredLevelLogsAnErrorAndAnswersNone) {
    UseBuild(kBuild);
    LogCapture log;
    EXPECT_EQ(LevelUtility::GetLevelSceneName(3, 7), std::nullopt);
    EXPECT_EQ(LevelUtility::GetLevelName(3, 7), std::nullopt);
    EXPECT_EQ(LevelUtility::GetLevelDescription(3, 7), std::nullopt);
    // One error for each of the three lookups, with the same text, so a failed lookup is not
    // remembered and silenced.
    EXPECT_EQ(log.Messages(LogType::Error),
              std::vector<std::string>(3, "Error: Level not found for chapter 3, level 7"));
}

TEST_F(LevelRegistryTest, AMissingOrMalformedBuildListRegistersNothing) {
    // The three texts stand for no file at all, a scenes value that is not a list, and a root that
    // is not an object. The last one does contain a well-formed level path, which must still not
    // be registered.
    for (const char* text : {"", "{\"scenes\": 5}", "[\"Scenes/Level1.1Scene\"]"}) {
        if (*text) content.Write("BuildSettings.json", text);
        LogCapture log;
        // The file is written directly here and not through UseBuild, so the list is reloaded
        // explicitly before the queries.
        BuildSettings::Reload();
        EXPECT_TRUE(LevelUtility::GetLevelScenes().empty()) << text;
        EXPECT_FALSE(LevelUtility::DoesLevelExists(1, 1)) << text;
    }
}

TEST(LevelSceneNames, AreReadFromTheName) {
    const struct {
        const char* name;
        bool isLevel;
        bool hasLevel;
        int chapter, level;
        std::optional<std::string> levelName, description;
    } cases[] = {
        {"Level2.3Scene_The_Bridge", true, true, 2, 3, "Level2.3Scene", "The_Bridge"},
        {"Level2.3Scene", true, true, 2, 3, "Level2.3Scene", "Level2.3Scene"},
        {"TestLevel1.2Scene", true, true, 1, 2, "TestLevel1.2Scene", "TestLevel1.2Scene"},
        {"Level3.2Scene_Mines_Old", true, true, 3, 2, "Level3.2Scene", "Mines_Old"},
        {"MainMenuScene", false, false, 0, 0, "MainMenuScene", "MainMenuScene"},
        {"Level12Scene", false, false, 0, 0, "Level12Scene", "Level12Scene"},
        // The pattern's "." is any character, but chapter and level sit around a real "."
        {"Level1x2Scene", true, false, 0, 0, "Level1x2Scene", "Level1x2Scene"},
        {"", false, false, 0, 0, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that a failed parse writes 0 into both outputs and does not leave
        // them as they were.
        int chapter = -1, level = -1;
        EXPECT_EQ(LevelUtility::IsLevelScene(std::string_view(c.name)), c.isLevel) << c.name;
        EXPECT_EQ(LevelUtility::GetLevelAsInt(c.name, chapter, level), c.hasLevel) << c.name;
        EXPECT_EQ(chapter, c.chapter) << c.name;
        EXPECT_EQ(level, c.level) << c.name;
        // A name without a level part comes back whole as both level name and description. With a
        // suffix it is split after "Scene": Level3.2Scene_Mines_Old gives Level3.2Scene and
        // Mines_Old, so only the first underscore separates. An empty name gives no value.
        EXPECT_EQ(LevelUtility::GetLevelName(std::string_view(c.name)), c.levelName) << c.name;
        EXPECT_EQ(LevelUtility::GetLevelDescription(std::string_view(c.name)), c.description) << c.name;
    }
}

class ActiveLevelTest : public EngineTest {};

TEST_F(ActiveLevelTest, TheFirstLoadedLevelSceneIsTheActiveLevel) {
    Scene& menu = SceneManager::CreateScene("MainMenuScene");
    SceneManager::SetActiveScene(menu);
    // Neither level scene is made active. 2.3 is created before 1.1, so the result shows that
    // creation order decides, not the lowest number.
    SceneManager::CreateScene("Level2.3Scene_The_Bridge");
    SceneManager::CreateScene("Level1.1Scene");

    ASSERT_NE(LevelUtility::GetActiveLevelScene(), nullptr);
    EXPECT_EQ(LevelUtility::GetActiveLevelScene()->name(), "Level2.3Scene_The_Bridge");
    EXPECT_EQ(LevelUtility::GetLevelAsInt(), Vector2Int(2, 3));
    EXPECT_TRUE(LevelUtility::IsLevelChapter(2));
    EXPECT_FALSE(LevelUtility::IsLevelChapter(1));
    // The active scene is the menu: its own name is read, not the level's.
    EXPECT_FALSE(LevelUtility::IsActiveSceneLevelScene());
    EXPECT_EQ(LevelUtility::GetActiveLevelName(), "MainMenuScene");
}

TEST_F(ActiveLevelTest, WithoutALevelLoadedNothingIsAnActiveLevel) {
    SceneManager::SetActiveScene(SceneManager::CreateScene("MainMenuScene"));
    int chapter = -1, level = -1;
    EXPECT_EQ(LevelUtility::GetActiveLevelScene(), nullptr);
    EXPECT_FALSE(LevelUtility::GetLevelAsInt(chapter, level));
    EXPECT_EQ(Vector2Int(chapter, level), Vector2Int(0, 0));
    // Chapter 0 equals the zeros written by the failed parse above, so the check must fail for
    // want of a level and not compare against those zeros.
    EXPECT_FALSE(LevelUtility::IsLevelChapter(0));
}

}  // namespace
