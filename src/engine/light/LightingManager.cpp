/*
 * Computes a coarse light map for the main camera on the CPU and draws it over the scene as one
 * blended quad per light buffer. A render pass calls DrawLights, which gathers a buffer's lights,
 * marks blocked texels with Rasterize, sums the lights as floats and converts the sum to a texture
 * in Upload. Rasterize must run before AddPoint, whose shadow search reads the blocked grid, and
 * Upload before the quad is drawn. Texel rows count down from the top of the view, and the maps
 * persist between frames.
 */
#include "engine/light/LightingManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/base/Mathf.h"
#include "engine/light/Bounding.h"
#include "engine/light/Light2D.h"
#include "engine/light/LightCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Enabled managers in the order they were enabled. Unlike the light and collider lists, this one
// is filled by OnEnable rather than by the constructor.
std::vector<LightingManager*>& Live() {
    return WorldList<LightingManager>();
}

// The light and collider lists hold every living object, including disabled ones and templates, so
// each walk over them filters through this.
bool InPlay(const Behaviour& b) {
    const SceneObject& o = b.sceneObject();
    return b.isActiveAndEnabled() && o.scene() && !o.IsTemplate();
}

// A monotonic stand-in for the angle of (x, y), 0 to 4 around the circle, without trigonometry.
float DiamondAngle(float x, float y) {
    // The quarters start at 0, 1, 2 and 3 for +x, +y, -x and -y: (1, 1) gives 0.5 and (-1, -1)
    // gives 2.5. The tiny addend keeps (0, 0) from dividing zero by zero.
    if (y >= 0.0f) return x >= 0.0f ? y / (x + y + 1e-20f) : 1.0f - x / (-x + y);
    return x < 0.0f ? 2.0f - y / (-x - y) : 3.0f + x / (x - y);
}

// The inverse of DiamondAngle: 2.5 gives (-0.5, -0.5). The result has |x| + |y| = 1, not unit
// length, so a caller that steps by distance must normalise it.
Vector2 DiamondDirection(float a) {
    const int quarter = static_cast<int>(a);
    const float p = a - static_cast<float>(quarter);
    switch (quarter) {
        case 0:
            return {1.0f - p, p};
        case 1:
            return {-p, 1.0f - p};
        case 2:
            return {p - 1.0f, -p};
        default:
            return {p, p - 1.0f};
    }
}

// The coarse grid a light map is computed on: texel (i, j) counts from the target's top-left,
// its centre at pixel ((i + 0.5) t, (j + 0.5) t). Converts both ways through the camera's view,
// rotation included; distances in texels are the same along both axes.
struct TexelFrame {
    // Borrowed, so a frame must not outlive the context it was built from.
    const RenderContext* context;
    int w = 0, h = 0;
    float t = 4.0f;

    TexelFrame(const RenderContext& c, int pixelsPerTexel) : context(&c) {
        const int step = std::max(1, pixelsPerTexel);
        t = static_cast<float>(step);
        // Rounded up so a partial texel still covers the last pixels: 1921 pixels at step 4 give
        // 481 texels.
        w = (c.width() + step - 1) / step;
        h = (c.height() + step - 1) / step;
    }
    float TexelsPerUnit() const { return context->PixelsPerUnit() / t; }
    // Whole numbers are texel centres: at t = 4, pixel 2 maps to 0 and the target's edge at pixel
    // 0 maps to -0.5.
    Vector2 ToTexel(Vector2 world) const {
        const Vector2 p = context->WorldToPixel({world.x, world.y, 0});
        return {p.x / t - 0.5f, p.y / t - 0.5f};
    }
    Vector2 ToWorld(float i, float j) const {
        const Vector3 p = context->PixelToWorld({(i + 0.5f) * t, (j + 0.5f) * t});
        return {p.x, p.y};
    }
    // The texels (clamped to [lo, hi)) whose centres may lie in a world rectangle.
    RectInt Cover(const Rect& r, int lo_i, int lo_j, int hi_i, int hi_j) const {
        // All four corners are converted because a rotated view turns the rectangle; the box
        // around them may include texels that miss it, so callers test each texel again.
        const std::array<Vector2, 4> c = {ToTexel(r.min()), ToTexel({r.xMax(), r.yMin()}), ToTexel(r.max()),
                                          ToTexel({r.xMin(), r.yMax()})};
        const Rect b = detail::BoundingRect(std::span<const Vector2>(c));
        const float x0 = b.xMin(), x1 = b.xMax(), y0 = b.yMin(), y1 = b.yMax();
        // The upper bound is exclusive and errs outwards: x from 2.3 to 5.1 yields texels 2 to 6.
        const int i0 = std::max(lo_i, static_cast<int>(std::floor(x0))),
                  i1 = std::min(hi_i, static_cast<int>(std::ceil(x1)) + 1);
        const int j0 = std::max(lo_j, static_cast<int>(std::floor(y0))),
                  j1 = std::min(hi_j, static_cast<int>(std::ceil(y1)) + 1);
        // A rectangle wholly outside the limits would end before it starts; the maximum makes it
        // empty instead of negative in size.
        return RectInt::MinMaxRect(i0, j0, std::max(i0, i1), std::max(j0, j1));
    }
};

}  // namespace

