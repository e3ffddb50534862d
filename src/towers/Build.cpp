/*
 * Places, tracks and recalls the hero's towers and keeps the stone counts in balance with the
 * save. A build passes the checks of CanBuildTower, is paid for in BuildTower and enters
 * placedTowers at once, though the tower wakes only after BuildTime. Death and recall both move
 * its id to dyingOrRecallingTowers, where it goes on holding its cell until
 * DieOrRecallAnimationComplete. Recalls run through RecallTower and, a frame later, RecallStep.
 * Awake has to come before Start, which gathers the modifiers that Awake adds.
 */
#include "towers/Build.h"

#include <algorithm>
#include <cmath>

#include "ai/AStarTag.h"
#include "ai/Movement.h"
#include "ai/PathGraphUtility.h"
#include "audio/GravikAudioManager.h"
#include "audio/SoundUtility.h"
#include "combat/Die.h"
#include "combat/DropLoot.h"
#include "combat/Health.h"
#include "combat/LootTable.h"
#include "core/objects/ContainerManager.h"
#include "core/scene/ComponentX.h"
#include "core/scene/SceneObjectX.h"
#include "core/values/Vector3X.h"
#include "engine/base/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "fx/CameraEffectsUtility.h"
#include "fx/TimeEffectManager.h"
#include "scripting/InteractTrigger.h"
#include "services/data/TowerData.h"
#include "services/peripherals/Corsair.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "shared/EntityManager.h"
#include "spawning/GarrisonSpawner.h"
#include "spawning/TowerModifiers.h"
#include "towers/PowerStone.h"
#include "towers/RecallIndicator.h"
#include "towers/StructureColliders.h"
#include "world/PositionUtility.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

struct CameraEffectsPrewarmed {
    bool done = false;
};

bool IsClassicTD() {
    return GravikApplicationSettings::Instance().IsGravikClassicTD();
}

// Drops z as well, so cells compare by x and y alone once both points have been through here.
Vector3 SnapToCell(Vector3 v) {
    return Vector3X::Snap({v.x, v.y, 0.0f}, 1.0f);
}

// Allows for rounding only: the points must lie within 0.00001 of each other, z included. It works
// for towers because BuildTower puts them on a snapped point.
bool SameCell(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

// The first entry of the tower's loot table, which carries its refund; null without one.
LootDrop* RefundEntry(SceneObject& tower) {
    auto* drop = tower.GetComponent<DropLoot>();
    if (!drop || !drop->LootTable || drop->LootTable->LootDrops.empty()) return nullptr;
    return drop->LootTable->LootDrops.front().get();
}

// Gives the tower a table of its own: tables copied from one template share their entries, and
// each tower's refund is its own.
LootDrop* OwnRefundEntry(SceneObject& tower) {
    auto* drop = tower.GetComponent<DropLoot>();
    if (!drop || !drop->LootTable || drop->LootTable->LootDrops.empty()) return nullptr;
    // Copying the table copies only the pointers to its entries, so each entry is cloned too;
    // otherwise pinning one tower's amount would change every tower sharing the entry. A null
    // first entry stays null, and the caller then pins nothing.
    auto table = std::make_shared<LootTable>(*drop->LootTable);
    for (auto& entry : table->LootDrops)
        if (entry) entry = std::make_shared<LootDrop>(*entry);
    drop->LootTable = table;
    return table->LootDrops.front().get();
}

// The recall animation plays instead of a death: sprites hidden at its end, the recall particles,
// no corpse, and the die delayed by the animation's length.
void SetUpDieForRecall(Die& die, const Handle<SceneObject>& recallParticle, float duration) {
    die.DisableSprites = true;
    die.DieParticleTemplate = recallParticle;
    die.FreezeParticles = false;
    die.DestroyOnDie = true;
    die.DoNotSpawnCorpse = true;
    die.DoNotDimCorpse = true;
    die.Delay = duration;
}

void SetDeathParticle(Die& die, const Handle<SceneObject>& particle) {
    die.DieParticleTemplate = particle;
}

}  // namespace

// ---- Stones and slots.

