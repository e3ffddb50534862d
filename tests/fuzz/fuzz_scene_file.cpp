// A scene file, loaded by name from the build list as the game loads its levels, then run a frame.
#include "FuzzContent.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzContent content;
    content.Write("BuildSettings.json", R"({"scenes":["Scenes/Empty","Scenes/Fuzz"]})");
    content.Write("Scenes/Empty.json", R"({"objects":[]})");
    content.Write("Scenes/Fuzz.json", AsText(data, size));
    if (engine::SceneManager::LoadScene("Fuzz")) content.world().Step(1.0f / 60.0f);
    engine::SceneManager::LoadScene("Empty");
    content.world().Step(1.0f / 60.0f);
    return 0;
}
