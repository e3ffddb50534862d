/*
 * Searches for a target within reach and repeats the answer until CheckTime has run out. OnStart
 * turns the team into a layer, a mask and tags; OnUpdate then tests either the one given
 * TargetObject or the colliders in a circle. SearchForCandidate filters those colliders and leaves
 * the choice to four hooks over searchParams, called in a fixed order. The base hooks pick the
 * nearest, and the heal variant replaces them to pick the most wounded.
 */
#include "ai/CheckDistance.h"

#include <cmath>
#include <limits>

#include "ai/LineOfSightX.h"
#include "combat/Health.h"
#include "core/scene/Layer.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

namespace Gravik {

namespace {

constexpr float kLineOfSightWidth = 0.5f;
// Starting point for a minimum, so the first real value beats it.
constexpr float kLargest = std::numeric_limits<float>::max();

// Ignores z: from (0, 0, 5) to (3, 4, 0) is 5.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

}  // namespace

float CheckDistance::GetHealthRadius(const engine::SceneObject& target) {
    bool hasHealth = false;
    return GetHealthRadius(target, hasHealth);
}

float CheckDistance::GetHealthRadius(const engine::SceneObject& target, bool& hasHealth) {
    return GetHealthRadius(EntityManager::GetID(target), hasHealth);
}

float CheckDistance::GetHealthRadius(int32_t targetId) {
    bool hasHealth = false;
    return GetHealthRadius(targetId, hasHealth);
}

// A target without Health has radius 0, so hasHealth is what tells it from one whose radius really
// is 0.
float CheckDistance::GetHealthRadius(int32_t targetId, bool& hasHealth) {
    const Health* health = EntityManager::Get<Health>(targetId);
    hasHealth = health != nullptr;
    return health ? health->TriggerRadius() : 0.0f;
}

bool CheckDistance::IsWithinDistance(const engine::Vector3& position, const engine::Vector3& target,
                                     float targetDistance) {
    float distance = 0.0f;
    return IsWithinDistance(position, target, targetDistance, distance);
}

// The distance is written whether or not the test passes. A target exactly at targetDistance is
// not within it.
bool CheckDistance::IsWithinDistance(const engine::Vector3& position, const engine::Vector3& target,
                                     float targetDistance, float& distance) {
    distance = FlatDistance(position, target);
    return distance < targetDistance;
}

void CheckDistance::OnStart() {
    static const std::vector<std::string> kMonsterTags{"Monster"};
    static const std::vector<std::string> kHeroTags{"Player", "Tower", "Monster"};
    // Makes the first update search at once. lastFound is kept over a restart, so a miss then can
    // still clear an earlier find from the output.
    currentTime = 0.0f;
    // A task starts again and again; the tags are copied only when they change.
    const auto setTags = [this](const std::vector<std::string>& tags) {
        if (TargetTags != tags) TargetTags = tags;
    };
    switch (TargetTeam.Get()) {
        case Team::Monster:
            targetLayer = static_cast<int32_t>(Layer::MonsterHealth);
            // The mask has the single bit of that layer: layer 9 would give 512.
            TargetLayerMask = 1 << targetLayer;
            setTags(kMonsterTags);
            break;
        case Team::Hero:
            targetLayer = static_cast<int32_t>(Layer::HeroHealth);
            TargetLayerMask = 1 << targetLayer;
            setTags(kHeroTags);
            break;
        default:
            // Other teams keep the layer and mask they had, and with no tags the search does not
            // filter by tag.
            TargetTags.clear();
            break;
    }
}

bool CheckDistance::Visible(const engine::SceneObject& target) const {
    return LineOfSightX::HasLineOfSight(transform().position(), target.transform(), targetLayer,
                                        kLineOfSightWidth, FullLineOfSight.Get(), false);
}

engine::TaskStatus CheckDistance::OnUpdate() {
    // A reach of zero or less fails before the timer and leaves the output as it was.
    if (Distance.Get() <= 0.0f) return engine::TaskStatus::Failure;
    // With a CheckTime of 0.5 and frames of 0.2, the timer goes 0.3, 0.1, -0.1 while the old
    // answer is repeated, and the fourth update after the search looks again.
    if (currentTime > 0.0f) {
        currentTime -= engine::Time::deltaTime();
        // This search's own result: the output variable may be shared with another search,
        // whose answer is not this one's.
        return lastFound.get() ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
    }
    currentTime = CheckTime.Get();
    engine::SceneObject* found = nullptr;
    // A given target is not checked for layer mask or tags. Its health radius extends the reach:
    // with a Distance of 5 and a radius of 0.5, 5.4 is near and 5.5 is not.
    if (engine::SceneObject* target = TargetObject.Get().get()) {
        const bool los = !LineOfSight.Get() || Visible(*target);
        const bool near = FlatDistance(transform().position(), target->transform().position()) <
                          GetHealthRadius(*target) + Distance.Get();
        if (near && los) found = target;
    } else {
        engine::Physics2D::OverlapCircleAll(transform().position(), Distance.Get(), TargetLayerMask,
                                            overlaps);
        if (engine::Collider2D* c = overlaps.empty() ? nullptr : SearchForCandidate(overlaps))
            found = &c->sceneObject();
    }
    // A find is always written; a miss only when it ends a find, so that a search that keeps
    // missing leaves alone what another search sharing the output found.
    const bool lost = !found && lastFound.get();
    lastFound = engine::Handle<engine::SceneObject>(found);
    if (found || lost) ReturnedObject.Set(lastFound);
    return found ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
}

// TargetTeam, FullLineOfSight and ReturnedObject keep their values.
void CheckDistance::OnReset() {
    TargetObject.Set(nullptr);
    TargetTags.clear();
    TargetLayerMask = 0;
    Distance.Set(5.0f);
    CheckTime.Set(0.5f);
    LineOfSight.Set(false);
}

// Returns null when no collider passes the filters. Hook order matters: InitializeSearchParams
// once, then for each collider that passes AddSearchParams, CompareSearchParams and, if it wins,
// UpdateSearchParams.
engine::Collider2D* CheckDistance::SearchForCandidate(const std::vector<engine::Collider2D*>& colliders) {
    // Clears what the previous search left, or its best value would compete with this one's.
    searchParams = SearchParams{};
    InitializeSearchParams();
    engine::Collider2D* best = nullptr;
    const engine::Vector3 at = transform().position();
    // Goes from last to first; testing before the decrement ends the loop at 0, where an unsigned
    // index would otherwise wrap. At equal distance the later collider in the list wins, because
    // it is met first and the comparison is strict.
    for (size_t i = colliders.size(); i-- > 0;) {
        engine::Collider2D& other = *colliders[i];
        const int32_t id = EntityManager::GetID(other);
        // The searcher may itself be on the layer it searches.
        if (EntityManager::IsSelf(gameObject(), id)) continue;
        if (!TargetTags.empty()) {
            const engine::SceneObject* entity = EntityManager::Get(id);
            bool tagged = false;
            // One matching tag is enough; an id without an entity matches none.
            for (const std::string& tag : TargetTags) tagged = tagged || (entity && entity->CompareTag(tag));
            if (!tagged) continue;
        }
        const float d = FlatDistance(at, other.transform().position());
        // Comes before the sight test, so sight is checked only for colliders within reach.
        if (d >= GetHealthRadius(id) + Distance.Get()) continue;
        if (LineOfSight.Get() && !Visible(other.sceneObject())) continue;
        searchParams.otherDistance = d;
        AddSearchParams(best, other);
        if (CompareSearchParams()) {
            best = &other;
            UpdateSearchParams();
        }
    }
    return best;
}

void CheckDistance::InitializeSearchParams() {
    searchParams.candidateDistance = kLargest;
}

void CheckDistance::AddSearchParams(engine::Collider2D* candidate, engine::Collider2D& /*other*/) {
    searchParams.isCandidateNull = candidate == nullptr ? 1.0f : 0.0f;
}

// The first collider to pass is taken whatever its distance; later ones must be strictly nearer.
bool CheckDistance::CompareSearchParams() {
    return searchParams.isCandidateNull != 0.0f ||
           searchParams.otherDistance < searchParams.candidateDistance;
}

void CheckDistance::UpdateSearchParams() {
    searchParams.candidateDistance = searchParams.otherDistance;
}

// Replaces the base hook, so distance limits who is considered but plays no part in the choice.
void CheckDistanceForHeal::InitializeSearchParams() {
    searchParams.candidateHealthPerc = kLargest;
}

void CheckDistanceForHeal::AddSearchParams(engine::Collider2D* /*candidate*/, engine::Collider2D& other) {
    const Health* health = EntityManager::Get<Health>(EntityManager::GetID(other));
    // A collider without Health counts as unhurt and so is not chosen.
    searchParams.otherHealthPerc = health ? health->HealthPerc() : 1.0f;
}

// Among 1.0, 0.6 and 0.4 the 0.4 wins. If all are at full health nothing is chosen and the search
// fails, which is why the base rule of taking the first comer is not used here.
bool CheckDistanceForHeal::CompareSearchParams() {
    const float other = searchParams.otherHealthPerc;
    return other < 1.0f && other < searchParams.candidateHealthPerc;
}

void CheckDistanceForHeal::UpdateSearchParams() {
    searchParams.candidateHealthPerc = searchParams.otherHealthPerc;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(CheckDistance, "CheckDistance") {
    type.Base<engine::Conditional>()
        .Field("TargetTeam", &CheckDistance::TargetTeam)
        .Field("TargetObject", &CheckDistance::TargetObject)
        .Field("TargetTags", &CheckDistance::TargetTags)
        .Field("TargetLayerMask", &CheckDistance::TargetLayerMask)
        .Field("Distance", &CheckDistance::Distance)
        .Field("CheckTime", &CheckDistance::CheckTime)
        .Field("LineOfSight", &CheckDistance::LineOfSight)
        .Field("FullLineOfSight", &CheckDistance::FullLineOfSight)
        .Field("ReturnedObject", &CheckDistance::ReturnedObject);
}

GRAVIK_REFLECT(CheckDistanceForHeal, "CheckDistanceForHeal") {
    type.Base<CheckDistance>();
}
