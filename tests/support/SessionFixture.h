/*
 * Runs save and settings sessions against real files in a folder made for the test, without a
 * World. SetUp redirects persistent data before SetEdition loads either session, so the loads look
 * in the empty folder. Tests then stage or save changes through mutations such as AddScrap, and
 * compare the session's view with OnDisk, which decodes the main file itself. The byte helpers let
 * a test copy, damage or replace files behind the session's back.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FreshSave.h"
#include "engine/io/Files.h"
#include "engine/io/PersistentData.h"
#include "engine/io/Serializer.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "services/settings/SettingsManager.h"

namespace Gravik {

// Each test gets an empty data folder of its own and the sessions pointed at it, with nothing
// staged, the default file in use and the full game as the edition.
class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder =
            std::filesystem::temp_directory_path() / ("gravik-session-" + std::to_string(getpid()) + "-" +
                                                      info->test_suite_name() + "-" + info->name());
        // A folder left by an earlier process with the same id would otherwise bring its files
        // into this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::PersistentData::SetFolder(folder);
        SetEdition(GravikApplicationSettings::Game::Gravik);
    }

    void TearDown() override {
        // Injected failures are lifted first, so they cannot reach later file work or the next
        // test.
        engine::Files::SetFailureInjection({});
        engine::PersistentData::SetFolder({});
        std::filesystem::remove_all(folder);
        // Puts back the mode alone; the sessions are loaded again by the next SetUp.
        GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::Gravik;
    }

    // Also starts the session over from the files of that edition.
    static void SetEdition(GravikApplicationSettings::Game edition) {
        // The mode is set before either session picks its default file, since that choice depends
        // on the edition. Staged changes are dropped before each load so that none carry over from
        // the previous edition.
        GravikApplicationSettings::Instance().GameMode = edition;
        StartSaveOver();
        SettingsManager::UseDefaultFile();
        SettingsManager::ClearStagedChanges();
        SettingsManager::Load();
    }

    // Gives a record as text, so two records can be compared whole and a mismatch is readable.
    static std::string Json(const SaveFile& file) {
        const auto bytes = engine::Serializer::SerializeValue(file, engine::DataFormat::JSON);
        return std::string(bytes.begin(), bytes.end());
    }

    // The record the main save file holds now, read past anything staged.
    static SaveFile OnDisk() {
        // A read or decode failure is reported by EXPECT, which does not leave the function; the
        // fallbacks below then let it return a default SaveFile.
        const auto bytes = engine::Files::ReadAllBytes(SaveFileManager::FilePath());
        EXPECT_TRUE(bytes.Ok()) << bytes.Error();
        // The file holds a pair of a string and the record, so the record is taken from second.
        auto decoded = engine::Serializer::TryDeserializeValue<std::pair<std::string, SaveFile>>(
            bytes.Ok() ? bytes.Value() : std::vector<uint8_t>{}, engine::DataFormat::Binary);
        EXPECT_TRUE(decoded.Ok()) << decoded.Error();
        return decoded.Ok() ? decoded.Value().second : SaveFile{};
    }

    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        // Truncation matters when the new bytes are fewer than the old: without it the old tail
        // would stay.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename());
        // Directory iteration has no set order; sorting lets a test compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    static SaveFileManager::Mutation AddScrap(int amount) {
        return [amount](Ref<SaveFile>& file) { file.Value.NumScrap += amount; };
    }
    // Appending shows both how often and in what order mutations ran, which a sum like AddScrap's
    // cannot. The text is captured by copy, so the mutation may outlive the caller's string.
    static SaveFileManager::Mutation AppendToVersion(std::string text) {
        return [text](Ref<SaveFile>& file) { file.Value.Version += text; };
    }

    std::filesystem::path folder;
};

}  // namespace Gravik
