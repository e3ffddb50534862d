#pragma once
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "engine/base/Format.h"
#include "engine/scene/Transform.h"
#include "towers/FireProjectile.h"
#include "towers/Projectile.h"

// A straight projectile that writes down what it was given and how it ended.
class RecordingProjectile : public Gravik::Projectile {
public:
    struct Record {
        std::vector<std::string> lines;
    };
    static Record& record() {
        static Record r;
        return r;
    }

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override {
        const Gravik::Damage* d = damage.get();
        record().lines.push_back(engine::Format("Init amount {0} layer {1} speed {2}", d ? d->Amount : -1,
                                                d ? d->Trigger()->sceneObject().layer() : -1, TravelSpeed));
        return Projectile::Init(target, ownerId);
    }
    void OnShutdown() override {
        record().lines.push_back("Shutdown");
        Projectile::OnShutdown();
    }
    void OnCollided(engine::SceneObject* target) override {
        record().lines.push_back(std::string("Collided ") + (target ? target->name() : "-"));
        Projectile::OnCollided(target);
    }
};

class TowersTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        RecordingProjectile::record().lines.clear();
    }

    // A projectile template: its own entity, a kinematic body, a small trigger, a Damage and the
    // projectile of `type` with the given fields (JSON members).
    engine::SceneObject* ProjectileTemplate(
        const std::string& type = "Test.RecordingProjectile",
        const std::string& fields = R"("TravelSpeed": 1)",
        const std::string& damageFields = R"("Amount": 7, "team": "Monster")") {
        return MakeTemplate(R"({"objects": [{"id": 1, "name": "ArrowTemplate", "components": [
            {"type": "Entity", "id": 2},
            {"type": "Rigidbody2D", "id": 3, "fields": {"bodyType": "Kinematic"}},
            {"type": "CircleCollider2D", "id": 4, "fields": {"isTrigger": true, "radius": 0.1}},
            {"type": "Damage", "id": 5, "fields": {)" +
                            damageFields + R"(}},
            {"type": ")" + type +
                            R"(", "id": 6, "fields": {)" + fields + "}}]}]}");
    }

    // A launcher on a tower's root, turned by `angle` degrees, firing `projectile`; its health keeps
    // it alive for timers.
    template <typename Setup = void (*)(Gravik::FireProjectile&)>
    Gravik::FireProjectile* MakeLauncher(
        engine::SceneObject* projectile, engine::Vector2 at = {0, 0}, float angle = 0.0f,
        Setup setup = [](Gravik::FireProjectile&) {}) {
        Gravik::Health* health = MakeHealth("Tower", Gravik::Team::Hero, at, 10, "Tower");
        engine::SceneObject* root = &health->sceneObject();
        root->transform().SetRotation(engine::Quaternion::Euler(0, 0, angle));
        root->SetActive(false);
        auto* launcher = root->AddComponent<Gravik::FireProjectile>();
        launcher->ProjectileTemplate = projectile;
        launcher->TravelSpeed = 4.0f;
        launcher->MaxDistance = 10.0f;
        launcher->Damage = 3;
        setup(*launcher);
        root->SetActive(true);
        return launcher;
    }

    // Something to aim at, out of harm's way unless placed.
    engine::Transform& Mark(engine::Vector2 at) {
        engine::SceneObject* mark = Make("Mark");
        mark->transform().SetPosition({at.x, at.y, 0});
        return mark->transform();
    }

    static std::vector<std::string>& Lines() { return RecordingProjectile::record().lines; }
};
