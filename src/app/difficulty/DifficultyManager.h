#pragma once
#include "core/objects/SingletonBehaviour.h"
#include "engine/scene/Handle.h"
#include "services/settings/Difficulty.h"
#include "services/settings/Settings.h"

namespace Gravik {

class Health;
class ModifySpawnDamage;
class ModifySpawnHealth;
struct DifficultySettingsProfile;

// Applies the chosen difficulty in a level: the hero's health by the profile's hero factor, and the
// monsters' through the spawn pooler's health modifier. A new choice undoes the old factor first,
// so changes never compound (beyond the truncation of each step).
class DifficultyManager : public SingletonBehaviour<DifficultyManager> {
public:
    void Start() override;
    void OnDestroy() override;

    void OnUpdateDifficulty();
    void OnSettingsUpdated(Settings settings);

    engine::Handle<Health> playerHealth;
    engine::Handle<ModifySpawnDamage> damageModifier;
    engine::Handle<ModifySpawnHealth> healthModifier;
    Gravik::Difficulty currentDifficulty = Gravik::Difficulty::Normal;

private:
    // The factor of a profile; 1, with an error, when the difficulty has none or a factor that could
    // not be undone.
    static float HeroFactor(const DifficultySettingsProfile* profile, Gravik::Difficulty difficulty);
    static float EnemyFactor(const DifficultySettingsProfile* profile, Gravik::Difficulty difficulty);
    void ScaleHero(float factor, bool divide);
};

}  // namespace Gravik
