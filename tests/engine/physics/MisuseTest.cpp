/*
 * Lists physics calls with out-of-range arguments, pairing each with its expected log text and a
 * lambda that returns true if the call had no effect or gave a neutral result. GRAVIK_MISUSE_TABLE
 * takes the table.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "MisuseTable.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

const Misuse kMisuses[] = {
    {"IgnoreALayerPast31", "PHYSICS: IgnoreLayerCollision got layer 32, outside 0 to 31",
     [] {
         // A shift by 32 that wraps lands on bit 0, hence the look at pair 0, 0.
         Physics2D::IgnoreLayerCollision(32, 0);
         return !Physics2D::GetIgnoreLayerCollision(0, 0);
     }},
    {"MaskOfANegativeLayer", "PHYSICS: GetLayerCollisionMask got layer -1, outside 0 to 31",
     [] { return Physics2D::GetLayerCollisionMask(-1) == 0; }},
    {"PathAtANegativeIndex", "PHYSICS: SetPath on 'Wall' got the index -1",
     [] {
         auto* polygon = SceneObject::Create("Wall")->AddComponent<PolygonCollider2D>();
         const int before = polygon->pathCount();
         polygon->SetPath(-1, {{0, 0}, {1, 0}, {0, 1}});
         return polygon->pathCount() == before;
     }},
};
GRAVIK_MISUSE_TABLE(Physics, EngineTest, kMisuses);

}  // namespace
