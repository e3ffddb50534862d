/*
 * Writes faulty content files into a content folder, loads them through Resources, BuildSettings
 * or SceneManager, and checks both what comes back and what is logged. A file refused as a whole
 * gives null or false, while one with a single bad reference still loads, with that reference left
 * as none. Each LogCapture is made after the files are written and before the load, so its counts
 * cover just that load. Resources keeps what it has loaded, so a loop that reuses a path unloads
 * everything first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ContentFolder.h"
#include "engine/assets/BuildSettings.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSerializer.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// A data asset that can point at another one. The cost shows that the rest of a file was read when
// the reference beside it failed.
struct LinkData : DataAsset {
    int cost = 0;
    Handle<Object> next;
};

// Gives a template a reference field, so that a cycle can also run through a component inside a
// prefab file.
struct LinkProbe : Behaviour {
    Handle<Object> target;
};

}  // namespace

GRAVIK_REFLECT(LinkData, "Test.LinkData") {
    type.Base<DataAsset>().Field("cost", &LinkData::cost).Field("next", &LinkData::next);
}
GRAVIK_REFLECT(LinkProbe, "Test.LinkProbe") {
    type.Base<Behaviour>().Field("target", &LinkProbe::target);
}

namespace {

class BadContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::Install();
        world = std::make_unique<World>();
    }
    // Loaded resources go first, while the world still exists.
    void TearDown() override {
        Resources::UnloadAll();
        world.reset();
    }

    // Wraps the text in that many JSON arrays: Nested(2, "7") gives [[7]], and an empty inner text
    // leaves the innermost array empty.
    std::string Nested(int depth, const std::string& inner) {
        return std::string(depth, '[') + inner + std::string(depth, ']');
    }

    ContentFolder content;
    std::unique_ptr<World> world;
};

}  // namespace

// A resource is cached only when its load ends, so a reference back to one still loading used to
// start its load again until the stack ran out.
TEST_F(BadContentTest, AReferenceCycleIsOneLineWithItsPathsAndLoadsAsNone) {
    struct Case {
        const char* what;
        const char* loads;  // the resource asked for
        std::vector<std::pair<const char*, std::string>> files;
        const char* cycle;
    };
    // The same identifier stands in the template's own $guid and in its target, which is what
    // makes that template name itself.
    const std::string guid = "0123456789abcdef0123456789abcdef";
    const Case cases[] = {
        {"a template naming itself by path",
         "Prefabs/Loop",
         {{"Resources/Prefabs/Loop.json",
           R"({"objects":[{"name":"Loop","components":[{"type":"Test.LinkProbe","fields":{"target":{"$asset":"Prefabs/Loop"}}}]}]})"}},
         "Resources/Prefabs/Loop -> Resources/Prefabs/Loop"},
        {"a template naming itself by identifier",
         "Prefabs/Loop",
         {{"Resources/Prefabs/Loop.json",
           R"({"$guid":")" + guid +
               R"(","objects":[{"name":"Loop","components":[{"type":"Test.LinkProbe","fields":{"target":{"$guid":")" +
               guid + R"("}}}]}]})"}},
         "Resources/Prefabs/Loop -> Resources/Prefabs/Loop"},
        {"a data asset naming itself",
         "Data/A",
         {{"Resources/Data/A.json", R"({"$type":"Test.LinkData","cost":1,"next":{"$asset":"Data/A"}})"}},
         "Resources/Data/A -> Resources/Data/A"},
        {"two data assets naming each other",
         "Data/A",
         {{"Resources/Data/A.json", R"({"$type":"Test.LinkData","cost":1,"next":{"$asset":"Data/B"}})"},
          {"Resources/Data/B.json", R"({"$type":"Test.LinkData","cost":2,"next":{"$asset":"Data/A"}})"}},
         "Resources/Data/A -> Resources/Data/B -> Resources/Data/A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share paths such as Data/A. Without the unload a case would get the object
        // cached by the one before it, and without the removal it could still find that case's
        // files.
        Resources::UnloadAll();
        std::filesystem::remove_all(content.Root() / "Resources");
        for (const auto& [file, text] : c.files) content.Write(file, text);
        LogCapture log;
        // The path decides the type asked for: templates load as a SceneObject, the others as a
        // LinkData. The result is an Object pointer so that both kinds go through the same checks.
        auto load = [&c]() -> Object* {
            if (std::string(c.loads).starts_with("Prefabs")) return Resources::Load<SceneObject>(c.loads);
            return Resources::Load<LinkData>(c.loads);
        };
        Object* loaded = load();
        ASSERT_NE(loaded, nullptr);
        // This has to stop the test on failure, since the next line reads the first error message.
        ASSERT_EQ(log.Count(LogType::Error), 1u) << testing::PrintToString(log.Messages());
        EXPECT_TRUE(log.Contains(LogType::Error, c.cycle)) << log.Messages(LogType::Error)[0];

        // The reference that closed the cycle is none; the rest of each file loaded.
        if (auto* data = dynamic_cast<LinkData*>(loaded)) {
            EXPECT_EQ(data->cost, 1);
            // With a single asset naming itself, next is already none and the inner checks are
            // skipped. With two, A holds B (cost 2), and it is B's reference back to A that is
            // none.
            auto* next = dynamic_cast<LinkData*>(data->next.get());
            if (next) {
                EXPECT_EQ(next->cost, 2);
                EXPECT_EQ(next->next.get(), nullptr);
            }
        } else {
            auto* probe = static_cast<SceneObject*>(loaded)->GetComponent<LinkProbe>();
            ASSERT_NE(probe, nullptr);
            EXPECT_EQ(probe->target.get(), nullptr);
        }
        // Asking again is a cache hit, not a second report.
        LogCapture again;
        // The same pointer must come back, and the second capture must stay empty at every log
        // level.
        EXPECT_EQ(load(), loaded);
        EXPECT_TRUE(again.Entries().empty());
    }
}

TEST_F(BadContentTest, JsonTheParserRefusesIsOneLineNamingTheFile) {
    struct Case {
        const char* what;
        std::string text;
        const char* mentions;
    };
    // The faults sit in different places: a field the type has, a key it does not have, the
    // nesting depth, the end of the text and the encoding. An overflow under an unused key still
    // refuses the file, because the text is parsed before its fields are matched.
    const Case cases[] = {
        {"a number too large for a double", R"({"$type":"Test.LinkData","cost":1e999})", "number overflow"},
        {"a number too large in an unused key", R"({"$type":"Test.LinkData","unused":[-1e400]})",
         "number overflow"},
        {"nesting past the limit in a reference field",
         R"({"$type":"Test.LinkData","next":)" + Nested(100000, "") + "}", "deeper than 256 levels"},
        {"a truncated file", R"({"$type":"Test.LinkData","cost":)", "not valid JSON"},
        {"bytes that are not UTF-8", "{\"$type\":\"Test.LinkData\",\"x\":\"\xff\"}", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Resources::UnloadAll();
        content.Write("Resources/Data/Bad.json", c.text);
        LogCapture log;
        EXPECT_EQ(Resources::Load<LinkData>("Data/Bad"), nullptr);
        // Counts entries of every level, so a refused file may not add a warning or a second
        // error.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, "Resources/Data/Bad.json: not valid JSON"))
            << log.Messages()[0];
        EXPECT_TRUE(log.Contains(LogType::Error, c.mentions)) << log.Messages()[0];
    }
}

TEST_F(BadContentTest, TheBuildListWithABadNumberListsNoSceneAndSaysWhy) {
    // The scene list itself is well formed. The overflow in the notes beside it is enough to leave
    // the whole list empty.
    content.Write("BuildSettings.json", R"({"scenes":["Scenes/First"],"notes":1e999})");
    LogCapture log;
    BuildSettings::Reload();
    EXPECT_TRUE(BuildSettings::ScenePaths().empty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "BuildSettings.json: not valid JSON"));
}

// A value deep enough to break a recursive writer, but inside the limit: the error line quotes a
// bounded excerpt of it.
TEST_F(BadContentTest, ErrorLinesQuoteABoundedExcerptOfTheValue) {
    // Long rather than deep: 3001 numbers on one level, about 6000 characters, so a cut by depth
    // alone would not keep the line short.
    std::string wide = "[1";
    for (int i = 0; i < 3000; ++i) wide += ",1";
    wide += "]";
    // The enclosing object adds a level, so 250 arrays make 251, still under the limit of 256. The
    // third value is an object whose $guid is nested arrays where an identifier belongs.
    for (const std::string& value : {Nested(250, "1"), wide, R"({"$guid":)" + Nested(200, "7") + "}"}) {
        Resources::UnloadAll();
        content.Write("Resources/Data/Odd.json",
                      R"({"$type":"Test.LinkData","cost":4,"next":)" + value + "}");
        LogCapture log;
        auto* data = Resources::Load<LinkData>("Data/Odd");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->cost, 4);
        EXPECT_EQ(data->next.get(), nullptr);
        ASSERT_EQ(log.Count(LogType::Error), 1u);
        const std::string line = log.Messages(LogType::Error)[0];
        EXPECT_TRUE(line.starts_with("Resources/Data/Odd.json: next: ")) << line;
        // The 300 characters include the file name, the field path and the message as well as the
        // excerpt.
        EXPECT_LT(line.size(), 300u) << line;
    }
}

TEST_F(BadContentTest, FilesPastTheObjectLimitAreRefusedWhole) {
    std::string many = R"({"objects":[)";
    // The loop runs up to and including the limit, which gives one object too many: 100001 for a
    // limit of 100000.
    for (size_t i = 0; i <= SceneSerializer::kMaxObjects; ++i) many += R"({"name":"o"},)";
    // Each entry ends in a comma, so the last comma is overwritten with the bracket that closes
    // the list.
    many.back() = ']';
    many += "}";
    content.Write("BuildSettings.json", R"({"scenes":["Scenes/Huge"]})");
    content.Write("Scenes/Huge.json", many);
    content.Write("Resources/Prefabs/Huge.json", many);

    {
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene("Huge"));
        // No object of the refused scene may be left in the world, not even those that come before
        // the limit.
        EXPECT_EQ(SceneObject::Find("o"), nullptr);
        ASSERT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, "Scenes/Huge.json: holds more than 100000 objects"));
    }
    {
        LogCapture log;
        EXPECT_EQ(Resources::Load<SceneObject>("Prefabs/Huge"), nullptr);
        ASSERT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(
            log.Contains(LogType::Error, "Resources/Prefabs/Huge.json: holds more than 100000 objects"));
    }
    // Exactly the limit, children included, still loads.
    std::string atLimit = R"({"objects":[{"name":"root","children":[)";
    // Counting starts at 1 because the root is itself an object: the root and 99999 children make
    // exactly 100000.
    for (size_t i = 1; i < SceneSerializer::kMaxObjects; ++i) atLimit += R"({"name":"o"},)";
    atLimit.back() = ']';
    atLimit += "}]}";
    content.Write("Resources/Prefabs/Full.json", atLimit);
    LogCapture log;
    SceneObject* full = Resources::Load<SceneObject>("Prefabs/Full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->transform().childCount(), static_cast<int>(SceneSerializer::kMaxObjects - 1));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BadContentTest, SymbolicLinksLeadingOutOfTheContentFolderAreNotFollowed) {
    // A sibling of the content folder whose name begins with that folder's own name, so comparing
    // the two paths as plain text prefixes would take it for a path inside.
    const std::filesystem::path outside =
        content.Root().parent_path() / (content.Root().filename().string() + "-out");
    std::filesystem::create_directories(outside);
    auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    write(outside / "Secret.json", R"({"$type":"Test.LinkData","cost":9})");
    write(outside / "Scene.json", R"({"objects":[{"name":"Intruder"}]})");
    content.Write("Resources/Data/Real.json", R"({"$type":"Test.LinkData","cost":5})");
    std::filesystem::create_directories(content.Root() / "Scenes");
    // Four links: a file link out, a folder link out, a file link that stays inside Resources, and
    // a scene link out. Away/Secret is an ordinary file reached through a linked folder, so
    // looking at the last part of the path alone would miss it.
    std::filesystem::create_symlink(outside / "Secret.json", content.Root() / "Resources/Data/Leak.json");
    std::filesystem::create_directory_symlink(outside, content.Root() / "Resources/Away");
    std::filesystem::create_symlink(content.Root() / "Resources/Data/Real.json",
                                    content.Root() / "Resources/Data/Alias.json");
    std::filesystem::create_symlink(outside / "Scene.json", content.Root() / "Scenes/Leak.json");
    content.Write("BuildSettings.json", R"({"scenes":["Scenes/Leak"]})");

    for (const char* path : {"Data/Leak", "Away/Secret"}) {
        LogCapture log;
        EXPECT_EQ(Resources::Load<LinkData>(path), nullptr) << path;
        EXPECT_TRUE(log.Contains(LogType::Error, "a symbolic link leads outside the Resources folder"))
            << path;
    }
    {
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene("Leak"));
        EXPECT_EQ(SceneObject::Find("Intruder"), nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "Scenes/Leak.json: a symbolic link leads outside the content folder"));
    }
    // A link that stays inside is followed.
    LogCapture log;
    auto* alias = Resources::Load<LinkData>("Data/Alias");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->cost, 5);
    EXPECT_TRUE(log.Entries().empty());
    // This folder lies beside the content folder, not in it, so the test removes it itself.
    std::filesystem::remove_all(outside);
}
