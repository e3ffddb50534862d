/*
 * Leaves copies of a template behind a moving object. Each Update measures the straight line from
 * mostRecentPosition to the current position and places at most one copy, so a jump of 5 with
 * Spacing 2 still leaves one.
 */
#include "core/scene/InstantiateOverDistance.h"

#include "core/objects/ContainerManager.h"
#include "engine/base/Log.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void InstantiateOverDistance::Update() {
    Vector3 here = transform().position();
    // From the initial far-away mark the distance overflows to infinity, which places a copy.
    if (Vector3::Distance(mostRecentPosition, here) < Spacing) return;
    SceneObject* original = Template.get();
    if (!original) {
        // The flag is never cleared here, so a template that stays missing is logged once, not
        // each frame.
        if (!reportedMissingTemplate_) Log::Error("InstantiateOverDistance: no template to place", this);
        reportedMissingTemplate_ = true;
        return;
    }
    SceneObject* copy =
        engine::Instantiate(*original, ContainerManager::Get(ContainerType::Particles), false);
    if (!copy) return;
    copy->transform().SetPosition(here);
    // The mark moves after a copy succeeds, so a failed attempt is tried again next frame.
    mostRecentPosition = here;
}

}  // namespace Gravik

GRAVIK_REFLECT(InstantiateOverDistance, "InstantiateOverDistance") {
    type.Base<Behaviour>()
        .Field("Spacing", &InstantiateOverDistance::Spacing)
        .Field("Template", &InstantiateOverDistance::Template)
        .Field("mostRecentPosition", &InstantiateOverDistance::mostRecentPosition);
}
