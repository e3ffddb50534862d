#include "audio/SoundUtility.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/scene/Transform.h"

namespace Gravik {

namespace {

engine::PlayOptions Options(float volumePercentage, std::optional<float> pitch, float delay,
                            const std::string& variation) {
    engine::PlayOptions options;
    options.volumePercent = volumePercentage;
    options.pitch = pitch;
    options.delay = delay;
    options.variation = variation;
    return options;
}

}  // namespace

void SoundUtility::PlaySound3DAtVector3AndForget(const std::string& group, const engine::Vector3& position,
                                                 float volumePercentage, std::optional<float> pitch,
                                                 float delay, const std::string& variation) {
    if (group.empty()) return;
    engine::SoundLibrary::PlayAt(group, position, Options(volumePercentage, pitch, delay, variation));
}

void SoundUtility::PlaySound3DAtTransformAndForget(const std::string& group,
                                                   const engine::Transform& transform, float volumePercentage,
                                                   std::optional<float> pitch, float delay,
                                                   const std::string& variation) {
    PlaySound3DAtVector3AndForget(group, transform.position(), volumePercentage, pitch, delay, variation);
}

PlaySoundResult SoundUtility::PlaySound3DFollowTransform(const std::string& group,
                                                         engine::Transform& transform, float volumePercentage,
                                                         std::optional<float> pitch, float delay,
                                                         const std::string& variation) {
    if (group.empty()) return {};
    return {engine::SoundLibrary::PlayFollowing(group, transform,
                                                Options(volumePercentage, pitch, delay, variation))
                .actingVariation};
}

void SoundUtility::PlaySound3DFollowTransformAndForget(const std::string& group, engine::Transform& transform,
                                                       float volumePercentage, std::optional<float> pitch,
                                                       float delay, const std::string& variation) {
    PlaySound3DFollowTransform(group, transform, volumePercentage, pitch, delay, variation);
}

void SoundUtility::PlaySoundAndForget(const std::string& group, float volumePercentage,
                                      std::optional<float> pitch, float delay, const std::string& variation) {
    if (group.empty()) return;
    engine::SoundLibrary::Play(group, Options(volumePercentage, pitch, delay, variation));
}

void PlaySoundResultX::TryStopLoopingSound(const PlaySoundResult& result) {
    engine::SoundInstance* playing = result.actingVariation.get();
    if (playing && playing->IsPlaying() && playing->IsLooping()) playing->Stop();
}

bool PlaySoundResultX::IsPlaying(const PlaySoundResult& result) {
    const engine::SoundInstance* playing = result.actingVariation.get();
    return playing && playing->IsPlaying();
}

}  // namespace Gravik
