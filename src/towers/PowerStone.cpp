/*
 * Moves a stone from its drop or placement to the hero and counts it in Build. A stone that is not
 * a pickup flies home by itself, after its delay or when the hero comes near, and takes nearby
 * stones along; a pickup hovers until the magnet takes it. IsPickup also decides whether
 * collecting changes the save, so the drop callbacks must settle it before OnCollected runs. Once
 * isGoingToHero is set, Update leaves the stone alone.
 */
#include "towers/PowerStone.h"

#include <vector>

#include "audio/GravikAudioManager.h"
#include "audio/SoundUtility.h"
#include "combat/CollectLoot.h"
#include "combat/DropLoot.h"
#include "combat/Tag.h"
#include "core/scene/ComponentX.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "scripting/MachineManager.h"
#include "services/peripherals/Corsair.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

// Kept as world state, so the event and its listeners belong to one world instead of the whole
// process.
struct StoneEvents {
    Event<> collected;
};

}  // namespace

Event<>& PowerStone::PowerStoneCollected() {
    return WorldState<StoneEvents>().collected;
}

// GoToHero finds the neighbouring stones through this registration.
void PowerStone::Awake() {
    EntityManager::Register<PowerStone>(this);
}

void PowerStone::OnDestroy() {
    EntityManager::Unregister<PowerStone>(this);
}

void PowerStone::Begin() {
    Pickup::Begin();
    CollectLoot* magnet = EntityManager::Get<CollectLoot>(0);
    // Without a magnet the target stays empty, and Update then neither pulls the stone nor makes
    // it hover.
    if (!magnet) return;
    collectLoot = magnet;
    // The magnet normally hangs below the hero, so distances are measured to its parent; a magnet
    // without a parent stands for itself.
    Transform* hero = magnet->transform().parent();
    target = hero ? hero : &magnet->transform();
    radius = magnet->Radius();
    // A negative Delay turns the timed flight off. With a Delay of 2 the stone leaves after 2.6
    // seconds unless the hero comes near first.
    if (!IsPickup && Delay >= 0)
        routine = ComponentX::DoIn(
            this, [this](const CallArgs&) { GoToHero(); }, Delay + 0.5f + 0.1f);
}

void PowerStone::Update() {
    if (isGoingToHero) return;
    const Transform* hero = target.get();
    if (!hero) return;
    // A pickup within the magnet's circle is the magnet's to pull once the hero is in sight.
    if (!IsPickup && Vector3::Distance(transform().position(), hero->position()) < radius) GoToHero();
    // Checked again because GoToHero may have set the flag just above, and a hover would then work
    // against the pull.
    if (!isGoingToHero) Hover();
}

// The hover is keyed by the entity's id, apart from tweens keyed by the transform, so Hover has to
// ask for both.
bool PowerStone::isTweening() const {
    return Tweens::IsTweening(TweenKey(EntityManager::GetID(*this)));
}

void PowerStone::Hover() {
    // Nor while its drop's flight moves it: the two would pull its height apart.
    if (isTweening() || Tweens::IsTweening(TweenKey(transform()))) return;
    // A random start keeps stones dropped together from bobbing in step.
    const float delay = Random::Range(0.0f, HoverDuration);
    hooverTweener = Tweens::MoveY(transform(), transform().position().y + HooverDistance, HoverDuration)
                        .SetEase(Ease::InOutSine)
                        .SetId(TweenKey(EntityManager::GetID(*this)))
                        .SetDelay(delay)
                        .SetLoops(-1, LoopType::Yoyo);
}