// One light map: per camera id and buffer, kept between frames so its storage is reused.
struct LightingManager::Map {
    int32_t camera = 0;
    int32_t buffer = 0;
    std::unique_ptr<Texture2D> texture;
    std::vector<float> light;        // r, g, b per texel
    std::vector<uint8_t> blocked;    // the texel grid plus a margin on every side
    int margin = 0, stride = 0;      // of `blocked`
    std::vector<float> shadowReach;  // per direction of one light, in texels
    // Refilled by each Rasterize; DrawLights checks whether it is empty to skip shadow casting
    // altogether.
    std::vector<Rect> occluders;
    std::vector<Color32> pixels;

    // Takes view texel coordinates, which may be negative inside the margin. Anything beyond the
    // margin counts as open.
    bool Blocked(int i, int j) const {
        const int x = i + margin, y = j + margin;
        if (x < 0 || y < 0 || x >= stride || y >= static_cast<int>(blocked.size()) / stride) return false;
        return blocked[static_cast<size_t>(y) * stride + x] != 0;
    }

    // Marks the texels whose centres lie inside the light colliders, over the view and a margin
    // wide enough for the lights that reach into it.
    void Rasterize(const TexelFrame& frame, int marginTexels) {
        margin = marginTexels;
        stride = frame.w + 2 * margin;
        const int rows = frame.h + 2 * margin;
        // Assigning also wipes the marks of the previous frame, and reuses the storage when it is
        // large enough.
        blocked.assign(static_cast<size_t>(stride) * rows, 0);
        // Half a texel outside the first centre, so the region reaches the outer edges of the
        // border texels and not just their centres.
        const float lo = -margin - 0.5f;
        const std::array<Vector2, 4> corners = {
            frame.ToWorld(lo, lo), frame.ToWorld(frame.w + margin - 0.5f, lo),
            frame.ToWorld(frame.w + margin - 0.5f, frame.h + margin - 0.5f),
            frame.ToWorld(lo, frame.h + margin - 0.5f)};
        const Rect region = detail::BoundingRect(std::span<const Vector2>(corners));
        occluders.clear();
        for (const LightCollider2D* collider : LightCollider2D::All())
            if (InPlay(*collider)) collider->Occluders(region, occluders);
        for (const Rect& r : occluders) {
            // The limits include the margin, so off-screen walls are marked too. The centre test
            // below then drops the extra texels a rotated view brings into the cover.
            const RectInt cover = frame.Cover(r, -margin, -margin, frame.w + margin, frame.h + margin);
            for (int j = cover.yMin(); j < cover.yMax(); ++j)
                for (int i = cover.xMin(); i < cover.xMax(); ++i)
                    if (r.Contains(frame.ToWorld(static_cast<float>(i), static_cast<float>(j))))
                        blocked[static_cast<size_t>(j + margin) * stride + i + margin] = 1;
        }
    }