void Build::NumGreenPowerStones(int32_t value) {
    numGreenPowerStones = value;
    PowerStonesUpdated.Invoke(NumAllPowerStones());
}

void Build::NumYellowPowerStones(int32_t value) {
    numYellowPowerStones = value;
    PowerStonesUpdated.Invoke(NumAllPowerStones());
}

void Build::SelectedTower(int32_t value) {
    selectedTower = value;
    SelectedTowerUpdated.Invoke(value);
}

bool Build::HasEnoughPowerStones() const {
    // The selection is tested first because -1 must not index TowerCosts.
    return HasSelectedTower() && NumAllPowerStones() >= TowerCosts[selectedTower];
}

std::vector<int32_t> Build::PlacedTowerIDs() const {
    std::vector<int32_t> ids;
    ids.reserve(placedTowers.size());
    for (const auto& [id, slot] : placedTowers) ids.push_back(id);
    return ids;
}

std::optional<int32_t> Build::PlacedTowerSlot(int32_t entityID) const {
    auto it = placedTowers.find(entityID);
    if (it == placedTowers.end()) return std::nullopt;
    return it->second;
}

bool Build::IsDyingOrRecalling(int32_t entityID) const {
    return std::ranges::find(dyingOrRecallingTowers, entityID) != dyingOrRecallingTowers.end();
}

int32_t Build::StepTower(int32_t step) const {
    int32_t tower = selectedTower;
    for (int32_t i = 0; i <= NumTowers; ++i) {
        // C++ keeps the sign of a remainder, so NumTowers is added before the second modulo.
        // Stepping down from slot 0 gives -1 % 4 = -1, then 3. If only the selected slot can be
        // selected, the fourth step comes back to it.
        tower = ((tower + step) % NumTowers + NumTowers) % NumTowers;
        if (CanSelectTower(tower)) return tower;
    }
    return tower;
}

bool Build::CanSelectTower(int32_t tower) const {
    // A slot counts only with a template: RefreshTowers leaves slots without equipped tower data
    // empty.
    return tower >= 0 && tower < NumTowers && TowerTemplates[tower];
}

bool Build::TrySelectTower(int32_t tower) {
    if (tower < 0 || tower == selectedTower) {
        SelectedTower(-1);
        return false;
    }
    if (!CanSelectTower(tower)) return false;
    SelectedTower(tower);
    return true;
}

// Unlike TrySelectTower, naming the slot already selected keeps it instead of toggling it off.
bool Build::TrySelectTowerNoCallback(int32_t tower) {
    if (tower < 0) {
        selectedTower = -1;
        return false;
    }
    if (!CanSelectTower(tower)) return false;
    selectedTower = tower;
    return true;
}

SceneObject* Build::GetPreviewTemplate() const {
    return HasSelectedTower() ? TowerPreviewTemplates[selectedTower].get() : nullptr;
}

void Build::RefreshTowers(const SaveFile& saveFile) {
    // Stones tied up in standing towers are still in the save's count. With 10 owned and 3 in
    // play, 7 can be spent. The fields are written directly, which is why no event goes out.
    numGreenPowerStones = saveFile.NumGreenPowerStones - NumGreenPowerStonesInPlay;
    numYellowPowerStones = saveFile.NumYellowPowerStones;
    const bool classicTD = IsClassicTD();
    const std::vector<Gravik::TowerData*> equipped = saveFile.GetAllEquippedTowerData();
    for (int32_t slot = 0; slot < NumTowers; ++slot) {
        TowerCosts[slot] = 0;
        TowerTemplates[slot] = {};
        TowerPreviewTemplates[slot] = {};
        // Fewer equipped towers than slots is normal; the remaining slots keep the cleared values
        // set just above.
        Gravik::TowerData* data = slot < static_cast<int32_t>(equipped.size()) ? equipped[slot] : nullptr;
        TowerData[slot] = Handle<Gravik::TowerData>(data);
        if (!data) continue;
        TowerCosts[slot] = classicTD ? data->ClassicTDCost : data->Cost;
        TowerTemplates[slot] = data->Template;
        TowerPreviewTemplates[slot] = data->PreviewTemplate;
    }
}

