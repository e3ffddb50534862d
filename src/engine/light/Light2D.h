#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

class Sprite;

// A 2D light. What it adds to the light map of its buffer is its colour times its intensity,
// scaled by the colour's alpha (so fading a light's alpha fades the light). Lights are drawn only
// while active and enabled, and only by the cameras the LightingManager's settings list.
class Light2D : public Behaviour {
public:
    ~Light2D() override;

    Color color = Color::white();
    float intensity = 1.0f;
    // The light buffer of the camera settings that draws it.
    int32_t buffer = 0;

    // Colour times intensity times alpha, per channel (alpha 1).
    Color Emission() const;

    // Every light alive, in creation order (engine use).
    static const std::vector<Light2D*>& All();

protected:
    Light2D();
};

// Lights everything the camera sees evenly: ambient light, day or night.
class GlobalLight2D : public Light2D {};

// A circle of light around its object: full inside innerRadius, fading to nothing at outerRadius,
// with (1 - t) ^ falloff over the ring (1: linear; larger: brighter near the middle). The radii
// scale with the transform's scale. Light colliders cast shadows from it when castsShadows is set.
class PointLight2D : public Light2D {
public:
    float innerRadius = 0.0f;
    float outerRadius = 1.0f;
    float falloff = 1.0f;
    bool castsShadows = true;

    // The radii in world units, after the transform's scale.
    float WorldInnerRadius() const;
    float WorldOuterRadius() const;

    // The fall-off over distance, for radii in any unit.
    struct Ring {
        float inner = 0.0f, outer = 0.0f, falloff = 1.0f;
        // 0 to 1 at a distance from the centre, in the radii's unit.
        float At(float distance) const;
    };
    // In world units times `scale` (texels per unit, say).
    Ring WorldRing(float scale = 1.0f) const;
    // The light at a world distance from the centre, 0 to 1, without shadows.
    float Attenuation(float distance) const { return WorldRing().At(distance); }
};

// A sprite's picture as light: the sprite placed as a SpriteRenderer would place it (position,
// rotation, scale, pivot), its pixels' colour times alpha times the emission added to the map.
class SpriteLight2D : public Light2D {
public:
    Handle<Sprite> sprite;
};

}  // namespace engine
