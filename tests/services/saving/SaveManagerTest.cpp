/*
 * Runs a small level through the whole save cycle: objects are changed, created and destroyed, a
 * checkpoint stores the record, and loading the scene again applies it to freshly built objects.
 * The save manager collects creations and destructions while the level runs and gathers changed
 * properties when a snapshot is asked for; PerformSave writes that snapshot into the progress
 * save. A record finds its object by save id, and a created object also by the guid of its
 * template. Loading replaces the scene's objects and the manager, so pointers have to be fetched
 * again after each LoadLevel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "ContentFolder.h"
#include "EngineTest.h"
#include "FreshSave.h"
#include "SavingFixture.h"
#include "core/objects/ContainerManager.h"
#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "scripting/CheckpointTrigger.h"
#include "services/saving/ResourceDatabase.h"
#include "services/saving/ResourceReferenceResolver.h"
#include "services/saving/SaveDestruction.h"
#include "services/saving/SaveInstantiation.h"
#include "services/saving/SaveManager.h"
#include "services/saving/SaveObjectActive.h"
#include "services/saving/SaveProperty.h"
#include "services/saving/SaveTransform.h"
#include "services/saving/Saver.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"

using namespace engine;
using namespace Gravik;

namespace {

// The same ids are written out as plain text in the level and crate JSON below, so a change here
// has to be made there too.
constexpr const char* kCrateGuid = "0123456789abcdef0123456789abcdef";
constexpr const char* kLeverId = "11111111-1111-4111-8111-111111111111";
constexpr const char* kBarrelId = "22222222-2222-4222-8222-222222222222";
constexpr const char* kDoorId = "33333333-3333-4333-8333-333333333333";
constexpr const char* kDoorActiveId = "44444444-4444-4444-8444-444444444444";

// The manager first, so the saved objects' creation hooks run with a manager; the same level
// with the manager last (kManagerLast) has them run before it.
constexpr const char* kManagerObject =
    R"({"id":1,"name":"SaveManager","components":[{"type":"SaveManager"}]})";
// The lever has a count and a position to save, the barrel can only be recorded as destroyed, and
// the door saves whether it is active. The line of the manager must stay equal to kManagerObject
// followed by a comma and a line break, because one test cuts out exactly that text.
constexpr const char* kLevel = R"({"objects":[
  {"id":1,"name":"SaveManager","components":[{"type":"SaveManager"}]},
  {"id":2,"name":"Level","children":[
    {"id":3,"name":"Lever","transform":{"position":[1,0,0]},"components":[
      {"type":"Test.TallyCounter"},{"type":"SaveProperty"},{"type":"SaveTransform"},
      {"type":"Saver","fields":{"saveId":"11111111-1111-4111-8111-111111111111"}}]},
    {"id":4,"name":"Barrel","components":[
      {"type":"SaveDestruction"},{"type":"Saver","fields":{"saveId":"22222222-2222-4222-8222-222222222222"}}]},
    {"id":5,"name":"Door","components":[
      {"type":"SaveObjectActive","fields":{"boolSaver":"44444444-4444-4444-8444-444444444444"}},
      {"type":"Saver","fields":{"saveId":"33333333-3333-4333-8333-333333333333"}}]}
  ]}
]})";

// The guid of the template appears twice: as the file's own id and in SaveInstantiation, which
// puts it into the record so that a restore can find the template again. The Saver has no id here,
// since each copy needs one of its own.
constexpr const char* kCrate = R"({"$guid":"0123456789abcdef0123456789abcdef","objects":[{"name":"Crate",
  "components":[{"type":"Test.TallyCounter"},{"type":"SaveProperty"},{"type":"SaveTransform"},
    {"type":"SaveInstantiation","fields":{"TemplateGuid":"0123456789abcdef0123456789abcdef"}},
    {"type":"SaveDestruction"},{"type":"Saver"}]}]})";

}  // namespace

// Makes the component known under the type name that the level and the crate use in their JSON.
GRAVIK_REFLECT(TallyCounter, "Test.TallyCounter") {
    type.Base<Behaviour>().Field("Count", &TallyCounter::Count);
}

// A level scene of saved objects in a content folder of its own, and an empty data folder with the
// progress save at checkpoint 1 of level 1.1.
class SaveLevelTest : public EngineTest {
protected:
    // The content files and the game mode are in place before the base set-up runs, and the save
    // is started over before the progress is written, so that the progress lands in the new save.
    void SetUp() override {
        content.Write("BuildSettings.json", R"({"scenes":["Scenes/SavedObjectsScene"]})");
        content.Write("Scenes/SavedObjectsScene.json", kLevel);
        content.Write("Resources/Templates/Crate.json", kCrate);
        content.Write("Resources/ResourceDatabase.json",
                      std::string(R"({"$type":"ResourceDatabase","resources":{")") + kCrateGuid +
                          R"(":{"$asset":"Templates/Crate"}}})");
        GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::Gravik;
        EngineTest::SetUp();
        StartSaveOver();
        // The checkpoint must not be 0 here: at checkpoint 0 a load restores nothing, and the
        // tests of restoring would find only authored values.
        SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.SetCurrentLevel(1, 1, 1); });
    }
    void TearDown() override { EngineTest::TearDown(); }

    // Loads (or reloads) the level and runs its first frame, after which the manager has started.
    void LoadLevel() {
        // A fatal assertion returns from this helper only, not from the test that called it.
        ASSERT_TRUE(SceneManager::LoadScene("SavedObjectsScene"));
        Step();
        ASSERT_NE(SaveManager::Current(), nullptr);
        ASSERT_TRUE(SaveManager::Current()->HasStarted);
    }
    static SceneObject* Find(const std::string& name) { return SceneObject::Find(name); }
    // A child of the level root, active or not.
    static SceneObject* Child(const std::string& name) {
        // Walks the children by index, so a deactivated object such as the door is found as well.
        // The result is null if no child has the name.
        Transform& level = Find("Level")->transform();
        for (int i = 0; i < level.childCount(); ++i)
            if (level.GetChild(i)->name() == name) return &level.GetChild(i)->sceneObject();
        return nullptr;
    }
    // This is the template itself and not a copy, so tests read it or instantiate it but do not
    // change it.
    static SceneObject* Crate() { return ResourceDatabase::GetResourceByGuid<SceneObject>(kCrateGuid); }
    // A crate made during play, as a tower build or a loot drop makes one.
    static SceneObject* MakeCrate(ContainerType container, const Vector3& position, int32_t count) {
        // The container is given as the parent at creation and not set afterwards, because the
        // instantiation is recorded at that moment, together with the container's kind.
        SceneObject* copy = Instantiate(*Crate(), ContainerManager::Get(container));
        copy->transform().SetPosition(position);
        copy->GetComponent<TallyCounter>()->Count = count;
        return copy;
    }
    static std::vector<SceneObject*> CratesUnder(ContainerType container) {
        std::vector<SceneObject*> out;
        Transform* parent = ContainerManager::Get(container);
        for (int i = 0; i < parent->childCount(); ++i) out.push_back(&parent->GetChild(i)->sceneObject());
        return out;
    }
    // Changes every kind of saved state, checkpoints, reloads and checks it all came back.
    void CheckpointRoundTrip();
    // Reads the record held in the progress save, as opposed to GetSaveDataSnapshot, which
    // describes the level as it is now.
    static SaveData Stored() { return SaveFileManager::ReadOnlyState().GetAndDeserializeSaveData(); }

    ContentFolder content;
};

TEST_F(SaveLevelTest, ACheckpointRestoresCreatedDestroyedAndChangedObjects) {
    CheckpointRoundTrip();
}

TEST_F(SaveLevelTest, TheRoundTripHoldsWithTheManagerCreatedAfterTheSavedObjects) {
    std::string level = kLevel;
    const std::string manager = std::string(kManagerObject) + ",\n";
    // Moves the manager from the front of the object list to its end. The last ']' in the text
    // closes that list, so inserting before it, with a comma in front, adds a final element.
    level.erase(level.find(manager), manager.size());
    level.insert(level.rfind(']'), "," + std::string(kManagerObject));
    // Replaces the level file from SetUp, which works because the scene has not been loaded yet.
    content.Write("Scenes/SavedObjectsScene.json", level);
    CheckpointRoundTrip();
}

void SaveLevelTest::CheckpointRoundTrip() {
    LoadLevel();
    SceneObject* lever = Find("Lever");
    lever->GetComponent<TallyCounter>()->Count = 4;
    lever->transform().SetPosition({3, 2, 0});
    Find("Door")->SetActive(false);
    Object::Destroy(Find("Barrel"));
    SceneObject* made = MakeCrate(ContainerType::Towers, {5, 5, 0}, 9);
    // The id is copied as text, since the crate itself is gone after the reload and the restored
    // one has to be compared with it.
    const std::string madeId = made->GetComponent<Saver>()->SaveId();
    EXPECT_NE(madeId, Crate()->GetComponent<Saver>()->SaveId());  // made during play: a fresh id
    // Lets the destruction of the barrel take effect, so that it is part of the record when the
    // checkpoint is stored.
    Step();

    ASSERT_TRUE(CheckpointTrigger::PerformSave(2));
    EXPECT_EQ(SaveFileManager::ReadOnlyState().CurrentCheckpoint(), 2);
    // A copy of the record, kept for the comparison after the reload.
    const SaveData stored = Stored();
    ASSERT_EQ(stored.Instantiations.size(), 1u);
    EXPECT_EQ(stored.Instantiations[0], (SaveInstantiationData{madeId, ContainerType::Towers, kCrateGuid}));
    ASSERT_EQ(stored.Destructions.size(), 1u);
    EXPECT_EQ(stored.Destructions[0].SaveId, kBarrelId);

    // The level played on past the checkpoint is thrown away by the reload.
    Find("Lever")->GetComponent<TallyCounter>()->Count = 99;
    LoadLevel();

    // The earlier pointer belonged to the scene that was unloaded.
    lever = Find("Lever");
    EXPECT_EQ(lever->GetComponent<TallyCounter>()->Count, 4);
    EXPECT_EQ(lever->transform().position(), Vector3(3, 2, 0));
    EXPECT_EQ(Find("Barrel"), nullptr);
    ASSERT_NE(Child("Door"), nullptr);
    EXPECT_FALSE(Child("Door")->activeSelf());
    const std::vector<SceneObject*> crates = CratesUnder(ContainerType::Towers);
    // Exactly one crate: none would mean the creation was not replayed, two that it was replayed
    // twice.
    ASSERT_EQ(crates.size(), 1u);
    // The restored crate must get its old id back, because its count and position are stored under
    // that id and could not be matched otherwise.
    EXPECT_EQ(crates[0]->GetComponent<Saver>()->SaveId(), madeId);
    EXPECT_EQ(crates[0]->GetComponent<TallyCounter>()->Count, 9);
    EXPECT_EQ(crates[0]->transform().position(), Vector3(5, 5, 0));
    EXPECT_EQ(SaveManager::Current()->Savers.at(madeId).get(), crates[0]->GetComponent<Saver>());

    // Restored values differ from the authored ones, so the next checkpoint stores them again.
    EXPECT_EQ(SaveManager::GetSaveDataSnapshot(), stored);
}

TEST_F(SaveLevelTest, ADeactivatedObjectStaysInactiveAcrossReloads) {
    LoadLevel();
    Find("Door")->SetActive(false);
    CheckpointTrigger::PerformSave(2);
    const SaveData stored = Stored();
    // The lever was not touched, so its count and position equal their defaults and are left out;
    // the door's state is the only entry.
    ASSERT_EQ(stored.Properties.size(), 1u);
    EXPECT_EQ(stored.Properties[0].PropertyId, kDoorActiveId);
    EXPECT_EQ(stored.Properties[0].SaveId, kDoorId);
    // The second round matters most. The door's default has to be the authored active state; if it
    // were taken after the restore, the inactive door would look unchanged, the next save would
    // drop it, and the following load would show it active again.
    for (int reload = 0; reload < 2; ++reload) {
        LoadLevel();
        ASSERT_NE(Child("Door"), nullptr);
        EXPECT_FALSE(Child("Door")->activeSelf());
        CheckpointTrigger::PerformSave(2);
    }
    EXPECT_EQ(Stored(), stored);
}

TEST_F(SaveLevelTest, ADestroyedObjectStaysDestroyedAndIsRecordedOnce) {
    LoadLevel();
    Object::Destroy(Find("Barrel"));
    Step();
    // On each load the restore destroys the barrel again. That destruction must not add a second
    // record, or the list would grow by one with every round.
    for (int reload = 0; reload < 4; ++reload) {
        SCOPED_TRACE(reload);
        CheckpointTrigger::PerformSave(3);
        LoadLevel();
        EXPECT_EQ(Find("Barrel"), nullptr);
        const SaveData& snapshot = SaveManager::GetSaveDataSnapshot();
        ASSERT_EQ(snapshot.Destructions.size(), 1u);
        EXPECT_EQ(snapshot.Destructions[0].SaveId, kBarrelId);
        // The unloaded level's objects are freed after the new manager exists; none of them counts.
        EXPECT_EQ(SaveManager::Current()->Savers.count(kLeverId), 1u);
    }
}

TEST_F(SaveLevelTest, AnObjectMadeAndDestroyedDuringPlayLeavesOnlyADestruction) {
    LoadLevel();
    SceneObject* made = MakeCrate(ContainerType::Loot, {1, 1, 0}, 2);
    // Taken before the object is destroyed, as the component cannot be asked afterwards.
    const std::string id = made->GetComponent<Saver>()->SaveId();
    made->transform().SetPosition({2, 2, 0});
    EXPECT_EQ(SaveManager::GetSaveDataSnapshot().Instantiations.size(), 1u);
    Object::Destroy(made);
    Step();
    const SaveData& snapshot = SaveManager::GetSaveDataSnapshot();
    // Destroying the crate withdraws the record of its creation, and its properties disappear too,
    // so a restore does not build an object only to remove it. The destruction is still listed
    // under the crate's id.
    EXPECT_TRUE(snapshot.Instantiations.empty());
    EXPECT_TRUE(std::none_of(snapshot.Properties.begin(), snapshot.Properties.end(),
                             [&](const auto& p) { return p.SaveId == id; }));
    ASSERT_EQ(snapshot.Destructions.size(), 1u);
    EXPECT_EQ(snapshot.Destructions[0].SaveId, id);
}

TEST_F(SaveLevelTest, AtCheckpointZeroNothingIsRestoredAndTheRestartSaveTakesOver) {
    LoadLevel();
    // Gives the progress save a record that is not empty, so that the checks below can tell "not
    // restored" from "nothing stored".
    Find("Lever")->GetComponent<TallyCounter>()->Count = 4;
    Object::Destroy(Find("Barrel"));
    Step();
    CheckpointTrigger::PerformSave(2);
    const std::string restartId = SaveFileManager::RetartSaveFileId();
    // The id of the restart save carries the level, so level 1.1 ends in "1-1".
    ASSERT_EQ(restartId, "__default.1-1");

    // No restart save yet (the level was chosen from a menu): the stored progress stays as it is.
    SaveFileManager::Save([](Ref<SaveFile>& f) {
        f.Value.CurrentCheckpoint(0);
        f.Value.NumScrap = 12;
    });
    LoadLevel();
    EXPECT_FALSE(SaveFileManager::FileExist(restartId));
    // The stored count is 4, but the lever shows its authored 0 because the checkpoint is 0.
    EXPECT_EQ(Find("Lever")->GetComponent<TallyCounter>()->Count, 0);
    EXPECT_NE(Find("Barrel"), nullptr);
    EXPECT_TRUE(SaveManager::Current()->SaveData.IsEmpty());
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 12);
    EXPECT_FALSE(Stored().IsEmpty());  // the record stays stored; it is only not restored

    // Entering through the previous level's exit writes the restart save at checkpoint 0.
    ASSERT_TRUE(CheckpointTrigger::PerformSave(0));
    ASSERT_TRUE(SaveFileManager::FileExist(restartId));
    // Makes the progress differ from the restart save just written: 40 scrap against 12, and a
    // destroyed barrel against none. After the load, 12 and an empty record show that the restart
    // save has replaced the progress.
    SaveFileManager::Save([](Ref<SaveFile>& f) {
        f.Value.NumScrap = 40;
        f.Value.SetAndSerializeSaveData(SaveData{{}, {{kBarrelId}}, {}});
    });
    LoadLevel();
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 12);
    EXPECT_TRUE(Stored().IsEmpty());
    EXPECT_NE(Find("Barrel"), nullptr);
}

TEST_F(SaveLevelTest, ARestartSaveThatCannotBeReadLeavesTheProgressAlone) {
    // Checkpoint 0 is what makes the load look for a restart save at all.
    SaveFileManager::Save([](Ref<SaveFile>& f) {
        f.Value.CurrentCheckpoint(0);
        f.Value.NumScrap = 12;
    });
    const std::filesystem::path restart = SaveFileManager::GetFilePath(SaveFileManager::RetartSaveFileId());
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the level loads.
    std::ofstream(restart, std::ios::binary) << "not a save";
    LogCapture log;
    LoadLevel();
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 12);
    // The level and the checkpoint survive as well as the scrap: a failed read must not leave the
    // progress half replaced.
    EXPECT_EQ(SaveFileManager::ReadOnlyState().CurrentProgressString(), "1.1.0");
    EXPECT_EQ(log.Count(LogType::Error), 1u) << ::testing::PrintToString(log.Messages(LogType::Error));
}

TEST_F(SaveLevelTest, ARecordThatCannotBeRestoredIsReportedAndTheOthersApply) {
    SaveData stored;
    // No resource in the database has this guid, so there is nothing to build the object from.
    stored.Instantiations = {{"aaaaaaaa-0000-4000-8000-000000000000", ContainerType::Monsters,
                              "ffffffffffffffffffffffffffffffff"}};
    // One row of the wrong kind, one good row, one for an unknown saver and one for an unknown
    // property. The good row sits among the bad ones to show that a failure does not stop the
    // rest.
    stored.Properties = {{kLeverId, "TallyCounter.Count", 2.5f},
                         {kLeverId, "p", Vector3(7, 0, 0)},
                         {"no-such-saver", "TallyCounter.Count", int32_t{1}},
                         {kLeverId, "NoSuchProperty", int32_t{1}}};
    // Written straight into the progress save, since playing the level could not produce such a
    // record.
    SaveFileManager::Save([&](Ref<SaveFile>& f) { f.Value.SetAndSerializeSaveData(stored); });
    LogCapture log;
    LoadLevel();

    const auto errors = log.Messages(LogType::Error);
    // Two errors for four records that cannot be applied: the missing template and the wrong kind
    // are reported, while the unknown saver and the unknown property are passed over without an
    // error.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    // Creations are restored before properties, so that the values stored for a created object
    // find it in place. The order of the errors shows this.
    EXPECT_EQ(errors[0],
              "Template cannot be null. Failed to instantiate template with guid "
              "'ffffffffffffffffffffffffffffffff' "
              "as child of container 'Monsters'");
    EXPECT_NE(
        errors[1].find("'TallyCounter.Count' of Saver '" + std::string(kLeverId) + "' is a float, not a int"),
        std::string::npos)
        << errors[1];
    SceneObject* lever = Find("Lever");
    // A float is not rounded into an integer count, so 2.5 is dropped and the count keeps its
    // authored 0.
    EXPECT_EQ(lever->GetComponent<TallyCounter>()->Count, 0);
    EXPECT_EQ(lever->transform().position(), Vector3(7, 0, 0));
    // The record whose template is missing stays, for a later build that has it.
    EXPECT_EQ(SaveManager::Current()->SaveData.Instantiations, stored.Instantiations);
}

TEST_F(SaveLevelTest, ATakenSaveIdIsRefusedWithBothObjectsNamed) {
    LoadLevel();
    Saver* door = Find("Door")->GetComponent<Saver>();
    LogCapture log;
    // The lever holds this id already.
    door->SetSaveId(kLeverId);
    const auto errors = log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "[1/2] Save id '" + std::string(kLeverId) + "' already exists for '/Level/Door'");
    EXPECT_EQ(errors[1], "[2/2] The other object is located at '/Level/Lever'");
    const auto& savers = SaveManager::Current()->Savers;
    // The first owner keeps its entry. The door loses its old entry and gets no new one, although
    // it reports the id it asked for, so at this point the manager does not know the door under
    // any id.
    EXPECT_EQ(savers.at(kLeverId).get(), Find("Lever")->GetComponent<Saver>());
    EXPECT_EQ(savers.count(kDoorId), 0u);
    EXPECT_EQ(door->SaveId(), kLeverId);

    // The id of a destroyed saver is free again.
    Object::Destroy(Find("Lever"));
    Step();
    log.Clear();
    // The door already carries this id, so setting it must not stop at "unchanged": the call still
    // has to enter the door in the manager's map.
    door->SetSaveId(kLeverId);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // The reference is to the manager's own map, so it shows the entry just made.
    EXPECT_EQ(savers.at(kLeverId).get(), door);
}

TEST_F(SaveLevelTest, OnlyObjectsMadeUnderAContainerAreRecorded) {
    LoadLevel();
    Transform* level = Find("Level")->GetComponent<Transform>();
    struct Case {
        const char* parent;
        bool recorded;
    };
    // The container is recognised by the exact name of the parent: "towers" differs in one
    // letter's case and is refused like any other name.
    for (const Case& c : {Case{"Towers", true}, Case{"towers", false}, Case{"Shelf", false}}) {
        SCOPED_TRACE(c.parent);
        SceneObject* parent = SceneObject::Create(c.parent, level);
        // Drops whatever the previous pass recorded, so the count below is about this crate alone.
        SaveManager::Current()->SaveData.Clear();
        LogCapture log;
        Instantiate(*Crate(), &parent->transform());
        EXPECT_EQ(SaveManager::Current()->SaveData.Instantiations.size(), c.recorded ? 1u : 0u);
        if (!c.recorded) {
            EXPECT_TRUE(
                log.Contains(LogType::Error, std::string("Parent of SaveInstantiate game object must be a "
                                                         "valid container. \"") +
                                                 c.parent + "\" is not a valid container."));
        }
        // Removes the parent together with its crate before the next pass creates another one.
        Object::Destroy(parent);
        Step();
    }
}

TEST_F(SaveLevelTest, DisabledActionsFollowTheirOwnRules) {
    LoadLevel();
    SceneObject* lever = Find("Lever");
    lever->GetComponent<TallyCounter>()->Count = 5;
    lever->transform().SetPosition({4, 0, 0});
    // A disabled SaveProperty neither writes nor restores; a disabled SaveTransform still writes.
    lever->GetComponent<SaveProperty>()->SetEnabled(false);
    lever->GetComponent<SaveTransform>()->SetEnabled(false);
    const SaveData& snapshot = SaveManager::GetSaveDataSnapshot();
    // Both the count and the position were changed, but only the position, kept by the
    // SaveTransform, reaches the snapshot.
    ASSERT_EQ(snapshot.Properties.size(), 1u);
    EXPECT_EQ(snapshot.Properties[0].PropertyId, "p");
    // The look-up by id gives null for both components while they are disabled, even for the one
    // that still writes. Writing and looking up therefore treat the enabled flag separately.
    EXPECT_EQ(lever->GetComponent<SaveProperty>()->GetPropertySaver("TallyCounter.Count"), nullptr);
    EXPECT_EQ(lever->GetComponent<SaveTransform>()->GetPropertySaver("p"), nullptr);
}

TEST_F(SaveLevelTest, QuittingRecordsNoDestructions) {
    LoadLevel();
    // Has to come before the Destroy: once the app is quitting, objects going away are part of
    // shutting down, and recording them would empty the level at the next load.
    world().Quit();
    Object::Destroy(Find("Barrel"));
    Step();
    EXPECT_TRUE(SaveManager::GetSaveDataSnapshot().Destructions.empty());
}

TEST_F(SaveLevelTest, TheResourceDatabaseFindsTemplatesByIdAndType) {
    EXPECT_NE(ResourceDatabase::GetResourceByGuid<SceneObject>(kCrateGuid), nullptr);
    EXPECT_EQ(ResourceDatabase::GetResourceByGuid<DataAsset>(kCrateGuid), nullptr);  // not that type
    EXPECT_EQ(ResourceDatabase::GetResourceByGuid<SceneObject>("00000000000000000000000000000000"), nullptr);

    ResourceReferenceResolver resolver;
    Object* found = nullptr;
    EXPECT_TRUE(resolver.TryResolveReference(kCrateGuid, found));
    EXPECT_EQ(found, Crate());
    // A failed look-up also resets the result to null, so the crate found just before does not
    // linger in it.
    EXPECT_FALSE(resolver.TryResolveReference("missing", found));
    EXPECT_EQ(found, nullptr);
    // Starts with some text to show that CanReference overwrites the id. It comes back empty even
    // though the answer is true.
    std::string id = "stale";
    EXPECT_TRUE(resolver.CanReference(Crate(), id));
    EXPECT_TRUE(id.empty());
    EXPECT_FALSE(resolver.CanReference(nullptr, id));
}

TEST(ResourceDatabaseMissing, EveryLookupGivesNoneAfterOneError) {
    // A content folder without a resource database in it.
    ContentFolder empty;
    LogCapture log;
    EXPECT_EQ(ResourceDatabase::GetResourceByGuid<SceneObject>("0123456789abcdef0123456789abcdef"), nullptr);
    EXPECT_EQ(ResourceDatabase::GetResourceByGuid<SceneObject>("0123456789abcdef0123456789abcdef"), nullptr);
    // Two look-ups but one error: the missing database is reported once and not for every request.
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(SaveLevelTest, InformationLinesAppearOnlyWhenLoggingIsOn) {
    for (bool logging : {false, true}) {
        SCOPED_TRACE(logging);
        // Nothing is saved in this test, so the second pass starts from the same authored level as
        // the first. The load also creates a new manager, which is why the logging flag is set
        // after it.
        LoadLevel();
        SaveManager::Current()->EnableLogging = logging;
        // Created after the load, so that messages from loading are not counted.
        LogCapture log;
        Find("Lever")->GetComponent<TallyCounter>()->Count = 4;
        Find("Lever")->transform().SetPosition({0, 1, 0});
        Find("Door")->SetActive(false);
        MakeCrate(ContainerType::Misc, {}, 0);
        Object::Destroy(Find("Barrel"));
        Step();
        SaveManager::GetSaveDataSnapshot();
        // The order is part of the check: creation, destruction, then the properties of one saver
        // after another, with the lever and the door before the crate. Only the int lines show a
        // value.
        const std::vector<std::string> expected = {
            "Saving instantiation: /Level/Misc/Crate",
            "Saving destruction: /Level/Barrel",
            "Saving int property: /Level/Lever | Value: 4",
            "Saving Vector3 property: /Level/Lever",
            "Saving game object active: /Level/Door",
            // Made during play: the restore makes it from its template, so all of it is stored.
            "Saving int property: /Level/Misc/Crate | Value: 0",
            "Saving Vector3 property: /Level/Misc/Crate",
        };
        EXPECT_EQ(log.Messages(LogType::Info), logging ? expected : std::vector<std::string>{});
    }
}

TEST_F(SaveLevelTest, ASaverAddedAgainReplacesTheOldOneAndTakesItsDefaultWhenLate) {
    LoadLevel();
    SaveProperty* property = Find("Lever")->GetComponent<SaveProperty>();
    // Two variables with different values, so it can be told which of the two "Lever.Angle" savers
    // is in use.
    float first = 1.0f, second = 2.0f;
    property->TryAddFloatProperty({"Lever.Angle", [&] { return first; }, [&](float v) { first = v; }});
    // Captures nothing, so it can stay registered after the locals here are gone.
    property->TryAddFloatProperty({"Lever.Speed", [] { return 0.0f; }, [](float) {}});
    property->TryAddFloatProperty({"Lever.Angle", [&] { return second; }, [&](float v) { second = v; }});
    // Three additions leave two entries: the second "Lever.Angle" removes the first and goes to
    // the end, behind "Lever.Speed".
    ASSERT_EQ(property->FloatProperties.size(), 2u);
    EXPECT_EQ(property->FloatProperties.back()->PropertyId, "Lever.Angle");
    // Added after set-up: its default is the value at the time it was added, not zero.
    EXPECT_TRUE(SaveManager::GetSaveDataSnapshot().Properties.empty());
    // The default was taken as 2 when the saver was added, so 3 is a change. With a default of
    // zero, the check above would already have found the 2.
    second = 3.0f;
    const auto& properties = SaveManager::GetSaveDataSnapshot().Properties;
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_TRUE(saved_value::Same(properties[0].Value, SavedValue(3.0f)));
    // From here on the property is absent from snapshots although its value still differs from the
    // default. It also takes away the getter that refers to a local of this test.
    property->TryRemoveFloatProperty("Lever.Angle");
    EXPECT_TRUE(SaveManager::GetSaveDataSnapshot().Properties.empty());
}
