// A scene file, loaded by name from the build list as the game loads its levels, run a frame and left
// for another scene.
#include "FuzzContent.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzContent content;
    content.Write("BuildSettings.json", R"({"scenes":["Scenes/Empty","Scenes/Fuzz"]})");
    content.Write("Scenes/Empty.json", R"({"objects":[]})");
    content.Write("Scenes/Fuzz.json", AsText(data, size));
    if (engine::SceneManager::LoadScene("Fuzz")) content.world().Step(1.0f / 60.0f);
    engine::SceneManager::LoadScene("Empty");  // and unloaded again, as a level is left
    content.world().Step(1.0f / 60.0f);
    content.Reset();
    return 0;
}
