/*
 * Wraps the sound library's play calls for game code. Each play method packs its settings into
 * PlayOptions and picks one library call: plain, at a fixed point, or following a transform. The
 * methods that return a result carry a handle to the started instance; the forgetting ones drop
 * it. PlaySoundResultX builds on that handle: the caller stores the result, passes it back to
 * avoid starting a sound twice, and later uses it to stop a loop.
 */
#include "audio/SoundUtility.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace Gravik {

namespace {
// Shared by the play methods, so a setting added here reaches the plain, positioned and following
// calls alike.
PlayOptions Options(float volumePercentage, std::optional<float> pitch, float delay,
                    std::string_view variation, std::optional<double> scheduledStart) {
    PlayOptions options;
    options.volumePercent = volumePercentage;
    options.pitch = pitch;
    options.delay = delay;
    options.variation = variation;
    options.scheduledStart = scheduledStart;
    return options;
}

PlaySoundResult Result(const PlayResult& played) {
    // Keeps just the instance handle from the library's result, which is what the looping helpers
    // need.
    return {played.actingVariation};
}
}  // namespace

PlaySoundResult SoundUtility::PlaySound(std::string_view group, float volumePercentage,
                                        std::optional<float> pitch, float delay, std::string_view variation,
                                        std::optional<double> scheduledStart) {
    // An empty group never reaches the library; the caller gets a default result with no instance
    // set by a play call.
    if (group.empty()) return {};
    return Result(
        SoundLibrary::Play(group, Options(volumePercentage, pitch, delay, variation, scheduledStart)));
}

void SoundUtility::PlaySoundAndForget(std::string_view group, float volumePercentage,
                                      std::optional<float> pitch, float delay, std::string_view variation,
                                      std::optional<double> scheduledStart) {
    // Goes through PlaySound, so the empty-group test applies here too; the result is dropped.
    PlaySound(group, volumePercentage, pitch, delay, variation, scheduledStart);
}

void SoundUtility::PlaySound3DAtVector3AndForget(std::string_view group, const Vector3& position,
                                                 float volumePercentage, std::optional<float> pitch,
                                                 float delay, std::string_view variation,
                                                 std::optional<double> scheduledStart) {
    if (group.empty()) return;
    SoundLibrary::PlayAt(group, position, Options(volumePercentage, pitch, delay, variation, scheduledStart));
}

void SoundUtility::PlaySound3DFollowTransformAndForget(std::string_view group, Transform& target,
                                                       float volumePercentage, std::optional<float> pitch,
                                                       float delay, std::string_view variation,
                                                       std::optional<double> scheduledStart) {
    SoundLibrary::PlayFollowing(group, target,
                                Options(volumePercentage, pitch, delay, variation, scheduledStart));
}

// The two unnamed bool parameters have no effect on the sound.
PlaySoundResult SoundUtility::PlaySound3DFollowTransform(std::string_view group, Transform& target,
                                                         float volumePercentage, std::optional<float> pitch,
                                                         float delay, std::string_view variation,
                                                         std::optional<double> scheduledStart, bool, bool) {
    if (group.empty()) return {};
    return Result(SoundLibrary::PlayFollowing(
        group, target, Options(volumePercentage, pitch, delay, variation, scheduledStart)));
}

void SoundUtility::PlaySound3DAtTransformAndForget(std::string_view group, const Transform& target,
                                                   float volumePercentage, std::optional<float> pitch,
                                                   float delay, std::string_view variation,
                                                   std::optional<double> scheduledStart) {
    // The position is read once, now; use the following variant for a target that moves while the
    // sound plays.
    SoundLibrary::PlayAt(group, target.position(),
                         Options(volumePercentage, pitch, delay, variation, scheduledStart));
}

// Returns the result the caller must store for its next call: the new one if a sound was started,
// otherwise the previous one unchanged, so the handle to a running loop is not lost.
PlaySoundResult PlaySoundResultX::TryPlayLoopingSound(const PlaySoundResult& previous, std::string& group,
                                                      SceneObject& object, bool alwaysPlay) {
    if (group.empty()) return previous;
    if (!SoundLibrary::HasGroup(group)) {
        // Clears the caller's own string, so an unknown group is looked up once and later calls
        // return at the empty test.
        group.clear();
        return previous;
    }
    // Tests the earlier instance, not the group: the same group playing for another object does
    // not hold this one back. With alwaysPlay set, a new instance starts regardless and the
    // returned result refers to that one.
    if (!alwaysPlay && IsPlaying(previous)) return previous;
    return SoundUtility::PlaySound3DFollowTransform(group, object.transform());
}

bool PlaySoundResultX::IsPlaying(const PlaySoundResult& result) {
    // The handle gives null when there is no instance to refer to, which counts as not playing.
    const SoundInstance* playing = result.actingVariation.get();
    return playing && playing->IsPlaying();
}

void PlaySoundResultX::TryStopLoopingSound(const PlaySoundResult& result) {
    SoundInstance* playing = result.actingVariation.get();
    // A non-looping instance is left to finish on its own, and a result without an instance is
    // ignored, so calling this before anything has played does nothing.
    if (playing && playing->IsLooping()) playing->Stop();
}

}  // namespace Gravik
