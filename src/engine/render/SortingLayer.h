#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The ordered sorting layers: renderers on a later layer draw over those on an earlier one,
// whatever their order in layer. The list comes from content/SortingLayers.json
// ({"layers": ["Default", "OnGround", ...]}), read on first use; without the file the game's
// own list is used. "Default" is always present.
class SortingLayer {
public:
    // The layer's place in the drawing order; an unknown name counts as "Default", with one log
    // line per name.
    static int GetLayerValueFromName(std::string_view name);
    static bool Exists(std::string_view name);
    static const std::vector<std::string>& layers();
    // Replaces the list (tests, tools); "Default" is added first when missing.
    static void SetLayers(std::vector<std::string> names);
    // Forgets the list so the next use reads the content folder again.
    static void Reset();
};

}  // namespace engine
