/*
 * Drives a monster through frames of fixed length and checks the white flash and the scale punch
 * that follow damage. MakeHit builds the monster and fills health and sprite, which Frames and the
 * tests then read, so it must come first in a test that steps frames. Frames turns the sprite's
 * material into text, one character a frame, and Flashes counts the runs of white in it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CombatFixture.h"
#include "combat/Hit.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"

using namespace engine;
using namespace Gravik;

namespace {

class HitTest : public CombatTest {
protected:
    // A monster whose own sprite flashes; flash frames are 0.025 s, half a flash's half.
    Hit* MakeHit(Hit::SpriteSize size = Hit::SpriteSize::Normal, const char* tag = "Monster") {
        health = MakeHealth("Monster", Team::Monster, {0, 0}, 100, tag);
        sprite = health->sceneObject().AddComponent<SpriteRenderer>();
        // Off while Hit is added, so that its sprites and size are set before the object becomes
        // active again.
        health->sceneObject().SetActive(false);
        Hit* hit = health->sceneObject().AddComponent<Hit>();
        hit->SpritesToFlash = {Handle<SpriteRenderer>(sprite)};
        hit->Size = size;
        health->sceneObject().SetActive(true);
        SetFrameDelta(0.025f);
        Step();
        return hit;
    }
    // Which frames the sprite shows the flash material, one character a frame.
    std::string Frames(int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            Step();
            // The step comes first, so the first character shows the state one frame after the
            // call.
            out += sprite->sharedMaterial && sprite->sharedMaterial->name() == "FlashMaterial" ? 'W' : '.';
        }
        return out;
    }

    Health* health = nullptr;
    SpriteRenderer* sprite = nullptr;
};

// Flashes seen: each run of white frames.
int Flashes(const std::string& frames) {
    int flashes = 0;
    // A run counts at its first W only: "WW..W" gives 2, and the W at index 0 needs no frame
    // before it.
    for (size_t i = 0; i < frames.size(); ++i)
        flashes += frames[i] == 'W' && (i == 0 || frames[i - 1] != 'W');
    return flashes;
}

TEST_F(HitTest, HitsDuringAFlashGiveNoSecondFlashAndTheRootPunchesOnce) {
    Hit* hit = MakeHit();
    health->TakeDamage(1);
    health->TakeDamage(1);
    std::string seen = Frames(1);
    health->TakeDamage(1);
    EXPECT_TRUE(hit->isFlashing());
    const float punched = health->transform().localScale().x;
    // One frame and these seven make 8 x 0.025 = 0.2 s, enough for the flash and the punch to end.
    seen += Frames(7);
    EXPECT_EQ(Flashes(seen), 1) << seen << ": one flash of 0.1 s";
    EXPECT_FALSE(hit->isFlashing());
    EXPECT_NE(punched, 1.0f) << "the root punches its scale";
    EXPECT_FLOAT_EQ(health->transform().localScale().x, 1.0f) << "and is back after 0.2 s";
}

TEST_F(HitTest, ThePunchShrinksWithTheSpritesSize) {
    for (auto [size, punch] : {std::pair{Hit::SpriteSize::Normal, 0.1f},
                               {Hit::SpriteSize::Large, 0.05f},
                               {Hit::SpriteSize::VeryLarge, 0.025f},
                               {Hit::SpriteSize::ExtremelyLarge, 0.0125f},
                               {static_cast<Hit::SpriteSize>(9), 0.0f}})
        EXPECT_EQ(Hit::PunchScaleOf(size), punch);
}

TEST_F(HitTest, NoDamageNoFeedbackAndAForcedFlashForATimeRestarts) {
    Hit* hit = MakeHit();
    health->TakeDamage(0);
    EXPECT_FALSE(hit->isFlashing());
    hit->TryFlashWhiteCount(1);
    Step();
    // Called one frame into the running flash, so the record below starts at the restart.
    hit->ForceFlashWhiteDuration(0.25f);
    // 13 frames are 0.325 s; "WW..WW..WW..." would pass both checks, the third flash running on
    // past the 0.25 s asked for.
    const std::string seen = Frames(13);
    EXPECT_EQ(Flashes(seen), 3) << seen << ": flashes of 0.1 s started at 0, 0.1 and 0.2 s";
    EXPECT_EQ(seen.substr(10), "...") << "over at 0.3 s";
    EXPECT_FALSE(hit->isFlashing());
    hit->DoNotFlash = true;
    health->TakeDamage(1);
    EXPECT_FALSE(hit->isFlashing()) << "held by a stun";
}

}  // namespace