void Build::OnSaveFileUpdated(SaveFile saveFile) {
    RefreshTowers(saveFile);
}

// ---- Building.

void Build::TryBuildTower(int32_t tower) {
    if (tower < 0 || !CanSelectTower(tower)) return;
    const int32_t remembered = selectedTower;
    // The checks and BuildTower read selectedTower, so the slot is lent to them through the field,
    // without an event, and put back afterwards. Handlers of TowerBuilt or TowerBuildFailed run
    // while the lent slot is still in place.
    selectedTower = tower;
    Vector3 position;
    BuildError error = BuildError::None;
    if (CanBuildTower(position, error))
        BuildTower(position);
    else
        TowerBuildFailed.Invoke(error);
    selectedTower = remembered;
}

// The order of the checks decides which error is reported when several apply. No selection must be
// tested before the stones, since HasEnoughPowerStones() is also false without a selection and
// would give the wrong reason.
bool Build::CanBuildTower(Vector3& buildPosition, BuildError& buildError) const {
    buildPosition = Vector3{0, 0, 0};
    if (InteractTrigger::IsHeroInInteractTrigger()) {
        buildError = BuildError::InInteractTrigger;
        return false;
    }
    if (!HasSelectedTower()) {
        buildError = BuildError::NoTowerSelected;
        return false;
    }
    if (!HasEnoughPowerStones()) {
        buildError = BuildError::NotEnoughPowerStones;
        return false;
    }
    Vector3 found;
    if (!GetBuildPosition(found)) {
        // GetBuildPosition fills in the hero's own cell even when it fails, and that cell is
        // passed on together with the error.
        buildPosition = found;
        buildError = BuildError::NoValidBuildPositionFound;
        return false;
    }
    buildPosition = found;
    if (DoesTowerExistsAtPosition(found)) {
        buildError = BuildError::TowerAlreadyAtPosition;
        return false;
    }
    buildError = BuildError::None;
    return true;
}

bool Build::CanBuildTowerAtPosition(Vector3 position) const {
    const Vector3 q = SnapToCell(position);
    return PositionUtility::IsPositionValid(q, BuildPositionCheckRadius) && HasSelectedTower() &&
           HasEnoughPowerStones() && !DoesTowerExistsAtPosition(q);
}

// Tries the cell ahead first, then the hero's own, then those reached by a small step right, up,
// left and down. Standing towers are not looked up here; CanBuildTower does that with the result.
bool Build::GetBuildPosition(Vector3& buildPosition) const {
    const Vector3 p = transform().position();
    const Movement* movement = EntityManager::Get<Movement>(0);
    const Vector3 facing = movement ? movement->Facing : Vector3{0, 0, 0};
    const Vector3 forward = SnapToCell(p + facing * 0.5f);
    // The cell ahead is taken only while the hero is within 0.75 of its snapped point, so that a
    // tower does not land too far in front.
    if (Vector3::Distance(p, forward) < BuildForwardThreshhold && IsValidBuildPosition(forward)) {
        buildPosition = forward;
        return true;
    }
    const Vector3 centre = SnapToCell(p);
    if (IsValidBuildPosition(centre)) {
        buildPosition = centre;
        return true;
    }
    for (const Vector3& offset : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{-1, 0, 0}, Vector3{0, -1, 0}}) {
        // The step is only 0.2, so the snapped point differs from the hero's own cell only when
        // the hero stands close to that cell's border.
        const Vector3 c = SnapToCell(p + offset * BuildCandidateOffsetDistance);
        if (IsValidBuildPosition(c)) {
            buildPosition = c;
            return true;
        }
    }
    buildPosition = centre;
    return false;
}

bool Build::IsValidBuildPosition(Vector3 position) const {
    const bool free = PositionUtility::IsPositionValid(position, BuildPositionCheckRadius);
    if (!IsClassicTD() || !free) return free;
    const Gravik::TowerData* data = HasSelectedTower() ? TowerData[selectedTower].get() : nullptr;
    // In ClassicTD the kind of tower decides which ground is allowed, so without a selection no
    // position qualifies.
    if (!data) return false;
    // Turrets stand beside the monsters' path, floor traps on it.
    if (data->IsTurret())
        return PathGraphUtility::IsNodeAtPositionTagged(position, {AStarTag::ClassicTD_NonPath_Buildable});
    return !PathGraphUtility::IsNodeAtPositionTagged(
        position, {AStarTag::ClassicTD_NonPath_Buildable, AStarTag::ClassicTD_NonPath_NotBuildable});
}

