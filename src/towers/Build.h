#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/objects/IDestroyOnDie.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

class SaveFile;
class TowerData;
struct LootDrop;

GRAVIK_ENUM(BuildError, int32_t, (None, 0), (NotEnoughPowerStones, 1), (TowerAlreadyAtPosition, 2),
            (NoTowerSelected, 3), (InInteractTrigger, 4), (NoValidBuildPositionFound, 5));

struct BuildErrorX {
    static bool IsError(BuildError error) { return error != BuildError::None; }
};

// Adapts a freshly built tower before anything else sees it.
class ITowerModifier {
public:
    virtual ~ITowerModifier() = default;
    virtual void Modify(engine::SceneObject& tower) = 0;
};

// The hero's tower building and recalling, registered for entity 0: the four equipped slots, the
// power stones the hero may spend, the selected slot and the towers standing in the level.
//
// Stones: the save counts every green and yellow stone owned. Green stones paid for a tower stay
// owned and are counted in play until its refund comes home, so the spendable green count is the
// save's minus those in play; yellow stones paid are spent, and the build stages their deduction.
class Build : public engine::Behaviour, public IDestroyOnDie {
public:
    static constexpr int32_t NumTowers = 4;
    static constexpr int32_t DropLootMaxTries = 100;
    static constexpr float BuildTime = 0.2f;
    static constexpr float BuildForwardThreshhold = 0.75f;
    static constexpr float BuildPositionCheckRadius = 0.2f;
    static constexpr float BuildCandidateOffsetDistance = 0.2f;
    static constexpr float autoRecallDistance = 24.0f;
    static constexpr float autoRecallCheckFrequency = 1.0f;

    int32_t NumGreenPowerStonesInPlay = 0;
    int32_t numGreenPowerStones = 0;
    int32_t numYellowPowerStones = 0;
    int32_t selectedTower = -1;
    engine::Handle<engine::SceneObject> RecallParticleTemplate;
    std::vector<engine::Handle<engine::SceneObject>> TowerTemplates =
        std::vector<engine::Handle<engine::SceneObject>>(NumTowers);
    std::vector<engine::Handle<engine::SceneObject>> TowerPreviewTemplates =
        std::vector<engine::Handle<engine::SceneObject>>(NumTowers);
    std::vector<engine::Handle<Gravik::TowerData>> TowerData =
        std::vector<engine::Handle<Gravik::TowerData>>(NumTowers);
    std::vector<int32_t> TowerCosts = std::vector<int32_t>(NumTowers);
    engine::Handle<engine::SceneObject> ClassicTDScrapTemplate;
    float ClassicTDSellMultiplier = 0.5f;
    float ShockwaveTime = 0.5f;
    float ShockwaveSize = 0.1f;
    float EarthQuakeShakeDuration = 0.2f;
    float EarthQuakeShakeSpeed = 40.0f;
    float EarthQuakeShakeSize = 0.1f;
    float ZoomTime = 0.3f;
    float ZoomDistortion = 0.1f;
    float RadialTime = 0.3f;
    float RadialSize = 0.1f;

    // ---- Events.
    // Green plus yellow stones that can be spent.
    engine::Event<int32_t> PowerStonesUpdated;
    // The selected slot, -1 for none.
    engine::Event<int32_t> SelectedTowerUpdated;
    // The tower's entity id and the build slot; raised in the build's frame, the tower still inactive.
    engine::Event<int32_t, int32_t> TowerBuilt;
    // A placed tower died other than by recall.
    engine::Event<int32_t> TowerDied;
    engine::Event<int32_t> TowerRecalled;
    engine::Event<BuildError> TowerBuildFailed;

