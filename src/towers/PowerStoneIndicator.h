#pragma once
#include <vector>

#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace Gravik {

// The icon at the screen's edge that points at a refund stone flying home while it is off screen,
// under the level's "Canvas". A pickup stone has none.
class PowerStoneIndicator : public engine::Behaviour {
public:
    static constexpr float visibleDelay = 0.5f;

    // Screen pixels kept free at the edge.
    float EdgeBuffer = 40.0f;
    engine::Handle<engine::SceneObject> IconTemplate;

    // The icon, or none before the first frame, on a pickup or without a canvas.
    engine::SceneObject* Icon() const { return icon.get(); }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    GRAVIK_REFLECT_FRIEND;
    bool IsOnScreen() const;

    engine::Handle<engine::SceneObject> icon;
    std::vector<engine::Handle<engine::Image>> images;
    engine::Handle<engine::Canvas> canvas;
    bool initialized = false;
};

}  // namespace Gravik
