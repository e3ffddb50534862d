/*
 * Turns lists of points into triangle strips, giving each point two vertices, one on either side
 * of the path, and hands them to the render context in pixel coordinates. LineRenderer draws
 * points set by its caller, while TrailRenderer gathers its own in LateUpdate from where its
 * object has been and drops them by age. Both end in detail::DrawStrip, except that an open line
 * whose material has a texture takes the route that cuts the strip at each texture repeat. Width
 * and colour follow the distance travelled rather than the point index, so uneven spacing does not
 * distort them.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// The box starts at the first point, not at a default one, so the world origin is not drawn into
// it. With no points it is an empty box at fallback. Widening applies to x and y only, as strips
// have no thickness in z.
Bounds BoundsOf(std::span<const Vector3> points, float halfWidth, const Vector3& fallback) {
    if (points.empty()) return Bounds(fallback, Vector3());
    Bounds b(points[0], Vector3());
    for (const auto& p : points) b.Encapsulate(p);
    b.Expand(Vector3(2 * halfWidth, 2 * halfWidth, 0));
    return b;
}

// A strip with a repeating texture: each segment is cut where the texture repeats, so every
// piece's coordinates stay inside the texture (the drawing surface does not wrap them).
void DrawTexturedStrip(RenderContext& context, std::span<const Vector3> points, float startWidth,
                       float endWidth, const Color& startColor, const Color& endColor, BlendMode blend,
                       const Texture2D& texture, float repeatLength, float offset) {
    const size_t n = points.size();
    if (n < 2 || repeatLength <= 0.0f) return;
    float total = 0.0f;
    for (size_t i = 1; i < n; ++i) total += Vector3::Distance(points[i - 1], points[i]);
    // When all points coincide there is no direction to draw along, and total would be a zero
    // divisor below.
    if (total <= 0.0f) return;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    float along = 0.0f;
    for (size_t i = 1; i < n; ++i) {
        const Vector3 a = points[i - 1];
        const Vector3 b = points[i];
        const float length = Vector3::Distance(a, b);
        // A repeated point gives a segment without direction, and normalising it would divide by
        // zero.
        if (length <= 0.0f) continue;
        const Vector3 dir = (b - a) / length;
        float done = 0.0f;
        while (done < length) {
            // u0 counts repeats from the start of the line, and its fraction is where in the
            // texture this piece begins. With a repeatLength of 2, no offset and 3 units covered,
            // u0 is 1.5 and the fraction 0.5, so the piece may run 1 more unit before the texture
            // repeats. Using floor keeps the fraction non-negative for negative offsets too.
            const float u0 = (along + done) / repeatLength + offset;
            const float fraction = u0 - std::floor(u0);
            const float piece = std::min(length - done, (1.0f - fraction) * repeatLength);
            const float d[2] = {done, done + piece};
            const float u[2] = {fraction, fraction + piece / repeatLength};
            // Each piece gets four vertices of its own. Neighbours can't share them, because at a
            // cut the texture coordinate ends at 1 for one piece and starts again at 0 for the
            // next.
            const int base = static_cast<int>(vertices.size());
            for (int k = 0; k < 2; ++k) {
                const float t = (along + d[k]) / total;
                const float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
                const Vector3 at = a + dir * d[k];
                const Vector3 side(-dir.y * half, dir.x * half, 0);
                const Color32 c(Color::Lerp(startColor, endColor, t));
                vertices.push_back({context.WorldToPixel(at + side), c, {u[k], 0}});
                vertices.push_back({context.WorldToPixel(at - side), c, {u[k], 1}});
            }
            for (int v : {0, 1, 2, 1, 3, 2}) indices.push_back(base + v);
            // The minimum step keeps the loop moving when rounding leaves a piece of almost no
            // length just before a repeat.
            done += std::max(piece, 1e-4f);
        }
        along += length;
    }
    context.DrawTriangles(&texture, vertices, indices, blend);
}

}  // namespace

// Neighbouring segments share the vertex pair at their common point, so the strip has no gaps at
// corners. A loop is closed by appending a copy of the first point, which gets its own pair at the
// end values. Fewer than two points draw nothing.
void detail::DrawStrip(RenderContext& context, std::span<const Vector3> pts, bool loop, float startWidth,
                       float endWidth, const Color& startColor, const Color& endColor, BlendMode blend) {
    const size_t n = pts.size();
    if (n < 2) return;
    std::vector<Vector3> points(pts.begin(), pts.end());
    if (loop) points.push_back(pts[0]);
    const size_t m = points.size();
    // Lengths along the strip, so width and colour follow distance.
    std::vector<float> along(m, 0.0f);
    for (size_t i = 1; i < m; ++i) along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    const float total = along.back() > 0 ? along.back() : 1.0f;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    vertices.reserve(2 * m);
    for (size_t i = 0; i < m; ++i) {
        // The side direction: the average of the neighbouring segments' normals.
        Vector3 dir;
        if (i > 0) dir += (points[i] - points[i - 1]).normalized();
        if (i + 1 < m) dir += (points[i + 1] - points[i]).normalized();
        // The first point and its closing copy both use the first and last segments, so their
        // edges point the same way and the seam meets.
        if (loop && (i == 0 || i + 1 == m))
            dir = (points[1] - points[0]).normalized() + (points[m - 1] - points[m - 2]).normalized();
        // Directions cancel out when the path doubles straight back, and are zero among coinciding
        // points. The x axis then stands in, so the strip still has a side direction.
        if (dir.sqrMagnitude() < 1e-12f) dir = Vector3(1, 0, 0);
        dir = dir.normalized();
        const float t = along[i] / total;
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        const Vector3 side(-dir.y * half, dir.x * half, 0);
        const Color32 c(Color::Lerp(startColor, endColor, t));
        vertices.push_back({context.WorldToPixel(points[i] + side), c, {0, 0}});
        vertices.push_back({context.WorldToPixel(points[i] - side), c, {0, 1}});
        if (i + 1 < m) {
            // Point i owns vertices 2i and 2i + 1. For i = 1 the quad to the next point uses 2, 3,
            // 4 and 3, 5, 4.
            const int k = static_cast<int>(2 * i);
            for (int v : {k, k + 1, k + 2, k + 1, k + 3, k + 2}) indices.push_back(v);
        }
    }
    context.DrawTriangles(nullptr, vertices, indices, blend);
}

void LineRenderer::SetPositionCount(int count) {
    points_.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning(
            Format("LineRenderer::SetPosition: index {0} is outside the {1} points", index, positionCount()),
            this);
        return;
    }
    points_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)] : Vector3();
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    points_.assign(positions.begin(), positions.end());
}

// Returns a fresh copy, so local points are transformed on each call and follow the object as it
// moves.
std::vector<Vector3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return points_;
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (const auto& p : points_) out.push_back(transform().TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    const auto points = WorldPoints();
    // The wider end sets the margin for the whole line, which covers the strip's half width at any
    // point between.
    return BoundsOf(points, 0.5f * std::max(startWidth, endWidth) * widthMultiplier, transform().position());
}

void LineRenderer::Draw(RenderContext& context) const {
    const auto points = WorldPoints();
    const Material* m = sharedMaterial.get();
    // A looped line is drawn in flat colour even when its material has a texture. The material may
    // be null, so its offset is read only inside this branch.
    if (const Texture2D* texture = m ? m->GetTexture("_MainTex") : nullptr; texture && !loop) {
        DrawTexturedStrip(context, points, startWidth * widthMultiplier, endWidth * widthMultiplier,
                          Tint(startColor), Tint(endColor), Blend(), *texture, textureRepeatLength,
                          m->mainTextureOffset().x);
        return;
    }
    detail::DrawStrip(context, points, loop, startWidth * widthMultiplier, endWidth * widthMultiplier,
                      Tint(startColor), Tint(endColor), Blend());
}

// Expiry comes before the emitting check, so a trail that has stopped emitting still fades away.
// Distance is measured from the last stored point, not from the last frame, so slow movement adds
// up until it reaches minVertexDistance. An empty trail takes a point at once.
void TrailRenderer::LateUpdate() {
    const double now = Time::time();
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    const Vector3 at = transform().position();
    if (points_.empty() || Vector3::Distance(points_.back().position, at) >= minVertexDistance)
        points_.push_back({at, now});
}

Bounds TrailRenderer::bounds() const {
    std::vector<Vector3> points;
    for (const auto& p : points_) points.push_back(p.position);
    return BoundsOf(points, 0.5f * std::max(startWidth, endWidth) * widthMultiplier, transform().position());
}

// The strip starts at the object's current position, since the newest stored point can lag behind
// by up to minVertexDistance. Points that coincide with the previous one are skipped. An object at
// rest on its only point leaves one point, and DrawStrip then draws nothing.
void TrailRenderer::Draw(RenderContext& context) const {
    // Newest first, reaching to where the object is now.
    std::vector<Vector3> points{transform().position()};
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        if (Vector3::Distance(it->position, points.back()) > 1e-5f) points.push_back(it->position);
    detail::DrawStrip(context, points, false, startWidth * widthMultiplier, endWidth * widthMultiplier,
                      Tint(startColor), Tint(endColor), Blend());
}

}  // namespace engine

// The registration names the private points_, which GRAVIK_REFLECT_FRIEND in the class permits.
GRAVIK_REFLECT(engine::LineRenderer, "LineRenderer") {
    type.Base<engine::Renderer>()
        .Field("useWorldSpace", &engine::LineRenderer::useWorldSpace)
        .Field("loop", &engine::LineRenderer::loop)
        .Field("startWidth", &engine::LineRenderer::startWidth)
        .Field("endWidth", &engine::LineRenderer::endWidth)
        .Field("widthMultiplier", &engine::LineRenderer::widthMultiplier)
        .Field("startColor", &engine::LineRenderer::startColor)
        .Field("endColor", &engine::LineRenderer::endColor)
        .Field("textureRepeatLength", &engine::LineRenderer::textureRepeatLength)
        .Field("positions", &engine::LineRenderer::points_);
}

// Only the settings are registered. The recorded points are runtime state and are left out.
GRAVIK_REFLECT(engine::TrailRenderer, "TrailRenderer") {
    type.Base<engine::Renderer>()
        .Field("time", &engine::TrailRenderer::time)
        .Field("startWidth", &engine::TrailRenderer::startWidth)
        .Field("endWidth", &engine::TrailRenderer::endWidth)
        .Field("widthMultiplier", &engine::TrailRenderer::widthMultiplier)
        .Field("startColor", &engine::TrailRenderer::startColor)
        .Field("endColor", &engine::TrailRenderer::endColor)
        .Field("minVertexDistance", &engine::TrailRenderer::minVertexDistance)
        .Field("emitting", &engine::TrailRenderer::emitting);
}
