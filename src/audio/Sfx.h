/*
 * Gives calling code one place to get sound group names from: constants for fixed sounds, and
 * functions for names that depend on a tower, monster or destructible kind. The results are plain
 * text that callers hand to SoundUtility, which passes it to the sound library. A constant's own
 * name can differ from its text, and the text is what selects the sound. The functions build a new
 * string on each call, and they do not fall back to the shared constants.
 */
#pragma once
#include <string>

#include "combat/DestructibleType.h"

namespace Gravik {

// Declared rather than included: the functions take references, so this header does not need the
// full types.
class TowerData;
class CharacterData;

// The sound groups code plays by a fixed name (each the group's own name unless the sound content
// names it otherwise), and the names built per tower, monster and destructible kind.
struct Sfx {
    // The text is the word None, not an empty string, so SoundUtility's empty-name tests do not
    // stop it. Like the other constants it is a char pointer: compare it through std::string or
    // string_view, since == between two char pointers compares addresses.
    static constexpr const char* None = "None";
    static constexpr const char* UILogoShow = "UILogoShow";
    static constexpr const char* UIMenuConfirm = "UIMenuConfirm";
    static constexpr const char* UIButtonClick = "UIButtonClick";
    static constexpr const char* UIDialogueShow = "UIDialogueShow";
    static constexpr const char* UIDialogueHide = "UIDialogueHide";
    static constexpr const char* UIDialogueContinue = "UIDialogueContinue";
    static constexpr const char* UIDialogueBlip = "UIDialogueBlip";
    static constexpr const char* UIHUDSlideIn = "UIHUDSlideIn";
    static constexpr const char* UIHUDSlideOut = "UIHUDSlideOut";
    static constexpr const char* UIQuestAccept = "UIQuestAccept";
    static constexpr const char* UIQuestSuccess = "UIQuestSuccess";
    static constexpr const char* UILocationTitleHide = "UILocationTitleHide";
    static constexpr const char* UILocationTitleShow = "UILocationTitleShow";
    static constexpr const char* UINotificationHide = "UINotificationHide";
    static constexpr const char* UINotificationShow = "UINotificationShow";
    static constexpr const char* UIUnlockItem = "UIUnlockItem";
    // The text ends in Show, unlike the constant. PlayBark plays it on the speaker after a
    // successful bark.
    static constexpr const char* UISpeechBubble = "UISpeechBubbleShow";
    static constexpr const char* UITurretRecall = "UITurretRecall";
    // The constant starts with UI but the text starts with Object, so search for the text when
    // tracing a group back to code.
    static constexpr const char* UIKeyFlyToChest = "ObjectKeyFlyToChest";
    static constexpr const char* UIInteractionPromptShow = "UIInteractionPromptShow";
    static constexpr const char* UIInteractionPromptInteract = "UIInteractionPromptInteract";
    static constexpr const char* UIWorkbenchEnter = "UIWorkbenchEnter";
    static constexpr const char* UIWorkbenchExit = "UIWorkbenchExit";
    static constexpr const char* UIWorkbenchPurchaseUpgrade = "UIWorkbenchPurchaseUpgrade";
    static constexpr const char* UIWorkbenchPurchaseUpgradeBlocked = "UIWorkbenchPurchaseUpgradeBlocked";
    static constexpr const char* UIWorkbenchRebindButton = "UIWorkbenchRebindButton";
    static constexpr const char* UIWorkbenchAmbience = "UIWorkbenchAmbience";
    static constexpr const char* UIWorkbenchButtonUpgradeFocus = "UIWorkbenchButtonUpgradeFocus";
    static constexpr const char* UIWorkbenchButtonTowerFocus = "UIWorkbenchButtonTowerFocus";
    static constexpr const char* UIJingleDeath = "UIJingleDeath";
    static constexpr const char* UIClassicTDVictory = "UIClassicTDVictory";
    // LostHealth in the constant, LostALife in the text.
    static constexpr const char* UIClassicTDLostHealth = "UIClassicTDLostALife";
    static constexpr const char* ClassicTDEnemyReachedTarget = "ClassicTDEnemyReachedTarget";
    static constexpr const char* CharacterGravikDash = "CharacterGravikDash";
    static constexpr const char* CharacterGravikDashRecharge = "CharacterGravikDashRecharge";
    static constexpr const char* CharacterGravikHit = "CharacterGravikHit";
    static constexpr const char* CharacterGravikDrinkPotion = "CharacterGravikDrinkPotion";
    // The text has Common where TowerDie puts the asset's name. TowerDie would give this same text
    // only for an asset named CommonData; CannonData gives TurretCannonDie.
    static constexpr const char* TurretDie = "TurretCommonDie";
    static constexpr const char* TurretCommonRecall = "TurretCommonRecall";
    // The text ends in TakeDamage, not Hit, so TowerHit does not produce it even for an asset
    // named CommonData, which gives TurretCommonHit.
    static constexpr const char* TurretHit = "TurretCommonTakeDamage";
    // The constant leaves out Common, while TurretCommonRecall above keeps it; both texts have it.
    static constexpr const char* TurretUpInSmoke = "TurretCommonUpInSmoke";
    // Has the built form, Turret plus CrossbowTurret plus Charge, but is fixed text because no
    // function here takes the event Charge.
    static constexpr const char* TurretCrossbowTurretCharge = "TurretCrossbowTurretCharge";
    // The tower functions put Turret in front, so the Trap groups are named by constants such as
    // this one.
    static constexpr const char* TrapSpawn = "TrapCommonSpawn";
    static constexpr const char* TrapDie = "TrapCommonDie";
    static constexpr const char* TrapCommonRecall = "TrapCommonRecall";
    static constexpr const char* TrapBearTrapOpen = "TrapBearTrapOpen";
    // The constant is general but the text names one enemy kind, so each use of it asks for that
    // one group.
    static constexpr const char* ShieldBlockArrow = "EnemyGnoblingGuardShieldBlock";
    // MonsterDie would give the same text for an asset named CommonData; any other asset name
    // gives a different group.
    static constexpr const char* EnemyCommonDie = "EnemyCommonDie";
    static constexpr const char* EnemyCommonHit = "EnemyCommonHit";
    static constexpr const char* EnemyCommonSpawn = "EnemyCommonSpawn";
    // The text adds Dirt. This is the only footstep constant here, so it carries no choice of
    // ground.
    static constexpr const char* EnemyCommonFootstep = "EnemyCommonFootstepDirt";
    static constexpr const char* GarrisonCommonSpawn = "GarrisonCommonSpawn";
    static constexpr const char* GarrisonCommonDie = "GarrisonCommonDie";
    static constexpr const char* GarrisonCommonActivate = "GarrisonCommonActivate";
    static constexpr const char* ObjectAlertBellActivate = "ObjectAlertBellActivate";
    // Spawned in the constant, Spawn in the text, as in the three that follow.
    static constexpr const char* ObjectArmorSpawned = "ObjectArmorSpawn";
    static constexpr const char* ObjectPotionSpawned = "ObjectPotionSpawn";
    static constexpr const char* ObjectScrapSpawned = "ObjectScrapSpawn";
    static constexpr const char* ObjectPowerStoneSpawned = "ObjectPowerStoneSpawn";
    static constexpr const char* ObjectArmorCollect = "ObjectArmorCollect";
    static constexpr const char* ObjectPotionCollect = "ObjectPotionCollect";
    static constexpr const char* ObjectPotionSlide = "ObjectPotionSlide";
    static constexpr const char* ObjectChestOpen = "ObjectChestOpen";
    static constexpr const char* ObjectChestLocked = "ObjectChestLocked";
    static constexpr const char* ObjectChestSpawn = "ObjectChestSpawn";
    static constexpr const char* ObjectKeySpawn = "ObjectKeySpawn";
    static constexpr const char* ObjectKeyCollect = "ObjectKeyCollect";
    static constexpr const char* ObjectScrapCollect = "ObjectScrapCollect";
    static constexpr const char* ObjectScrapSlide = "ObjectScrapSlide";
    static constexpr const char* ObjectPowerStoneCollect = "ObjectPowerStoneCollect";
    static constexpr const char* ObjectPowerStoneReturn = "ObjectPowerStoneReturn";
    static constexpr const char* ObjectLeverOn = "ObjectLeverOn";
    static constexpr const char* ObjectLeverOff = "ObjectLeverOff";
    static constexpr const char* ObjectPushbuttonOn = "ObjectPushbuttonOn";
    static constexpr const char* ObjectPushbuttonOff = "ObjectPushbuttonOff";
    // Press in the constant, Push in the text; the release below uses one word for both.
    static constexpr const char* ObjectPressurePadPress = "ObjectPressurePadPush";
    static constexpr const char* ObjectPressurePadRelease = "ObjectPressurePadRelease";
    static constexpr const char* ObjectBirdFlyAway = "ObjectBirdFlyAway";
    static constexpr const char* ObjectWaterImpact = "ObjectWaterImpact";
    static constexpr const char* ObjectDoorOpen = "ObjectDoorOpen";
    static constexpr const char* ObjectOrbActivate = "ObjectOrbActivate";
    static constexpr const char* ObjectOrbDeactivate = "ObjectOrbDeactivate";
    // The three tile constants reuse names in the form DestructibleDie builds. A destructible kind
    // named Crate would ask for this same group, so altering the group's sound would alter both.
    static constexpr const char* TileDestroyedWood = "ObjectCrateDie";
    static constexpr const char* TileDestroyedStone = "ObjectTileStoneDie";
    // Grass in the constant, Shrub in the text.
    static constexpr const char* TileDestroyedGrass = "ObjectShrubDie";
    // The only text here that starts with Ambience; UIWorkbenchAmbience keeps the UI prefix.
    static constexpr const char* Rain = "AmbienceRain";

