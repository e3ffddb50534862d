#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/objects/ContainerManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"

namespace Gravik {

// The levels of the first chapter as shipped, in the full game, from a save at the first one's start.
class ShippedLevelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallSpriteLoaders();
        engine::Physics2D::LoadLayerCollisions();
        GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::Gravik;
        SaveFileManager::UseDefaultFile();
        SaveFileManager::Load();
        SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.SetCurrentLevel(1, 1, 1); });
        SetFrameDelta(1.0f / 60.0f);
    }
    // The live objects under a container of the level, in order, and their names.
    static std::vector<engine::SceneObject*> Under(ContainerType container) {
        std::vector<engine::SceneObject*> found;
        const engine::Transform* parent = ContainerManager::Get(container);
        for (int i = 0; i < parent->childCount(); ++i)
            if (!parent->GetChild(i)->sceneObject().IsDestroyed())
                found.push_back(&parent->GetChild(i)->sceneObject());
        return found;
    }
    static std::vector<std::string> Names(ContainerType container) {
        std::vector<std::string> names;
        for (engine::SceneObject* o : Under(container)) names.push_back(o->name());
        return names;
    }
    // The first level, or another of the first chapter from a save at its start.
    void LoadLevel(int level = 1) {
        if (level != 1)
            SaveFileManager::Save([level](Ref<SaveFile>& f) { f.Value.SetCurrentLevel(1, level, 1); });
        ASSERT_TRUE(engine::SceneManager::LoadScene("Level1." + std::to_string(level) + "Scene"));
        Step(2);
    }
};

}  // namespace Gravik
