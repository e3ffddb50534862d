/*
 * Reroutes one sound bus on each loaded screen, driven by the ScreenLoaded event that Awake
 * subscribes to and OnDestroy leaves. Awake also records the bus's starting group, which each
 * later reroute begins from.
 */
#include "audio/GravikAudioMixerSwitcher.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"

using namespace engine;

namespace Gravik {

void GravikAudioMixerSwitcher::Awake() {
    // If the bus is not found, defaultGroup stays empty.
    if (SoundBus* bus = SoundLibrary::FindBus(sfxBus)) defaultGroup = bus->outputGroup;
    ScreenManager::ScreenLoaded.Add(this, &GravikAudioMixerSwitcher::OnScreenLoaded);
}

void GravikAudioMixerSwitcher::OnDestroy() {
    ScreenManager::ScreenLoaded.Remove(this, &GravikAudioMixerSwitcher::OnScreenLoaded);
}

void GravikAudioMixerSwitcher::OnScreenLoaded(GameScreen) {
    // Reset first, so a level without an entry does not keep the previous level's group.
    SoundLibrary::SetBusOutput(sfxBus, defaultGroup.get());
    AudioMixer* mixer = SoundLibrary::mixer();
    int32_t level = SaveFileManager::ReadOnlyState().CurrentLevel();
    for (size_t i = 0; i < switches.size(); ++i) {
        // The loop does not stop at a match: with two valid entries for level 3, the second one's
        // group wins.
        if (switches[i].levelID != level) continue;
        // Without a mixer, a matching entry takes the same warning path as an unknown group name.
        AudioMixerGroup* group = mixer ? mixer->FindGroup(switches[i].group) : nullptr;
        if (!group) {
            Log::Warning("AUDIO: " + name() + ": switches[" + std::to_string(i) +
                             "].group: no mixer group '" + switches[i].group + "'; the bus keeps its route",
                         this);
            continue;
        }
        SoundLibrary::SetBusOutput(sfxBus, group);
    }
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(GroupSwitch, "GroupSwitch") {
    type.Field("levelID", &GroupSwitch::levelID).Field("group", &GroupSwitch::group);
}

GRAVIK_REFLECT(GravikAudioMixerSwitcher, "GravikAudioMixerSwitcher") {
    type.Base<Behaviour>().Field("switches", &GravikAudioMixerSwitcher::switches);
}
