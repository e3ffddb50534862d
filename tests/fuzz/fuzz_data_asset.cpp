// A file under Resources/, read as whatever it holds (data asset, template or text), as asset
// references in scene files are.
#include "FuzzContent.h"
#include "engine/assets/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzContent content;
    content.Write("Resources/Data/Fuzz.json", AsText(data, size));
    engine::Resources::LoadAny("Data/Fuzz");
    engine::Resources::LoadAll("Data", *engine::TypeRegistry::Find<engine::DataAsset>());
    content.Reset();
    return 0;
}
