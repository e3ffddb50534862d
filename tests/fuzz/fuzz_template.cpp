// A template resource, loaded and copied into the scene twice, as waves spawn monsters.
#include "FuzzContent.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzContent content;
    content.Write("Resources/Prefabs/Fuzz.json", AsText(data, size));
    if (auto* original = engine::Resources::Load<engine::SceneObject>("Prefabs/Fuzz")) {
        for (int i = 0; i < 2; ++i)
            if (engine::SceneObject* copy = engine::Instantiate(*original)) engine::Object::Destroy(copy);
        content.world().Step(1.0f / 60.0f);
    }
    content.Reset();
    return 0;
}
