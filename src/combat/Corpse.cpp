/*
 * Dresses corpses and shows or hides them by the player's setting. A corpse sets its sorting layer
 * and fader in Awake, then picks material, sprite and tilt once in Init. Its sprite comes from
 * character data, found through a type number, a sprite index and a flag telling which of two
 * enums the number belongs to; those same values are registered for saving, so the look can be
 * worked out again. The manager listens for settings changes and fades the corpses that already
 * exist, while a new corpse reads the setting for itself.
 */
#include "combat/Corpse.h"

#include <string>

#include "combat/CharacterData.h"
#include "combat/CharacterType.h"
#include "core/collections/EnumUtility.h"
#include "core/objects/ContainerManager.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Routine.h"
#include "fx/FadeSpriteRenderer.h"
#include "services/saving/SaveInstantiation.h"
#include "services/saving/SaveProperty.h"
#include "services/saving/SaveTransform.h"
#include "services/saving/Saver.h"
#include "services/screens/LevelUtility.h"
#include "services/settings/SettingsManager.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(Corpse, "Corpse") {
    type.Base<Behaviour>()
        .Interface<ISaverInstantiatedListener>()
        .Field("DoNotDimCorpse", &Corpse::DoNotDimCorpse)
        .Field("IsCombatCharacter", &Corpse::IsCombatCharacter)
        .Field("CharacterTypeInt", &Corpse::CharacterTypeInt)
        .Field("CharacterCorpseSpriteIndex", &Corpse::CharacterCorpseSpriteIndex);
}

GRAVIK_REFLECT(CorpseManager, "CorpseManager") {
    type.Base<Behaviour>();
}

namespace Gravik {

namespace {

constexpr const char* kOnGroundLayer = "OnGround";
constexpr float kMaxSlant = 15.0f;

// Kept for the run once loaded; a missing asset is asked for again, in case content changed.
template <typename T>
T* LoadOnce(Handle<T>& held, const char* path) {
    if (!held) held = Resources::Load<T>(path);
    return held.get();
}

bool ShowCorpses() {
    return SettingsManager::ReadOnlyState().ShowCorpses();
}

// A type number that names no member of the enum.
template <typename E>
bool IsKnown(int32_t value) {
    // True when the number does name a member. Data asks this before casting, so the character
    // tables are not queried with an unknown type.
    return EnumUtility::GetName(static_cast<E>(value)).has_value();
}

}  // namespace

Material* Corpse::CorpseMaterialCharacter() {
    static Handle<Material> held;
    return LoadOnce(held, "Materials/CorpseMaterial_Character");
}

Material* Corpse::CorpseMaterialStructure() {
    static Handle<Material> held;
    return LoadOnce(held, "Materials/CorpseMaterial_Structure");
}

SceneObject* Corpse::CorpseTemplate() {
    static Handle<SceneObject> held;
    return LoadOnce(held, corpseTemplatePath);
}

// Looked up on first use, so it also works before Awake, for instance from a save callback. It
// returns null when there is no renderer, which callers check. Inside the class this method hides
// the type of the same name, hence the engine:: prefix elsewhere.
SpriteRenderer* Corpse::SpriteRenderer() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    return spriteRenderer.get();
}

void Corpse::Awake() {
    if (engine::SpriteRenderer* renderer = SpriteRenderer()) renderer->sortingLayerName = kOnGroundLayer;
    // A corpse made while corpses are hidden fades out at once.
    if (auto* fader = GetComponent<FadeSpriteRenderer>()) fader->SetEnabled(!ShowCorpses());
}

void Corpse::Start() {
    Init();
}

// Runs once; a repeated call would otherwise roll a new tilt and visibly turn the corpse.
void Corpse::Init() {
    if (init) return;
    init = true;
    // A type of -1 stands for a structure and gets the structure material. With DoNotDimCorpse
    // set, the renderer keeps the material it has.
    if (engine::SpriteRenderer* renderer = SpriteRenderer(); renderer && !DoNotDimCorpse)
        renderer->sharedMaterial =
            CharacterTypeInt == -1 ? CorpseMaterialStructure() : CorpseMaterialCharacter();
    UpdateCorpseSprite();
    transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, Random::Range(-kMaxSlant, kMaxSlant)));
}

