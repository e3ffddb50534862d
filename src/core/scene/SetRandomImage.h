#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace Gravik {

// On the first frame, keeps its object with a chance of SpawnChance percent (a draw from 1 to 100
// no greater than it) and deactivates it otherwise; a kept object's Image shows one of Sprites,
// each as likely.
class SetRandomImage : public engine::Behaviour {
public:
    int32_t SpawnChance = 100;
    engine::Handle<engine::Image> Image;
    std::vector<engine::Handle<engine::Sprite>> Sprites;
    // Set in scenes; nothing reads it.
    bool RandomlyFlip = false;

    void Start() override;
};

}  // namespace Gravik