bool Build::DoesTowerExistsAtPosition(Vector3 position) const {
    const Vector3 q = SnapToCell(position);
    auto standsThere = [&q](int32_t id) {
        const SceneObject* tower = EntityManager::Get(id);
        return tower && SameCell(tower->transform().position(), q);
    };
    for (const auto& [id, slot] : placedTowers)
        if (standsThere(id)) return true;
    // A tower playing its death or recall animation has left placedTowers but still blocks its
    // cell.
    return std::ranges::any_of(dyingOrRecallingTowers, standsThere);
}

void Build::ApplyTowerModifiers(SceneObject& tower) {
    // The list holds Behaviour handles, so each one is cast back to the interface; an entry that
    // resolves to null is passed over.
    for (const Handle<Behaviour>& entry : towerModifiers)
        if (auto* modifier = dynamic_cast<ITowerModifier*>(entry.get())) modifier->Modify(tower);
}

void Build::OnDropLootFailed(std::shared_ptr<LootDrop>, int32_t dropsFailed) {
    // The failed stones are collected at once, each taking itself out of play as a refund stone:
    // adding them to the stones in play here would keep them counted until the next refresh and
    // then lose them.
    failedRefundStones += dropsFailed;
}

// Takes off one stone per call: after a failed drop of 3, three calls return true and the fourth
// returns false.
bool Build::TakeFailedRefundStone() {
    if (failedRefundStones <= 0) return false;
    --failedRefundStones;
    return true;
}

void Build::BuildTower(Vector3 position) {
    const int32_t slot = selectedTower;
    SceneObject* templ = TowerTemplates[slot].get();
    if (!templ) return;
    Transform* towers = ContainerManager::TryGet(ContainerType::Towers, this);
    SceneObject* tower = engine::Instantiate(*templ, position, Quaternion::identity(), towers);
    if (!tower) return;
    tower->SetName(SceneObjectX::WithoutTemplate(templ->name()));
    // The modifiers run while the tower is still active and before its loot table is copied, so
    // the refund set further down is written over whatever they put in that table's first entry.
    ApplyTowerModifiers(*tower);
    const int32_t id = EntityManager::GetID(*tower);
    tower->SetActive(false);
    // Recorded while still inactive, so that the cell counts as taken and the tower can be
    // recalled during BuildTime.
    placedTowers[id] = slot;

    const Gravik::TowerData* data = TowerUtility::Instance().GetData(id);
    if (Die* die = tower->GetComponent<Die>()) {
        // Floor traps show the recall particles on an ordinary death too.
        if (data && data->IsFloorTrap()) SetDeathParticle(*die, RecallParticleTemplate);
        // The token is kept by id because a lambda cannot be removed by naming a method; both the
        // end of the animation and UnsubscribeTower look it up there.
        dieTokens[id] = die->DieOrRecallAnimationComplete.Add(
            this, [this, id](auto&&...) { OnTowerDieOrRecallAnimationComplete(id); });
    }
    if (auto* drop = tower->GetComponent<DropLoot>()) {
        drop->UseCustomMaxTries = true;
        drop->MaxTries = DropLootMaxTries;
        // Removing before adding leaves the handler subscribed just once.
        drop->DropLootFailed.Remove(this, &Build::OnDropLootFailed);
        drop->DropLootFailed.Add(this, &Build::OnDropLootFailed);
    }

    const int32_t cost = TowerCosts[slot];
    const int32_t green = numGreenPowerStones;
    int32_t greenPaid = cost;
    int32_t yellowPaid = 0;
    // Green stones are spent first and yellow ones cover the rest. With cost 5, 3 green and 4
    // yellow, 2 yellow are paid and the counts end at 0 and 2. Each setter raises
    // PowerStonesUpdated, so listeners see the sum 5 and then 2.
    if (green < cost) {
        yellowPaid = cost - green;
        NumYellowPowerStones(numYellowPowerStones - yellowPaid);
        NumGreenPowerStones(0);
        greenPaid = green;
    } else {
        NumGreenPowerStones(green - cost);
    }

    const bool classicTD = IsClassicTD();
    // Only green stones come back, yellow ones never. In ClassicTD the share is rounded down: 5
    // green paid at 0.5 give 2.5, so 2 return and 3 are gone for good.
    const int32_t refund =
        classicTD ? static_cast<int32_t>(std::trunc(greenPaid * ClassicTDSellMultiplier)) : greenPaid;
    // Raised before the save change is staged, because RefreshTowers subtracts this count whenever
    // the save reports an update. In the ClassicTD case above, a save of 8 green falls to 5 and 2
    // are in play, leaving 3, the same as 8 - 5.
    NumGreenPowerStonesInPlay += refund;
    if (LootDrop* entry = OwnRefundEntry(*tower)) {
        entry->Amount = IntRange(refund);
        if (classicTD) entry->LootTemplate = ClassicTDScrapTemplate;
    }
    // The save keeps what the build spent for good, so the next refresh (save minus in play) gives
    // the same counts: the yellow stones, and in ClassicTD the green stones the sale will not return.
    const int32_t greenKept = greenPaid - refund;
    if (yellowPaid > 0 || greenKept > 0)
        SaveFileManager::Stage([yellowPaid, greenKept](Ref<SaveFile>& file) {
            file.Value.NumYellowPowerStones -= yellowPaid;
            file.Value.NumGreenPowerStones -= greenKept;
        });

    if (Health* health = EntityManager::Get<Health>(id)) health->Died.Add(this, &Build::OnTowerDied);
    TowerBuilt.Invoke(id, slot);
    // The callback keeps the id rather than a pointer and looks the tower up again, as it may be
    // gone when the time is up; the effects play either way.
    ComponentX::DoIn(
        this, [this, id](const CallArgs&) { ActivateTower(id); }, BuildTime);
}