// When no sprite can be found, the renderer keeps the one it already shows.
void Corpse::UpdateCorpseSprite() {
    if (Sprite* sprite = GetCorpseSprite())
        if (engine::SpriteRenderer* renderer = SpriteRenderer()) renderer->sprite = sprite;
}

// The same number may name a member of either enum, so CharacterTypeInt means nothing without
// IsCombatCharacter. Null for a number the chosen enum does not know.
CharacterData* Corpse::Data() const {
    if (IsCombatCharacter)
        return IsKnown<CombatCharacterType>(CharacterTypeInt)
                   ? CombatCharacterUtility::Instance().GetData(
                         static_cast<CombatCharacterType>(CharacterTypeInt))
                   : nullptr;
    return IsKnown<CharacterType>(CharacterTypeInt)
               ? CharacterUtility::Instance().GetData(static_cast<CharacterType>(CharacterTypeInt))
               : nullptr;
}

Sprite* Corpse::GetCorpseSprite() {
    // Negative values mean that there is no character sprite to look up, as with structures, so
    // this is not reported as an error.
    if (CharacterTypeInt < 0 || CharacterCorpseSpriteIndex < 0) return nullptr;
    CharacterData* data = Data();
    if (!data) {
        if (!reportedBadSprite)
            Log::Error(
                Format("Corpse '{0}': no {1} data of type {2}; it keeps its copied sprite",
                       sceneObject().name(), IsCombatCharacter ? "monster" : "character", CharacterTypeInt),
                this);
        // Shared with the range check below, so a corpse reports only the first of these two
        // problems, however often it is asked.
        reportedBadSprite = true;
        return nullptr;
    }
    if (data->CorpseSprites.empty()) {
        Log::Error("Corpse sprites array cannot be null or empty: " + data->Name(), this);
        return nullptr;
    }
    // With 3 sprites the valid indexes are 0 to 2, so an index of 3 is refused. Together with the
    // negative check at the top this makes the cast below valid.
    if (CharacterCorpseSpriteIndex >= static_cast<int32_t>(data->CorpseSprites.size())) {
        if (!reportedBadSprite)
            Log::Error(
                Format("Corpse '{0}': corpse sprite {1} is past the {2} of {3}; it keeps its copied sprite",
                       sceneObject().name(), CharacterCorpseSpriteIndex, data->CorpseSprites.size(),
                       data->Name()),
                this);
        reportedBadSprite = true;
        return nullptr;
    }
    return data->CorpseSprites[static_cast<size_t>(CharacterCorpseSpriteIndex)].get();
}