    // How far light gets from the centre in each direction, in texels: up to and including the
    // first blocked texel after leaving the blocked texels the light may sit in (a torch on a wall
    // lights the room, and the wall face it hits is lit, not what lies behind it).
    void CastShadows(Vector2 centre, float reach) {
        // About one direction per texel of the rim, since the circumference is near 6.3 times the
        // reach: reach 10 gives 63. The lower bound keeps tiny lights from getting too few
        // directions, the upper one limits the cost of large ones.
        const int bins = std::clamp(static_cast<int>(reach * 6.3f), 16, 2048);
        // Infinity means nothing was hit, so a direction without walls never fails the distance
        // test in AddPoint.
        shadowReach.assign(static_cast<size_t>(bins), std::numeric_limits<float>::infinity());
        constexpr float kStep = 0.5f;
        // The whole part lifts coordinates above zero, where a cast rounds down, and the half
        // turns that into rounding to nearest: -0.7 becomes 65535.8, then 65535, and minus 65536
        // gives -1. Coordinates must stay above -65536 for this to hold.
        constexpr float kBias = 65536.5f;
        for (int b = 0; b < bins; ++b) {
            // The middle of the bin, in the same diamond measure Reach uses to find it. The bins
            // are not equally wide in true angle, which does no harm while both sides share the
            // measure.
            Vector2 dir = DiamondDirection((b + 0.5f) * 4.0f / static_cast<float>(bins));
            // Unit length makes s a true distance in texels, comparable with d in AddPoint.
            dir = dir / std::sqrt(dir.x * dir.x + dir.y * dir.y);
            // Stays false while the ray is still in the wall the light sits in, so those texels do
            // not stop it.
            bool outside = false;
            for (float s = 0.0f; s <= reach; s += kStep) {
                // Rounded by a cast above zero: the grid starts a margin below 0.
                const int i = static_cast<int>(centre.x + dir.x * s + kBias) - static_cast<int>(kBias - 0.5f);
                const int j = static_cast<int>(centre.y + dir.y * s + kBias) - static_cast<int>(kBias - 0.5f);
                const bool hit = Blocked(i, j);
                if (!hit) {
                    outside = true;
                } else if (outside) {
                    // One texel beyond the hit, so the struck texel's centre still passes the
                    // distance test: a hit at 7.5 stores 8.5.
                    shadowReach[static_cast<size_t>(b)] = s + 1.0f;
                    break;
                }
            }
        }
    }

    float Reach(float dx, float dy) const {
        const int bins = static_cast<int>(shadowReach.size());
        // The angle can round up to exactly 4, which would index one past the end; the minimum
        // folds it into the last bin. With 63 bins, direction (1, 1) has angle 0.5 and lands in
        // bin 7.
        const int b = std::min(bins - 1, static_cast<int>(DiamondAngle(dx, dy) * 0.25f * bins));
        return shadowReach[static_cast<size_t>(b)];
    }

    // Sums are left unclamped here, so overlapping lights can pass 1; Upload clamps the total.
    // Alpha is ignored.
    void Add(size_t texel, const Color& c) {
        light[texel * 3] += c.r;
        light[texel * 3 + 1] += c.g;
        light[texel * 3 + 2] += c.b;
    }

    // Works in texels throughout: centre, reach and ring are converted once, so the inner loop
    // needs no world coordinates. The parameter hides the member `light`, which is why texels are
    // written through Add.
    void AddPoint(const TexelFrame& frame, const PointLight2D& light, bool anyBlocked) {
        const Vector3 p = light.transform().position();
        const Vector2 centre = frame.ToTexel({p.x, p.y});
        const float perUnit = frame.TexelsPerUnit();
        const float reach = light.WorldOuterRadius() * perUnit;
        if (reach <= 0.0f) return;
        const Color emission = light.Emission();
        const RectInt cover =
            RectInt::MinMaxRect(std::max(0, static_cast<int>(std::floor(centre.x - reach))),
                                std::max(0, static_cast<int>(std::floor(centre.y - reach))),
                                std::min(frame.w, static_cast<int>(std::ceil(centre.x + reach)) + 1),
                                std::min(frame.h, static_cast<int>(std::ceil(centre.y + reach)) + 1));
        // Leaves before the shadow search, so a light whose square misses the view costs almost
        // nothing.
        if (cover.width <= 0 || cover.height <= 0) return;
        const bool shadowed = light.castsShadows && anyBlocked;
        // Overwrites shadowReach, which belongs to one light at a time and must be used up before
        // the next call.
        if (shadowed) CastShadows(centre, reach);
        const float reach2 = reach * reach;
        const PointLight2D::Ring ring = light.WorldRing(perUnit);
        for (int j = cover.yMin(); j < cover.yMax(); ++j) {
            for (int i = cover.xMin(); i < cover.xMax(); ++i) {
                const float dx = static_cast<float>(i) - centre.x, dy = static_cast<float>(j) - centre.y;
                const float d2 = dx * dx + dy * dy;
                // Compared as squares so texels in the corners of the square are dropped without a
                // square root.
                if (d2 >= reach2) continue;
                const float d = std::sqrt(d2);
                // Ray distances were measured from this same centre, so a texel further out than
                // its direction's reach lies in shadow.
                if (shadowed && d > Reach(dx, dy)) continue;
                const float k = ring.At(d);
                if (k > 0.0f) Add(static_cast<size_t>(j) * frame.w + i, emission * k);
            }
        }
    }

