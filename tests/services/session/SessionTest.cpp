/*
 * Checks how the save file manager keeps three things in step: the committed record, the list of
 * staged changes on top of it, and the file on disk. A read gives the committed record with the
 * staged changes applied in order, while a save writes committed data only. Tests change state
 * through Save or Stage, then compare ReadOnlyState with what OnDisk decodes. File names depend on
 * edition and id, so switching either one selects another file. The later tests damage the file or
 * block the write, and check what is kept in memory and on disk.
 */
#include <gtest/gtest.h>

#include <random>

#include "SessionFixture.h"
#include "engine/base/Log.h"

using namespace Gravik;

using Game = GravikApplicationSettings::Game;
using engine::LogType;

class SessionTest : public SessionFixture {};

TEST_F(SessionTest, FileNamesCarryTheEditionTheRecordAndTheId) {
    struct Case {
        Game edition;
        const char* main;
        const char* restart;
    };
    // The edition comes first in lower case, then the kind of record, then the id. The restart
    // name adds chapter and level but not the checkpoint, so 2.3.1 gives 2-3.
    const Case cases[] = {
        {Game::Gravik, "gravik.savefile.__default.dat", "gravik.savefile.__default.2-3.dat"},
        {Game::GravikClassicTD, "gravikclassictd.savefile.__default.dat",
         "gravikclassictd.savefile.__default.2-3.dat"},
        {Game::GravikPrologue, "gravikprologue.savefile.__default.dat",
         "gravikprologue.savefile.__default.2-3.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.main);
        SetEdition(c.edition);
        EXPECT_EQ(SaveFileManager::GetFileName(SaveFileManager::DefaultFileId), c.main);
        EXPECT_EQ(SaveFileManager::FilePath(), folder / c.main);
        // The restart id is built from the current progress, so the level has to be set before the
        // name is asked for.
        SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.SetCurrentLevel(2, 3, 1); });
        EXPECT_EQ(SaveFileManager::GetFileName(SaveFileManager::RetartSaveFileId()), c.restart);
    }
}

TEST_F(SessionTest, TheFirstReadWithoutAFileGivesTheStartingValuesAndCreatesNoFile) {
    SaveFileManager::Load();
    EXPECT_EQ(Json(SaveFileManager::ReadOnlyState()), Json(SaveFileManager::DefaultState()));
    EXPECT_FALSE(SaveFileManager::FileExist(SaveFileManager::DefaultFileId));
    // Reading must leave the disk alone. Only a save may create the file.
    EXPECT_TRUE(FilesInFolder().empty());
}

TEST_F(SessionTest, StagedChangesShowInOrderAndStayOutOfTheFile) {
    SaveFileManager::Save(AppendToVersion("-committed"));
    SaveFileManager::Stage(AppendToVersion("-a"));
    SaveFileManager::Stage(AppendToVersion("-b"));
    // A record starts with the build's version text.
    const std::string start = SaveFileManager::DefaultState().Version;
    EXPECT_EQ(SaveFileManager::ReadOnlyState().Version, start + "-committed-a-b");
    // The file holds the committed suffix only. The two staged ones exist in the view alone.
    EXPECT_EQ(OnDisk().Version, start + "-committed");
}

TEST_F(SessionTest, SaveOfOneMutationWritesOnlyItAndKeepsTheStagedChanges) {
    SaveFileManager::Stage(AddScrap(5));
    std::vector<int> seen;
    // The handler receives the view with the staged changes already applied, so it shows what a
    // listener would see during the save.
    auto token = SaveFileManager::StateUpdated().Add([&](SaveFile view) { seen.push_back(view.NumScrap); });
    EXPECT_TRUE(SaveFileManager::Save(AddScrap(100)));
    SaveFileManager::StateUpdated().Remove(token);

    EXPECT_EQ(OnDisk().NumScrap, 100);
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 105);
    // Saving one mutation raises the event twice here. Both views hold 105, the saved 100 plus the
    // staged 5, so no listener sees a half-updated total.
    EXPECT_EQ(seen, (std::vector<int>{105, 105}));
}