// Each component is fetched first and added only when missing, so an object that already has some
// of them does not get a second one. The saver is set up last, once the other components and the
// properties are in place.
void Corpse::SetupCorpseForSaving_CharactersOnly() {
    SceneObject& o = sceneObject();
    auto* instantiation = o.GetComponent<SaveInstantiation>();
    if (!instantiation) instantiation = o.AddComponent<SaveInstantiation>();
    instantiation->TemplateGuid = corpseTemplateGuid;

    auto* saveTransform = o.GetComponent<SaveTransform>();
    if (!saveTransform) saveTransform = o.AddComponent<SaveTransform>();
    saveTransform->SavePosition = true;
    // Left out because Init gives every corpse a random tilt anyway.
    saveTransform->SaveRotation = false;
    saveTransform->SaveScale = true;

    auto* properties = o.GetComponent<SaveProperty>();
    if (!properties) properties = o.AddComponent<SaveProperty>();
    // The callbacks may outlive the corpse, so they hold a handle and not this. Once the corpse is
    // gone, getters return a neutral value and setters do nothing.
    const Handle<Corpse> self(this);
    const std::string prefix = "Corpse";
    properties->TryAddStringProperty({prefix + ".name",
                                      [self] { return self ? self->sceneObject().name() : std::string(); },
                                      [self](std::string name) {
                                          if (self) self->sceneObject().SetName(name);
                                      }});
    // Registers a bool field through a pointer to member. The inner callbacks copy the pointer,
    // because the parameter is gone by the time they run.
    auto boolProperty = [&](const char* suffix, bool Corpse::*field) {
        properties->TryAddBoolProperty({prefix + suffix,
                                        [self, field] { return self ? (*self).*field : false; },
                                        [self, field](bool value) {
                                            if (self) (*self).*field = value;
                                        }});
    };
    // The fallback is -1, the value that the sprite lookup treats as no character.
    auto intProperty = [&](const char* suffix, int32_t Corpse::*field) {
        properties->TryAddIntProperty({prefix + suffix, [self, field] { return self ? (*self).*field : -1; },
                                       [self, field](int32_t value) {
                                           if (self) (*self).*field = value;
                                       }});
    };
    boolProperty(".GetSetDoNotDimCorpse", &Corpse::DoNotDimCorpse);
    // The flip lives on the renderer and not in a Corpse field, so it needs its own callbacks,
    // which look up the renderer at each call.
    properties->TryAddBoolProperty({prefix + ".flipX",
                                    [self] {
                                        engine::SpriteRenderer* r = self ? self->SpriteRenderer() : nullptr;
                                        return r && r->flipX;
                                    },
                                    [self](bool value) {
                                        if (engine::SpriteRenderer* r =
                                                self ? self->SpriteRenderer() : nullptr)
                                            r->flipX = value;
                                    }});
    // This flag and the two numbers after it belong together: GetCorpseSprite needs all three to
    // find the same sprite.
    boolProperty(".IsCombatCharacter", &Corpse::IsCombatCharacter);
    intProperty(".CharacterTypeInt", &Corpse::CharacterTypeInt);
    intProperty(".CharacterCorpseSpriteIndex", &Corpse::CharacterCorpseSpriteIndex);

    auto* saver = o.GetComponent<Saver>();
    if (!saver) saver = o.AddComponent<Saver>();
    saver->TrySetup();
}

void Corpse::OnSaverInstantiated() {
    SetupCorpseForSaving_CharactersOnly();
}

void CorpseManager::Start() {
    SettingsManager::StateUpdated().Add(this, &CorpseManager::OnSettingsUpdated);
    subscribed = true;
    // Forced, because the stored flag may already equal the setting, and the corpses in the scene
    // would then be left as they are.
    UpdateCorpseVisibility(ShowCorpses(), true);
}

void CorpseManager::OnDestroy() {
    // An object destroyed before its Start ran has no subscription to remove.
    if (subscribed) SettingsManager::StateUpdated().Remove(this, &CorpseManager::OnSettingsUpdated);
}

// The passed settings are ignored; the value is read again through the same helper that
// Corpse::Awake uses.
void CorpseManager::OnSettingsUpdated(Settings) {
    UpdateCorpseVisibility(ShowCorpses(), false);
}

void CorpseManager::UpdateCorpseVisibility(bool visible, bool force) {
    // Returns before the flag is stored, so a change made outside a level is not recorded as
    // applied.
    if (!LevelUtility::IsActiveSceneLevelScene()) return;
    if (visible == showCorpses_ && !force) return;
    showCorpses_ = visible;
    Transform* container = ContainerManager::TryGet(ContainerType::Corpses, this);
    if (!container) return;
    for (FadeSpriteRenderer* fader :
         container->sceneObject().GetComponentsInChildren<FadeSpriteRenderer>(true)) {
        // Follows the rule in Corpse::Awake: the fader is enabled while corpses are hidden. Both
        // target colours are white, so only the alpha differs, 1 to show and 0 to hide.
        fader->SetEnabled(!visible);
        fader->TargetColor = visible ? Color::white() : Color(1.0f, 1.0f, 1.0f, 0.0f);
        fader->DoFade();
    }
}

}  // namespace Gravik
