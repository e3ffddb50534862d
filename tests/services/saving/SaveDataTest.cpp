/*
 * Checks the save record as JSON text and the property savers that supply its values. The record
 * is written and read back, then read from damaged text to see what is dropped, what is kept and
 * what is logged. A saved value carries its kind along with its content, and a setter refuses a
 * value of another kind, so the tests compare kinds as well as numbers. LogCapture is created
 * before the calls whose messages are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "services/saving/PropertySaver.h"
#include "services/saving/SaveData.h"
#include "services/saving/SaveProperty.h"
#include "services/session/SaveFile.h"

using engine::LogCapture;
using engine::LogType;
using engine::Quaternion;
using engine::Vector3;

using namespace Gravik;

namespace {

SaveData OneOfEach() {
    SaveData data;
    data.Instantiations = {{"a-1", ContainerType::Towers, "0123456789abcdef0123456789abcdef"},
                           {"a-2", ContainerType::Misc, "fedcba9876543210fedcba9876543210"}};
    data.Destructions = {{"d-1"}};
    // Covers whole numbers, floats, booleans, text, vectors and rotations. The last row holds
    // infinity, for which JSON has no number, so the writer needs a form of its own for it.
    data.Properties = {
        {"s", "Counter.Count", int32_t{7}},
        {"s", "Timer.Time", 2.0f},  // a whole float must not come back as an integer
        {"s", "Timer.IsRunning", true},
        {"s", "Corpse.name", std::string("Skeleton (1)")},
        {"s", "p", Vector3(1.5f, -2.0f, 0.25f)},
        {"s", "r", Quaternion(0.0f, 0.0f, 0.70710677f, 0.70710677f)},
        {"s", "Timer.Nan", std::numeric_limits<float>::infinity()},
    };
    return data;
}

}  // namespace

TEST(SaveDataJson, EveryValueReadsBackWithItsOwnKind) {
    const SaveData original = OneOfEach();
    const std::string text = original.ToJson();
    // The key names are checked in the text itself, because a round trip would not notice a
    // renamed key: writer and reader would change together while saves already on disk became
    // unreadable.
    for (const char* key : {"\"Instantiations\"", "\"Destructions\"", "\"Properties\"", "\"SaveId\"",
                            "\"Container\"", "\"TemplateGuid\"", "\"PropertyId\"", "\"Value\""})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    LogCapture log;
    const SaveData read = SaveData::FromJson(text, "test");
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(read.Properties.size(), original.Properties.size());
    for (size_t i = 0; i < read.Properties.size(); ++i) {
        SCOPED_TRACE(original.Properties[i].PropertyId);
        // The index tells which kind the value holds. A float 2.0 that came back as the integer 2
        // would fail here even though the number is the same.
        EXPECT_EQ(read.Properties[i].Value.index(), original.Properties[i].Value.index());
        EXPECT_TRUE(saved_value::Same(read.Properties[i].Value, original.Properties[i].Value));
    }
    EXPECT_EQ(read, original);
}

TEST(SaveDataJson, TheSaveRecordCarriesTheSnapshotAsText) {
    SaveFile file;
    EXPECT_TRUE(file.GetAndDeserializeSaveData().IsEmpty());  // absent
    file.SaveManagerSaveData = "";
    EXPECT_TRUE(file.GetAndDeserializeSaveData().IsEmpty());

    file.SetAndSerializeSaveData(OneOfEach());
    EXPECT_EQ(file.GetAndDeserializeSaveData(), OneOfEach());

    // Clearing stores the text of an empty record and does not remove the field, so the field is
    // present and not empty, yet reads back as an empty record.
    file.ClearAndSerializeSaveData();
    ASSERT_TRUE(file.SaveManagerSaveData.has_value());
    EXPECT_FALSE(file.SaveManagerSaveData->empty());
    EXPECT_TRUE(file.GetAndDeserializeSaveData().IsEmpty());
}

TEST(SaveDataJson, AnUnreadableEntryIsLeftOutWithItsPathAndTheRestKept) {
    struct Case {
        const char* name;
        const char* entry;  // in "Properties" unless it begins with "I:"
        const char* expected;
    };
    // Each expected text starts with the path of the faulty part, down to the field where one is
    // known. 4294967296 is 2 to the power of 32, so cutting it to 32 bits would silently give 0;
    // it must be refused instead.
    const Case cases[] = {
        {"unknown kind", R"({"SaveId":"s","PropertyId":"x","Value":{"Color":[1,1,1,1]}})",
         "Properties[0].Value: unknown kind of value 'Color'"},
        {"two kinds", R"({"SaveId":"s","PropertyId":"x","Value":{"int":1,"float":1.0}})",
         "Properties[0].Value"},
        {"int out of range", R"({"SaveId":"s","PropertyId":"x","Value":{"int":4294967296}})",
         "Properties[0].Value.int"},
        {"short vector", R"({"SaveId":"s","PropertyId":"x","Value":{"Vector3":[1,2]}})",
         "Properties[0].Value.Vector3"},
        {"missing id", R"({"PropertyId":"x","Value":{"bool":true}})", "Properties[0].SaveId: missing"},
        {"not an object", R"(5)", "Properties[0]: expected an object"},
        {"I:no such container", R"({"SaveId":"a","Container":10,"TemplateGuid":"g"})",
         "Instantiations[0].Container: not a container kind"},
        {"I:container by text", R"({"SaveId":"a","Container":"Towers","TemplateGuid":"g"})",
         "Instantiations[0].Container"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prefix is looked for in the name of the case and chooses the list that the entry is
        // put into.
        const bool instantiation = c.name[0] == 'I' && c.name[1] == ':';
        // The good entry comes second, so finding exactly one entry afterwards shows that reading
        // went on past the bad one at index 0.
        const std::string good = instantiation ? R"({"SaveId":"b","Container":0,"TemplateGuid":"g"})"
                                               : R"({"SaveId":"s","PropertyId":"y","Value":{"int":3}})";
        const std::string list = std::string("[") + c.entry + "," + good + "]";
        const std::string text =
            instantiation ? R"({"Instantiations":)" + list + "}" : R"({"Properties":)" + list + "}";
        LogCapture log;
        const SaveData read = SaveData::FromJson(text, "gravik.savefile.__default.dat");
        ASSERT_EQ(log.Count(LogType::Error), 1u);
        // The source name given to FromJson leads the message, which tells the reader of a log
        // which save is meant.
        EXPECT_TRUE(log.Contains(LogType::Error, "gravik.savefile.__default.dat: ")) << log.Messages()[0];
        EXPECT_TRUE(log.Contains(LogType::Error, c.expected)) << log.Messages()[0];
        EXPECT_EQ(instantiation ? read.Instantiations.size() : read.Properties.size(), 1u);
    }
}

TEST(SaveDataJson, AMisspeltKeyWarnsWithItsPathAndTheEntryIsKept) {
    LogCapture log;
    const SaveData read = SaveData::FromJson(
        R"({"Properties":[{"SaveId":"s","PropertyId":"y","Value":{"int":3},"Vaule":1}],"Destrutions":[]})",
        "save.dat");
    EXPECT_EQ(read.Properties.size(), 1u);
    // An unknown key is a warning, not an error, since nothing that was understood is lost. The
    // messages are compared in order: the one inside the property comes before the one at the top
    // level.
    EXPECT_EQ(
        log.Messages(LogType::Warning),
        (std::vector<std::string>{"save.dat: Properties[0].Vaule: SaveData.Property has no field 'Vaule'",
                                  "save.dat: Destrutions: SaveData has no field 'Destrutions'"}));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST(SaveDataJson, TextThatIsNoRecordGivesAnEmptyOneAndSaysSo) {
    // The first text is not JSON at all; the other two are valid JSON but not an object. All three
    // must end in the same way, with one error.
    for (const char* text : {"{not json", "[1,2]", "\"text\""}) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_TRUE(SaveData::FromJson(text, "save.dat").IsEmpty());
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, "save.dat: "));
    }
}

TEST(PropertySaverTest, TheDefaultIsCapturedOnceAndChangesAreExact) {
    float value = 1.0f;
    // The getter reads the local by reference, so assigning to value below stands for the game
    // changing the property.
    PropertySaver<float> saver(
        "Timer.Time", [&] { return value; }, [&](float v) { value = v; });
    saver.UpdateDefaultValue();
    value = 5.0f;
    saver.UpdateDefaultValue();  // captured already: stays 1
    EXPECT_EQ(std::get<float>(saver.WeakDefaultValue()), 1.0f);
    EXPECT_TRUE(saver.HasPropertyChanged());
    value = 1.0f;
    EXPECT_FALSE(saver.HasPropertyChanged());
    // This is the nearest float above 1, so the comparison with the default cannot have any
    // tolerance.
    value = std::nextafter(1.0f, 2.0f);
    EXPECT_TRUE(saver.HasPropertyChanged());

    Vector3 position(1, 2, 3);
    PropertySaver<Vector3> vector(
        "p", [&] { return position; }, nullptr);
    vector.UpdateDefaultValue();
    position.x += 1e-6f;  // the engine's own equality would call these equal
    EXPECT_TRUE(vector.HasPropertyChanged());
    // A missing setter is passed on as null and not wrapped in a function that would fail when
    // called, so callers can test for it.
    EXPECT_EQ(vector.WeakSetter(), nullptr);
}

TEST(PropertySaverTest, ASetterTakesOnlyItsOwnKind) {
    int32_t count = 0;
    PropertySaver<int32_t> saver(
        "Counter.Count", [&] { return count; }, [&](int32_t v) { count = v; });
    // This setter takes a value of any kind and returns whether it was applied.
    const auto setter = saver.WeakSetter();
    ASSERT_NE(setter, nullptr);
    // 3.0 could be turned into the integer 3 without loss, but it is refused all the same, and the
    // count must stay untouched.
    EXPECT_FALSE(setter(SavedValue(3.0f)));
    EXPECT_FALSE(setter(SavedValue(true)));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(setter(SavedValue(int32_t{3})));
    EXPECT_EQ(count, 3);
}

TEST(PropertySaverTest, WithoutGetterNothingIsCapturedAndNothingCountsAsChanged) {
    PropertySaver<bool> saver;
    // 32 hexadecimal digits and 4 hyphens make 36 characters.
    EXPECT_EQ(saver.PropertyId.size(), 36u);  // a fresh GUID until the owner names it
    saver.PropertyId = "Orb.IsTurnedOn";
    saver.UpdateDefaultValue();
    // The flag stays false when there is nothing to read, and that is what allows the later call
    // to capture a default. Had it been set here, that call would do nothing.
    EXPECT_FALSE(saver.hasUpdatedDefaultValue);
    LogCapture log;
    // Asking for a change without a getter is an error in the log but still gives an answer, so a
    // snapshot can pass over this property.
    EXPECT_FALSE(saver.HasPropertyChanged());
    EXPECT_TRUE(log.Contains(LogType::Error, "Getter is null for PropertySaver with id 'Orb.IsTurnedOn'"));
    // A getter added later can still capture.
    saver.Getter = [] { return true; };
    saver.UpdateDefaultValue();
    EXPECT_TRUE(saver.hasUpdatedDefaultValue);
}