TEST_F(SessionTest, StagedChangesSurviveLoadAndReplayOnTheCommittedState) {
    SaveFileManager::Stage(AddScrap(1));
    SaveFileManager::Stage(AddScrap(2));
    // Repeated reads rebuild from the committed state: the staged changes count once.
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 3);
    // The mutation sets the committed value to 10, and the staged 1 and 2 are then applied again
    // on top, giving 13. The second read would give 16 if staged changes were added to the
    // previous view.
    SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.NumScrap = 10; });
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 13);
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 13);

    // Another write of the file (as a second run would have left it), then a re-read.
    auto other = OnDisk();
    // Starts from the committed 10 on disk, so the new value can only reach the view through the
    // Load below. With the staged 3 that makes 43.
    other.NumScrap = 40;
    const auto bytes = engine::Serializer::SerializeValue(std::pair<std::string, SaveFile>("SaveFile", other),
                                                          engine::DataFormat::Binary);
    WriteBytes(SaveFileManager::FilePath(), bytes);
    SaveFileManager::Load();
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 43);
}

TEST_F(SessionTest, SaveStagedChangesCommitsEverythingAndEmptiesTheList) {
    SaveFileManager::Stage(AddScrap(2));
    SaveFileManager::Stage(AppendToVersion("x"));
    int events = 0;
    auto token = SaveFileManager::StateUpdated().Add([&](SaveFile) { ++events; });
    EXPECT_TRUE(SaveFileManager::SaveStagedChanges());
    // Two staged changes are committed together and announced once, not once for each change.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(OnDisk().NumScrap, 2);
    EXPECT_EQ(OnDisk().Version, SaveFileManager::DefaultState().Version + "x");

    // Nothing is left to replay: clearing the staged list changes nothing now.
    SaveFileManager::ClearStagedChanges();
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 2);
    // Clearing the empty list and reading afterwards add one event in total, even though no value
    // changed.
    EXPECT_EQ(events, 2);
    SaveFileManager::StateUpdated().Remove(token);
}

TEST_F(SessionTest, HasStagedChangedFollowsTheRebuildOfTheView) {
    SaveFileManager::ReadOnlyState();
    SaveFileManager::Stage(AddScrap(1));
    // The answer tells whether the view is out of date, not whether staged changes exist. One read
    // turns it false while the change is still staged.
    EXPECT_TRUE(SaveFileManager::HasStagedChanged());
    SaveFileManager::ReadOnlyState();
    EXPECT_FALSE(SaveFileManager::HasStagedChanged());

    // A handler reads the view inside the event, so the rebuild has happened by the time Stage returns.
    auto token = SaveFileManager::StateUpdated().Add([](SaveFile) {});
    // The handler takes the view by value, so the view must be rebuilt to call it, even though the
    // handler ignores it.
    SaveFileManager::Stage(AddScrap(1));
    EXPECT_FALSE(SaveFileManager::HasStagedChanged());
    SaveFileManager::StateUpdated().Remove(token);
    // Both changes are still staged and counted, although the check above answered false.
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 2);
}

TEST_F(SessionTest, ClearOfTheIdInUseDeletesItsRestartSavesAndStartsOver) {
    SaveFileManager::Save(AddScrap(7));
    // Each name differs from the cleared save in one part only: the id, the kind of record or the
    // edition. Deleting by too short a prefix would remove one of them.
    const auto keep = {"gravik.savefile.__other.dat", "gravik.settings.__default.dat",
                       "gravikclassictd.savefile.__default.dat"};
    for (const char* name : keep) WriteBytes(folder / name, {1, 2, 3});
    // Restart saves of two levels, only one of which matches the current progress. Both have to
    // go.
    for (const char* name : {"gravik.savefile.__default.1-0.dat", "gravik.savefile.__default.2-3.dat"})
        WriteBytes(folder / name, {1, 2, 3});
    SaveFileManager::Stage(AddScrap(1));

    EXPECT_TRUE(SaveFileManager::Clear(std::nullopt));

    // The main file is back in the list because clearing the id in use writes the starting values
    // to it again.
    std::vector<std::string> expected = {"gravik.savefile.__default.dat"};
    expected.insert(expected.end(), keep.begin(), keep.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesInFolder(), expected);
    EXPECT_EQ(Json(OnDisk()), Json(SaveFileManager::DefaultState()));
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 0);  // the staged change went too
}

TEST_F(SessionTest, ClearOfAnIdNotInUseDeletesFilesOnly) {
    SaveFileManager::Save(AddScrap(7));
    SaveFileManager::Stage(AddScrap(1));
    WriteBytes(folder / "gravik.savefile.slot2.dat", {1});
    EXPECT_TRUE(SaveFileManager::Clear("slot2"));
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"gravik.savefile.__default.dat"});
    // 7 committed plus 1 staged: clearing another id leaves the record in memory and the staged
    // list untouched.
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 8);
}

