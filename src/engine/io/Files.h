#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/io/IoResult.h"

namespace engine {

// Points in an atomic write where a test can simulate the process dying.
GRAVIK_ENUM(AtomicWriteStage, int,
            (AfterTemporaryWritten, 0),  // the bytes are in the temporary file, not yet flushed to disk
            (BeforeRename, 1));          // the temporary file is complete and synced, the target untouched

// Whole-file operations. None of them throws: every failure comes back as a result whose error
// names the file and the system's reason. Nothing walks below the one folder it is given.
class Files {
public:
    static FileResult<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path);
    static FileResult<std::string> ReadAllText(const std::filesystem::path& path);

    // Atomic: the bytes go to a temporary "<name>.<16 hex digits>.tmp" beside the target, made
    // afresh by this write (never an existing file, never through a link), are synced, and the
    // temporary is renamed over the target. Readers see the old file or the new one, never a mix;
    // on failure the temporary is removed and the old file stays as it was. Temporaries left by a
    // crash are removed by the next write of the file. Writes within the process are serialized.
    static FileResult<void> WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    static FileResult<void> WriteAllText(const std::filesystem::path& path, std::string_view text);

    // Removing a file that is not there succeeds; a folder is not removed.
    static FileResult<void> Delete(const std::filesystem::path& path);
    // True for a regular file (or a link to one).
    static bool Exists(const std::filesystem::path& path);

    // Names of the regular files directly in `folder` that match `wildcard`, sorted. A missing
    // folder holds no files.
    static FileResult<std::vector<std::string>> ListFiles(const std::filesystem::path& folder,
                                                          std::string_view wildcard);
    // Deletes every match and returns how many went. Keeps going past a file it cannot delete and
    // then reports those as the error.
    static FileResult<size_t> DeleteMatching(const std::filesystem::path& folder, std::string_view wildcard);
    // '*' matches any run of characters (none included), '?' exactly one character (a whole UTF-8
    // sequence); everything else matches itself, case-sensitively.
    static bool MatchesWildcard(std::string_view name, std::string_view wildcard);

    // Moves an unreadable file out of the way as "<name>.corrupt", or "<name>.corrupt.N" with the
    // first free N, never replacing an earlier one, and returns where it went.
    static FileResult<std::filesystem::path> KeepAside(const std::filesystem::path& path);

    // Test seam: the function is asked at each stage of every atomic write and returns true to make
    // the write stop there as if the process had died, leaving the temporary file behind. An empty
    // function turns injection off.
    static void SetFailureInjection(std::function<bool(AtomicWriteStage)> inject);
};

}  // namespace engine
