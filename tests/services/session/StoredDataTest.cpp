#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "SessionFixture.h"
#include "engine/reflect/TypeInfo.h"
#include "services/saving/SaveData.h"

using namespace Gravik;

// Files as an earlier build wrote them (tests/content/stored-saves): a save and a settings file
// with a value off its default in every field, the records read back from them as JSON, and the
// name table of every registered enumeration. Stored numbers and names must keep their meaning.
class StoredDataTest : public SessionFixture {
protected:
    static std::filesystem::path Stored() {
        const char* content = std::getenv("GRAVIK_CONTENT_DIR");
        EXPECT_TRUE(content) << "ctest sets GRAVIK_CONTENT_DIR";
        return std::filesystem::path(content ? content : ".") / ".." / "tests" / "content" / "stored-saves";
    }
    static std::string Text(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    template <typename T>
    static std::string JsonOf(const T& record) {
        const auto bytes = engine::Serializer::SerializeValue(record, engine::DataFormat::JSON);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(StoredDataTest, AnEarlierSaveAndSettingsFileReadTheSame) {
    for (const char* name : {"gravik.savefile.__default.dat", "gravik.settings.__default.dat"})
        std::filesystem::copy_file(Stored() / name, folder / name);
    SaveFileManager::Load();
    SettingsManager::Load();

    const SaveFile save = SaveFileManager::ReadOnlyState();
    EXPECT_EQ(JsonOf(save), Text(Stored() / "savefile.json"));
    EXPECT_EQ(JsonOf(SettingsManager::ReadOnlyState()), Text(Stored() / "settings.json"));
    // The few values read through their enumerations, as the game reads them.
    EXPECT_EQ(save.EquippedTower_1, TowerType::TeslaTurret);
    EXPECT_TRUE(save.HasUpgrade(UpgradeType::Hero_Pickaxe));
    EXPECT_EQ(SettingsManager::ReadOnlyState().Difficulty, Difficulty::Challenge);
    const SaveData scene = save.GetAndDeserializeSaveData();
    ASSERT_EQ(scene.Instantiations.size(), 1u);
    EXPECT_EQ(scene.Instantiations[0].Container, ContainerType::Corpses);
    EXPECT_EQ(scene.Properties.size(), 6u);
}

// Each line of the table: "<registered name>[ flags][ unsigned] : <name>=<value> ...". An enumeration
// registered since may be anywhere; every one of the table must be there unchanged.
TEST_F(StoredDataTest, EveryStoredEnumNameKeepsItsNumber) {
    std::map<std::string, std::string> now;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        if (!type->IsEnum()) continue;
        std::ostringstream line;
        line << type->Name() << (type->IsFlags() ? " flags" : "") << (type->IsUnsigned() ? " unsigned" : "")
             << " :";
        for (const engine::EnumEntry& entry : type->Entries())
            line << ' ' << entry.name << '=' << entry.value;
        now[type->Name()] = line.str();
    }
    std::istringstream table(Text(Stored() / "enum-names.txt"));
    int checked = 0;
    for (std::string line; std::getline(table, line);) {
        const std::string name = line.substr(0, line.find(' '));
        ASSERT_TRUE(now.count(name)) << name << " is no longer registered";
        EXPECT_EQ(now[name], line);
        ++checked;
    }
    EXPECT_EQ(checked, 71);
}