TEST_F(SessionTest, SavingUnderAnotherIdCopiesTheCommittedStateThere) {
    SaveFileManager::Save(AddScrap(3));
    SaveFileManager::Stage(AddScrap(1));
    const std::string restartId = SaveFileManager::RetartSaveFileId();
    // The Gravik edition starts at 1.0.0, hence 1-0 after the id.
    EXPECT_EQ(restartId, "__default.1-0");
    SaveFileManager::SetFileId(restartId);
    // Without a mutation, Save writes the committed record as it stands to the file of the current
    // id. The staged 1 is left out, so the copy holds 3.
    EXPECT_TRUE(SaveFileManager::Save());
    SaveFileManager::SetFileId(std::nullopt);
    EXPECT_EQ(SaveFileManager::FileId(), "__default");

    SaveFileManager::SetFileId(restartId);
    EXPECT_EQ(OnDisk().NumScrap, 3);
    SaveFileManager::UseDefaultFile();
    // Changing ids back and forth has not lost the staged change: 3 committed plus 1 staged.
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 4);
}

TEST_F(SessionTest, EachEditionKeepsItsOwnSave) {
    SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.SetCurrentLevel(3, 2, 1); });
    SetEdition(Game::GravikClassicTD);
    // No classic save exists yet, so this edition shows its own starting progress and not the
    // 3.2.1 just saved.
    EXPECT_EQ(SaveFileManager::ReadOnlyState().CurrentProgressString(), "1.1.0");
    SaveFileManager::Save(AddScrap(9));
    SetEdition(Game::Gravik);
    EXPECT_EQ(SaveFileManager::ReadOnlyState().CurrentProgressString(), "3.2.1");
    // The 9 went to the classic edition's file, so this save still has none.
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 0);
}

TEST_F(SessionTest, EveryFieldComesBackFromTheFile) {
    // Each number differs from the others, so two fields swapped while writing or reading would
    // show in the comparison.
    SaveFileManager::Save([](Ref<SaveFile>& f) {
        SaveFile& s = f.Value;
        s.Version = "1.2.3";
        s.SetCurrentLevel(2, 3, 1);
        s.SetUnlockedLevel(2, 4, 0);
        s.NumGreenPowerStones = 11;
        s.NumYellowPowerStones = 12;
        s.NumScrap = 13;
        s.NumGoldKeys = 14;
        s.NumSilverKeys = 15;
        s.DialogueManagerSaveData = "";  // empty, not absent
        s.SaveManagerSaveData = "{\"x\":1}";
        s.UnlockUpgrade(UpgradeType::Hero_Pickaxe);
        s.SetAllEquippedTowerData(
            {TowerType::AxeTurret, TowerType::None, TowerType::TarTrap, TowerType::ScattershotTurret});
    });
    const std::string written = Json(SaveFileManager::ReadOnlyState());
    // Reads the record from disk again, so the comparison below tests the file and not the copy
    // still in memory.
    SaveFileManager::Load();
    const SaveFile read = SaveFileManager::ReadOnlyState();
    EXPECT_EQ(Json(read), written);
    EXPECT_TRUE(read.DialogueManagerSaveData.has_value());
    // The string grows just as far as the unlocked position, so 120 characters put this upgrade at
    // position 119.
    EXPECT_EQ(read.UnlockedUpgradesString->size(), 120u);
}

// Bytes that do not hold a save: each loads as the starting values with one error naming the file,
// and the file is moved aside untouched so the next save cannot destroy it.
TEST_F(SessionTest, AnUnreadableSaveLoadsAsTheStartingValuesAndIsKeptAside) {
    SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.SetCurrentLevel(2, 1, 0); });
    const auto good = ReadBytes(SaveFileManager::FilePath());
    // Guards the truncated case: half of a very short file might hardly differ from an empty one.
    ASSERT_GT(good.size(), 8u);
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(12);
    std::vector<uint8_t> noise(200);
    for (auto& b : noise) b = static_cast<uint8_t>(random());
    // A correctly encoded pair with the right shape but another name and value type, so decoding
    // the container is not enough to accept it.
    const auto otherRecord = engine::Serializer::SerializeValue(std::pair<std::string, int>("Settings", 3),
                                                                engine::DataFormat::Binary);
    const std::string jsonText = "{\"Version\":\"x\"}";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"empty", {}},
        {"random bytes", noise},
        {"another record", otherRecord},
        {"another format", std::vector<uint8_t>(jsonText.begin(), jsonText.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder for each case, so a file set aside by an earlier case cannot satisfy
        // the checks.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        WriteBytes(SaveFileManager::FilePath(), c.bytes);
        engine::LogCapture log;
        SaveFileManager::Load();
        EXPECT_EQ(Json(SaveFileManager::ReadOnlyState()), Json(SaveFileManager::DefaultState()));
        ASSERT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, "gravik.savefile.__default.dat"));

        const auto aside = folder / "gravik.savefile.__default.dat.corrupt";
        EXPECT_EQ(ReadBytes(aside), c.bytes);
        EXPECT_TRUE(SaveFileManager::Save(AddScrap(1)));
        // Compared a second time after the save, since the new file is written under the original
        // name and must not touch the one set aside.
        EXPECT_EQ(ReadBytes(aside), c.bytes);
        // Starting from the default values, the count is exactly 1, so nothing from the unreadable
        // file was carried over.
        EXPECT_EQ(OnDisk().NumScrap, 1);
    }
}

