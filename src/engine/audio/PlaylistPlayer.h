#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

struct Song {
    std::string name;
    std::string alias;  // another name to start it by; may be empty
    Handle<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

// Songs a player goes through in order; a song that does not loop hands over to the next one
// crossFadeTime before its end, and the last one stops the player.
struct Playlist {
    std::string name;
    std::vector<Song> songs;
    float crossFadeTime = 1.0f;
    bool fadeInFirstSong = false;  // the first song of a start from silence fades in
    bool fadeOutLastSong = false;  // the last song fades out over its end
};

// The playlists by name, shared by every player.
class Playlists {
public:
    // False, with a log line, for an empty or taken name.
    static bool Add(Playlist playlist);
    static const Playlist* Find(std::string_view name);
    static void Clear();
};

// Plays the songs of one playlist at a time with cross-fades, on two sources of its own object.
// Found by its object's name. Fades run on the audio clock.
class PlaylistPlayer : public Behaviour {
public:
    // The mixer group (by name, in the sound library's mixer) its songs play through.
    std::string mixerGroup;

    static PlaylistPlayer* Find(std::string_view name);

    // Unknown names are refused with a log line. The playing song stops; with startPlaying the
    // first song starts.
    bool ChangePlaylist(std::string_view name, bool startPlaying = true);
    const Playlist* playlist() const { return Playlists::Find(playlist_); }
    // By name or alias, cross-fading from the song playing. The song already playing goes on
    // as it is. False (with a log line) when the playlist has no such song.
    bool StartSong(std::string_view nameOrAlias);
    void Stop();
    const Song* currentSong() const;
    bool isPlaying() const;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    void FadeToVolume(float target, float seconds);

    PlaylistPlayer();
    ~PlaylistPlayer() override;
    void Awake() override;
    // Engine use: the audio update.
    void Tick(double dspTime);
    static void UpdateAll(double dspTime);

private:
    struct Fade {
        float from = 1.0f;
        float to = 1.0f;
        double start = 0.0;
        double end = 0.0;
        float At(double t) const;
    };
    struct Deck {
        Handle<AudioSource> source;
        int song = -1;
        Fade fade;
        bool handedOver = false;  // the next song was started from its tail
    };
    void Begin(int song, bool fadeIn);
    Deck& Active() { return decks_[active_]; }

    std::string playlist_;
    Deck decks_[2];
    int active_ = 0;
    float volume_ = 1.0f;
    Fade volumeFade_;
    bool volumeFading_ = false;
};

}  // namespace engine
