/*
 * Checks the component that replaces the current save with a prepared one when its scene starts.
 * Each case writes bytes into a content folder, loads them as a text asset, puts a LoadSaveFile on
 * an object and steps the world one frame. The outcome is then read from the save on disk, from
 * the in-memory view with its staged changes, and from the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ContentFolder.h"
#include "SessionFixture.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "services/session/LoadSaveFile.h"

using namespace engine;
using namespace Gravik;

namespace {

class LoadSaveFileTest : public SessionFixture {
protected:
    // The values differ from the starting ones, so a save that was not replaced cannot pass for
    // this record.
    static SaveFile Prepared() {
        SaveFile file = SaveFile::Default();
        file.SetCurrentLevel(2, 3, 1);
        file.NumScrap = 77;
        return file;
    }
    static std::string Text(const std::vector<uint8_t>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    }

    // Runs a scene frame with a LoadSaveFile reading the given content file as its bytes.
    void StartWith(LoadSaveFile::SaveFileType type, const std::string* bytes) {
        // A null pointer leaves the component without an asset. The file has to be written before
        // Resources::Load below asks for it.
        if (bytes) content.Write("Resources/Saves/Prepared.bytes", *bytes);
        SceneObject* object = SceneObject::Create("Loader");
        auto* loader = object->AddComponent<LoadSaveFile>();
        loader->FileType = type;
        if (bytes) loader->SaveFileBytes = Resources::Load<TextAsset>("Saves/Prepared");
        // The component does its work during this frame, so the fields must be set before it and
        // results read after it.
        world.Step(1.0f / 60.0f);
    }

    ContentFolder content;
    World world;
};

TEST_F(LoadSaveFileTest, APreparedRecordReplacesTheSaveAndIsWritten) {
    const SaveFile prepared = Prepared();
    const std::pair<std::string, SaveFile> envelope("SaveFile", prepared);
    // The same record is given once inside the named pair that save files use and once bare. Both
    // forms must load.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a save file", Text(Serializer::SerializeValue(envelope, DataFormat::Binary))},
        {"a bare record", Text(Serializer::SerializeValue(prepared, DataFormat::Binary))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the starting values back on disk, so the second case cannot pass on what the first
        // one wrote. The staged list is emptied too, or the second case would read 77 + 5 + 5.
        SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value = SaveFile::Default(); });
        SaveFileManager::ClearStagedChanges();
        SaveFileManager::Stage(AddScrap(5));
        StartWith(LoadSaveFile::SaveFileType::Bytes, &c.bytes);
        EXPECT_EQ(Json(OnDisk()), Json(prepared));
        // Staged changes stay staged, on top of the prepared record.
        EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 82);
        // Both cases use the same resource path, so the loaded asset is dropped before other bytes
        // are written there.
        Resources::UnloadAll();
    }
}

TEST_F(LoadSaveFileTest, BytesThatHoldNoSaveRecordKeepTheSave) {
    SaveFileManager::Save(AddScrap(3));
    // Correctly encoded data of the wrong kind: it can be decoded, yet it is no save record.
    const std::string settings = Text(Serializer::SerializeValue(
        std::pair<std::string, Settings>("Settings", Settings{}), DataFormat::Binary));
    const std::string noise = "\x93\x01\xff garbage";
    // The last column is the text the error must contain: the asset path when the content is
    // wrong, the field when no asset is set, and the object's name when the file type is Asset.
    const struct {
        const char* what;
        LoadSaveFile::SaveFileType type;
        const std::string* bytes;
        const char* named;
    } cases[] = {
        {"noise", LoadSaveFile::SaveFileType::Bytes, &noise, "Saves/Prepared"},
        {"settings", LoadSaveFile::SaveFileType::Bytes, &settings, "Saves/Prepared"},
        {"no asset", LoadSaveFile::SaveFileType::Bytes, nullptr, "SaveFileBytes"},
        {"session asset", LoadSaveFile::SaveFileType::Asset, nullptr, "Loader"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        StartWith(c.type, c.bytes);
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, c.named));
        // The 3 saved before the loop must survive each case, so a failed load may not write
        // starting values over it.
        EXPECT_EQ(OnDisk().NumScrap, 3);
        Resources::UnloadAll();
    }
}

}  // namespace
