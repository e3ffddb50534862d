/*
 * Runs camera effects on a clock and works out what each does to the view or the picture. Play
 * sets the clock to zero and enables the effect, Update advances it up to endTime, and OnFinished
 * then switches the effect off or, for a shockwave, destroys it. progress turns the clock into a
 * share from 0 to 1, which FadingOut and Peaking shape into strengths. Image effects go through
 * DrawInto, which reads the target, calls Process on the pixels and draws the result back.
 */
#include "engine/camfx/CameraEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/camfx/CameraEffects.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
constexpr float kTau = 6.2831853f;

// Up at the start, down to nothing at the end.
float FadingOut(float progress) {
    return 1.0f - Mathf::Clamp01(progress);
}
// Nothing at both ends, full halfway.
float Peaking(float progress) {
    // At progress 0.25 this is 1 - |0.5 - 1| = 0.5, and at 0.75 it is 0.5 again.
    return 1.0f - std::fabs(2.0f * Mathf::Clamp01(progress) - 1.0f);
}
}  // namespace

void CameraEffect::Play() {
    elapsed_ = 0.0f;
    SetEnabled(true);
}

float CameraEffect::progress() const {
    // A duration of zero or less counts as finished, which avoids a division by zero and leaves
    // both curves at nothing.
    return duration > 0.0f ? Mathf::Clamp01(elapsed_ / duration) : 1.0f;
}

void CameraEffect::OnEnable() {
    CameraEffects::Install();
}

void CameraEffect::Update() {
    elapsed_ += Time::deltaTime();
    // endTime is virtual so that an effect can outlast its duration, as the shockwave does.
    // OnFinished comes last because it may destroy this object.
    if (elapsed_ >= endTime()) OnFinished();
}

Vector2 ScreenShake::Offset() const {
    const float reach = size * FadingOut(progress());
    const float phase = kTau * speed * elapsed();
    // Two unrelated frequencies so the centre wanders instead of sliding along a line.
    return Vector2(reach * std::sin(phase), reach * std::sin(phase * 1.37f + 1.0f));
}

void ScreenZoom::ApplyTo(CameraView& view) const {
    // The clamp leaves at least a twentieth of the view, so the scale never reaches zero. An
    // amount of 0.5 gives a scale of 0.5 halfway through.
    const float scale = 1.0f - Mathf::Clamp(amount, 0.0f, 0.95f) * Peaking(progress());
    // The zoom point keeps its place on the screen while the view shrinks around it.
    const Vector2 focus(view.center.x + (center.x - 0.5f) * 2.0f * view.halfWidth,
                        view.center.y + (center.y - 0.5f) * 2.0f * view.halfHeight);
    // With a half width of 8 and the focus 4 to the right, a scale of 0.5 moves the centre 2 to
    // the right and makes the half width 4, so the focus is still halfway to the edge.
    view.center = focus + (view.center - focus) * scale;
    view.halfWidth *= scale;
    view.halfHeight *= scale;
}

// Defined here, where Texture2D is a complete type, because the unique_ptr member needs that to
// delete it.
ImageEffect::ImageEffect() = default;
ImageEffect::~ImageEffect() = default;

void ImageEffect::DrawInto(RenderContext& context) {
    const int w = context.width(), h = context.height();
    if (w <= 0 || h <= 0 || !context.ReadPixels(from_)) return;
    // Process may write by index, so the output needs its full size beforehand.
    to_.resize(from_.size());
    Process(from_, to_, w, h);
    if (!picture_ || picture_->width() != w || picture_->height() != h) {
        picture_ = std::make_unique<Texture2D>(w, h);
        picture_->SetName("Camera picture");
        picture_->filterMode = FilterMode::Point;
    }
    // Textures count rows from the bottom; the read rows are free to take the flipped copy.
    for (int y = 0; y < h; ++y)
        std::copy_n(to_.begin() + static_cast<ptrdiff_t>(y) * w, w,
                    from_.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w);
    picture_->SetPixels(from_);
    picture_->Apply();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    context.DrawQuad(picture_.get(),
                     {context.PixelToWorld({0, fh}), context.PixelToWorld({fw, fh}),
                      context.PixelToWorld({fw, 0}), context.PixelToWorld({0, 0})},
                     Rect(0, 0, fw, fh), Color::white(), BlendMode::Opaque);
    // Flushed at once so that the next image effect in the pass reads a target that already holds
    // this result.
    context.Flush();
}

float RadialBlur::Strength() const {
    return size * FadingOut(progress());
}

