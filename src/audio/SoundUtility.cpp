#include "audio/SoundUtility.h"

#include "engine/audio/SoundLibrary.h"

namespace Gravik {

void SoundUtility::PlaySound3DAtVector3AndForget(const std::string& group, const engine::Vector3& position,
                                                 float volumePercentage, std::optional<float> pitch,
                                                 float delay, const std::string& variation) {
    engine::PlayOptions options;
    options.volumePercent = volumePercentage;
    options.pitch = pitch;
    options.delay = delay;
    options.variation = variation;
    engine::SoundLibrary::PlayAt(group, position, options);
}

}  // namespace Gravik
