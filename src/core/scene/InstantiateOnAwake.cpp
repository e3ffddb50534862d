/*
 * Places copies of a list of templates when the component is initialised, at once or after a
 * delay. Initialize settles the parent first, then Instantiate takes the templates in order,
 * skipping those that are missing, would copy this component again or, for persistent ones, are
 * already there by name. Each copy is named, then positioned, and only then given its placement
 * id, which is built from that name and position and passed to the listeners on its root.
 */
#include "core/scene/InstantiateOnAwake.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/objects/ContainerManager.h"
#include "core/scene/ComponentX.h"
#include "core/scene/IPlacementListener.h"
#include "core/scene/SceneObjectX.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

// Whether a copy of that name is already where it would go: among the persistent objects without
// a parent, else among the parent's direct children.
bool NameTaken(const std::string& name, const Transform* parent) {
    // A null parent stands for the top level, where only the roots of the persistent scene are
    // compared; copies in other scenes do not count.
    if (!parent) {
        for (SceneObject* root : World::Current()->persistentScene().GetRootObjects())
            if (root->name() == name) return true;
        return false;
    }
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->sceneObject().name() == name) return true;
    return false;
}

}  // namespace

// A copy named Crate at (1.5, -2) in scene Level1 gives "Level1/Crate@150,-200", and with repeat 1
// it gives "Level1/Crate@150,-200#1". Rounding to hundredths absorbs tiny float differences
// between loads. The z coordinate is not part of the id, and a copy without a scene starts with
// the slash.
std::string InstantiateOnAwake::PlacementId(const SceneObject& copy, std::size_t repeat) {
    const Vector3 at = copy.transform().position();
    const Scene* scene = copy.scene();
    std::string id = Format("{0}/{1}@{2},{3}", scene ? scene->name() : std::string(), copy.name(),
                            std::lround(at.x * 100.0f), std::lround(at.y * 100.0f));
    if (repeat > 0) id += Format("#{0}", repeat);
    return id;
}

void InstantiateOnAwake::Initialize() {
    if (!enabled()) return;
    // Replaces any Parent set before. It happens ahead of the delay, so a delayed run uses the
    // container found now.
    if (ParentToContainer) Parent = ContainerManager::Get(Container);
    if (Delay <= 0.0f) {
        Instantiate();
        return;
    }
    // Capturing this is sound because the routine lives on this component and ends with its
    // object.
    ComponentX::DoIn(
        this, [this](const CallArgs&) { Instantiate(); }, Delay);
}

void InstantiateOnAwake::Instantiate() {
    // Copies are made from a snapshot: a copy's own creation may change this component's fields.
    const std::vector<Handle<SceneObject>> templates = Templates;
    std::vector<std::string> placedNames;
    for (const Handle<SceneObject>& handle : templates) {
        SceneObject* original = handle.get();
        if (!original) {
            Log::Warning("InstantiateOnAwake: a template is missing; it was skipped", this);
            continue;
        }
        // A copy of this object or of one above it holds a copy of this component, whose template
        // is then that copy: each copy would make the next without end.
        if (transform().IsChildOf(original->transform())) {
            Log::Error(Format("InstantiateOnAwake on '{0}': the template '{1}' holds this component "
                              "itself; it was skipped",
                              sceneObject().name(), original->name()),
                       this);
            continue;
        }
        // The cleaned name is the one the copy will carry, so NameTaken has to compare this and
        // not the template's own name.
        std::string name = SceneObjectX::WithoutTemplate(original->name());
        Transform* parent = Parent.get();
        if (Persistent && NameTaken(name, parent)) continue;

        // The engine:: prefix is needed: inside this class the plain name finds the member
        // function instead.
        SceneObject* copy = engine::Instantiate(*original, parent, false);
        if (!copy) continue;
        copy->SetName(name);
        Transform& placed = copy->transform();
        // The first case that applies wins: a PositionTransform overrides Position, a
        // RectTransform takes only x and y as its anchored position, and PositionIsLocal matters
        // only for other transforms.
        if (Transform* at = PositionTransform.get()) {
            placed.SetPosition(at->position());
        } else if (auto* rect = dynamic_cast<RectTransform*>(&placed)) {
            rect->SetAnchoredPosition({Position.x, Position.y});
        } else if (PositionIsLocal) {
            placed.SetLocalPosition(Position);
        } else {
            placed.SetPosition(Position);
        }
        // Counted before the name is added, so templates Crate, Barrel, Crate get repeats 0, 0 and
        // 1. Skipped templates add no name and do not raise the count.
        const std::size_t repeat =
            static_cast<std::size_t>(std::count(placedNames.begin(), placedNames.end(), name));
        placedNames.push_back(name);
        const std::string placementId = PlacementId(*copy, repeat);
        // Listeners are told last, when the copy's name and position are set. Only components on
        // the copy's root are asked, not those on its children.
        for (Component* component : copy->Components())
            if (auto* listener = dynamic_cast<IPlacementListener*>(component))
                listener->OnPlaced(placementId);
    }
}

}  // namespace Gravik

// Each field is registered under the string given here, so renaming a C++ member does not change
// its registered name.
GRAVIK_REFLECT(InstantiateOnAwake, "InstantiateOnAwake") {
    type.Base<Behaviour>()
        .Field("Persistent", &InstantiateOnAwake::Persistent)
        .Field("Delay", &InstantiateOnAwake::Delay)
        .Field("Parent", &InstantiateOnAwake::Parent)
        .Field("ParentToContainer", &InstantiateOnAwake::ParentToContainer)
        .Field("Container", &InstantiateOnAwake::Container)
        .Field("AtPosition", &InstantiateOnAwake::AtPosition)
        .Field("PositionTransform", &InstantiateOnAwake::PositionTransform)
        .Field("Position", &InstantiateOnAwake::Position)
        .Field("PositionIsLocal", &InstantiateOnAwake::PositionIsLocal)
        .Field("Templates", &InstantiateOnAwake::Templates);
}
