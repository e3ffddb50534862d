/*
 * Sets a starting z angle once if asked to, then turns the object each frame by Speed times the
 * frame's scaled or real time.
 */
#include "fx/Rotate.h"

#include "core/scene/TransformX.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Gravik {

void Rotate::Start() {
    if (CustomStartRotation) TransformX::SetLocalRotationZ(transform(), StartRotationZ);
}

void Rotate::Update() {
    const float dt = IgnoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // Positive z angles run counter-clockwise, hence the minus: Speed 90 over a 0.02 s frame turns
    // by -1.8 degrees.
    transform().Rotate({0.0f, 0.0f, -Speed * dt});
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(Rotate, "Rotate") {
    type.Base<engine::Behaviour>()
        .Field("CustomStartRotation", &Rotate::CustomStartRotation)
        .Field("StartRotationZ", &Rotate::StartRotationZ)
        .Field("Speed", &Rotate::Speed)
        .Field("IgnoreTimeScale", &Rotate::IgnoreTimeScale);
}
