#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EngineTest.h"
#include "FreshSave.h"
#include "SavingFixture.h"
#include "core/objects/ContainerManager.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/io/Serializer.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "scripting/CheckpointTrigger.h"
#include "services/saving/ResourceDatabase.h"
#include "services/saving/SaveManager.h"
#include "services/saving/Saver.h"
#include "services/session/SaveFileManager.h"

using namespace engine;
using namespace Gravik;

namespace {

constexpr const char* kCrateGuid = "5a7e0c2b9d4f4e61a8b3c6d2e1f09a77";
constexpr const char* kBarrelId = "c9f0f895-fb98-4ab4-8c2e-6e1d9a0b7c35";
constexpr const char* kDoorId = "d3d94468-02a4-4f32-8a7f-9b1c5e6d4f20";

// Stands in for the hero and the level's scripting, which are not built yet: keys change the saved
// objects, F5 reaches the next checkpoint (the checkpoint's own save) and F9 restarts from the last
// one as the pause menu does (staged changes dropped, the level loaded again).
class PlaytestKeys : public Behaviour {
protected:
    void Update() override {
        SceneObject* lever = Child("Lever");
        if (Input::GetKeyDown(KeyCode::C) && lever) ++lever->GetComponent<TallyCounter>()->Count;
        if (Input::GetKeyDown(KeyCode::M) && lever)
            lever->transform().SetPosition(lever->transform().position() + Vector3(1, 0, 0));
        if (Input::GetKeyDown(KeyCode::D)) Object::Destroy(Child("Barrel"));
        if (Input::GetKeyDown(KeyCode::B))
            if (SceneObject* crate = ResourceDatabase::GetResourceByGuid<SceneObject>(kCrateGuid))
                Instantiate(*crate, Vector3(4, 4, 0), Quaternion::identity(),
                            ContainerManager::Get(ContainerType::Towers));
        if (Input::GetKeyDown(KeyCode::H))
            if (SceneObject* door = Child("Door")) door->SetActive(false);
        if (Input::GetKeyDown(KeyCode::F5))
            CheckpointTrigger::PerformSave(SaveFileManager::ReadOnlyState().CurrentCheckpoint() + 1);
        if (Input::GetKeyDown(KeyCode::F9)) {
            SaveFileManager::ClearStagedChanges();
            SceneManager::LoadSceneAsync(SceneManager::GetActiveScene().name());
        }
    }

private:
    static SceneObject* Child(std::string_view name) {
        SceneObject* level = SceneObject::Find("Level");
        if (!level) return nullptr;
        for (int i = 0; i < level->transform().childCount(); ++i)
            if (level->transform().GetChild(i)->name() == name)
                return &level->transform().GetChild(i)->sceneObject();
        return nullptr;
    }
};

}  // namespace

GRAVIK_REFLECT(PlaytestKeys, "Test.PlaytestKeys") {
    type.Base<Behaviour>();
}

// The fixture level of tests/content/saving played by its input script, frame by frame, on a
// fresh data folder; what is restored is read back from the scene and from the save file.
class SavingRunTest : public EngineTest {
protected:
    void SetUp() override {
        const char* content = std::getenv("GRAVIK_CONTENT_DIR");
        ASSERT_TRUE(content) << "ctest sets GRAVIK_CONTENT_DIR";
        fixture = std::filesystem::path(content) / ".." / "tests" / "content" / "saving";
        Content::SetRoot(fixture);
        EngineTest::SetUp();
        InputSystem::Reset();
        InputSystem::Install(world());
        StartSaveOver();
    }
    void TearDown() override {
        EngineTest::TearDown();
        InputSystem::Reset();
        Content::Reset();
    }

    SaveFile OnDisk() const {
        const auto bytes = Files::ReadAllBytes(SaveFileManager::FilePath());
        EXPECT_TRUE(bytes.Ok());
        auto decoded = Serializer::TryDeserializeValue<std::pair<std::string, SaveFile>>(
            bytes.Ok() ? bytes.Value() : std::vector<uint8_t>{}, DataFormat::Binary);
        EXPECT_TRUE(decoded.Ok()) << decoded.Error();
        return decoded.Ok() ? decoded.Value().second : SaveFile{};
    }

    std::filesystem::path fixture;
};

TEST_F(SavingRunTest, ThePlaytestScriptRestoresTheCheckpointAfterTheRestart) {
    auto script = InputScript::Load(fixture / "playtest.input");
    ASSERT_TRUE(script.Ok()) << script.Error();
    ASSERT_TRUE(InputSystem::PlayScript(script.Value()).Ok());
    ASSERT_TRUE(SceneManager::LoadScene("SavingFixtureScene"));
    LogCapture log;
    Step(100);

    // The checkpoint wrote the save: checkpoint 1 and the level's changes as typed JSON.
    const SaveFile saved = OnDisk();
    EXPECT_EQ(saved.CurrentCheckpoint(), 1);
    const SaveData record = saved.GetAndDeserializeSaveData();
    ASSERT_EQ(record.Instantiations.size(), 1u);
    EXPECT_EQ(record.Instantiations[0].TemplateGuid, kCrateGuid);
    EXPECT_EQ(record.Instantiations[0].Container, ContainerType::Towers);
    ASSERT_EQ(record.Destructions.size(), 1u);
    EXPECT_EQ(record.Destructions[0].SaveId, kBarrelId);
    EXPECT_EQ(record.Properties.size(), 4u);  // the counter, the lever's and the crate's positions, the door
    EXPECT_TRUE(log.Contains(LogType::Info, "Saving int property: /Level/Lever | Value: 2"));

    // After the restart: the state of the checkpoint, not of the frames played after it.
    SceneObject* lever = SceneObject::Find("Lever");
    ASSERT_NE(lever, nullptr);
    EXPECT_EQ(lever->GetComponent<TallyCounter>()->Count, 2);
    EXPECT_EQ(lever->transform().position(), Vector3(2, 0, 0));
    EXPECT_EQ(SceneObject::Find("Barrel"), nullptr);
    EXPECT_EQ(SceneObject::Find("Door"), nullptr);  // there, but inactive
    EXPECT_NE(SaveManager::Current()->Savers.count(kDoorId), 0u);
    Transform* towers = ContainerManager::Get(ContainerType::Towers);
    ASSERT_EQ(towers->childCount(), 1);
    EXPECT_EQ(towers->GetChild(0)->sceneObject().GetComponent<Saver>()->SaveId(),
              record.Instantiations[0].SaveId);
    EXPECT_EQ(towers->GetChild(0)->position(), Vector3(4, 4, 0));
    EXPECT_EQ(log.Count(LogType::Error), 0u) << ::testing::PrintToString(log.Messages(LogType::Error));
    // And the restored level stores the same record again at its next checkpoint.
    EXPECT_EQ(SaveManager::GetSaveDataSnapshot(), record);
}
