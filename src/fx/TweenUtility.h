#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"

namespace engine {
class SpriteRenderer;
class SortingGroup;
}  // namespace engine

namespace Gravik {

// Flights of scene objects in arcs. In the air an object draws above everything (sorting layer
// "Foreground", order 1100) on physics layer 0; when it lands its layers come back and its sprites
// and sorting groups return to "Entities" at their recorded orders. A flight is keyed by the
// object's entity id: a new one kills the running one without completing it (its onComplete never
// runs) and keeps the originals that one recorded. An object destroyed in flight is skipped, and
// its onComplete is not called.
struct TweenUtility {
    using Callback = std::function<void(engine::SceneObject&)>;

    static constexpr float DropAnimationHeight = 2.0f;
    static constexpr float DropAnimationDuration = 0.5f;
    static constexpr const char* FlightSortingLayer = "Foreground";
    static constexpr int32_t FlightSortingOrder = 1100;
    static constexpr const char* LandedSortingLayer = "Entities";

    struct AerialAnimationArgs {
        engine::Handle<engine::SceneObject> SceneObject;
        Callback OnComplete;
        std::vector<int32_t> OriginalLayers;
        std::vector<engine::Handle<engine::SpriteRenderer>> Sprites;
        std::vector<engine::Handle<engine::SortingGroup>> SortingGroups;
        std::vector<int32_t> SpriteSortingOrders;
        std::vector<int32_t> SortingGroupSortingOrders;
        bool prepared = false;  // the originals above are recorded (by this flight or the one it replaced)
    };

    // From scale 0 at the start point, after `delay` seconds, up 2 units above the middle height in
    // 0.25 s (onFalling at the top) and down with a bounce in 0.25 s, growing to 1.1 and back to 1.
    static void PlayDropAnimation(engine::SceneObject& object, const engine::Vector3& endPosition,
                                  float delay, Callback onComplete = {}, Callback onFalling = {});
    // A long jump at jumpSpeed units a second, heightPerDistance higher per unit of distance, with a
    // shadow object that slides on the ground, shrinking to minShadowSize at the top.
    static void PlayJumpAnimation(engine::SceneObject& object, engine::SceneObject& shadow,
                                  const engine::Vector3& endPosition, float delay, float heightPerDistance,
                                  float jumpSpeed, float minShadowSize, engine::Ease landEase,
                                  Callback onComplete = {}, Callback onFalling = {});
    // The arc's top: halfway between the object's y and the end's, plus height.
    static float GetTargetY(const engine::SceneObject& object, const engine::Vector3& endPosition,
                            float height);

    static void OnPlayArialAnimation(AerialAnimationArgs& args);
    static void OnCompleteArialAnimation(AerialAnimationArgs& args);

private:
    static std::shared_ptr<AerialAnimationArgs> BeginFlight(engine::SceneObject& object, Callback onComplete);
};

}  // namespace Gravik
