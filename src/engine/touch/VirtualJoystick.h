#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

class RenderContext;
class Sprite;

// An on-screen stick for touch screens, also worked with the mouse. Its base is a circle in screen
// pixels; a touch or a left-button press that starts on it takes the stick until it lets go, and
// the pointer's offset from the centre, as a part of the radius, is the stick's value.
class VirtualJoystick : public Behaviour {
public:
    Vector2 center{160.0f, 160.0f};  // screen pixels, from the bottom left
    float radius = 100.0f;           // pixels
    // How far the drawn handle travels, as a part of the radius; the value is not affected.
    float handleRange = 1.0f;
    // Values shorter than this (0 to 1) read as 0.
    float deadZone = 0.0f;

    // Drawn over the UI while enabled: the base as a disc of `radius`, the handle as a disc of
    // handleSize times the radius at HandlePosition. A sprite, when set, is drawn over the disc's
    // square in place of the plain disc, tinted by the colour.
    bool visible = true;
    Color baseColor = Color(1, 1, 1, 0.25f);
    Color handleColor = Color(1, 1, 1, 0.6f);
    float handleSize = 0.4f;
    Handle<Sprite> baseSprite;
    Handle<Sprite> handleSprite;

    // -1 to 1, right and up positive; 0 while nothing holds the stick.
    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const;
    // Where the handle is drawn, in screen pixels.
    Vector2 HandlePosition() const;
    bool isHeld() const { return finger_ >= 0 || mouseHeld_; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    ~VirtualJoystick() override;

    // Engine use: draws it into an overlay pass (screen pixels).
    void Draw(RenderContext& context) const;

private:
    // Reads the pointer once a frame, whichever comes first: the stick's Update or a question.
    void Refresh() const;
    void Release() const;

    mutable int frame_ = -1;
    mutable int finger_ = -1;
    mutable bool mouseHeld_ = false;
    mutable Vector2 value_{};
};

}  // namespace engine