void PowerStone::GoToHero() {
    if (isGoingToHero) return;
    // Set before the neighbours are called, so stones within reach of each other do not call back
    // and forth forever.
    isGoingToHero = true;
    if (routine) StopRoutine(routine);
    CollectLoot* magnet = collectLoot.get();
    if (!target || !magnet) return;
    // A stone still in its drop's flight lands at once (full size, on its own layers) and is pulled
    // from there.
    hooverTweener.Kill();
    // The hover shares this id, so it is stopped first, where it stands; the true then finishes
    // only what else runs under the id.
    Tweens::Kill(TweenKey(EntityManager::GetID(*this)), true);
    magnet->AddLoot(transform());
    SoundUtility::PlaySound3DFollowTransformAndForget("ObjectPowerStoneReturn", transform());
    const Vector3 here = transform().position();
    // The call spreads from stone to stone. With a checkDistance of 3 and stones at 0, 2 and 4,
    // the first calls the second and the second calls the third, though the third is 4 away from
    // the first.
    for (PowerStone* other : EntityManager::GetAll<PowerStone>()) {
        if (other == this || other->isGoingToHero) continue;
        if (Vector3::Distance(here, other->transform().position()) < checkDistance) other->GoToHero();
    }
}

void PowerStone::OnSpawned() {
    SoundUtility::PlaySound3DAtVector3AndForget("ObjectPowerStoneSpawn", transform().position());
}

// A tower's stone is a refund of what was already counted, so it loses its savers and is not added
// to the save. Loot from anything else is a new stone, saved with the level until it is taken.
void PowerStone::OnDropLoot(DropLoot& dropLoot) {
    if (GravikApplicationSettings::Instance().IsGravikClassicTD()) {
        IsPickup = true;
    } else if (Tag::IsTower(dropLoot)) {
        IsPickup = false;
        RemoveSavingComponents();
    } else {
        IsPickup = true;
        AddSavingComponents();
    }
    // The hover was set around the old height; Update starts a new one once the drop's flight is
    // over.
    hooverTweener.Kill();
}

void PowerStone::OnDropLootFailed() {
    // A refund that found no spot comes home at once; the tower's build said so just before.
    if (Build* build = EntityManager::Get<Build>(0); build && build->TakeFailedRefundStone())
        IsPickup = false;
    SceneObject* hero = ComponentX::GetByName(this, "Hero");
    // Collects on the hero's behalf without any flight; id 0 is used when no hero is found by
    // name.
    OnCollected(hero ? EntityManager::GetID(*hero) : 0);
}

// Build's count goes up for every yellow or green stone, but only a pickup also raises the save's.
// A refunded green stone lowers NumGreenPowerStonesInPlay instead, since it has just left play.
void PowerStone::OnCollected(int32_t collectorID) {
    if (Build* build = EntityManager::Get<Build>(0)) {
        if (Type == PowerStoneType::Yellow) {
            build->NumYellowPowerStones(build->NumYellowPowerStones() + 1);
            if (IsPickup)
                SaveFileManager::Stage([](Ref<SaveFile>& file) { file.Value.NumYellowPowerStones += 1; });
        } else if (Type == PowerStoneType::Green) {
            build->NumGreenPowerStones(build->NumGreenPowerStones() + 1);
            if (IsPickup)
                SaveFileManager::Stage([](Ref<SaveFile>& file) { file.Value.NumGreenPowerStones += 1; });
            else
                build->NumGreenPowerStonesInPlay -= 1;
        }
    }
    if (OnCollect)
        OnCollect->DoAction(
            PuzzleMachine::MachineManager::HasInstance() ? PuzzleMachine::MachineManager::Player() : nullptr);
    // Comes after the counting, so a listener that reads Build sees the new number.
    IssuePowerStoneCollected();
    GravikAudioManager::RaisePowerStoneCollectPitch();
    if (SceneObject* collector = EntityManager::Get(collectorID))
        SoundUtility::PlaySound3DFollowTransformAndForget("ObjectPowerStoneCollect", collector->transform());
    CorsairBridge::Corsair::CgSdkSetEvent("SDKL_SplashLime");
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::PowerStoneType, "PowerStoneType") {
    type.Values();
}

GRAVIK_REFLECT(Gravik::PowerStone, "PowerStone") {
    type.Base<Gravik::Pickup>()
        .Field("Type", &PowerStone::Type)
        .Field("Delay", &PowerStone::Delay)
        .Field("IsPickup", &PowerStone::IsPickup)
        .Field("HooverDistance", &PowerStone::HooverDistance)
        .Field("HoverDuration", &PowerStone::HoverDuration)
        .Field("OnCollect", &PowerStone::OnCollect)
        .Field("isGoingToHero", &PowerStone::isGoingToHero);
}