void Build::ActivateTower(int32_t entityID) {
    if (SceneObject* tower = EntityManager::Get(entityID)) tower->SetActive(true);
    PlayBuildEffects();
}

void Build::PlayBuildEffects() {
    CameraEffectsUtility::Shockwave(0.5f, 0.5f, ShockwaveTime, ShockwaveSize);
    CameraEffectsUtility::EarthQuakeShake(EarthQuakeShakeDuration, EarthQuakeShakeSpeed, EarthQuakeShakeSize);
    CameraEffectsUtility::Zoom(0.5f, 0.5f, ZoomTime, ZoomDistortion);
    CameraEffectsUtility::Radial(0.5f, 0.5f, RadialTime, RadialSize);
    TimeEffectManager::FreezeFrame();
    CorsairBridge::Corsair::CgSdkSetEvent("GRVK_Build");
}

void Build::OnTowerDied(int32_t entityID) {
    // Unsubscribes first, so one tower enters the dying list once. The stones in play are left
    // alone here: the dropped refund stones take themselves out when collected.
    if (Health* health = EntityManager::Get<Health>(entityID)) health->Died.Remove(this, &Build::OnTowerDied);
    placedTowers.erase(entityID);
    dyingOrRecallingTowers.push_back(entityID);
    TowerDied.Invoke(entityID);
}

// Serves both deaths and recalls. Erasing the id here is what frees the cell for a new tower.
void Build::OnTowerDieOrRecallAnimationComplete(int32_t entityID) {
    auto token = dieTokens.find(entityID);
    if (token != dieTokens.end()) {
        if (Die* die = EntityManager::Get<Die>(entityID))
            die->DieOrRecallAnimationComplete.Remove(token->second);
        dieTokens.erase(token);
    }
    std::erase(dyingOrRecallingTowers, entityID);
}

// ---- Recalling.