TEST_F(SessionTest, ASaveInterruptedBeforeTheRenameLeavesThePreviousSave) {
    for (auto stage :
         {engine::AtomicWriteStage::AfterTemporaryWritten, engine::AtomicWriteStage::BeforeRename}) {
        SCOPED_TRACE(static_cast<int>(stage));
        // Sets the value rather than adding to it, so both rounds begin with 5 on disk whatever
        // the round before left in memory.
        SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.NumScrap = 5; });
        // The callback is asked at the stages of the write and ends it where it returns true.
        engine::Files::SetFailureInjection([stage](engine::AtomicWriteStage at) { return at == stage; });
        engine::LogCapture log;
        EXPECT_FALSE(SaveFileManager::Save(AddScrap(50)));
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        // Removed right away, because the injection is global and would also break the writes that
        // follow.
        engine::Files::SetFailureInjection({});

        // The next run reads the save from before the interruption.
        SaveFileManager::Load();
        EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 5);
        // Still the one error from the failed save, so the reload found a readable file and had
        // nothing to report.
        EXPECT_EQ(log.Count(LogType::Error), 1u);
    }
}

TEST_F(SessionTest, AnUnwritableDataFolderIsReportedAndPlayGoesOn) {
    SaveFileManager::Save(AddScrap(2));
    // A regular file where the folder should be: nothing can be created below it, even by root.
    const auto blocked = folder / "blocked";
    WriteBytes(blocked, {0});
    // The target lies below a regular file, so creating the folder fails regardless of
    // permissions.
    engine::PersistentData::SetFolder(blocked / "data");

    engine::LogCapture log;
    EXPECT_FALSE(SaveFileManager::Save(AddScrap(3)));
    // Nothing is staged, yet the call fails as well, because it still tries to write the file.
    EXPECT_FALSE(SaveFileManager::SaveStagedChanges());
    EXPECT_TRUE(log.Contains(LogType::Error, "could not save 'gravik.savefile.__default.dat'"));
    // 2 saved earlier plus 3 from the failed save: the mutation stays committed in memory even
    // though the write failed.
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 5);

    // Once the folder is back, the progress kept in memory reaches the file.
    engine::PersistentData::SetFolder(folder);
    // No mutation is passed, so the 5 that reaches the file can only come from memory.
    EXPECT_TRUE(SaveFileManager::Save());
    EXPECT_EQ(OnDisk().NumScrap, 5);
}

TEST_F(SessionTest, OutOfRangeValuesInAFileAreResetOnLoad) {
    SaveFileManager::Save([](Ref<SaveFile>& f) {
        // 99 is no tower kind and is reset to None, while the valid tower in the next slot must be
        // kept. Values are corrected one by one, not by discarding the record.
        f.Value.EquippedTower_2 = static_cast<TowerType>(99);
        f.Value.EquippedTower_3 = TowerType::TeslaTurret;
        // Bits 0, 16 and 30 are set. Only bit 0 belongs to a known tower, so 1 remains after
        // loading.
        f.Value.UnlockedTowers = static_cast<TowerFlags>(0x40010001);
        f.Value.UnlockedUpgradesString = std::string(500, '1');
    });
    engine::LogCapture log;
    SaveFileManager::Load();
    const SaveFile read = SaveFileManager::ReadOnlyState();
    EXPECT_EQ(read.EquippedTower_2, TowerType::None);
    EXPECT_EQ(read.EquippedTower_3, TowerType::TeslaTurret);
    EXPECT_EQ(static_cast<int32_t>(read.UnlockedTowers), 1);
    EXPECT_EQ(read.UnlockedUpgradesString->size(), SaveFile::kUpgradeCount);
    // One warning covers the slot, the flags and the shortened upgrade string together.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}