void RadialBlur::Process(const std::vector<Color32>& from, std::vector<Color32>& to, int width,
                         int height) const {
    const float strength = Mathf::Clamp01(Strength());
    if (strength <= 0.0f) {
        to = from;
        return;
    }
    constexpr int kSamples = 8;
    // The viewport counts y from the bottom but the rows run from the top, hence 1 - center.y.
    const float cx = center.x * width, cy = (1.0f - center.y) * height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = cx - x, dy = cy - y;
            uint32_t r = 0, g = 0, b = 0;
            for (int k = 0; k < kSamples; ++k) {
                // The samples run from the pixel itself to the strength's share of the way to the
                // centre. With a strength of 0.1 and the centre 70 pixels to the right, they lie 0
                // to 7 pixels along.
                const float t = strength * k / (kSamples - 1);
                const int sx = std::clamp(static_cast<int>(x + dx * t + 0.5f), 0, width - 1);
                const int sy = std::clamp(static_cast<int>(y + dy * t + 0.5f), 0, height - 1);
                const Color32 c = from[static_cast<size_t>(sy) * width + sx];
                r += c.r;
                g += c.g;
                b += c.b;
            }
            const size_t at = static_cast<size_t>(y) * width + x;
            to[at] = Color32(static_cast<uint8_t>(r / kSamples), static_cast<uint8_t>(g / kSamples),
                             static_cast<uint8_t>(b / kSamples), from[at].a);
        }
    }
}

Color HitFlash::Current() const {
    return Color(color.r, color.g, color.b, color.a * FadingOut(progress()));
}

Color ScreenFade::Current() const {
    return Color(color.r, color.g, color.b, color.a * Peaking(progress()));
}

void Shockwave::Process(const std::vector<Color32>& from, std::vector<Color32>& to, int width,
                        int height) const {
    // The loop below skips pixels outside the ring, so they need their copy first.
    to = from;
    const float t = timer();
    const float halfWidth = std::max(size, 1e-4f);
    // In screen heights: with value 1, size 0.1 and t 0.75 this is 1 * 0.1 * 0.5 * 0.5 = 0.025.
    const float strength = value * halfWidth * 0.5f * (1.0f - Mathf::Clamp01(t / 1.5f));
    if (strength == 0.0f) return;
    const float h = static_cast<float>(height);
    const float cx = center.x * width, cy = (1.0f - center.y) * height;
    // Only the rows and columns the ring covers.
    const int x0 = std::max(0, static_cast<int>(cx - (t + halfWidth) * h)),
              x1 = std::min(width, static_cast<int>(cx + (t + halfWidth) * h) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - (t + halfWidth) * h)),
              y1 = std::min(height, static_cast<int>(cy + (t + halfWidth) * h) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Dividing both by the height keeps the ring round whatever the shape of the screen.
            const float dx = (x - cx) / h, dy = (y - cy) / h;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float across = (d - t) / halfWidth;
            if (d <= 0.0f || std::fabs(across) >= 1.0f) continue;
            // The shift is full at the middle of the ring and zero at both rims, so no seam shows.
            // In the middle, with d = 0.75 and a strength of 0.025, the pixel comes from 0.725.
            const float from_d = d - strength * (1.0f - across * across);
            const float k = from_d / d;
            const int sx = std::clamp(static_cast<int>(cx + dx * k * h + 0.5f), 0, width - 1);
            const int sy = std::clamp(static_cast<int>(cy + dy * k * h + 0.5f), 0, height - 1);
            to[static_cast<size_t>(y) * width + x] = from[static_cast<size_t>(sy) * width + sx];
        }
    }
}

void Shockwave::OnFinished() {
    Object::Destroy(this);
}

}  // namespace engine

GRAVIK_REFLECT(engine::CameraEffect, "CameraEffect") {
    type.Base<engine::Behaviour>().Field("duration", &engine::CameraEffect::duration);
}
GRAVIK_REFLECT(engine::ScreenShake, "ScreenShake") {
    type.Base<engine::CameraEffect>()
        .Field("size", &engine::ScreenShake::size)
        .Field("speed", &engine::ScreenShake::speed);
}
GRAVIK_REFLECT(engine::ScreenZoom, "ScreenZoom") {
    type.Base<engine::CameraEffect>()
        .Field("center", &engine::ScreenZoom::center)
        .Field("amount", &engine::ScreenZoom::amount);
}
GRAVIK_REFLECT(engine::ImageEffect, "ImageEffect") {
    type.Base<engine::CameraEffect>();
}
GRAVIK_REFLECT(engine::RadialBlur, "RadialBlur") {
    type.Base<engine::ImageEffect>()
        .Field("center", &engine::RadialBlur::center)
        .Field("size", &engine::RadialBlur::size);
}
GRAVIK_REFLECT(engine::HitFlash, "HitFlash") {
    type.Base<engine::CameraEffect>().Field("color", &engine::HitFlash::color);
}
GRAVIK_REFLECT(engine::ScreenFade, "ScreenFade") {
    type.Base<engine::CameraEffect>().Field("color", &engine::ScreenFade::color);
}
GRAVIK_REFLECT(engine::Shockwave, "Shockwave") {
    type.Base<engine::ImageEffect>()
        .Field("center", &engine::Shockwave::center)
        .Field("size", &engine::Shockwave::size)
        .Field("value", &engine::Shockwave::value);
}