    // ---- Stones and slots.
    int32_t NumGreenPowerStones() const { return numGreenPowerStones; }
    int32_t NumYellowPowerStones() const { return numYellowPowerStones; }
    // Setting either raises PowerStonesUpdated with the new sum.
    void NumGreenPowerStones(int32_t value);
    void NumYellowPowerStones(int32_t value);
    int32_t NumAllPowerStones() const { return numGreenPowerStones + numYellowPowerStones; }
    int32_t NumTowersPlaced() const { return static_cast<int32_t>(placedTowers.size()); }
    int32_t SelectedTower() const { return selectedTower; }
    void SelectedTower(int32_t value);
    bool HasSelectedTower() const { return selectedTower >= 0; }
    bool HasEnoughPowerStones() const;
    std::vector<int32_t> PlacedTowerIDs() const;
    // The slot the placed tower was built from, or none.
    std::optional<int32_t> PlacedTowerSlot(int32_t entityID) const;
    bool IsDyingOrRecalling(int32_t entityID) const;
    // The first selectable slot stepping up (or down) from the selection; with none selectable, the
    // slot the last of NumTowers + 1 steps reached.
    int32_t NextTower() const { return StepTower(1); }
    int32_t PreviousTower() const { return StepTower(-1); }

    bool CanSelectTower(int32_t tower) const;
    // A negative slot or the selected one deselects (false, event -1); a selectable one is selected.
    bool TrySelectTower(int32_t tower);
    bool TrySelectTowerNoCallback(int32_t tower);
    void DeselectTowerNoCallback() { selectedTower = -1; }
    engine::SceneObject* GetPreviewTemplate() const;
    // The slots and spendable stones from the save record; raises no event.
    void RefreshTowers(const SaveFile& saveFile);

    // ---- Building.
    // Builds the slot's tower when it can, else raises TowerBuildFailed; the selection is kept.
    void TryBuildTower(int32_t tower);
    // The check of the selected slot; the position is zero unless a build position was found.
    bool CanBuildTower(engine::Vector3& buildPosition, BuildError& buildError) const;
    // For building at a pointer: free ground at the snapped point, stones enough, no tower there. The
    // ClassicTD ground tags are not asked.
    bool CanBuildTowerAtPosition(engine::Vector3 position) const;
    bool GetBuildPosition(engine::Vector3& buildPosition) const;
    bool IsValidBuildPosition(engine::Vector3 position) const;
    bool DoesTowerExistsAtPosition(engine::Vector3 position) const;
    void ApplyTowerModifiers(engine::SceneObject& tower);
    // A refund drop found no spot: its stones are credited by the stones themselves at once, so
    // they do not stay in play.
    void OnDropLootFailed(std::shared_ptr<LootDrop> drop, int32_t dropsFailed);
    // Whether a stone told of a failed drop is one of a refund's, which it then counts off.
    bool TakeFailedRefundStone();

    // ---- Recalling.
    void RecallTower(int32_t entityID);
    void TryHighlightTowerInDirection(engine::Vector3 direction);
    void TryUnhighlightTower();
    void TryRecallTowerInDirection(engine::Vector3 direction);
    void TryRecallTowerAtPosition(engine::Vector3 position);
    std::optional<int32_t> GetRecallTowerIDByDirection(engine::Vector3 direction) const;
    std::optional<int32_t> GetRecallTowerIDByPosition(engine::Vector3 position) const;
    std::optional<int32_t> HighlightedTowerId() const { return highlightedTowerId; }
    // Recalls every placed tower and credits their refunds at once.
    void InstantRecallAllTowers();
    // A monster den done appearing recalls the placed tower on its cell.
    void OnGarrisonDoneSpawning(int32_t denID);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int32_t StepTower(int32_t step) const;
    void BuildTower(engine::Vector3 position);
    void ActivateTower(int32_t entityID);
    void PlayBuildEffects();
    void OnSaveFileUpdated(SaveFile saveFile);
    void OnTowerDied(int32_t entityID);
    void OnTowerDieOrRecallAnimationComplete(int32_t entityID);
    void RecallStep(int32_t entityID);
    void AutoRecall();
    // The amount pinned in the first entry of the tower's loot table; 0 without one.
    static int32_t Refund(int32_t entityID);
    void UnsubscribeTower(int32_t entityID);

    std::map<int32_t, int32_t> placedTowers;
    std::vector<int32_t> dyingOrRecallingTowers;
    std::optional<int32_t> highlightedTowerId;
    std::vector<engine::Handle<engine::Behaviour>> towerModifiers;
    // Subscriptions to each built tower's DieOrRecallAnimationComplete.
    std::map<int32_t, engine::EventToken> dieTokens;
    float autoRecallTimer = 0.0f;
    // Stones of failed refund drops not yet collected; the drop tells each stone right after.
    int32_t failedRefundStones = 0;
};

}  // namespace Gravik
