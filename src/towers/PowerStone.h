#pragma once
#include <cstdint>

#include "engine/base/Enum.h"
#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "scripting/IMachineInteraction.h"
#include "towers/Pickup.h"

namespace Gravik {

class CollectLoot;

GRAVIK_ENUM(PowerStoneType, int32_t, (Green, 0), (Blue, 1), (Yellow, 2), (Any, 3));

// The currency of tower building. A stone dropped by a tower (outside ClassicTD) is its refund: it
// flies home by itself and gives the stone back to the spendable count without touching the save,
// which never lost it. Any other stone is a pickup, pulled in when near and in sight, and adds one
// to the save.
class PowerStone : public Pickup {
public:
    // The green stone's template; the yellow and blue ones have their own, which their templates
    // name, so that a saved stone comes back in its colour.
    static constexpr const char* templateGuid = "cc86a243b2287a8449beedca1f48cc03";
    static constexpr const char* yellowTemplateGuid = "4f1c9e2a7b3d4c5e8a6f0b1d2c3e4f5a";
    static constexpr const char* blueTemplateGuid = "9a8b7c6d5e4f40312a1b0c9d8e7f6a5b";
    // Stones this near a stone that starts home go with it.
    static constexpr float checkDistance = 2.0f;

    PowerStoneType Type = PowerStoneType::Green;
    // Seconds after its first frame (plus 0.6) at which a refund stone starts home; negative: only
    // when the hero comes near.
    float Delay = 0.0f;
    bool IsPickup = true;
    float HooverDistance = 0.1f;
    float HoverDuration = 1.0f;
    // Run with the machine's player as interactor when the stone is collected; may be empty.
    MachineInteractionSlot OnCollect;

    // A stone reached the hero, or every tower was recalled at once.
    static engine::Event<>& PowerStoneCollected();
    static void IssuePowerStoneCollected() { PowerStoneCollected().Invoke(); }

    bool IsGoingToHero() const { return isGoingToHero; }
    // A tween tagged with the stone's entity id runs: its hover.
    bool isTweening() const;
    void GoToHero();

    void OnSpawned() override;
    void OnCollected(int32_t collectorID) override;
    void OnDropLoot(DropLoot& dropLoot) override;
    void OnDropLootFailed() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void Begin() override;

private:
    GRAVIK_REFLECT_FRIEND;
    void Hover();

    engine::Handle<CollectLoot> collectLoot;
    engine::Handle<engine::Transform> target;
    engine::RoutineHandle routine;
    // The running hover. Killed by its handle: the drop's flight runs under the same id.
    engine::TweenHandle hooverTweener;
    float radius = 0.0f;
    bool isGoingToHero = false;
};

}  // namespace Gravik
