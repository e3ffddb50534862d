#pragma once
#include <cstdint>

#include "core/scene/SceneObjectX.h"
#include "engine/scene/Behaviour.h"
#include "services/saving/SaveProperty.h"

namespace Gravik {

// A puzzle counter as the game's components register their properties: on its own object's
// SaveProperty when it is created. Registered as "Test.TallyCounter".
class TallyCounter : public engine::Behaviour {
public:
    int32_t Count = 0;
    void Awake() override {
        SceneObjectX::GetOrAddComponent<SaveProperty>(sceneObject())
            ->TryAddIntProperty(
                {"TallyCounter.Count", [this] { return Count; }, [this](int32_t v) { Count = v; }});
    }
};

}  // namespace Gravik
