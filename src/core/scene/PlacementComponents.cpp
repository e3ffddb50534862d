/*
 * Implements components that set an object's position, rotation, scale or parent from engine
 * callbacks. Some act once, in Awake or Start; others write again each frame to override what
 * moved the object meanwhile. Those that hold a value record it in Awake, and the later callbacks
 * depend on that record.
 */
#include "core/scene/PlacementComponents.h"

#include "core/scene/TransformX.h"
#include "engine/base/Log.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void FixedPosition::Awake() {
    globalPosition = transform().position();
}
// Writing in both Update and LateUpdate puts the object back early in the frame and again after
// other components' Update calls may have moved it or a parent.
void FixedPosition::Update() {
    transform().SetPosition(globalPosition);
}
void FixedPosition::LateUpdate() {
    transform().SetPosition(globalPosition);
}

void UseGlobalScale::Awake() {
    // The local scale is read here but applied as a world scale later: a local scale of 2 under a
    // parent scaled by 3 is held at 2 in the world, not 6.
    globalScale = transform().localScale();
}
void UseGlobalScale::LateUpdate() {
    TransformX::SetGlobalScale(transform(), globalScale);
}

// Replaces all four settings at once; a null offset means no offset, and the move itself waits for
// the next Update.
void FollowTransform::Follow(Transform* target, bool position, bool rotation, IOffset* offset) {
    TargetTransform = target;
    FollowPosition = position;
    FollowRotation = rotation;
    Offset = offset;
}

void FollowTransform::Update() {
    Transform* target = TargetTransform.get();
    if (!target) return;
    if (FollowPosition) {
        IOffset* offset = Offset.get();
        // The offset is added along the world axes, so the target's rotation does not turn it.
        transform().SetPosition(target->position() + (offset ? offset->Offset() : Vector3::zero()));
    }
    if (FollowRotation) transform().SetRotation(target->rotation());
}

void SetStartPosition::SetPosition() {
    // Depth is set to 0, so the Local and Global cases discard the z the object had.
    Vector3 at{StartPosition.x, StartPosition.y, 0.0f};
    switch (Context) {
        case PositionContext::Local:
            transform().SetLocalPosition(at);
            break;
        case PositionContext::Global:
            transform().SetPosition(at);
            break;
        case PositionContext::Anchored:
            if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
                rect->SetAnchoredPosition(StartPosition);
            } else {
                Log::Warning("SetStartPosition: an anchored position needs a rect transform", this);
            }
            break;
    }
}

// Each callback checks Mode for its own value. Manual matches none of them, so then the object
// moves only when other code calls SetPosition.
void SetStartPosition::Awake() {
    if (Mode == SetMode::WhenCreated) SetPosition();
}
void SetStartPosition::OnEnable() {
    if (Mode == SetMode::WhenEnabled) SetPosition();
}
void SetStartPosition::Start() {
    if (Mode == SetMode::FirstFrame) SetPosition();
}
void SetStartPosition::Update() {
    if (Mode == SetMode::EachFrame) SetPosition();
}
void SetStartPosition::LateUpdate() {
    if (Mode == SetMode::LateInFrame) SetPosition();
}

void SetParent::Start() {
    // The parent must change first, because the local values below are measured against it. The
    // world position kept by this call is then overwritten, which puts the object at the parent's
    // origin.
    transform().SetParent(ParentName.get(), true);
    transform().SetLocalPosition(Vector3::zero());
    transform().SetLocalScale(Vector3::one());
}

void Unparent::Awake() {
    transform().SetParent(nullptr, true);
}

void SetScaleOnStart::Start() {
    TransformX::SetLocalScale(transform(), Scale);
}

}  // namespace Gravik

GRAVIK_REFLECT_INTERFACE(IOffset, "IOffset");

GRAVIK_REFLECT(FixedPosition, "FixedPosition") {
    // The field is registered, but Awake overwrites any value it held before.
    type.Base<Behaviour>().Field("globalPosition", &FixedPosition::globalPosition);
}

GRAVIK_REFLECT(UseGlobalScale, "UseGlobalScale") {
    type.Base<Behaviour>().Field("globalScale", &UseGlobalScale::globalScale);
}

GRAVIK_REFLECT(FollowTransform, "FollowTransform") {
    type.Base<Behaviour>()
        .Field("TargetTransform", &FollowTransform::TargetTransform)
        .Field("FollowPosition", &FollowTransform::FollowPosition)
        .Field("FollowRotation", &FollowTransform::FollowRotation)
        .Field("Offset", &FollowTransform::Offset);
}

GRAVIK_REFLECT(SetStartPosition::SetMode, "SetStartPosition.SetMode") {
    type.Values();
}

GRAVIK_REFLECT(SetStartPosition::PositionContext, "SetStartPosition.PositionContext") {
    type.Values();
}

GRAVIK_REFLECT(SetStartPosition, "SetStartPosition") {
    type.Base<Behaviour>()
        .Field("StartPosition", &SetStartPosition::StartPosition)
        .Field("Mode", &SetStartPosition::Mode)
        .Field("Context", &SetStartPosition::Context);
}

GRAVIK_REFLECT(SetParent, "SetParent") {
    type.Base<Behaviour>().Field("IsUI", &SetParent::IsUI).Field("ParentName", &SetParent::ParentName);
}

GRAVIK_REFLECT(Unparent, "Unparent") {
    type.Base<Behaviour>();
}

GRAVIK_REFLECT(SetScaleOnStart, "SetScaleOnStart") {
    type.Base<Behaviour>().Field("Scale", &SetScaleOnStart::Scale);
}
