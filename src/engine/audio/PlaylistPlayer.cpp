/*
 * Plays playlists with cross-fades by alternating between two audio sources, the decks. The lists
 * are kept per World, and a player stores just its list's name and looks it up again on use. Begin
 * starts a song on the other deck while the old one fades out. Tick, run for the players by
 * UpdateAll, starts the next song near the end of the current one, frees finished decks and writes
 * the source volumes. Fades are kept as start and end times on the audio clock, so their level
 * does not depend on how often Tick runs.
 */
#include "engine/audio/PlaylistPlayer.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using Lists = PerWorld<std::map<std::string, Playlist, std::less<>>>;

std::vector<PlaylistPlayer*>& Players() {
    // Never freed, for the same reason as the sources list.
    static auto* players = new std::vector<PlaylistPlayer*>;
    return *players;
}

}  // namespace

bool Playlists::Add(Playlist playlist) {
    Lists* lists = World::RequireService<Lists>("AUDIO: Playlists::Add needs a World");
    if (!lists) return false;
    if (playlist.name.empty() || lists->value.count(playlist.name)) {
        Log::Error(Format("AUDIO: a playlist needs a name of its own; '{0}' is refused", playlist.name));
        return false;
    }
    // The key needs its own copy, as the playlist is moved into the map by the same call.
    std::string name = playlist.name;
    lists->value.emplace(std::move(name), std::move(playlist));
    return true;
}

// The pointer stays good while other lists are added, since map entries do not move, but not past
// Clear.
const Playlist* Playlists::Find(std::string_view name) {
    const Lists* lists = World::CurrentService<Lists>();
    if (!lists) return nullptr;
    auto it = lists->value.find(name);
    return it == lists->value.end() ? nullptr : &it->second;
}

void Playlists::Clear() {
    if (Lists* lists = World::CurrentService<Lists>()) lists->value.clear();
}

// Linear between the two times: 0 to 1 over 10..12 gives 0.25 at 10.5. The first test also catches
// a fade of no length, which would otherwise divide by zero.
float PlaylistPlayer::Fade::At(double t) const {
    if (t >= end || end <= start) return to;
    if (t <= start) return from;
    return from + (to - from) * static_cast<float>((t - start) / (end - start));
}

PlaylistPlayer::PlaylistPlayer() {
    Players().push_back(this);
}

PlaylistPlayer::~PlaylistPlayer() {
    std::erase(Players(), this);
}

PlaylistPlayer* PlaylistPlayer::Find(std::string_view name) {
    for (PlaylistPlayer* p : Players())
        if (!p->IsDestroyed() && p->name() == name) return p;
    return nullptr;
}

// Begin does nothing until both sources exist, so no song can start before this has run.
void PlaylistPlayer::Awake() {
    for (Deck& d : decks_) {
        auto* source = sceneObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
        d.source = Handle<AudioSource>(source);
    }
    AudioSystem::EnsureInstalled();
}

bool PlaylistPlayer::ChangePlaylist(std::string_view name, bool startPlaying) {
    const Playlist* list = Playlists::Find(name);
    if (!list) {
        Log::Error(
            Format("AUDIO: playlist player '{0}': there is no playlist named '{1}'", this->name(), name),
            this);
        return false;
    }
    // Comes after the lookup, so an unknown name leaves the current song playing. With both decks
    // silenced, the first song starts without a cross-fade partner.
    Stop();
    playlist_ = std::string(name);
    if (startPlaying && !list->songs.empty()) Begin(0, list->fadeInFirstSong);
    return true;
}

bool PlaylistPlayer::StartSong(std::string_view nameOrAlias) {
    const Playlist* list = playlist();
    int index = -1;
    if (list) {
        // The first song matching by name or alias wins. An empty alias is skipped so that an
        // empty argument cannot match it.
        for (size_t i = 0; i < list->songs.size() && index < 0; ++i)
            if (list->songs[i].name == nameOrAlias ||
                (!list->songs[i].alias.empty() && list->songs[i].alias == nameOrAlias))
                index = static_cast<int>(i);
    }
    if (index < 0) {
        Log::Warning(Format("AUDIO: playlist player '{0}': playlist '{1}' has no song '{2}'", name(),
                            playlist_, nameOrAlias),
                     this);
        return false;
    }
    if (Active().song == index && isPlaying()) return true;
    Begin(index, list->fadeInFirstSong);
    return true;
}

