#pragma once
#include <string_view>

namespace engine {

class Scene;

// Scenes by name, as the build's scene list gives their files (Content::Install hands these to
// the scene manager).
class SceneFiles {
public:
    static bool Exists(std::string_view sceneName);
    // Creates the scene's objects in `scene`; false (with a log line) when the file is missing,
    // not JSON or has no list of objects. A file with bad parts loads what it can.
    static bool Populate(Scene& scene, std::string_view sceneName);
};

}  // namespace engine
