#pragma once
#include "scripting/HeroTrigger.h"

namespace Gravik {

// An area where an interaction key answers a prompt: while the hero stands in one (and for a short
// grace after he leaves the last), building is refused, so the key that would build does not fire
// both. The prompt itself is not drawn yet.
class InteractTrigger : public HeroTrigger {
public:
    // Frames after the hero left the last trigger during which he still counts as inside.
    static constexpr int GraceFrames = 30;

    float OffsetY = 1.0f;

    // True while any interact trigger holds the hero, and for fewer than GraceFrames frames after.
    static bool IsHeroInInteractTrigger();

protected:
    void OnHeroEnter(engine::Collider2D& hero) override;
    void OnHeroExit(engine::Collider2D& hero) override;
    void OnDisable() override;

private:
    GRAVIK_REFLECT_FRIEND;
    void Leave();
    bool holdsHero = false;
};

}  // namespace Gravik
