#pragma once
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera;
class RenderContext;
class Texture2D;
struct CameraView;

// A timed effect on the camera it sits beside. It runs from Play() for `duration` seconds of game
// time and then switches itself off; the renderer draws it only while it is enabled. Shake and zoom
// change the camera's view; radial blur and shockwave rework its picture; flash and fade fill the
// screen over everything.
class CameraEffect : public Behaviour {
public:
    float duration = 1.0f;

    // Starts over from the beginning (and enables it).
    void Play();
    float elapsed() const { return elapsed_; }
    // 0 when it starts, 1 at its end.
    float progress() const;

    void OnEnable() override;
    void Update() override;

protected:
    // Runs when elapsed passes the end; switches the effect off.
    virtual void OnFinished() { SetEnabled(false); }
    virtual float endTime() const { return duration; }

private:
    float elapsed_ = 0.0f;
};

// Shakes the view's centre by up to `size` world units, `speed` times a second, fading out.
class ScreenShake : public CameraEffect {
public:
    float size = 0.1f;
    float speed = 10.0f;
    Vector2 Offset() const;
};

// Zooms towards a viewport point by `amount` (0.5 shows half as much at the peak) and back out,
// peaking halfway through.
class ScreenZoom : public CameraEffect {
public:
    Vector2 center = Vector2(0.5f, 0.5f);
    float amount = 0.1f;
    void ApplyTo(CameraView& view) const;
};

// An effect that reworks the camera's finished picture (after lighting, before the UI).
class ImageEffect : public CameraEffect {
public:
    ImageEffect();
    ~ImageEffect() override;

    // The picture from `from` into `to`, both rows from the top of width x height pixels.
    virtual void Process(const std::vector<Color32>& from, std::vector<Color32>& to, int width,
                         int height) const = 0;
    // Engine use: reads the context's target, processes it and draws the result over it.
    void DrawInto(RenderContext& context);

private:
    std::unique_ptr<Texture2D> picture_;
    std::vector<Color32> from_, to_;
};

// Blurs outwards from a viewport point with a strength of `size` (the share of the way to the
// point that each pixel is smeared over), fading out.
class RadialBlur : public ImageEffect {
public:
    Vector2 center = Vector2(0.5f, 0.5f);
    float size = 0.1f;
    float Strength() const;
    void Process(const std::vector<Color32>& from, std::vector<Color32>& to, int width,
                 int height) const override;
};

// Fills the screen with `color`, fading from its alpha to nothing.
class HitFlash : public CameraEffect {
public:
    Color color = Color::white();
    Color Current() const;
};

// Fades the screen into `color` and back out; fully covered halfway, where the game cuts.
class ScreenFade : public CameraEffect {
public:
    Color color = Color::black();
    Color Current() const;
};

// A ring rippling out from a viewport point. `timer` runs from 0 to 1 over the duration and the
// effect removes itself once it passes 1.5, so the ripple has left the screen. The ring's radius
// is `timer` screen heights, its half width `size` screen heights; inside it the picture is pushed
// outwards by up to half its width times `value`, weakening as the ring travels.
class Shockwave : public ImageEffect {
public:
    Vector2 center = Vector2(0.5f, 0.5f);
    float size = 0.1f;
    float value = 1.0f;
    float timer() const { return duration > 0.0f ? elapsed() / duration : 1.5f; }
    void Process(const std::vector<Color32>& from, std::vector<Color32>& to, int width,
                 int height) const override;

protected:
    void OnFinished() override;
    float endTime() const override { return duration * 1.5f; }
};

}  // namespace engine
