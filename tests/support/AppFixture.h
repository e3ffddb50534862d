#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "services/settings/SettingsManager.h"

namespace Gravik {

// A world on the virtual clock with an empty data folder of its own, the sessions read from it and
// the full game as the edition.
class AppTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = dataFolder();
        GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::Gravik;
        SaveFileManager::ClearStagedChanges();
        SaveFileManager::Load();
        SettingsManager::ClearStagedChanges();
        SettingsManager::Load();
    }

    // Makes a scene of that name the active one.
    static engine::Scene& EnterScene(const std::string& name) {
        engine::Scene& scene = engine::SceneManager::CreateScene(name);
        engine::SceneManager::SetActiveScene(scene);
        return scene;
    }

    std::vector<std::string> Lines(const std::string& fileName) const {
        std::ifstream in(folder / fileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder;
};

}  // namespace Gravik
