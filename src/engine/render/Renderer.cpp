/*
 * Keeps a registry of live renderers and supplies the material and transform data that derived
 * classes draw with. Constructors and destructors maintain the registry and the count of sorting
 * groups. Tint and Blend read the shared material, while worldFrame turns the transform into an
 * origin and two axes, cached against the transform change counter.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/base/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

std::vector<Renderer*>& Registry() {
    return WorldList<Renderer>();
}

int& GroupCount() {
    static int count = 0;
    return count;
}

}  // namespace

Renderer::Renderer() {
    Registry().push_back(this);
}

// Leaving the registry is part of destruction, as All() hands out raw pointers. Erasing shifts
// later entries down, so creation order survives, but a loop over All() must not destroy
// renderers.
Renderer::~Renderer() {
    if (Material* own = ownMaterial_.get()) Object::DestroyImmediate(own);
    auto& all = Registry();
    all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

Material* Renderer::material() {
    if (Material* own = ownMaterial_.get()) return own;
    Material* made = sharedMaterial ? Material::Instantiate(*sharedMaterial) : Material::Create();
    ownMaterial_ = made;
    // The copy also becomes the shared material, so Tint and Blend pick up changes made to it.
    sharedMaterial = made;
    return made;
}

Color Renderer::Tint(const Color& color) const {
    return sharedMaterial ? sharedMaterial->color() * color : color;
}

BlendMode Renderer::Blend() const {
    return sharedMaterial ? sharedMaterial->blend() : BlendMode::Alpha;
}

const Renderer::WorldFrame& Renderer::worldFrame() const {
    const Transform& t = transform();
    if (frameAt_ != 0 && !t.ChangedSince(frameAt_)) return frame_;
    frameAt_ = Transform::changeCount();
    const Quaternion& q = t.localRotation();
    // With no parent and no turn the scale alone gives the axes: at position (5, 1) with scale (2,
    // 3), local (1, 1) lies at (7, 4).
    if (!t.parent() && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) {
        // Most sprites: a root that is not turned.
        const Vector3& s = t.localScale();
        frame_ = {t.localPosition(), {s.x, 0, 0}, {0, s.y, 0}};
        return frame_;
    }
    frame_.origin = t.TransformPoint(Vector3::zero());
    // TransformPoint includes the translation; subtracting the origin leaves the axis alone.
    frame_.ex = t.TransformPoint({1, 0, 0}) - frame_.origin;
    frame_.ey = t.TransformPoint({0, 1, 0}) - frame_.origin;
    return frame_;
}

Vector3 Renderer::SortPoint(const Bounds&) const {
    return transform().position();
}

SortingGroup::SortingGroup() {
    ++GroupCount();
}
SortingGroup::~SortingGroup() {
    --GroupCount();
}
int SortingGroup::Count() {
    return GroupCount();
}

}  // namespace engine

GRAVIK_REFLECT(engine::Renderer, "Renderer") {
    type.Base<engine::Behaviour>()
        .Field("sortingLayerName", &engine::Renderer::sortingLayerName)
        .Field("sortingOrder", &engine::Renderer::sortingOrder)
        .Field("sharedMaterial", &engine::Renderer::sharedMaterial)
        .Property("isVisible", &engine::Renderer::isVisible);
}

GRAVIK_REFLECT(engine::SortingGroup, "SortingGroup") {
    type.Base<engine::Behaviour>()
        .Field("sortingLayerName", &engine::SortingGroup::sortingLayerName)
        .Field("sortingOrder", &engine::SortingGroup::sortingOrder);
}
