#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "scripting/IMachineAction.h"

namespace engine {
class AnimController;
class Image;
class SpriteRenderer;
}  // namespace engine

namespace Gravik {

// Plays one clip (or a random one of a list) on the sprite or UI image of its object, through the
// shared controller "Controllers/SimpleController" with the clip in its "DefaultAnimation" slot, so
// that effect objects need no controller of their own. Clips are named by resource path. PlayOnce
// runs OnComplete after the clip and stops; Random picks a new clip at the end of each. A player
// without a clip logs once and schedules nothing.
class PlayAnimation : public engine::Behaviour {
public:
    static constexpr const char* controllerPath = "Controllers/SimpleController";
    static constexpr const char* clipSlot = "DefaultAnimation";
    static constexpr const char* defaultState = "Default";

    // The shared controller with `clip` in its slot, owned by the caller; none when the clip is
    // empty or does not load.
    static engine::AnimController* MakeClipController(const std::string& clip, const std::string& owner);

    std::string Animation;
    std::vector<std::string> Animations;
    bool Random = false;
    bool HideOnStart = false;
    bool PlayOnce = false;
    engine::AnimUpdateMode AnimatorUpdateMode = engine::AnimUpdateMode::Normal;
    MachineActionSlot OnComplete;

    void Play();
    void Hide();
    void HideNow();
    void HideSprite_AnimationEventUseOnly() { HideNow(); }
    void AssignNewRandomAnimation();

    const std::string& CurrentAnimation() const { return currentAnimation_; }
    bool IsPlaying() const { return isPlaying_; }
    engine::Animator* Animator() const { return animator_.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Puts the clip in the slot; its length, or a negative number when it does not read.
    float UseClip(const std::string& clip);
    void Complete();
    void ShowColour(const engine::Color& colour, bool enabled);

    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::SpriteRenderer> sprite_;
    engine::Handle<engine::Image> image_;
    engine::Color startColour_ = engine::Color::white();
    std::map<std::string, engine::Handle<engine::AnimController>> overrides_;
    std::string currentAnimation_;
    bool isPlaying_ = false;
    bool warnedNoClip_ = false;
};

}  // namespace Gravik