    // Runs backwards from texel to picture: each covered texel is taken to the sprite's local
    // space and looks up one pixel there, so rotation and scale leave no gaps. A missing sprite or
    // texture adds nothing.
    void AddSprite(const TexelFrame& frame, const SpriteLight2D& light) {
        const Sprite* sprite = light.sprite.get();
        const Texture2D* picture = sprite ? sprite->texture() : nullptr;
        if (!picture) return;
        const Transform& t = light.transform();
        const Rect& rect = sprite->rect();
        const float ppu = sprite->pixelsPerUnit();
        const Vector2 size = rect.size() / ppu;
        const Vector2 pivot = sprite->pivot();
        // The sprite's lower-left corner in local units, with the pivot at the origin: 32 pixels
        // at 16 per unit with pivot 0.5 span -1 to 1.
        const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
        const std::array<Vector3, 4> corners = {
            t.TransformPoint({x0, y0, 0}), t.TransformPoint({x0 + size.x, y0, 0}),
            t.TransformPoint({x0 + size.x, y0 + size.y, 0}), t.TransformPoint({x0, y0 + size.y, 0})};
        const RectInt cover =
            frame.Cover(detail::BoundingRect(std::span<const Vector3>(corners)), 0, 0, frame.w, frame.h);
        const Color emission = light.Emission();
        for (int j = cover.yMin(); j < cover.yMax(); ++j) {
            for (int i = cover.xMin(); i < cover.xMax(); ++i) {
                const Vector2 w = frame.ToWorld(static_cast<float>(i), static_cast<float>(j));
                const Vector3 local = t.InverseTransformPoint({w.x, w.y, 0});
                // Back to pixels inside the sprite's rectangle: in that example local x = 0 gives
                // u = 16. The bounds test keeps lookups from straying into neighbouring pictures
                // of a shared texture.
                const float u = (local.x - x0) * ppu, v = (local.y - y0) * ppu;
                if (u < 0.0f || v < 0.0f || u >= rect.width || v >= rect.height) continue;
                const Color c = picture->GetPixel(static_cast<int>(rect.x + u), static_cast<int>(rect.y + v));
                // Weighted by the pixel's own alpha, so transparent parts of the picture give no
                // light whatever colour they hold.
                Add(static_cast<size_t>(j) * frame.w + i, emission * (c * c.a));
            }
        }
    }

    // Turns the float sums into the texture that is drawn. The texture is replaced only when the
    // grid changes size, for instance after the view is resized.
    void Upload(const TexelFrame& frame) {
        if (!texture || texture->width() != frame.w || texture->height() != frame.h) {
            texture = std::make_unique<Texture2D>(frame.w, frame.h);
            texture->SetName("Light map");
            texture->filterMode = FilterMode::Bilinear;
        }
        pixels.resize(static_cast<size_t>(frame.w) * frame.h);
        // Rounded half away from zero, as lround does, without its call: a float's fraction is exact.
        auto byte = [](float v) {
            // Totals above 1 saturate here, after all lights are summed. The fraction then decides
            // the rounding: 0.5 becomes 127.5 and rounds to 128.
            const float x = Mathf::Clamp01(v) * 255.0f;
            const int whole = static_cast<int>(x);
            return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f));
        };
        for (int j = 0; j < frame.h; ++j) {
            // Textures count rows from the bottom.
            Color32* row = pixels.data() + static_cast<size_t>(frame.h - 1 - j) * frame.w;
            const float* from = light.data() + static_cast<size_t>(j) * frame.w * 3;
            for (int i = 0; i < frame.w; ++i)
                row[i] = Color32(byte(from[i * 3]), byte(from[i * 3 + 1]), byte(from[i * 3 + 2]), 255);
        }
        // A light map like the last frame's keeps its revision, so nothing downstream redoes work.
        if (texture->revision() > 0 && pixels == texture->GetPixels()) return;
        // A texture still at revision 0 gets here even when its pixels already match, so a new one
        // is applied at least once.
        texture->SetPixels(pixels);
        texture->Apply();
    }
};

LightingManager::LightingManager() {
    // One entry for camera 0, the id DrawLights looks for, with a single default buffer, so a new
    // manager works without setup.
    cameraSettings.push_back({0, {LightBufferSettings{}}});
}

LightingManager::~LightingManager() {
    auto& live = Live();
    // The manager may already have left the list in OnDisable; the remove idiom accepts that,
    // where erasing a failed find would not.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void LightingManager::OnEnable() {
    Live().push_back(this);
    // The callback captures no manager and looks up the current one each time it runs, so it
    // cannot hold on to a destroyed one, and it draws nothing when none is enabled.
    RenderPipeline::AddPass("light", RenderPipeline::Stage::AfterScene, 0, [](RenderContext& context) {
        if (LightingManager* manager = Instance()) manager->DrawLights(context);
    });
}

void LightingManager::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

