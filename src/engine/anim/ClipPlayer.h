#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Plays single clips on its object without a state machine: the first clip (or a named one) from
// Play until a non-looping clip ends or Stop. Steps in the Animators phase while enabled.
class ClipPlayer : public Behaviour {
public:
    std::vector<std::string> clips;  // clip resource paths, loaded on Awake
    bool playAutomatically = true;
    bool unscaled = false;

    void AddClip(std::unique_ptr<AnimClip> clip);
    // The first clip when `name` is empty. False, with a log line, when there is no such clip.
    bool Play(std::string_view name = {});
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    const AnimClip* GetClip(std::string_view name) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~ClipPlayer() override;

private:
    void Step(float dt);
    void Register(bool on);

    std::vector<std::unique_ptr<AnimClip>> loaded_;
    int playing_ = -1;
    double time_ = 0.0;
    double eventsFrom_ = -1.0;
    bool autoPlayed_ = false;
    int registryIndex_ = -1;
};

}  // namespace engine