    // "Turret" or "Trap" (a tower with a lifespan), the data asset's name without "Data", and the
    // event. Not built yet: tower data carries no lifespan, so every tower is a "Turret".
    static std::string TowerSpawn(const TowerData& data);
    // An asset named CannonData gives TurretCannonIdle.
    static std::string TowerIdle(const TowerData& data);
    static std::string TowerAttack(const TowerData& data);
    static std::string TowerHit(const TowerData& data);
    // Gives the tower's own group; code that wants the shared one uses the TurretDie constant
    // instead.
    static std::string TowerDie(const TowerData& data);
    // "Enemy", the monster data asset's name without "Data", and the event.
    static std::string MonsterSpawn(const CharacterData& data);
    static std::string MonsterIdle(const CharacterData& data);
    static std::string MonsterAttack(const CharacterData& data);
    // GoblinData gives EnemyGoblinHit, a separate group from EnemyCommonHit.
    static std::string MonsterHit(const CharacterData& data);
    static std::string MonsterDie(const CharacterData& data);
    // "Object", the destructible kind's name and the event.
    static std::string DestructibleHit(DestructibleType type);
    // Hit and Die are the only events built for destructibles; a kind named Crate gives
    // ObjectCrateDie, the text of TileDestroyedWood.
    static std::string DestructibleDie(DestructibleType type);
};

}  // namespace Gravik
