#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "services/saving/ISaverInstantiatedListener.h"
#include "services/settings/Settings.h"

namespace engine {
class Material;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Gravik {

class CharacterData;

// A flat, dimmed copy of a dead entity's last sprite lying on the floor. Corpses of characters are
// saved with the level and drawn again with the corpse sprite their data names; the corpse
// setting shows them or fades them out (CorpseManager).
class Corpse : public engine::Behaviour, public ISaverInstantiatedListener {
public:
    static constexpr const char* corpseTemplateGuid = "0088972a887c5d741a7d560b5636017c";
    static constexpr const char* corpseTemplatePath = "ResourceDatabaseResources/Templates/CorpseTemplate";

    // Keep the sprite's own colours.
    bool DoNotDimCorpse = false;
    // The type below is a monster type rather than a character type.
    bool IsCombatCharacter = false;
    // The monster or character type; -1 for structures.
    int32_t CharacterTypeInt = -1;
    // The sprite's place in the data's CorpseSprites; -1 when it is none of them.
    int32_t CharacterCorpseSpriteIndex = -1;

    // Loaded on first use and kept for the run; none when the content lacks them.
    static engine::Material* CorpseMaterialCharacter();
    static engine::Material* CorpseMaterialStructure();
    static engine::SceneObject* CorpseTemplate();
    engine::SpriteRenderer* SpriteRenderer();

    bool GetSetDoNotDimCorpse() const { return DoNotDimCorpse; }
    void GetSetDoNotDimCorpse(bool value) { DoNotDimCorpse = value; }

    // Once: the material by type, the corpse sprite, a slant of -15 to 15 degrees.
    void Init();
    void UpdateCorpseSprite();
    // The data's corpse sprite at the index; none for a negative type or index. A type or index
    // the data does not have (edited data, a corrupt save) is logged once and gives none, so the
    // copied sprite stays.
    engine::Sprite* GetCorpseSprite();
    // Makes the corpse a saved scene object: re-created from its template id under the corpses
    // container, with its position, scale and the six properties that pick its look.
    void SetupCorpseForSaving_CharactersOnly();
    void OnSaverInstantiated() override;

    void Awake() override;
    void Start() override;

private:
    CharacterData* Data() const;

    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    bool init = false;
    bool reportedBadSprite = false;
};

// Shows the level's corpses or fades them out, as the corpse setting says.
class CorpseManager : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;
    // Nothing outside a level, or when nothing changes and not forced.
    void UpdateCorpseVisibility(bool visible, bool force);
    bool showCorpses() const { return showCorpses_; }

private:
    void OnSettingsUpdated(Settings settings);
    bool showCorpses_ = true;
    bool subscribed = false;
};

}  // namespace Gravik