void Build::RecallTower(int32_t entityID) {
    Health* health = EntityManager::Get<Health>(entityID);
    if (!health || health->IsDead()) return;
    // A tower recalled within BuildTime of being built is still inactive and is woken early.
    if (SceneObject* tower = EntityManager::Get(entityID); tower && !tower->activeSelf())
        tower->SetActive(true);
    // The tower stays in placedTowers until the next frame. It may die in between, or be recalled
    // twice, so RecallStep asks again whether it is alive.
    ComponentX::DoNextFrame(this, [this, entityID](const CallArgs&) { RecallStep(entityID); });
    SoundUtility::PlaySound3DFollowTransformAndForget("UITurretRecall", transform());
    CorsairBridge::Corsair::CgSdkSetEvent("GRVK_Recall");
}

void Build::RecallStep(int32_t entityID) {
    Health* health = EntityManager::Get<Health>(entityID);
    if (!health || health->IsDead()) return;
    // Must come before Kill(): otherwise OnTowerDied would list the id a second time and raise
    // TowerDied for a recall.
    health->Died.Remove(this, &Build::OnTowerDied);
    placedTowers.erase(entityID);
    dyingOrRecallingTowers.push_back(entityID);
    const Gravik::TowerData* data = TowerUtility::Instance().GetData(entityID);
    const float duration = data ? data->RecallAnimationDuration : 0.0f;
    // The die settings and the drop delay have to be in place before Kill(), which starts the
    // death they shape. With the same duration for both, the refund drops as the animation ends;
    // without tower data it is 0.
    if (Die* die = EntityManager::Get<Die>(entityID))
        SetUpDieForRecall(*die, RecallParticleTemplate, duration);
    if (SceneObject* tower = EntityManager::Get(entityID))
        if (auto* drop = tower->GetComponent<DropLoot>()) drop->DropDelay = duration;
    health->Kill();
    TowerRecalled.Invoke(entityID);
}

std::optional<int32_t> Build::GetRecallTowerIDByDirection(Vector3 direction) const {
    const Vector3 h = transform().position();
    std::optional<int32_t> candidate;
    float candidateDistance = 0.0f;
    bool candidateAhead = false;
    for (const auto& [id, slot] : placedTowers) {
        const SceneObject* tower = EntityManager::Get(id);
        if (!tower) continue;
        const Vector3 t = tower->transform().position();
        const float dx = t.x - h.x;
        const float dy = t.y - h.y;
        const float distance = Vector3::Distance(h, t);
        // One matching axis is enough to count as ahead. With a zero direction no tower is ahead,
        // and the nearest one wins.
        const bool ahead = (direction.x > 0 && dx > 0) || (direction.x < 0 && dx < 0) ||
                           (direction.y > 0 && dy > 0) || (direction.y < 0 && dy < 0);
        // A tower ahead displaces one that is not, even from farther away; between equals the
        // nearer wins. For direction (1, 0), a tower 5 to the right displaces one 1 to the left. A
        // tower closer than 0.5 also displaces any farther candidate, whichever side it is on.
        const bool replaces = !candidate || (distance < 0.5f && distance < candidateDistance) ||
                              (ahead && !candidateAhead) ||
                              (ahead == candidateAhead && distance < candidateDistance);
        if (!replaces) continue;
        candidate = id;
        candidateDistance = distance;
        candidateAhead = ahead;
    }
    return candidate;
}

std::optional<int32_t> Build::GetRecallTowerIDByPosition(Vector3 position) const {
    const Vector3 q = SnapToCell(position);
    for (const auto& [id, slot] : placedTowers) {
        const SceneObject* tower = EntityManager::Get(id);
        if (tower && SameCell(tower->transform().position(), q)) return id;
    }
    return std::nullopt;
}

void Build::TryHighlightTowerInDirection(Vector3 direction) {
    const std::optional<int32_t> found = GetRecallTowerIDByDirection(Vector3X::SnapDirection(direction));
    if (!found) {
        TryUnhighlightTower();
        return;
    }
    // The same tower again changes nothing, so calling this every frame does not restart the
    // highlight.
    if (found == highlightedTowerId) return;
    TryUnhighlightTower();
    highlightedTowerId = found;
    if (RecallIndicator* indicator = EntityManager::Get<RecallIndicator>(*found)) indicator->Highlight();
}

