/*
 * Keeps the list of live lights and works out how strong each one is. Constructors add to the list
 * and destructors remove from it, so LightingManager can walk All() directly. For a point light,
 * WorldRing turns the stored radii into scaled, clamped ones, and Ring::At gives the fall-off at a
 * distance.
 */
#include "engine/light/Light2D.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

std::vector<Light2D*>& Registry() {
    return WorldList<Light2D>();
}

float ScaleOf(const Transform& t) {
    const Vector3 s = t.lossyScale();
    // The larger axis wins, so an unevenly scaled light stays a circle: scale (2, -3) gives 3.
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace

Light2D::Light2D() {
    Registry().push_back(this);
}

Light2D::~Light2D() {
    auto& all = Registry();
    all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<Light2D*>& Light2D::All() {
    return Registry();
}

Color Light2D::Emission() const {
    // Negative inputs count as 0, but intensity has no upper limit: intensity 2 at alpha 0.5 gives
    // k = 1.
    const float k = std::max(0.0f, intensity) * Mathf::Clamp01(color.a);
    return Color(std::max(0.0f, color.r) * k, std::max(0.0f, color.g) * k, std::max(0.0f, color.b) * k, 1.0f);
}

float PointLight2D::WorldInnerRadius() const {
    return std::max(0.0f, innerRadius) * ScaleOf(transform());
}

float PointLight2D::WorldOuterRadius() const {
    return std::max(0.0f, outerRadius) * ScaleOf(transform());
}

PointLight2D::Ring PointLight2D::WorldRing(float scale) const {
    const float outer = WorldOuterRadius() * scale;
    // Inner is capped at outer, so when the two are equal At returns before it would divide by
    // zero.
    return Ring{std::min(WorldInnerRadius() * scale, outer), outer, std::max(falloff, 0.01f)};
}

float PointLight2D::Ring::At(float distance) const {
    if (distance >= outer) return 0.0f;
    if (distance <= inner) return 1.0f;
    // t runs from 1 at inner to 0 at outer: with radii 1 and 3, distance 2 gives 0.5, and falloff
    // 2 makes that 0.25.
    const float t = (outer - distance) / (outer - inner);
    return falloff == 1.0f ? t : std::pow(t, falloff);
}

}  // namespace engine

GRAVIK_REFLECT(engine::Light2D, "Light2D") {
    type.Base<engine::Behaviour>()
        .Field("color", &engine::Light2D::color)
        .Field("intensity", &engine::Light2D::intensity)
        .Field("buffer", &engine::Light2D::buffer);
}
GRAVIK_REFLECT(engine::GlobalLight2D, "GlobalLight2D") {
    type.Base<engine::Light2D>();
}
GRAVIK_REFLECT(engine::PointLight2D, "PointLight2D") {
    type.Base<engine::Light2D>()
        .Field("innerRadius", &engine::PointLight2D::innerRadius)
        .Field("outerRadius", &engine::PointLight2D::outerRadius)
        .Field("falloff", &engine::PointLight2D::falloff)
        .Field("castsShadows", &engine::PointLight2D::castsShadows);
}
GRAVIK_REFLECT(engine::SpriteLight2D, "SpriteLight2D") {
    type.Base<engine::Light2D>().Field("sprite", &engine::SpriteLight2D::sprite);
}
