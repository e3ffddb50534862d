#pragma once
#include <vector>

#include "core/objects/IDestroyOnDie.h"
#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace Gravik {

class Health;

// Destroys or switches off a list of objects when its entity dies, at once or after a delay; with
// DisableInstead a revival switches them on again.
class DestroyOnDie : public engine::Behaviour {
public:
    GRAVIK_NESTED_ENUM(DestroyOnDieDelayMode, int32_t, (NoDelay, 0), (FixedDelay, 1), (DieDelay, 2));

    DestroyOnDieDelayMode DelayMode = DestroyOnDieDelayMode::NoDelay;
    float FixedDelay = 0.0f;
    bool DisableInstead = false;
    // Leave this component itself alone.
    bool ExcludeComponent = false;
    // Leave its own scene object alone.
    bool ExcludeSceneObject = false;
    // Its transform's direct children join the targets when it is created.
    bool AutoAddChildren = false;
    // Components or scene objects.
    std::vector<engine::Handle<engine::Object>> Targets;

    bool UsesFixedDelay() const { return DelayMode == DestroyOnDieDelayMode::FixedDelay; }
    // The delay the mode gives now: for DieDelay the longest of the delayed parts below it, and no
    // delay when there is none.
    float CurrentDelay() const;
    void HandleDied();
    void Enable(bool enable);
    void Destroy();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDied(int32_t entityId);
    void OnRevived(int32_t entityId);
    void Unsubscribe();

    engine::Handle<Health> health;
    engine::RoutineHandle pending;
    bool destroying = false;
};

}  // namespace Gravik
