#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Gravik {

// Conversions between absolute paths, asset paths and resource paths. The data path is the
// absolute content folder; asset paths name it "Assets" ("Assets/Resources/Data/Towers.json"),
// and resource paths are what follows "Resources/".
struct PathUtility {
    // The absolute content folder with '/' separators and no final slash.
    static std::string DataPath();

    // Every occurrence of the data path replaced by "Assets".
    static std::string GetAssetPathFromAbsolutePath(std::string_view absolutePath);
    // A leading "Assets" becomes the data path; any other asset path is taken relative to the
    // folder that holds the content folder.
    static std::string GetAbsolutePathFromAssetPath(std::string_view assetPath);
    // The part after the first "Resources/", extension kept; a path without one comes back as it is.
    static std::string GetResourcePathFromAssetPath(std::string_view assetPath);
    static std::string GetResourcePathFromAbsolutePath(std::string_view absolutePath);
    // Asset paths of the files named "*.<extension>" in the folder given as an asset path
    // ("Assets/..."), sorted, with those of its sub-folders when recursive. Any failure (no such
    // folder, a path too short to name one) gives an empty list.
    static std::vector<std::string> GetAssetPaths(std::string_view folderPath,
                                                  std::string_view extension = "asset",
                                                  bool recursive = false);
};

}  // namespace Gravik
