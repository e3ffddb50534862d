/*
 * Runs the file functions on real files in temporary folders: whole-file reads and writes,
 * deletion, wildcard listing and setting damaged files aside. A write fills a temporary beside the
 * target and renames it into place; several tests stop that path at a chosen stage or put an
 * obstacle in it, then check what is left on disk. Failures come back as results whose text is
 * searched for path or reason. WriteRaw and ReadRaw go through plain streams, so a test can
 * prepare and inspect files without the functions it is testing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/io/Files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary that closes at the end of the statement, so the content is in the file
// before the next call looks at it.
void WriteRaw(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file and an empty one both give an empty string, so this alone cannot show that a file
// exists.
std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// Turns the failure seam off again however the test ends.
struct InjectionGuard {
    // The injection is static state and would fail writes in later tests too. A failed ASSERT
    // returns from the test early, which a destructor survives and a reset on the last line would
    // not.
    ~InjectionGuard() { Files::SetFailureInjection({}); }
};

}  // namespace

TEST(Files, WritesAndReadsWholeFiles) {
    TempFolder dir;
    // The zeros catch code that stops at a terminator, and 0x0A catches newline translation.
    const std::vector<uint8_t> bytes{0x00, 0xFF, 0x0A, 0x00, 0x7F};
    ASSERT_TRUE(Files::WriteAllBytes(dir / "a.bin", bytes).Ok());
    auto read = Files::ReadAllBytes(dir / "a.bin");
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read.Value(), bytes);

    // A shorter write replaces the whole file, not a prefix of it.
    ASSERT_TRUE(Files::WriteAllText(dir / "a.bin", "hé").Ok());
    // Three bytes in UTF-8, against the five written before; a leftover tail would show here.
    EXPECT_EQ(Files::ReadAllText(dir / "a.bin").Value(), "hé");

    ASSERT_TRUE(Files::WriteAllText(dir / "empty", "").Ok());
    auto empty = Files::ReadAllBytes(dir / "empty");
    // No bytes is a success, distinct from a failed read.
    ASSERT_TRUE(empty.Ok());
    EXPECT_TRUE(empty.Value().empty());
    // The exact list also shows that the three writes left no temporary behind.
    EXPECT_EQ(Files::ListFiles(dir.Path(), "*").Value(), (std::vector<std::string>{"a.bin", "empty"}));
}

TEST(Files, ReadFailuresNameTheFileAndReason) {
    TempFolder dir;
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string name;
        std::string reason;
    };
    // The pipe must be refused at once: waiting on it for a writer would hang the game.
    const Case cases[] = {
        {"missing.dat", "No such file"}, {"folder", "directory"}, {"pipe", "not a regular file"}};
    for (const auto& c : cases) {
        auto result = Files::ReadAllBytes(dir / c.name);
        ASSERT_FALSE(result.Ok()) << c.name;
        // The whole path is wanted in the message, not just the bare name.
        EXPECT_NE(result.Error().find((dir / c.name).string()), std::string::npos) << result.Error();
        EXPECT_NE(result.Error().find(c.reason), std::string::npos) << result.Error();
        EXPECT_FALSE(Files::ReadAllText(dir / c.name).Ok());
    }
}

TEST(Files, InterruptedWriteLeavesOldFileAndNextWriteRecovers) {
    // Both stages come after the content is written and before the target changes, so they must
    // leave the same traces.
    for (AtomicWriteStage stage : {AtomicWriteStage::AfterTemporaryWritten, AtomicWriteStage::BeforeRename}) {
        SCOPED_TRACE(static_cast<int>(stage));
        TempFolder dir;
        const fs::path file = dir / "save.dat";
        ASSERT_TRUE(Files::WriteAllText(file, "old content").Ok());
        {
            // The guard's block ends before the recovery write below, which has to run without
            // injection.
            InjectionGuard guard;
            // Answering true makes the write stop at that stage; at the other one it goes on.
            Files::SetFailureInjection([stage](AtomicWriteStage at) { return at == stage; });
            auto result = Files::WriteAllText(file, "new content that never lands");
            ASSERT_FALSE(result.Ok());
            EXPECT_NE(result.Error().find(file.string()), std::string::npos) << result.Error();
        }
        EXPECT_EQ(ReadRaw(file), "old content");
        // A process that dies here leaves its temporary behind, as the simulation does.
        const auto left = Files::ListFiles(dir.Path(), "save.dat.*.tmp").Value();
        // One leftover with the full new text shows that the write stopped after filling the
        // temporary, not halfway through.
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(ReadRaw(dir / left[0]), "new content that never lands");

        ASSERT_TRUE(Files::WriteAllText(file, "new").Ok());
        EXPECT_EQ(ReadRaw(file), "new");
        // The successful write also swept up the stale temporary, so save.dat stands alone.
        EXPECT_EQ(Files::ListFiles(dir.Path(), "*").Value(), std::vector<std::string>{"save.dat"});
    }
}

// Opening a planted name for writing would follow the link and put "new" into the victim file in
// the other folder.
TEST(Files, AWriteNeverGoesThroughALinkBesideTheTarget) {
    TempFolder dir;
    TempFolder outside;
    WriteRaw(outside / "victim", "theirs");
    const fs::path file = dir / "save.dat";
    ASSERT_TRUE(Files::WriteAllText(file, "old").Ok());
    // Links planted where a temporary might go: the old fixed name and one of the current form.
    fs::create_symlink(outside / "victim", dir / "save.dat.tmp");
    // Sixteen hex digits between the target's name and ".tmp" are what marks a leftover temporary;
    // the checks below expect this link to be swept and the one above to stay.
    fs::create_symlink(outside / "victim", dir / "save.dat.0123456789abcdef.tmp");
    ASSERT_TRUE(Files::WriteAllText(file, "new").Ok());
    EXPECT_EQ(ReadRaw(file), "new");
    EXPECT_EQ(ReadRaw(outside / "victim"), "theirs");
    // is_symlink looks at the name itself without following it, so this holds even though the
    // victim still exists.
    EXPECT_FALSE(fs::is_symlink(dir / "save.dat.0123456789abcdef.tmp"))
        << "a stale name goes, not its target";
    EXPECT_TRUE(fs::is_symlink(dir / "save.dat.tmp")) << "names not of the temporary form are left alone";
    // Renaming a planted link into place would have turned the save itself into a link.
    EXPECT_FALSE(fs::is_symlink(file));
}

// Covers a failure at the end, when a finished temporary has to be removed, and one at the start,
// when there is no folder to put it in.
TEST(Files, FailedWriteRemovesTemporaryAndKeepsOldFile) {
    TempFolder dir;
    // The rename cannot put a file over a folder, after the temporary was fully written.
    fs::create_directory(dir / "taken");
    WriteRaw(dir / "taken" / "inside", "kept");
    auto overFolder = Files::WriteAllText(dir / "taken", "x");
    ASSERT_FALSE(overFolder.Ok());
    EXPECT_NE(overFolder.Error().find((dir / "taken").string()), std::string::npos) << overFolder.Error();
    // The dot in the pattern keeps "taken" itself out, so a match could only be a leftover
    // temporary.
    EXPECT_TRUE(Files::ListFiles(dir.Path(), "taken.*").Value().empty());
    EXPECT_EQ(ReadRaw(dir / "taken" / "inside"), "kept");

    auto noFolder = Files::WriteAllText(dir / "absent" / "save.dat", "x");
    ASSERT_FALSE(noFolder.Ok());
    EXPECT_NE(noFolder.Error().find("No such file"), std::string::npos) << noFolder.Error();
    // A write does not create the folders leading to its target.
    EXPECT_FALSE(fs::exists(dir / "absent"));
}

TEST(Files, ExistsAndDeleteConcernFilesOnly) {
    TempFolder dir;
    WriteRaw(dir / "a", "1");
    fs::create_directory(dir / "sub");
    EXPECT_TRUE(Files::Exists(dir / "a"));
    EXPECT_FALSE(Files::Exists(dir / "sub"));
    EXPECT_FALSE(Files::Exists(dir / "missing"));

    EXPECT_TRUE(Files::Delete(dir / "a").Ok());
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_TRUE(Files::Delete(dir / "a").Ok());  // already gone is not an error
    // The folder is empty, so std::filesystem::remove would have taken it; Delete has to check the
    // kind first.
    EXPECT_FALSE(Files::Delete(dir / "sub").Ok());
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

TEST(Files, WildcardMatching) {
    struct Case {
        const char* name;
        const char* wildcard;
        bool matches;
    };
    // A star takes any run of characters, none included, a question mark exactly one, and the
    // pattern must cover the whole name. In "abcbc" against "*bc" the first "bc" leaves two
    // characters over, so the star has to grow to "abc". A leading dot is not special, unlike in a
    // shell. The long row of a's punishes a matcher that tries every split for every star: its
    // time grows exponentially before it can say no.
    const Case cases[] = {
        {"gravik.savefile.__default.dat", "gravik.savefile.__default*.dat", true},
        {"gravik.savefile.__default.2-3.dat", "gravik.savefile.__default*.dat", true},
        {"gravik.savefile.__default.dat.tmp", "gravik.savefile.__default*.dat", false},
        {"gravik.settings.__default.dat", "gravik.savefile.__default*.dat", false},
        // Regex metacharacters are plain characters: as a regex "a+(1)" would match "aa1".
        {"a+(1)[2].dat", "a+(1)[2].dat", true},
        {"aa1[2].dat", "a+(1)[2].dat", false},
        {"a2.dat", "a[12].dat", false},
        {"x^y$.{1}|z\\", "x^y$.{1}|z\\", true},
        {"axb", "a.b", false},
        {"a.b", "a?b", true},
        {"ab", "a?b", false},
        {"é.dat", "?.dat", true},  // one character of two bytes
        {"aXbYc", "a*b*c", true},
        {"acb", "a*b*c", false},
        {"abcbc", "*bc", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {".hidden", "*", true},
        {"A.dat", "a.dat", false},
        {"a.da", "a.dat", false},
        {"a.dat", "a.da", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Files::MatchesWildcard(c.name, c.wildcard), c.matches) << c.name << " ~ " << c.wildcard;
}

TEST(Files, ListFilesTakesRegularFilesDirectlyInTheFolder) {
    TempFolder dir;
    for (const char* name : {"b.dat", "a.dat", "a+(1).dat", "a[1].dat", "notes.txt"})
        WriteRaw(dir / name, "x");
    // Matches "*.dat" by name but is a folder, and its inner.dat lies one level too deep; neither
    // may be listed.
    fs::create_directory(dir / "folder.dat");
    WriteRaw(dir / "folder.dat" / "inner.dat", "x");

    auto listed = Files::ListFiles(dir.Path(), "*.dat");
    ASSERT_TRUE(listed.Ok()) << listed.Error();
    // Sorted by byte value, whatever order the folder yields: '+' comes before '.', and '.' before
    // '['.
    EXPECT_EQ(listed.Value(), (std::vector<std::string>{"a+(1).dat", "a.dat", "a[1].dat", "b.dat"}));
    EXPECT_EQ(Files::ListFiles(dir.Path(), "a+(1).dat").Value(), std::vector<std::string>{"a+(1).dat"});

    auto missing = Files::ListFiles(dir / "absent", "*");
    // An absent folder counts as an empty one, while a path that is really a file is an error.
    ASSERT_TRUE(missing.Ok());
    EXPECT_TRUE(missing.Value().empty());
    auto notFolder = Files::ListFiles(dir / "notes.txt", "*");
    ASSERT_FALSE(notFolder.Ok());
    EXPECT_NE(notFolder.Error().find("notes.txt"), std::string::npos) << notFolder.Error();
}

TEST(Files, DeleteMatchingRemovesOnlyMatches) {
    TempFolder dir;
    for (const char* name : {"gravik.savefile.__default.dat", "gravik.savefile.__default.1-2.dat",
                             "gravik.savefile.other.dat", "gravik.settings.__default.dat"})
        WriteRaw(dir / name, "x");
    // Fits the wildcard below, yet the count must stay at 2 and the folder must remain.
    fs::create_directory(dir / "gravik.savefile.__default.dir.dat");

    auto deleted = Files::DeleteMatching(dir.Path(), "gravik.savefile.__default*.dat");
    ASSERT_TRUE(deleted.Ok()) << deleted.Error();
    EXPECT_EQ(deleted.Value(), 2u);
    EXPECT_EQ(Files::ListFiles(dir.Path(), "*").Value(),
              (std::vector<std::string>{"gravik.savefile.other.dat", "gravik.settings.__default.dat"}));
    EXPECT_TRUE(fs::is_directory(dir / "gravik.savefile.__default.dir.dat"));
}

TEST(Files, KeepAsideNeverReplacesAnEarlierCopy) {
    TempFolder dir;
    const fs::path save = dir / "save.dat";
    // The first copy takes the plain suffix, later ones add a number counting from 1.
    const char* expected[] = {"save.dat.corrupt", "save.dat.corrupt.1", "save.dat.corrupt.2"};
    for (int i = 0; i < 3; ++i) {
        // The text differs each round, so the last loop would notice a copy that had been
        // overwritten.
        WriteRaw(save, "bad " + std::to_string(i));
        auto aside = Files::KeepAside(save);
        ASSERT_TRUE(aside.Ok()) << aside.Error();
        EXPECT_EQ(aside.Value(), dir / expected[i]);
        // The file is moved, not copied, which frees the name for the next save.
        EXPECT_FALSE(fs::exists(save));
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadRaw(dir / expected[i]), "bad " + std::to_string(i));

    auto missing = Files::KeepAside(dir / "missing.dat");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("missing.dat"), std::string::npos) << missing.Error();
}
