#pragma once
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/reflect/ReflectFriend.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline of flat colour whose width and colour run from the start values at its first point
// to the end values at its last.
class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;  // else the points are in the object's local space
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // With a material holding "_MainTex", the texture repeats every textureRepeatLength world
    // units along the line, shifted by the material's main texture offset.
    float textureRepeatLength = 1.0f;

    int positionCount() const { return static_cast<int>(points_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones. Below 0 counts as 0.
    void SetPositionCount(int count);
    // Out of range: ignored with a log line / the origin.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);

    Bounds bounds() const override;
    void Draw(RenderContext& context) const override;

private:
    GRAVIK_REFLECT_FRIEND;
    std::vector<Vector3> WorldPoints() const;
    std::vector<Vector3> points_;
};

// Leaves a fading strip behind its object: a point wherever the object has moved at least
// minVertexDistance, each kept for `time` seconds of game time. The newest end (at the object)
// has the start width and colour.
class TrailRenderer : public Renderer {
public:
    float time = 1.0f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void LateUpdate() override;
    Bounds bounds() const override;
    void Draw(RenderContext& context) const override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::vector<Point> points_;  // oldest first
};

namespace detail {
// A strip through the points, width and colour by the fraction along it (0 at the first point).
void DrawStrip(RenderContext& context, std::span<const Vector3> points, bool loop, float startWidth,
               float endWidth, const Color& startColor, const Color& endColor, BlendMode blend);
}  // namespace detail

}  // namespace engine
