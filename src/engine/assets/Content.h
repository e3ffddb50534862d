#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the game's content lives: scenes, templates, data assets, tile data, sprites, sounds.
class Content {
public:
    // The content folder: set explicitly (--content), else $GRAVIK_CONTENT_DIR, else "content"
    // in the working folder, else "content" beside or above the executable's folder.
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);
    // Forgets the explicit root and every cached resource (tests switch content folders).
    static void Reset();
    // Hands the scene manager its scene loader and the scene serializer its asset references.
    // Process-wide; the executable and the test fixture call it before loading anything.
    static void Install();

    static std::filesystem::path ResourcesFolder() { return Root() / "Resources"; }
    static std::filesystem::path ScenesFolder() { return Root() / "Scenes"; }
    // A path below the content root as written in log lines ("Resources/Data/X.json").
    static std::string Describe(const std::filesystem::path& file);
    // A resource or scene path in one spelling ("/Data/./X" and "Data\\X" give "Data/X"), or none
    // when it is empty or leads out of the folder it is taken below ("../X").
    static std::optional<std::string> NormalizePath(std::string_view path);

    // Whether the file lies inside the folder (the content folder by default) once symbolic links
    // are followed; when not, one log line names the file. A normal path can still lead outside
    // through a link inside the folder.
    static bool ResolvesInside(const std::filesystem::path& file, const std::filesystem::path& folder = {});
};

}  // namespace engine
