/*
 * Translates between absolute paths, asset paths that start with "Assets", and resource paths
 * relative to a "Resources/" folder, and lists asset files by extension. Conversions are text
 * edits around DataPath, the absolute content root with forward slashes and no trailing one; they
 * do not check that a file exists. Only GetAssetPaths walks the disk, and it turns its finds into
 * asset paths the same way as GetAssetPathFromAbsolutePath.
 */
#include "core/values/PathUtility.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets/Content.h"
#include "engine/io/Files.h"

using namespace engine;

namespace Gravik {

namespace {

constexpr std::string_view kAssets = "Assets";
constexpr std::string_view kResources = "Resources/";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, so the loop would never end. The search resumes
    // behind the inserted text, so a replacement containing the pattern is not replaced again.
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string AssetPathFrom(std::string absolutePath, std::string_view dataPath) {
    // With data path "/game/Data", "/game/Data/ui/a.png" becomes "Assets/ui/a.png". A path without
    // the data path comes back unchanged.
    ReplaceAll(absolutePath, dataPath, kAssets);
    return absolutePath;
}

}  // namespace

std::string PathUtility::DataPath() {
    std::error_code error;
    std::filesystem::path root = std::filesystem::absolute(Content::Root(), error);
    // The error_code overload does not throw on failure; the root is then used as configured.
    if (error) root = Content::Root();
    std::string text = root.lexically_normal().generic_string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string PathUtility::GetAssetPathFromAbsolutePath(std::string_view absolutePath) {
    return AssetPathFrom(std::string(absolutePath), DataPath());
}

std::string PathUtility::GetAbsolutePathFromAssetPath(std::string_view assetPath) {
    std::string data = DataPath();
    // The name must end there or be followed by a slash, so "AssetsOld/a.png" is not taken for a
    // path inside the data folder. It is resolved beside that folder instead.
    if (assetPath.starts_with(kAssets) &&
        (assetPath.size() == kAssets.size() || assetPath[kAssets.size()] == '/'))
        return data + std::string(assetPath.substr(kAssets.size()));
    return std::filesystem::path(data).parent_path().generic_string() + "/" + std::string(assetPath);
}

std::string PathUtility::GetResourcePathFromAssetPath(std::string_view assetPath) {
    size_t at = assetPath.find(kResources);
    if (at == std::string_view::npos) return std::string(assetPath);
    // "Assets/ui/Resources/icons/a.png" gives "icons/a.png"; the extension stays.
    return std::string(assetPath.substr(at + kResources.size()));
}

std::string PathUtility::GetResourcePathFromAbsolutePath(std::string_view absolutePath) {
    return GetResourcePathFromAssetPath(GetAssetPathFromAbsolutePath(absolutePath));
}

std::vector<std::string> PathUtility::GetAssetPaths(std::string_view folderPath, std::string_view extension,
                                                    bool recursive) {
    // The first 7 units are "Assets/".
    if (folderPath.size() < 7) return {};
    // Once per call, not per file: it asks the file system for the working folder.
    std::string data = DataPath();
    std::filesystem::path folder = data + "/" + std::string(folderPath.substr(7));
    // The extension is expected without its dot: "png" makes "*.png".
    std::string wildcard = "*." + std::string(extension);
    std::vector<std::string> paths;
    std::error_code error;
    auto add = [&](const std::filesystem::directory_entry& entry) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) &&
            Files::MatchesWildcard(entry.path().filename().string(), wildcard))
            paths.push_back(AssetPathFrom(entry.path().lexically_normal().generic_string(), data));
    };
    // Both walks report through error instead of throwing, so a missing folder ends the loop at
    // once.
    if (recursive) {
        for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            add(*it);
    } else {
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            add(*it);
    }
    // A walk that fails midway drops what it has found, so callers never get a partial list.
    if (error) return {};
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace Gravik
