/*
 * Drives a four-sided shield from its owner's attack event. Start gathers the child parts and
 * subscribes; from then on each attack direction picks one part, which becomes the active object
 * and is shown. That part counts down on its own in Update and blocks arrow projectiles through
 * its trigger while it is up. Hiding leaves the object active, so the hidden flag decides whether
 * a part reacts.
 */
#include "combat/Shield.h"

#include "combat/Attack.h"
#include "combat/AttackTypes.h"
#include "combat/CombatRules.h"
#include "combat/Damage.h"
#include "combat/Tag.h"
#include "core/scene/Layer.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik {

namespace {
constexpr size_t kPartsPerShield = 4;
// These indexes must match the order in which Start collects the child parts.
constexpr size_t kLeftPart = 0;
constexpr size_t kRightPart = 1;
constexpr size_t kUpPart = 2;
constexpr size_t kDownPart = 3;
}  // namespace

void ShieldPart::Awake() {
    sceneObject().SetLayer(static_cast<int>(Layer::Shield));
}

void ShieldPart::Show() {
    hidden = false;
    if (SpriteRenderer* sprite = Sprite.get()) sprite->SetEnabled(true);
    hideTimer = hideDelay;
}

void ShieldPart::Hide() {
    hidden = true;
    if (SpriteRenderer* sprite = Sprite.get()) sprite->SetEnabled(false);
}

void ShieldPart::Update() {
    if (hidden) return;
    // The hide comes one update after the timer runs out: with 0.5 s frames, four updates take 2.0
    // to 0 and the fifth hides.
    if (hideTimer > 0.0f) {
        hideTimer -= Time::deltaTime();
        return;
    }
    hideTimer = hideDelay;
    Hide();
}

void ShieldPart::OnTriggerEnter2D(Collider2D& other) {
    // Hide switches off only the sprite, so a lowered part can still receive triggers and must
    // ignore them here.
    if (hidden || other.sceneObject().tag() != Tag::Projectile) return;
    const Damage* damage = EntityManager::Get<Damage>(EntityManager::GetID(other.sceneObject()));
    if (!damage || (static_cast<int>(damage->AttackTypes) & static_cast<int>(AttackTypes::Arrow)) == 0)
        return;
    ShieldBlocksArrowsRule::BlockArrow(transform(), other.transform());
}

void Shield::Start() {
    parts.clear();
    for (ShieldPart* part : GetComponentsInChildren<ShieldPart>(true)) parts.emplace_back(part);
    // Returning before the subscription means OnAttacked can index parts without a bounds check.
    if (parts.size() < kPartsPerShield) {
        Log::Warning(
            Format("COMBAT: {0}: a shield needs {1} parts (left, right, up, down), found {2}; it stays "
                   "down",
                   sceneObject().name(), kPartsPerShield, parts.size()));
        return;
    }
    current = parts[kDownPart];
    current->sceneObject().SetActive(true);
    // The hidden flag starts false, so without this the part would count as raised until its first
    // Update.
    current->Hide();
    attack = EntityManager::Get<Attack>(*this);
    if (Attack* a = attack.get()) a->Attacked.Add(this, &Shield::OnAttacked);
}

void Shield::OnDestroy() {
    if (Attack* a = attack.get()) a->Attacked.Remove(this, &Shield::OnAttacked);
}

// The attack gives the way to its target snapped to an axis, or zero when it has none.
void Shield::OnAttacked(Vector2 direction) {
    // A zero direction would otherwise fall through to the down part.
    if (direction == Vector2::zero()) return;
    // Horizontal wins over vertical: (-1, 0) gives left, (0, 1) up and (0, -1) down.
    const size_t facing = direction.x < 0.0f   ? kLeftPart
                          : direction.x > 0.0f ? kRightPart
                          : direction.y > 0.0f ? kUpPart
                                               : kDownPart;
    ShieldPart* part = parts[facing].get();
    if (!part) return;
    // When the facing is unchanged the swap is skipped, and Show merely restarts the countdown.
    if (ShieldPart* old = current.get(); old && old != part) {
        old->Hide();
        old->sceneObject().SetActive(false);
    }
    current = part;
    part->sceneObject().SetActive(true);
    part->Show();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(ShieldPart, "ShieldPart") {
    type.Base<engine::Behaviour>()
        .Field("Sprite", &ShieldPart::Sprite)
        .Field("Trigger", &ShieldPart::Trigger);
}

// No fields are registered because the parts and the attack are looked up in Start.
GRAVIK_REFLECT(Shield, "Shield") {
    type.Base<engine::Behaviour>();
}
