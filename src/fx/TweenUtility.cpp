#include "fx/TweenUtility.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/scene/SceneObjectX.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik {

namespace {

constexpr const char* kFlightSortingLayer = "Foreground";
constexpr int32_t kFlightSortingOrder = 1100;
constexpr const char* kLandedSortingLayer = "Entities";
constexpr float kRise = 2.0f;

// What the flight changes and the landing puts back.
struct Grounded {
    std::vector<int> layers;
    std::vector<std::pair<Handle<SpriteRenderer>, int32_t>> orders;
};

void TakeOff(SceneObject& object, Grounded& grounded) {
    grounded.layers = SceneObjectX::GetAllLayersRecursive(object);
    SceneObjectX::SetAllLayersRecursive(object, 0);
    for (SpriteRenderer* r : object.GetComponentsInChildren<SpriteRenderer>(true)) {
        grounded.orders.emplace_back(r, r->sortingOrder);
        r->sortingLayerName = kFlightSortingLayer;
        r->sortingOrder = kFlightSortingOrder;
    }
}

void Land(SceneObject& object, const Grounded& grounded) {
    SceneObjectX::SetAllLayersRecursive(object, grounded.layers);
    for (const auto& [renderer, order] : grounded.orders) {
        if (SpriteRenderer* r = renderer.get()) {
            r->sortingLayerName = kLandedSortingLayer;
            r->sortingOrder = order;
        }
    }
}

}  // namespace

void TweenUtility::PlayDropAnimation(SceneObject& object, const Vector3& endPosition, float delay,
                                     std::function<void()> onComplete, std::function<void()> onFalling) {
    const int32_t id = EntityManager::GetID(object);
    Tweens::Kill(TweenKey(id));
    Transform& t = object.transform();
    t.SetLocalScale(Vector3::zero());

    const Handle<SceneObject> target(&object);
    auto grounded = std::make_shared<Grounded>();
    const float half = flightDuration / 2.0f;
    const float peak = (t.position().y + endPosition.y) / 2.0f + kRise;

    SequenceHandle flight = Tweens::NewSequence();
    flight.Insert(0.0f, Tweens::MoveX(t, endPosition.x, flightDuration))
        .Insert(0.0f, Tweens::MoveY(t, peak, half).SetEase(Ease::OutSine))
        .Insert(half, Tweens::MoveY(t, endPosition.y, half).SetEase(Ease::InSine))
        .Insert(0.0f, Tweens::Scale(t, 1.1f, half))
        .Insert(half, Tweens::Scale(t, 1.0f, half))
        .InsertCallback(0.0f,
                        [target, grounded] {
                            if (SceneObject* o = target.get()) TakeOff(*o, *grounded);
                        })
        .InsertCallback(half, [onFalling = std::move(onFalling)] {
            if (onFalling) onFalling();
        });
    flight.SetDelay(delay).SetId(TweenKey(id)).SetTarget(object);
    flight.OnComplete([target, grounded, endPosition, onComplete = std::move(onComplete)] {
        SceneObject* o = target.get();
        if (!o) return;
        o->transform().SetPosition(endPosition);
        Land(*o, *grounded);
        if (onComplete) onComplete();
    });
}

}  // namespace Gravik
