/*
 * Chooses the per-user data folder, creates it and builds file paths inside it. PathOf goes
 * through Folder, which runs Resolve afresh under a lock, so a changed override or environment
 * variable takes effect on the next call.
 */
#include "engine/io/PersistentData.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The mutex guards both paths.
struct State {
    std::mutex mutex;
    std::filesystem::path override;
    std::filesystem::path lastFailed;  // logged once, not on every call
};

State& GetState() {
    static State state;
    return state;
}

// Unset and empty variables both come back empty, so callers need one test.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // Services and some sandboxes run without $HOME; the account database still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

std::filesystem::path Resolve(const std::filesystem::path& override) {
    if (!override.empty()) return override;
    if (std::string dir = Env("GRAVIK_DATA_DIR"); !dir.empty()) return dir;
    // A relative $XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (std::filesystem::path xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute())
        return xdg / "gravik";
    if (std::filesystem::path home = HomeFolder(); !home.empty()) return home / ".local" / "share" / "gravik";
    std::error_code ec;
    // Last resort when even the account database gives no home; the warning is repeated on each
    // call that gets here.
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    Log::Warning(Format("No home folder is known; keeping data in '{0}'", (temp / "gravik").string()));
    return temp / "gravik";
}

}  // namespace

std::filesystem::path PersistentData::Folder() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    std::filesystem::path folder = Resolve(state.override);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An existing folder is not an error for the creation.
    if (ec || !std::filesystem::is_directory(folder)) {
        // Compared by path, so a different folder that fails is logged too.
        if (folder != state.lastFailed) {
            state.lastFailed = folder;
            Log::Error(Format("Cannot create the data folder '{0}': {1}", folder.string(),
                              ec ? ec.message() : std::string("a file is in the way")));
        }
    } else {
        // After a success, a later failure of the same folder is logged again.
        state.lastFailed.clear();
    }
    return folder;
}

void PersistentData::SetFolder(std::filesystem::path folder) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.override = std::move(folder);
}

std::filesystem::path PersistentData::PathOf(std::string_view fileName) {
    std::filesystem::path name(fileName);
    // With a path such as "a/b.sav" the assertion fails and only "b.sav" is used. Folder takes the
    // lock itself, so it must not be held here.
    if (!GRAVIK_ASSERT(!name.has_root_path() && !name.has_parent_path(), "IO: PathOf takes a bare file name"))
        return Folder() / name.filename();
    return Folder() / name;
}

}  // namespace engine
