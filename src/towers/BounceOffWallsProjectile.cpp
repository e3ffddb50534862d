/*
 * Launches a projectile with a single impulse and leaves its flight to the physics body, while
 * Update adds up the path and ends it past MaxDistance. Initialize has to run before Init, which
 * pushes the body it stored.
 */
#include "towers/BounceOffWallsProjectile.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace Gravik {

void BounceOffWallsProjectile::Initialize() {
    BaseProjectile::Initialize();
    rigidbody2d = GetComponent<Rigidbody2D>();
}

// The push goes along the object's own right axis, not towards the target, so the rotation must be
// set beforehand. The base result is not used.
bool BounceOffWallsProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    BaseProjectile::Init(newTarget, newOwnerId);
    previousPosition = transform().position();
    const Vector3 right = transform().right();
    if (Rigidbody2D* body = rigidbody2d.get())
        body->AddForce(Vector2(right.x, right.y) * TravelSpeed, ForceMode2D::Impulse);
    return true;
}

void BounceOffWallsProjectile::Update() {
    const Vector3 now = transform().position();
    // Path length, not distance from the launcher: 3 units out and 2 back count as 5.
    distanceTraveled += Vector3::Distance(previousPosition, now);
    previousPosition = now;
    if (distanceTraveled > MaxDistance) {
        // Cleared first, so that running out of range leaves HandleCollision no impact sound.
        ImpactSound.clear();
        HandleCollision(nullptr);
    }
    if (bounceSoundTimer > 0.0f) bounceSoundTimer -= Time::deltaTime();
}

void BounceOffWallsProjectile::OnCollisionEnter2D(Collision2D&) {
    if (!BounceSound.empty() && bounceSoundTimer <= 0.0f)
        SoundUtility::PlaySound3DAtVector3AndForget(BounceSound, transform().position());
}

void BounceOffWallsProjectile::OnDamageDealt(int32_t) {
    OnCollidedCommon(nullptr);
}

void BounceOffWallsProjectile::Deflect() {
    const Vector3 right = transform().right();
    // Twice the launch impulse, reversed: a body of mass 1 moving along right at 10 gets -20 and
    // leaves at -10.
    if (Rigidbody2D* body = rigidbody2d.get())
        body->AddForce(Vector2(right.x, right.y) * (-2.0f * TravelSpeed), ForceMode2D::Impulse);
    OnCollidedCommon(nullptr);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(BounceOffWallsProjectile, "BounceOffWallsProjectile") {
    type.Base<BaseProjectile>().Field("BounceSound", &BounceOffWallsProjectile::BounceSound);
}