LightingManager* LightingManager::Instance() {
    // The most recently enabled manager wins; when it is disabled, the one enabled before it takes
    // over again.
    return Live().empty() ? nullptr : Live().back();
}

void LightingManager::DrawLights(RenderContext& context) {
    const Camera* camera = context.camera();
    // Other cameras leave without light, whatever the settings list.
    if (!camera || camera != Camera::main()) return;
    const LightCameraSettings* settings = nullptr;
    // There is no break, so with several entries for camera 0 the last one counts.
    for (const auto& s : cameraSettings)
        if (s.camera == 0) settings = &s;
    if (!settings) return;

    const TexelFrame frame(context, pixelsPerTexel);
    if (frame.w <= 0 || frame.h <= 0) return;
    const float perUnit = frame.TexelsPerUnit();
    for (const LightBufferSettings& buffer : settings->buffers) {
        if (!buffer.drawn) continue;
        std::vector<const Light2D*> lights;
        float widest = 0.0f;
        for (const Light2D* light : Light2D::All()) {
            // The cheap buffer comparison comes first; lights of other buffers are left for their
            // own pass through this loop.
            if (light->buffer != buffer.buffer || !InPlay(*light)) continue;
            lights.push_back(light);
            // Lights that cast no shadows are left out, because only shadow rays read beyond the
            // view and so need the margin.
            if (const auto* point = dynamic_cast<const PointLight2D*>(light))
                if (point->castsShadows) widest = std::max(widest, point->WorldOuterRadius());
        }
        // A buffer with no lights in play draws no quad at all, rather than blending in a black
        // map.
        if (lights.empty()) continue;

        auto found = std::find_if(maps_.begin(), maps_.end(), [&](const auto& m) {
            return m->camera == settings->camera && m->buffer == buffer.buffer;
        });
        // push_back invalidates the iterator, so it is taken afresh. The maps are held by pointer
        // and stay where they are when the vector grows.
        if (found == maps_.end()) {
            maps_.push_back(std::make_unique<Map>());
            maps_.back()->camera = settings->camera;
            maps_.back()->buffer = buffer.buffer;
            found = maps_.end() - 1;
        }
        Map& map = **found;
        // Each frame starts from black, because the Add calls only accumulate.
        map.light.assign(static_cast<size_t>(frame.w) * frame.h * 3, 0.0f);
        // Walls off screen still shadow the lights that reach onto it.
        const int margin =
            std::min(static_cast<int>(std::ceil(widest * perUnit)), std::max(frame.w, frame.h));
        // The margin is wide enough for the largest shadow-casting light but capped at the view's
        // longer side, which bounds the grid: radius 10 at 25 texels per unit asks for 250, and a
        // 480 by 270 view allows up to 480.
        map.Rasterize(frame, margin);
        const bool anyBlocked = !map.occluders.empty();

        for (const Light2D* light : lights) {
            if (const auto* point = dynamic_cast<const PointLight2D*>(light)) {
                map.AddPoint(frame, *point, anyBlocked);
            } else if (const auto* sprite = dynamic_cast<const SpriteLight2D*>(light)) {
                map.AddSprite(frame, *sprite);
            } else {
                // Whatever is neither a point nor a sprite light fills the whole map evenly, which
                // covers GlobalLight2D and would also catch a new light type that has no branch
                // here.
                const Color e = light->Emission();
                for (size_t texel = 0; texel < static_cast<size_t>(frame.w) * frame.h; ++texel)
                    map.Add(texel, e);
            }
        }
        map.Upload(frame);

        // As a world quad over the texel grid, so an unrotated view takes the back end's smooth
        // scaled copy.
        auto corner = [&](float i, float j) {
            const Vector2 w = frame.ToWorld(i, j);
            return Vector3(w.x, w.y, 0);
        };
        // The outer edges of the border texels, half a texel beyond their centres. Since the grid
        // is rounded up, the quad can reach slightly past the view, such as 1924 pixels for a
        // width of 1921.
        const float l = -0.5f, r = frame.w - 0.5f, top = -0.5f, bottom = frame.h - 0.5f;
        context.DrawQuad(map.texture.get(),
                         {corner(l, bottom), corner(r, bottom), corner(r, top), corner(l, top)},
                         Rect(0, 0, static_cast<float>(frame.w), static_cast<float>(frame.h)), Color::white(),
                         buffer.blend);
        context.Flush();
    }
}

}  // namespace engine

GRAVIK_REFLECT(engine::LightingManager, "LightingManager") {
    // Only the texel size is registered; the camera settings are left to code, starting from the
    // constructor's entry.
    type.Base<engine::Behaviour>().Field("pixelsPerTexel", &engine::LightingManager::pixelsPerTexel);
}
