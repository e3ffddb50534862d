/*
 * Isolates each test on disk: the fixture gives it a fresh folder, points PersistentData there and
 * only then loads the save and settings sessions, so both start from nothing. TearDown runs in the
 * opposite order, with the world going first while the folder is still set. Lines reads a file of
 * that folder back for checks.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "app/GravikApplicationSettings.h"
#include "app/SaveFileManager.h"
#include "app/SettingsManager.h"
#include "engine/io/PersistentData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

// A world on the virtual clock with an empty data folder of its own, the sessions read from it and
// the full game as the edition.
class AppTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs of the same test apart; the suite and test names
        // separate tests within one process.
        folder = std::filesystem::temp_directory_path() / ("gravik-app-" + std::to_string(getpid()) + "-" +
                                                           info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::PersistentData::SetFolder(folder);
        GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::Gravik;
        // Both managers are static, so a change left staged by an earlier test must be dropped
        // before the load.
        SaveFileManager::ClearStagedChanges();
        SaveFileManager::Load();
        SettingsManager::ClearStagedChanges();
        SettingsManager::Load();
    }

    void TearDown() override {
        EngineTest::TearDown();
        engine::PersistentData::SetFolder({});
        std::filesystem::remove_all(folder);
    }

    // Makes a scene of that name the active one.
    static engine::Scene& EnterScene(const std::string& name) {
        engine::Scene& scene = engine::SceneManager::CreateScene(name);
        engine::SceneManager::SetActiveScene(scene);
        return scene;
    }

    // A file that was never written gives an empty list, not a failure.
    std::vector<std::string> Lines(const std::string& fileName) const {
        std::ifstream in(folder / fileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder;
};
