#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "combat/Team.h"
#include "engine/base/Vector3.h"
#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider2D;
class SceneObject;
}  // namespace engine

namespace Gravik {

// Finds a target of a team near the character: the nearest health trigger within Distance of its
// edge on the team's health layer, bearing one of the team's tags, never the character itself. A
// search runs on the first update after each start and then once every CheckTime seconds; updates
// in between answer from the task's own last search (Success when it found a target that is still
// there), whatever another task wrote to ReturnedObject meanwhile. A search writes ReturnedObject
// when it finds a target or loses the one it had: the attack and chase searches of a monster share
// one output, and the attack search missing again and again must not clear the chase's target.
class CheckDistance : public engine::Conditional {
public:
    engine::Shared<Gravik::Team> TargetTeam = Gravik::Team::Hero;
    engine::Shared<engine::Handle<engine::SceneObject>> TargetObject;
    std::vector<std::string> TargetTags;
    int32_t TargetLayerMask = 0;
    engine::Shared<float> Distance = 5.0f;
    engine::Shared<float> CheckTime = 0.5f;
    engine::Shared<bool> LineOfSight = false;
    engine::Shared<bool> FullLineOfSight = false;
    engine::Shared<engine::Handle<engine::SceneObject>> ReturnedObject;

    // ---- Health radii: the trigger radius of the health registered for the object's (or id's)
    // entity; 0, and hasHealth false, without one.
    static float GetHealthRadius(const engine::SceneObject& target);
    static float GetHealthRadius(const engine::SceneObject& target, bool& hasHealth);
    static float GetHealthRadius(int32_t targetId);
    static float GetHealthRadius(int32_t targetId, bool& hasHealth);
    // Strictly nearer than targetDistance (x and y).
    static bool IsWithinDistance(const engine::Vector3& position, const engine::Vector3& target,
                                 float targetDistance);
    static bool IsWithinDistance(const engine::Vector3& position, const engine::Vector3& target,
                                 float targetDistance, float& distance);

    void OnStart() override;
    engine::TaskStatus OnUpdate() override;
    void OnReset() override;

protected:
    // The candidate comparison, in the order the search calls them.
    virtual void InitializeSearchParams();
    virtual void AddSearchParams(engine::Collider2D* candidate, engine::Collider2D& other);
    virtual bool CompareSearchParams();
    virtual void UpdateSearchParams();

    engine::Collider2D* SearchForCandidate(const std::vector<engine::Collider2D*>& colliders);
    bool Visible(const engine::SceneObject& target) const;

    // The values one search compares, all 0 when it begins.
    struct SearchParams {
        float otherDistance = 0.0f;
        float candidateDistance = 0.0f;
        float isCandidateNull = 0.0f;
        float otherHealthPerc = 0.0f;
        float candidateHealthPerc = 0.0f;
    };
    SearchParams searchParams;

private:
    float currentTime = 0.0f;
    int32_t targetLayer = 0;
    engine::Handle<engine::SceneObject> lastFound;
    // The last search's overlaps, kept so the next one allocates nothing.
    std::vector<engine::Collider2D*> overlaps;
};

// The most hurt ally below full health within reach, for a healer.
class CheckDistanceForHeal : public CheckDistance {
protected:
    void InitializeSearchParams() override;
    void AddSearchParams(engine::Collider2D* candidate, engine::Collider2D& other) override;
    bool CompareSearchParams() override;
    void UpdateSearchParams() override;
};

}  // namespace Gravik
