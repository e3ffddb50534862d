/*
 * Decides where the content folder is and turns paths into forms the rest of the engine can use.
 * The root is searched for on first use and then kept; changing or resetting it also drops cached
 * resources and the scene list, which were read from the old folder. NormalizePath judges a path
 * by its text alone, while ResolvesInside follows links on disk, so file access needs both.
 * Install connects scene loading and asset references to the code that reads files.
 */
#include "engine/assets/Content.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/BuildSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/base/Log.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSerializer.h"

namespace engine {
namespace {

// Holds the root once it is known, whether given through SetRoot or found by the search, so a
// later change to the environment has no effect until Reset.
std::optional<std::filesystem::path>& ExplicitRoot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path means the executable is unknown, and FindRoot then skips its climb.
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path FindRoot() {
    // An empty variable counts as unset. A filled one is taken as it is, without a check that the
    // folder exists.
    if (const char* env = std::getenv("GRAVIK_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    // Made absolute so that a later change of working folder does not move the root.
    if (std::filesystem::is_directory("content", ec)) return std::filesystem::absolute("content", ec);
    // Build trees sit below the repository (build/<preset>/gravik), so look a few levels up.
    std::filesystem::path dir = ExecutableFolder();
    // Tries the executable's folder and up to three above it. For /repo/build/debug/gravik these
    // are /repo/build/debug, /repo/build and then /repo, where content is found.
    for (int i = 0; i < 4 && !dir.empty(); ++i, dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "content", ec)) return dir / "content";
        // The parent of the filesystem root is itself, so the climb has to stop there.
        if (dir == dir.parent_path()) break;
    }
    return "content";
}

}  // namespace

std::filesystem::path Content::Root() {
    auto& root = ExplicitRoot();
    if (!root) root = FindRoot();
    return *root;
}

void Content::SetRoot(std::filesystem::path root) {
    // The new root is in place before the caches are dropped, so whatever loads next reads from
    // the new folder.
    ExplicitRoot() = std::move(root);
    Resources::UnloadAll();
    BuildSettings::Invalidate();
}

void Content::Reset() {
    ExplicitRoot().reset();
    Resources::UnloadAll();
    BuildSettings::Invalidate();
}

void Content::Install() {
    SceneManager::SetLoader(&SceneFiles::Exists, &SceneFiles::Populate);
    SceneSerializer::SetAssetReferenceHook(
        [](const Object& object) -> nlohmann::json {
            std::string path = Resources::PathOf(object);
            // PathOf gives an empty path for an object that is no loaded resource, and null is
            // then written in place of a reference.
            if (path.empty()) return nullptr;
            return nlohmann::json{{"$asset", path}};
        },
        [](const nlohmann::json& reference) -> Object* {
            Object* found = nullptr;
            // When a reference has both keys as texts, the path is used and the identifier is not
            // looked at.
            if (auto a = reference.find("$asset"); a != reference.end() && a->is_string()) {
                found = Resources::LoadAny(a->get<std::string>());
            } else if (auto g = reference.find("$guid"); g != reference.end() && g->is_string()) {
                // A file that carries the identifier but does not load has said why.
                const std::string path = Resources::PathOfGuid(g->get<std::string>());
                if (path.empty())
                    detail::ReportReferenceError("no asset has the identifier " + detail::JsonExcerpt(*g));
                else
                    found = Resources::LoadAny(path);
            } else {
                detail::ReportReferenceError("an asset reference needs a text, found " +
                                             detail::JsonExcerpt(reference));
            }
            return found;
        });
}

std::string Content::Describe(const std::filesystem::path& file) {
    std::error_code ec;
    auto rel = std::filesystem::relative(file, Root(), ec);
    // With the root /game/content, /game/content/Scenes/A.json becomes "Scenes/A.json", while a
    // file elsewhere has a relative path starting with ".." and is shown in full.
    if (ec || rel.empty() || *rel.begin() == "..") return file.generic_string();
    return rel.generic_string();
}

std::optional<std::string> Content::NormalizePath(std::string_view path) {
    std::string p(path);
    // On Linux a backslash is an ordinary character in a name, so it must be replaced before the
    // path is split into parts.
    std::replace(p.begin(), p.end(), '\\', '/');
    p.erase(0, p.find_first_not_of('/'));  // rooted paths are taken below the folder too
    std::filesystem::path normal = std::filesystem::path(p).lexically_normal();
    // Climbing is judged after normalizing: "Data/../X" becomes "X" and passes, while
    // "Data/../../X" becomes "../X" and is refused.
    if (normal.empty() || normal == "." || *normal.begin() == "..") return std::nullopt;
    std::string text = normal.generic_string();
    // "Data/" keeps its slash when normalized, and without this it would be a different cache key
    // from "Data".
    if (text.back() == '/') text.pop_back();
    return text;
}

bool Content::ResolvesInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::weakly_canonical(folder.empty() ? Root() : folder, ec);
    if (ec) return true;  // no folder to leave; reading the file reports what is missing
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    if (!ec) {
        // The comparison goes by whole path parts: seen from /c/Resources, /c/Resources2/X is
        // "../Resources2/X" and is refused, though its text begins the same way.
        auto rel = real.lexically_relative(base);
        if (!rel.empty() && *rel.begin() != "..") return true;
    }
    Log::Error(Format("{0}: a symbolic link leads outside the {1} folder; the file is not read",
                      Describe(file), folder.empty() ? "content" : folder.filename().string()));
    return false;
}

}  // namespace engine
