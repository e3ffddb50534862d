/*
 * Decides once, in Start, whether its object stays active and, if so, which sprite its image
 * shows.
 */
#include "core/scene/SetRandomImage.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void SetRandomImage::Start() {
    // The upper end is excluded. A SpawnChance of 100 keeps every object and 0 keeps none.
    int draw = Random::Range(1, 101);
    if (draw > SpawnChance) {
        sceneObject().SetActive(false);
        return;
    }
    if (Sprites.empty()) {
        Log::Warning("SetRandomImage: no sprites to choose from", &sceneObject());
        return;
    }
    // The exclusive upper end keeps the index inside the list, which the check above has shown is
    // not empty.
    const Handle<Sprite>& sprite = Sprites[Random::Range(0, static_cast<int>(Sprites.size()))];
    if (!Image) {
        Log::Warning("SetRandomImage: no image to show the sprite", &sceneObject());
        return;
    }
    Image->sprite = sprite;
}

}  // namespace Gravik

GRAVIK_REFLECT(SetRandomImage, "SetRandomImage") {
    type.Base<Behaviour>()
        .Field("SpawnChance", &SetRandomImage::SpawnChance)
        .Field("Image", &SetRandomImage::Image)
        .Field("Sprites", &SetRandomImage::Sprites)
        .Field("RandomlyFlip", &SetRandomImage::RandomlyFlip);
}
