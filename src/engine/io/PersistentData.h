#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The folder where saves, settings and other per-user files live. Resolved on each call, first
// match wins: the override set by SetFolder (the executable's --data-dir, tests), $GRAVIK_DATA_DIR,
// $XDG_DATA_HOME/gravik, $HOME/.local/share/gravik. Empty variables count as unset.
class PersistentData {
public:
    // The folder, created when missing. A folder that cannot be made is logged as an error and its
    // path is still returned, so the following file operation reports the failure as its own.
    static std::filesystem::path Folder();
    // An empty path removes the override.
    static void SetFolder(std::filesystem::path folder);
    // A file directly in the folder; `fileName` is a bare name, not a path.
    static std::filesystem::path PathOf(std::string_view fileName);
};

}  // namespace engine
