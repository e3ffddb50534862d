/*
 * Checks how a PlaylistPlayer moves between the songs of one playlist with a one-second crossfade.
 * Stepping the world advances both the fades and the songs, and the tests look at the AudioSources
 * on the player's object to see which songs sound and how loudly. The playlist registry outlives a
 * single test, so it is emptied on both sides of one.
 */
#include "AudioTest.h"
#include "engine/audio/PlaylistPlayer.h"
#include "engine/base/Log.h"

using namespace engine;

class PlaylistPlayerTest : public AudioTest {
protected:
    void SetUp() override {
        // The base set-up comes first because Playlists::Add needs a World, and the registry is
        // cleared before adding because a name already taken is refused.
        AudioTest::SetUp();
        Playlists::Clear();
        Playlist list;
        list.name = "Level1.1_Playlist";
        list.crossFadeTime = 1.0f;
        list.songs = {MakeSong("Calm", "Level1.1_Music", 8.0f, true),
                      MakeSong("Fight", "Level1.1_Music_Combat", 8.0f, true),
                      MakeSong("Intro", "", 3.0f, false), MakeSong("Outro", "", 3.0f, false)};
        ASSERT_TRUE(Playlists::Add(list));
        player = Make("PlaylistController_Music")->AddComponent<PlaylistPlayer>();
    }
    void TearDown() override {
        Playlists::Clear();
        AudioTest::TearDown();
    }
    Song MakeSong(const char* name, const char* alias, float seconds, bool loop) {
        Song s;
        s.name = name;
        s.alias = alias;
        // At 1000 samples a second the clips stay small: 8 seconds are 8000 samples. Each song
        // gets its own clip, which is what lets SourceOf tell songs apart.
        s.clip = Handle<AudioClip>(ConstantClip(static_cast<int>(seconds * 1000), 1000));
        s.loop = loop;
        return s;
    }
    // The player's source playing the song, if any.
    AudioSource* SourceOf(const char* song) {
        const Playlist* list = Playlists::Find("Level1.1_Playlist");
        for (const Song& s : list->songs)
            if (s.name == song)
                for (auto* source : player->GetComponents<AudioSource>())
                    if (source->isPlaying() && source->clip == s.clip) return source;
        return nullptr;
    }
    float VolumeOf(const char* song) {
        AudioSource* source = SourceOf(song);
        // Zero means either a silent source or none playing, so a test that cares which must also
        // check SourceOf or isPlaying.
        return source ? source->volume : 0.0f;
    }
    PlaylistPlayer* player = nullptr;
};

TEST_F(PlaylistPlayerTest, StartingASongCrossFadesAndTheCurrentSongIsNotRestarted) {
    ASSERT_EQ(PlaylistPlayer::Find("PlaylistController_Music"), player);
    // The second argument false chooses the playlist without starting it; left out, the first song
    // starts at once.
    ASSERT_TRUE(player->ChangePlaylist("Level1.1_Playlist", false));
    EXPECT_FALSE(player->isPlaying());
    ASSERT_TRUE(player->StartSong("Level1.1_Music"));  // by alias
    EXPECT_EQ(player->currentSong()->name, "Calm");
    StepSeconds(2.0f);
    ASSERT_TRUE(SourceOf("Calm"));
    const float calmTime = SourceOf("Calm")->time();
    EXPECT_NEAR(calmTime, 2.0f, 0.02f);
    // Asking for the current song succeeds but leaves it running, so its time goes on past the two
    // seconds already played.
    EXPECT_TRUE(player->StartSong("Calm"));
    Step();
    EXPECT_GT(SourceOf("Calm")->time(), calmTime) << "the song playing goes on";

    ASSERT_TRUE(player->StartSong("Fight"));
    StepSeconds(0.5f);
    // Halfway through the one-second crossfade the two songs stand at equal volume, one falling
    // and one rising.
    EXPECT_NEAR(VolumeOf("Calm"), 0.5f, 0.02f);
    EXPECT_NEAR(VolumeOf("Fight"), 0.5f, 0.02f);
    StepSeconds(0.5f);
    // One more frame after the fade's full length gives the player the chance to stop the silent
    // source.
    Step();
    EXPECT_FALSE(SourceOf("Calm")) << "the song faded out stops";
    EXPECT_EQ(VolumeOf("Fight"), 1.0f);
    EXPECT_EQ(player->currentSong()->name, "Fight");

    LogCapture log;
    EXPECT_FALSE(player->StartSong("Level9.9_Music"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "no song 'Level9.9_Music'"));
    EXPECT_EQ(player->currentSong()->name, "Fight");
}

TEST_F(PlaylistPlayerTest, ASongThatEndsHandsOverToTheNextAndTheLastStops) {
    ASSERT_TRUE(player->ChangePlaylist("Level1.1_Playlist", false));
    ASSERT_TRUE(player->StartSong("Intro"));
    // Intro lasts 3 seconds, so with a crossfade of 1 the next song starts at 2. Outro then ends
    // at about 5, before the 5.5 reached by the next step, and as the last song has none to hand
    // over to.
    StepSeconds(2.5f);  // inside the last second: the next song has started
    EXPECT_EQ(player->currentSong()->name, "Outro");
    StepSeconds(3.0f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(SourceOf("Intro"));
    EXPECT_FALSE(SourceOf("Outro"));
}

TEST_F(PlaylistPlayerTest, VolumeFadesReachTheirTargetOnTheAudioClock) {
    ASSERT_TRUE(player->ChangePlaylist("Level1.1_Playlist"));
    EXPECT_EQ(player->currentSong()->name, "Calm");
    world().clock().timeScale = 0.0f;
    player->FadeToVolume(0.0f, 0.5f);
    // Half of the 0.5-second fade from full volume leaves 0.5, although game time is stopped.
    StepSeconds(0.25f);
    EXPECT_NEAR(player->volume(), 0.5f, 1e-3f);
    StepSeconds(0.25f);
    EXPECT_EQ(player->volume(), 0.0f);
    EXPECT_EQ(VolumeOf("Calm"), 0.0f);
    EXPECT_TRUE(player->isPlaying()) << "a fade to silence does not stop the song";
}

TEST_F(PlaylistPlayerTest, PlaylistNamesAreUniqueAndUnknownOnesAreRefused) {
    LogCapture log;
    Playlist again;
    again.name = "Level1.1_Playlist";
    EXPECT_FALSE(Playlists::Add(again));
    EXPECT_FALSE(player->ChangePlaylist("NoSuch_Playlist"));
    // One error is for the duplicate name and one for the unknown playlist; an unknown song, by
    // contrast, logs only a warning.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_FALSE(player->StartSong("Calm")) << "no playlist chosen yet";
}
