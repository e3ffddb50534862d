#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// Registers components chosen in the scene, whose classes do not register themselves, under their
// run-time types for this object's entity (or a custom id), and unregisters them when destroyed.
class RegisterEntityComponent : public engine::Behaviour {
public:
    bool UseCustomEntityId = false;
    float CustomEntityId = 0.0f;  // truncated toward zero
    std::vector<engine::Handle<engine::Component>> Components;

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<const engine::TypeInfo*, engine::Handle<engine::Component>>> types;
    std::optional<int32_t> registeredId;
};

// The same, each component under the name sub-key of its entry.
class RegisterEntityComponentAs : public engine::Behaviour {
public:
    struct Entry {
        engine::Handle<engine::Component> Component;
        std::string Name;
    };

    bool UseCustomEntityId = false;
    float CustomEntityId = 0.0f;
    std::vector<Entry> ComponentEntry;

    void Awake() override;
    void OnDestroy() override;

private:
    // Type, component and name of each entry registered, in order.
    struct Registered {
        const engine::TypeInfo* type;
        engine::Handle<engine::Component> component;
        std::string name;
    };
    std::vector<Registered> types;
    std::optional<int32_t> registeredId;
};

}  // namespace Gravik
