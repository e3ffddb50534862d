#include "services/screens/RoutineManager.h"

#include <utility>

#include "core/scene/ComponentX.h"
#include "engine/reflect/Reflect.h"
#include "services/screens/ScreenManager.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(RoutineManager, "RoutineManager") {
    type.Base<Behaviour>();
}

namespace Gravik {

namespace {
// Keeps the manager out of the editor's hierarchy view; the engine gives the flag no meaning.
constexpr int HideInHierarchy = 1;
}  // namespace

RoutineHandle RoutineManager::Begin(Routine routine) {
    return Instance().StartRoutine(std::move(routine));
}

void RoutineManager::Stop(RoutineHandle handle) {
    Instance().StopRoutine(handle);
}

RoutineHandle RoutineManager::DoIn(CallAction action, float delay, CallArgs args) {
    return ComponentX::DoIn(&Instance(), std::move(action), delay, std::move(args));
}

RoutineHandle RoutineManager::DoInRealtime(CallAction action, float delay, CallArgs args) {
    return ComponentX::DoInRealtime(&Instance(), std::move(action), delay, std::move(args));
}

RoutineHandle RoutineManager::DoEvery(CallAction action, float delay, int32_t iterations, CallArgs args) {
    return ComponentX::DoEvery(&Instance(), std::move(action), delay, iterations, std::move(args));
}

RoutineHandle RoutineManager::DoNextFrame(CallAction action, CallArgs args) {
    return ComponentX::DoNextFrame(&Instance(), std::move(action), std::move(args));
}

void RoutineManager::Initialize() {
    SingletonBehaviour<RoutineManager>::Initialize();
    sceneObject().hideFlags |= HideInHierarchy;
    ScreenManager::ScreenUnloaded.Add(this, &RoutineManager::OnScreenUnloaded);
}

void RoutineManager::OnDestroy() {
    ScreenManager::ScreenUnloaded.Remove(this, &RoutineManager::OnScreenUnloaded);
}

// Switching the object off ends every routine on it; switched on again at once, the manager takes
// new work in the same frame.
void RoutineManager::OnScreenUnloaded(GameScreen) {
    sceneObject().SetActive(false);
    sceneObject().SetActive(true);
}

}  // namespace Gravik