void Build::TryUnhighlightTower() {
    const std::optional<int32_t> marked = highlightedTowerId;
    // Cleared before the lookup, so the mark is gone even if the tower no longer exists.
    highlightedTowerId.reset();
    if (!marked) return;
    if (RecallIndicator* indicator = EntityManager::Get<RecallIndicator>(*marked)) indicator->Unhighlight();
}

void Build::TryRecallTowerInDirection(Vector3 direction) {
    if (const std::optional<int32_t> id = GetRecallTowerIDByDirection(Vector3X::SnapDirection(direction)))
        RecallTower(*id);
    TryUnhighlightTower();
}

void Build::TryRecallTowerAtPosition(Vector3 position) {
    if (const std::optional<int32_t> id = GetRecallTowerIDByPosition(SnapToCell(position))) RecallTower(*id);
    TryUnhighlightTower();
}

int32_t Build::Refund(int32_t entityID) {
    SceneObject* tower = EntityManager::Get(entityID);
    LootDrop* entry = tower ? RefundEntry(*tower) : nullptr;
    return entry ? entry->Amount.Value() : 0;
}

void Build::InstantRecallAllTowers() {
    if (placedTowers.empty()) return;
    int32_t sum = 0;
    // Loops over a copy of the ids. Each refund is read before its loot table is cleared, and
    // clearing it keeps the coming death from dropping stones that are credited here already.
    for (int32_t id : PlacedTowerIDs()) {
        sum += Refund(id);
        if (SceneObject* tower = EntityManager::Get(id))
            if (auto* drop = tower->GetComponent<DropLoot>()) drop->ClearLootTable();
        RecallTower(id);
    }
    // What becomes spendable leaves play in the same amount, so the total holds: 2 spendable and 5
    // in play, with a sum of 3, become 5 and 2.
    NumGreenPowerStones(numGreenPowerStones + sum);
    // Only these towers' stones leave play: refunds of earlier recalls may still be on their way.
    NumGreenPowerStonesInPlay -= sum;
    PowerStone::IssuePowerStoneCollected();
    GravikAudioManager::RaisePowerStoneCollectPitch();
    SoundUtility::PlaySound3DFollowTransformAndForget("ObjectPowerStoneCollect", transform());
}

void Build::OnGarrisonDoneSpawning(int32_t denID) {
    const SceneObject* den = EntityManager::Get(denID);
    if (!den) return;
    if (const std::optional<int32_t> id = GetRecallTowerIDByPosition(den->transform().position()))
        RecallTower(*id);
}

void Build::AutoRecall() {
    if (IsClassicTD()) return;
    // The timer starts at 0, so the first update checks at once and later checks follow about a
    // second apart. A tower exactly 24 away stays; only farther ones are recalled.
    if (autoRecallTimer > 0) {
        autoRecallTimer -= Time::deltaTime();
        return;
    }
    autoRecallTimer = autoRecallCheckFrequency;
    const Vector3 h = transform().position();
    // Goes over a copy of the ids, so the loop does not depend on what a recall does to
    // placedTowers.
    for (int32_t id : PlacedTowerIDs()) {
        const SceneObject* tower = EntityManager::Get(id);
        if (tower && Vector3::Distance(h, tower->transform().position()) > autoRecallDistance)
            RecallTower(id);
    }
}

// ---- Life.

void Build::Awake() {
    EntityManager::Register<Build>(0, this);
    // Added here rather than in Start, whose search for modifiers has to find them.
    if (IsClassicTD()) {
        sceneObject().AddComponent<ModifyTowerMakeNonTargetable>();
        sceneObject().AddComponent<ModifyTowerSetClassicTDDamage>();
        sceneObject().AddComponent<ModifyTowerSetClassicTDEffects>();
    }
}

