/*
 * Scales the hero's health and the spawned monsters' health to the chosen difficulty. Start finds
 * the hero, makes sure both spawn modifiers exist, takes the current setting and applies it; later
 * setting changes arrive through OnSettingsUpdated, which divides the old hero factor out before
 * the new one is multiplied in. The modifiers are registered with the static SpawnPooler, so
 * OnDestroy has to take them out again.
 */
#include "app/difficulty/DifficultyManager.h"

#include <cmath>

#include "combat/Health.h"
#include "core/scene/ComponentX.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "services/settings/DifficultySettings.h"
#include "services/settings/SettingsManager.h"
#include "shared/EntityManager.h"
#include "spawning/SpawnModifiers.h"
#include "spawning/SpawnPooler.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {
float CheckedFactor(float factor, const DifficultySettingsProfile* profile, Gravik::Difficulty difficulty,
                    const char* field) {
    // A throwaway profile supplies the display name for the messages, since the profile passed in
    // may be null.
    DifficultySettingsProfile named;
    named.Difficulty = difficulty;
    const std::string name = named.DisplayName();
    if (!profile) {
        Log::Error(Format("DifficultySettings has no profile for {0}; using a factor of 1.", name));
        return 1;
    }
    // Written as a negated comparison so that NaN fails it as well as zero and negative factors;
    // the second test stops infinity. ScaleHero later divides by this number.
    if (!(factor > 0) || !std::isfinite(factor)) {
        Log::Error(
            Format("DifficultySettings: {0} of {1} is {2}; using a factor of 1.", field, name, factor));
        return 1;
    }
    return factor;
}
}  // namespace

float DifficultyManager::HeroFactor(const DifficultySettingsProfile* profile, Gravik::Difficulty difficulty) {
    return CheckedFactor(profile ? profile->HeroHealthMultiplier : 1, profile, difficulty,
                         "HeroHealthMultiplier");
}

float DifficultyManager::EnemyFactor(const DifficultySettingsProfile* profile,
                                     Gravik::Difficulty difficulty) {
    return CheckedFactor(profile ? profile->EnemyHealthMultiplier : 1, profile, difficulty,
                         "EnemyHealthMultiplier");
}

void DifficultyManager::Start() {
    if (SceneObject* hero = ComponentX::GetByName(this, "Hero")) {
        // The entity registry is asked first, and the object's own component is used when it has
        // none.
        Health* health = EntityManager::Get<Health>(EntityManager::GetID(*hero));
        playerHealth = health ? health : hero->GetComponent<Health>();
    }
    if (!playerHealth)
        Log::Error("DifficultyManager: no \"Hero\" with a Health; only monsters are scaled.", this);
    damageModifier = ComponentX::GetOrAddComponent<ModifySpawnDamage>(this);
    healthModifier = ComponentX::GetOrAddComponent<ModifySpawnHealth>(this);
    // Set directly, without OnSettingsUpdated, because the hero is still unscaled and there is no
    // old factor to divide out.
    currentDifficulty = SettingsManager::ReadOnlyState().Difficulty;
    SettingsManager::StateUpdated().Add(this, &DifficultyManager::OnSettingsUpdated);
    OnUpdateDifficulty();
}

void DifficultyManager::OnDestroy() {
    SettingsManager::StateUpdated().Remove(this, &DifficultyManager::OnSettingsUpdated);
    SpawnPooler::RemoveSpawnModifier(damageModifier.get());
    SpawnPooler::RemoveSpawnModifier(healthModifier.get());
}

// Truncates towards zero, so a round trip can lose a point: 5 times 1.5 is 7.5, kept as 7, and 7
// divided by 1.5 gives 4.
void DifficultyManager::ScaleHero(float factor, bool divide) {
    Health* health = playerHealth.get();
    if (!health) return;
    auto scaled = [&](int32_t value) {
        return static_cast<int32_t>(std::trunc(divide ? value / factor : value * factor));
    };
    // The minimum of 1 below keeps a living hero alive when scaling truncates to nothing: 1 health
    // at a factor of 0.5 becomes 0, then 1.
    const int32_t current = health->CurrentHealth();
    health->MaxHealth = scaled(health->MaxHealth);
    // A dead hero stays dead: HealTo of 0 would fill the bar.
    if (current > 0) health->HealTo(std::max(1, scaled(current)));
}

// Expects a hero without any factor applied; a second call on its own would multiply the health
// again.
void DifficultyManager::OnUpdateDifficulty() {
    const DifficultySettingsProfile* profile = DifficultySettings::GetProfile(currentDifficulty);
    ScaleHero(HeroFactor(profile, currentDifficulty), false);
    // Taking the modifiers out before adding them back keeps a repeated call from registering them
    // twice.
    SpawnPooler::RemoveSpawnModifier(damageModifier.get());
    SpawnPooler::RemoveSpawnModifier(healthModifier.get());
    if (healthModifier) healthModifier->HealthMultiplier = EnemyFactor(profile, currentDifficulty);
    SpawnPooler::AddSpawnModifier(damageModifier.get());
    SpawnPooler::AddSpawnModifier(healthModifier.get());
}

void DifficultyManager::OnSettingsUpdated(Settings settings) {
    // Other settings raise this event too, and rescaling for them would only add truncation loss.
    if (settings.Difficulty == currentDifficulty) return;
    const Gravik::Difficulty previous = currentDifficulty;
    currentDifficulty = settings.Difficulty;
    // Must use the previous difficulty's factor: a maximum of 200 under factor 2 returns to 100,
    // and a new factor of 0.5 then makes it 50. An unusable factor counts as 1 both when applied
    // and when undone.
    ScaleHero(HeroFactor(DifficultySettings::GetProfile(previous), previous), true);
    OnUpdateDifficulty();
}

}  // namespace Gravik

GRAVIK_REFLECT(DifficultyManager, "DifficultyManager") {
    type.Base<Behaviour>();
}
