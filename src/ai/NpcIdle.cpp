/*
 * OnUpdate applies the hold again on each tick, and OnEnd alone lifts it, so the character stays
 * frozen until the tree ends the task.
 */
#include "ai/NpcIdle.h"

#include "engine/bt/SharedVariableCodec.h"
#include "engine/path/Avoidance.h"
#include "engine/path/PathAgent.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

void NpcIdle::OnAwake() {
    agent = gameObject().GetComponent<engine::PathAgent>();
    rvo = gameObject().GetComponent<engine::AvoidanceAgent>();
}

void NpcIdle::Hold(bool hold) {
    if (engine::PathAgent* a = agent.get()) {
        a->canMove = !hold;
        a->canSearch = !hold;
        // The flags alone would keep the old route; clearing it leaves nothing stale to resume
        // once the hold ends.
        if (hold) a->ClearPath();
    }
    if (engine::AvoidanceAgent* r = rvo.get()) r->locked = hold;
}

void NpcIdle::OnStart() {
    if (!agent) OnAwake();
    Hold(true);
}

engine::TaskStatus NpcIdle::OnUpdate() {
    const engine::Vector2Int facing = Facing.Get();
    // The default is written into Facing itself, so Idled below reports (0, -1) and not (0, 0).
    if (facing.x == 0 && facing.y == 0) Facing.Set(engine::Vector2Int(0, -1));
    Hold(true);
    Idled.Invoke(Facing.Get());
    return engine::TaskStatus::Running;
}

void NpcIdle::OnEnd() {
    Hold(false);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(NpcIdle, "NpcIdle") {
    type.Base<engine::Action>().Field("Facing", &NpcIdle::Facing);
}