void Build::Start() {
    SaveFileManager::StateUpdated().Add(this, &Build::OnSaveFileUpdated);
    GarrisonSpawner::DoneSpawningSelf.Add(this, &Build::OnGarrisonDoneSpawning);
    RefreshTowers(SaveFileManager::ReadOnlyState());
    // Once per World rather than per process: the effect components live on this World's camera,
    // and a second game in the process must start as the first did.
    bool& prewarmedCameraEffects = WorldState<CameraEffectsPrewarmed>().done;
    if (!prewarmedCameraEffects) {
        prewarmedCameraEffects = true;
        CameraEffectsUtility::Shockwave(0.5f, 0.5f, 0.1f, 0.1f);
        CameraEffectsUtility::EarthQuakeShake(0.1f, 0.1f, 0.1f);
        CameraEffectsUtility::Zoom(0.5f, 0.5f, 0.1f, 0.1f);
        CameraEffectsUtility::Radial(0.5f, 0.5f, 0.1f, 0.1f);
        CameraEffectsUtility::Hit(Color{0, 0, 0, 0}, 0.1f);
    }
    // Emptied first so that no modifier is listed twice and applied twice to a tower.
    towerModifiers.clear();
    for (ITowerModifier* modifier : sceneObject().GetComponentsInChildren<ITowerModifier>(true))
        if (auto* behaviour = dynamic_cast<Behaviour*>(modifier)) towerModifiers.emplace_back(behaviour);
}

void Build::Update() {
    AutoRecall();
}

void Build::OnDestroy() {
    EntityManager::Unregister<Build>(this, 0);
    SaveFileManager::StateUpdated().Remove(this, &Build::OnSaveFileUpdated);
    GarrisonSpawner::DoneSpawningSelf.Remove(this, &Build::OnGarrisonDoneSpawning);
    // Towers may outlive this object, and their events would still call into it. Both lists are
    // needed, since a dying tower has left placedTowers but keeps its animation subscription.
    // UnsubscribeTower erases from dieTokens only, so these loops stay valid.
    for (const auto& [id, slot] : placedTowers) UnsubscribeTower(id);
    for (int32_t id : dyingOrRecallingTowers) UnsubscribeTower(id);
}

void Build::UnsubscribeTower(int32_t entityID) {
    if (Health* health = EntityManager::Get<Health>(entityID)) health->Died.Remove(this, &Build::OnTowerDied);
    auto token = dieTokens.find(entityID);
    if (token == dieTokens.end()) return;
    if (Die* die = EntityManager::Get<Die>(entityID)) die->DieOrRecallAnimationComplete.Remove(token->second);
    dieTokens.erase(token);
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::BuildError, "BuildError") {
    type.Values();
}

// Lists the stone counts, the slots and the effect settings; bookkeeping such as placedTowers,
// dieTokens and the recall timer is left out.
GRAVIK_REFLECT(Gravik::Build, "Build") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("NumGreenPowerStonesInPlay", &Build::NumGreenPowerStonesInPlay)
        .Field("numGreenPowerStones", &Build::numGreenPowerStones)
        .Field("numYellowPowerStones", &Build::numYellowPowerStones)
        .Field("selectedTower", &Build::selectedTower)
        .Field("RecallParticleTemplate", &Build::RecallParticleTemplate)
        .Field("TowerTemplates", &Build::TowerTemplates)
        .Field("TowerPreviewTemplates", &Build::TowerPreviewTemplates)
        .Field("TowerData", &Build::TowerData)
        .Field("TowerCosts", &Build::TowerCosts)
        .Field("ClassicTDScrapTemplate", &Build::ClassicTDScrapTemplate)
        .Field("ClassicTDSellMultiplier", &Build::ClassicTDSellMultiplier)
        .Field("ShockwaveTime", &Build::ShockwaveTime)
        .Field("ShockwaveSize", &Build::ShockwaveSize)
        .Field("EarthQuakeShakeDuration", &Build::EarthQuakeShakeDuration)
        .Field("EarthQuakeShakeSpeed", &Build::EarthQuakeShakeSpeed)
        .Field("EarthQuakeShakeSize", &Build::EarthQuakeShakeSize)
        .Field("ZoomTime", &Build::ZoomTime)
        .Field("ZoomDistortion", &Build::ZoomDistortion)
        .Field("RadialTime", &Build::RadialTime)
        .Field("RadialSize", &Build::RadialSize);
}