void PlaylistPlayer::Begin(int song, bool fadeIn) {
    const Playlist* list = playlist();
    if (!list || !decks_[0].source || !decks_[1].source) return;
    const Song& s = list->songs[static_cast<size_t>(song)];
    const double now = AudioDevice::dspTime();
    const double crossFade = std::max(0.0f, list->crossFadeTime);
    Deck& old = Active();
    const bool overlapping = old.song >= 0 && old.source->isPlaying();
    // Fades from the present level, so a song interrupted at 0.5 of its fade-in goes down from 0.5
    // without a jump.
    if (overlapping) old.fade = {old.fade.At(now), 0.0f, now, now + crossFade};
    // Flips between 0 and 1. A third song started during a cross-fade takes the deck still fading
    // out, whose sound is cut by the Stop below.
    active_ ^= 1;
    Deck& d = Active();
    d.song = song;
    d.handedOver = false;
    // A song that overlaps another rises as the old one falls; one that starts from silence is at
    // full level at once unless `fadeIn` asks otherwise.
    d.fade = overlapping || fadeIn ? Fade{0.0f, 1.0f, now, now + crossFade} : Fade{1.0f, 1.0f, now, now};
    AudioSource& source = *d.source;
    source.Stop();
    source.clip = s.clip;
    source.loop = s.loop;
    source.pitch = s.pitch;
    AudioMixer* mixer = mixerGroup.empty() ? nullptr : SoundLibrary::mixer();
    source.outputAudioMixerGroup = Handle<AudioMixerGroup>(mixer ? mixer->FindGroup(mixerGroup) : nullptr);
    // Set before Play, so that a song fading in starts at zero and not at the deck's previous
    // volume.
    source.volume = s.volume * volume_ * d.fade.At(now);
    source.Play();
}

void PlaylistPlayer::Stop() {
    for (Deck& d : decks_) {
        if (d.source) d.source->Stop();
        d.song = -1;
    }
}

const Song* PlaylistPlayer::currentSong() const {
    const Playlist* list = playlist();
    const int song = decks_[active_].song;
    return list && song >= 0 ? &list->songs[static_cast<size_t>(song)] : nullptr;
}

bool PlaylistPlayer::isPlaying() const {
    const Deck& d = decks_[active_];
    return d.song >= 0 && d.source && d.source->isPlaying();
}

void PlaylistPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Ends a running volume fade, which the next Tick would otherwise write over the new value.
    volumeFading_ = false;
}

void PlaylistPlayer::FadeToVolume(float target, float seconds) {
    const double now = AudioDevice::dspTime();
    volumeFade_ = {volume_, std::clamp(target, 0.0f, 1.0f), now, now + std::max(0.0f, seconds)};
    volumeFading_ = true;
    // Applied at once, so a fade of zero seconds reaches its target within this call.
    Tick(now);
}

void PlaylistPlayer::Tick(double now) {
    if (volumeFading_) {
        volume_ = volumeFade_.At(now);
        // Cleared after the value is taken, so the last step lands on the target.
        volumeFading_ = now < volumeFade_.end;
    }
    const Playlist* list = playlist();
    if (!list) return;
    Deck& active = Active();
    // `handedOver` lets the tail be handled once; without it the last song would restart its
    // fade-out at each tick.
    if (active.song >= 0 && active.source && active.source->isPlaying() && !active.handedOver) {
        const Song& s = list->songs[static_cast<size_t>(active.song)];
        if (!s.loop && s.clip && s.pitch > 0.0f) {
            // Clip seconds become real seconds: 3 s left at pitch 1.5 last 2 s. A pitch of zero or
            // less has no such end and is excluded above.
            const double left = (s.clip->length() - active.source->time()) / s.pitch;
            if (left <= list->crossFadeTime) {
                // `active` stays bound to the old deck even though Begin flips `active_`.
                active.handedOver = true;
                if (static_cast<size_t>(active.song) + 1 < list->songs.size())
                    Begin(active.song + 1, false);
                else if (list->fadeOutLastSong)
                    active.fade = {active.fade.At(now), 0.0f, now, now + std::max(0.0, left)};
            }
        }
    }
    for (size_t i = 0; i < 2; ++i) {
        Deck& d = decks_[i];
        if (d.song < 0 || !d.source) continue;
        // A deck is freed when its source has ended, or when it is the outgoing one and has faded
        // to zero. The active deck is exempt from the second case, so a last song fading out runs
        // to its own end.
        if (!d.source->isPlaying() ||
            (static_cast<int>(i) != active_ && d.fade.to == 0.0f && now >= d.fade.end)) {
            d.source->Stop();
            d.song = -1;
            continue;
        }
        // Song, player and fade levels multiply: 0.8 * 0.5 * 0.25 gives 0.1.
        d.source->volume = list->songs[static_cast<size_t>(d.song)].volume * volume_ * d.fade.At(now);
    }
}

void PlaylistPlayer::UpdateAll(double dspTime) {
    for (PlaylistPlayer* p : Players())
        if (!p->IsDestroyed()) p->Tick(dspTime);
}

}  // namespace engine

GRAVIK_REFLECT(engine::PlaylistPlayer, "PlaylistPlayer") {
    type.Base<engine::Behaviour>().Field("mixerGroup", &engine::PlaylistPlayer::mixerGroup);
}
