#include "fx/TweenUtility.h"

#include <utility>

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "services/screens/RoutineManager.h"

using namespace engine;

namespace Gravik {

void TweenUtility::PlayDropAnimation(SceneObject& object, const Vector3& endPosition, float delay,
                                     std::function<void()> onComplete, std::function<void()> onFalling) {
    Handle<SceneObject> target(&object);
    auto land = [target, endPosition, onComplete = std::move(onComplete),
                 onFalling = std::move(onFalling)](const CallArgs&) {
        SceneObject* o = target.get();
        if (!o) return;
        if (onFalling) onFalling();
        o->transform().SetPosition(endPosition);
        if (onComplete) onComplete();
    };
    RoutineManager::DoIn(std::move(land), delay + flightDuration);
}

}  // namespace Gravik
