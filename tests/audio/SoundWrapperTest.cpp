/*
 * Checks the game's sound layer against the sound library and its mixer: volume and fade levels,
 * pitch changes, bus routing, looping sounds and cutscene fades. Tests mostly call a helper or
 * raise a screen event, step time, then read mixer parameters or the list of playing instances.
 * Many effects appear after a frame, so the steps between calls are part of what is tested. Small
 * groups made by the fixture stand in for content, except where a test needs the game's own group.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTest.h"
#include "audio/GravikAudioManager.h"
#include "audio/GravikAudioMixerSwitcher.h"
#include "audio/PlaySoundEffect.h"
#include "audio/Sfx.h"
#include "audio/SoundHooks.h"
#include "audio/SoundUtility.h"
#include "combat/CharacterData.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Time.h"
#include "services/data/TowerData.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"

using namespace engine;
using namespace Gravik;

namespace {

class SoundWrapperTest : public AudioTest {
protected:
    // Variations are named by index, so "Engine" with one variation holds "Engine0". They all use
    // the same clip and play in order, which keeps the choice predictable.
    void AddGroup(const std::string& name, int variations, bool loop = false) {
        SoundGroup group;
        group.name = name;
        group.order = VariationOrder::InOrder;
        for (int i = 0; i < variations; ++i)
            group.variations.push_back(
                {name + std::to_string(i), "Audio/Sfx/UIClick", 1.0f, 1.0f, 1.0f, loop});
        ASSERT_TRUE(SoundLibrary::AddGroup(group));
    }
    // The fallback of -999 lies far below the lowest level expected here, about -184, so an
    // unknown parameter fails the comparison.
    static float Param(const char* name) { return SoundLibrary::mixer()->GetFloat(name).value_or(-999.0f); }
    GravikAudioManager* MakeManager() { return Make("Audio")->AddComponent<GravikAudioManager>(); }
};

// The expected levels fit 20 * ln(volume): 0.5 gives 20 * -0.6931 = -13.8629. Zero and negative
// volumes share the level of 0.0001, 20 * -9.2103 = -184.2068, where a plain logarithm would have
// no finite value. A base 10 logarithm would give about -6 for 0.5.
TEST_F(SoundWrapperTest, MixerLevelsFollowTheNaturalLogarithmAndNeverReachMinusInfinity) {
    struct Case {
        float volume;
        float level;
    };
    for (Case c : {Case{1, 0}, Case{0.5f, -13.8629f}, Case{0, -184.2068f}, Case{-1, -184.2068f}})
        EXPECT_NEAR(GravikAudioManager::DenormalizeVolume(c.volume), c.level, 1e-3) << c.volume;

    GravikAudioManager* manager = MakeManager();
    ASSERT_NE(SoundLibrary::mixer(), nullptr);
    Settings settings;
    settings.MusicVolume = 0;
    settings.SoundEffectsVolume = 0.5f;
    manager->OnSettingsUpdated(settings);
    EXPECT_NEAR(Param("MusicVolume"), -184.2068f, 1e-3);
    EXPECT_NEAR(Param("AllSFXVolume"), -13.8629f, 1e-3);
    EXPECT_NEAR(Param("WorldSFXVolume"), -184.2068f, 1e-3) << "silent until the first screen loads";
    EXPECT_EQ(Param("WorldSFXPitch"), 1.0f);
}

// A screen load silences world sound at once, waits 1 s of real time, then rises at 0.5 a second;
// the next load's start falls at 1/0.6 a second. The fade runs in unscaled time, so a pause (world
// pitch 0) does not stop it.
TEST_F(SoundWrapperTest, TheLoadFadeRunsInRealTimeThroughAPause) {
    GravikAudioManager* manager = MakeManager();
    SetFrameDelta(0.05f);
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    Time::SetTimeScale(0);
    manager->OnPause();
    EXPECT_EQ(Param("WorldSFXPitch"), 0.0f);
    StepSeconds(0.95f);
    EXPECT_EQ(manager->loadingVolume, 0.0f);
    // Two seconds have now passed since the load: one of waiting and one of rising at 0.5 a
    // second, hence 0.5. The tolerance leaves room for about two frames of 0.05 s, worth 0.025
    // each.
    StepSeconds(1.05f);
    EXPECT_NEAR(manager->loadingVolume, 0.5f, 0.06f);
    EXPECT_NEAR(Param("WorldSFXVolume"), GravikAudioManager::DenormalizeVolume(manager->loadingVolume), 1e-4);
    // Another 1.2 s would carry the value to about 1.1, so this also checks that it stops at
    // exactly 1.
    StepSeconds(1.2f);
    EXPECT_EQ(manager->loadingVolume, 1.0f);
    manager->OnUnpause();
    EXPECT_EQ(Param("WorldSFXPitch"), 1.0f);
    Time::SetTimeScale(1);

    ScreenManager::StartScreenLoad.Invoke();
    // In 0.3 s the volume falls by 0.3 / 0.6 = 0.5. One frame is worth about 0.083 here, which the
    // tolerance covers. The 0.35 s after it goes past the full 0.6 s, so the value must stop at 0.
    StepSeconds(0.3f);
    EXPECT_NEAR(manager->loadingVolume, 0.5f, 0.09f);
    StepSeconds(0.35f);
    EXPECT_EQ(manager->loadingVolume, 0.0f);

    Object::Destroy(manager);
    // Destroy is deferred, so a step has to pass before the event is raised again.
    Step();
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);  // heard by no one once destroyed
}

// Five quick pickups play 1.1 to 1.5, each set on the variation that plays next; after 2 s of game
// time without one, the next plays 1.1 again.
TEST_F(SoundWrapperTest, PowerStonePickupsRaiseThePitchUntilAPause) {
    ASSERT_TRUE(SoundLibrary::HasGroup("ObjectPowerStoneCollect"));  // the game's own content
    GravikAudioManager* manager = MakeManager();
    std::vector<float> pitches;
    auto pickup = [&] {
        // The name is taken before the increment and the pitch is read before Play, because
        // playing moves the group on to its next variation.
        std::string next = SoundLibrary::NextVariation("ObjectPowerStoneCollect")->name;
        manager->IncrementPowerstoneCollectPitch();
        for (const auto& v : SoundLibrary::FindGroup("ObjectPowerStoneCollect")->variations)
            if (v.name == next) pitches.push_back(v.pitchMin);
        SoundLibrary::Play("ObjectPowerStoneCollect");
    };
    for (int i = 0; i < 5; ++i) {
        pickup();
        StepSeconds(1.5f);
    }
    // With the 1.5 s already stepped after the fifth pickup, the gap is 3.5 s and the pitch starts
    // over. The gaps of 1.5 s inside the loop are short enough to keep it rising.
    StepSeconds(2.0f);
    pickup();
    // A pickup whose variation was not found adds no pitch, so the count is checked before the
    // indexes are used.
    ASSERT_EQ(pitches.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(pitches[i], 1.1f + 0.1f * i, 1e-5) << i;
    EXPECT_NEAR(pitches[5], 1.1f, 1e-5);
}

TEST_F(SoundWrapperTest, TheSwitcherRoutesTheBusToTheLastEntryForTheLevel) {
    AudioMixer* mixer = SoundLibrary::mixer();
    ASSERT_NE(mixer, nullptr);
    AudioMixerGroup* world = mixer->FindGroup("WorldSFX");
    SoundLibrary::AddBus("SFX", world);
    auto* switcher = Make("Switcher")->AddComponent<GravikAudioMixerSwitcher>();
    int32_t level = SaveFileManager::ReadOnlyState().CurrentLevel();
    // Two entries match the current level, and the later one, "Ambience", must win over "UI".
    switcher->switches = {{level, "UI"}, {level + 1, "Music"}, {level, "Ambience"}};
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    EXPECT_EQ(SoundLibrary::FindBus("SFX")->outputGroup.get(), mixer->FindGroup("Ambience"));

    // No entry matches now, so the bus must return to the group it had before the switcher changed
    // it, not stay on "Ambience".
    switcher->switches = {{level + 1, "Music"}};
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    EXPECT_EQ(SoundLibrary::FindBus("SFX")->outputGroup.get(), world);

    // This entry would match if the switcher still listened, so the bus staying on the world group
    // shows that it does not.
    switcher->switches = {{level, "UI"}};
    Object::Destroy(switcher);
    Step();
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    EXPECT_EQ(SoundLibrary::FindBus("SFX")->outputGroup.get(), world)
        << "a destroyed switcher no longer listens";
}

// An unknown name is cleared for good; a playing loop is not started twice unless asked; only a
// looping variation is stopped.
TEST_F(SoundWrapperTest, LoopingHelpersPlayOneCopyAndStopOnlyLoops) {
    AddGroup("Engine", 1, true);
    AddGroup("Click", 1);
    SceneObject* cart = Make("Cart");
    // The helper writes to the name it is given, so each name is a variable and not a literal.
    std::string unknown = "NoSuchGroup";
    EXPECT_FALSE(PlaySoundResultX::TryPlayLoopingSound({}, unknown, *cart, false));
    EXPECT_EQ(unknown, "");

    std::string engineName = "Engine";
    PlaySoundResult first = PlaySoundResultX::TryPlayLoopingSound({}, engineName, *cart, false);
    ASSERT_TRUE(first);
    PlaySoundResult again = PlaySoundResultX::TryPlayLoopingSound(first, engineName, *cart, false);
    EXPECT_EQ(again.actingVariation.get(), first.actingVariation.get());
    EXPECT_EQ(SoundLibrary::PlayingInstances("Engine").size(), 1u);
    // Forcing starts a second copy without stopping the first, so two instances of "Engine" exist
    // from here on.
    PlaySoundResult forced = PlaySoundResultX::TryPlayLoopingSound(first, engineName, *cart, true);
    EXPECT_NE(forced.actingVariation.get(), first.actingVariation.get());

    std::string clickName = "Click";
    PlaySoundResult click = PlaySoundResultX::TryPlayLoopingSound({}, clickName, *cart, false);
    // Stopping acts on the result passed in, not on the group: the first copy ends while the
    // forced one plays on. An empty result is accepted and does nothing. The step afterwards lets
    // the stopped instance go away, which clears the reference to it.
    PlaySoundResultX::TryStopLoopingSound(first);
    PlaySoundResultX::TryStopLoopingSound(click);
    PlaySoundResultX::TryStopLoopingSound({});
    Step();
    EXPECT_FALSE(first.actingVariation);
    EXPECT_TRUE(click.actingVariation) << "a sound that does not loop plays out";
    EXPECT_TRUE(forced.actingVariation);
}

// The kind's name loses its "Data" ending and gains a prefix and an action: "CrossbowTurretData"
// becomes "Turret" + "CrossbowTurret" + "Attack". The fixed names need not match their constants,
// as broken wood shares the crate's sound. These are C strings, so EXPECT_STREQ compares their
// text, not their addresses.
TEST_F(SoundWrapperTest, GroupNamesAreBuiltFromTheKindsData) {
    TowerData tower;
    tower.SetName("CrossbowTurretData");
    CombatCharacterData monster;
    monster.SetName("GiantSpiderData");
    EXPECT_EQ(Sfx::TowerAttack(tower), "TurretCrossbowTurretAttack");
    EXPECT_EQ(Sfx::MonsterDie(monster), "EnemyGiantSpiderDie");
    EXPECT_EQ(Sfx::DestructibleHit(DestructibleType::Crate), "ObjectCrateHit");
    EXPECT_STREQ(Sfx::Rain, "AmbienceRain");
    EXPECT_STREQ(Sfx::UISpeechBubble, "UISpeechBubbleShow");
    EXPECT_STREQ(Sfx::TileDestroyedWood, "ObjectCrateDie");
}

TEST_F(SoundWrapperTest, PlaySoundEffectFollowsItsTransformWhenSet) {
    // The group loops so that both copies are still playing when they are counted.
    AddGroup("Bell", 1, true);
    SceneObject* bell = Make("Bell");
    bell->transform().SetPosition({3, 1, 0});
    PlaySoundEffect action;
    action.SoundEffect = "Bell";
    action.DoAction();
    action.Transform = &bell->transform();
    action.DoAction();
    std::vector<SoundInstance*> playing = SoundLibrary::PlayingInstances("Bell");
    ASSERT_EQ(playing.size(), 2u);
    // Without a transform the sound is flat, with a blend of 0; with one it is fully spatial and
    // placed at the bell.
    EXPECT_EQ(playing[0]->source()->spatialBlend, 0.0f);
    EXPECT_EQ(playing[1]->source()->spatialBlend, 1.0f);
    EXPECT_EQ(playing[1]->transform().position(), Vector3(3, 1, 0));
}

// A state's looping sound starts on its first update after the entry frame, is not started
// again while it plays, and stops when the state is left.
TEST_F(SoundWrapperTest, AStateSoundPlaysOneCopyWhileItsStatePlays) {
    AddGroup("Hum", 1, true);
    Animator* animator = Make("Golem")->AddComponent<Animator>();
    PlaySoundEffectBehavior behaviour;
    behaviour.SoundGroupName = "Hum";
    AnimStateInfo state;
    behaviour.OnStateEnter(*animator, state, 0);
    // This update falls in the same frame as the entry, so nothing may start yet.
    behaviour.OnStateUpdate(*animator, state, 0);
    EXPECT_TRUE(SoundLibrary::PlayingInstances("Hum").empty());
    for (int i = 0; i < 3; ++i) {
        Step();
        behaviour.OnStateUpdate(*animator, state, 0);
    }
    EXPECT_EQ(SoundLibrary::PlayingInstances("Hum").size(), 1u);
    // Leaving and entering again within one frame must still stop the old copy and hold the new
    // one back until the next frame.
    behaviour.OnStateExit(*animator, state, 0);
    behaviour.OnStateEnter(*animator, state, 0);
    Step();
    behaviour.OnStateUpdate(*animator, state, 0);
    Step();
    EXPECT_EQ(SoundLibrary::PlayingInstances("Hum").size(), 1u) << "the old copy stopped, a new one plays";
}

// The cutscene sound's source is the square of its fade: in over fadeInTime, out over
// fadeOutTime, then stopped.
TEST_F(SoundWrapperTest, ACutsceneSoundFadesInAndOut) {
    SceneObject* o = Make("Cutscene");
    // The object stays inactive until its components are set up, so they do not wake with default
    // values. The clip loops, so the source falling silent at the end is due to the fade and not
    // to the clip running out.
    o->SetActive(false);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = Resources::Load<AudioClip>("Audio/Sfx/UIClick");
    source->loop = true;
    source->playOnAwake = false;
    auto* sound = o->AddComponent<GravikCutsceneSound>();
    sound->fadeInTime = 1;
    sound->fadeOutTime = 0.5f;
    o->SetActive(true);
    sound->Play();
    StepSeconds(0.5f);
    EXPECT_NEAR(sound->volume(), 0.5f, 0.05f);
    // Halfway through the fade a volume of 0.5 gives the source 0.25.
    EXPECT_NEAR(source->volume, sound->volume() * sound->volume(), 1e-5);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(sound->volume(), 1.0f);
    sound->Stop();
    // The 0.6 s step outlasts the fade of 0.5 s, so the volume must rest at 0 and the source must
    // have stopped.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(sound->volume(), 0.0f);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
