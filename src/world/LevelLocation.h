#pragma once
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// A level's marker on a world map: standing on it and pressing Return starts the level.
class LevelLocation : public engine::Behaviour {
public:
    int Chapter = 0;
    int Level = 0;
    engine::Handle<engine::SpriteRenderer> SpriteRenderer;
    engine::Handle<engine::Sprite> UnLockedSprite;
    engine::Handle<engine::Sprite> LockedSprite;
    // Something stands on the marker. Cleared when it steps off, so Return elsewhere starts nothing.
    bool onLocation = false;

    // Locked markers show their locked sprite and are structures to path finding.
    void SetLocked(bool setLock);

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void Show(const engine::Handle<engine::Sprite>& sprite);
};

}  // namespace Gravik
