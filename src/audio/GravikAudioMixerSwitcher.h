#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "services/screens/GameScreen.h"

namespace engine {
class AudioMixerGroup;
}

namespace Gravik {

// One level's route for the sound-effects bus: the mixer group, by name.
struct GroupSwitch {
    int32_t levelID = 0;
    std::string group;
};

// Routes the bus "SFX" to a mixer group chosen per level: on every screen load, back to the group
// it had when the switcher was made, then to the group of the last entry naming the save's level
// (within its chapter). It stops listening when destroyed, so a switcher of an unloaded scene is
// never called.
class GravikAudioMixerSwitcher : public engine::Behaviour {
public:
    static constexpr const char* sfxBus = "SFX";

    std::vector<GroupSwitch> switches;
    engine::Handle<engine::AudioMixerGroup> defaultGroup;

    void OnScreenLoaded(GameScreen screen);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Gravik
