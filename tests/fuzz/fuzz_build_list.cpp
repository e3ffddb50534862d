// BuildSettings.json, the list of scenes the game starts from.
#include "FuzzContent.h"
#include "engine/assets/BuildSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the whole process, so later inputs overwrite the same
    // file in one folder.
    static FuzzContent content;
    content.Write("BuildSettings.json", AsText(data, size));
    for (const std::string& name : engine::BuildSettings::SceneNames()) {
        engine::BuildSettings::FileOf(name);
        engine::BuildSettings::IndexOf(name);
    }
    // Stands outside the loop so that it also runs on an empty list.
    engine::BuildSettings::NameAt(0);
    return 0;
}
