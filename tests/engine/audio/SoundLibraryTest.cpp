/*
 * Plays sounds by group name through SoundLibrary and follows them from the choice of variation to
 * their end. A play returns a PlayResult whose handle leads to the acting instance and its
 * AudioSource, and which reads as none once that play is over. An ended instance is normally kept
 * idle and taken again by a later play, so much of the checking is that nothing of the earlier
 * play survives. The last test loads groups, buses and a mixer from files in a temporary content
 * folder and makes its own World instead of using the fixture.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "../assets/ContentFolder.h"
#include "AudioTest.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Files.h"
#include "engine/scene/Routine.h"
#include "engine/scene/StateHash.h"

using namespace engine;

class SoundLibraryTest : public AudioTest {
protected:
    // Clips made in memory stand in for files: the group's variations name cached paths.
    void AddGroup(const std::string& name, VariationOrder order, int variations, bool loop = false) {
        SoundGroup group;
        group.name = name;
        group.order = order;
        for (int i = 0; i < variations; ++i) {
            SoundVariation v;
            // Variations are named by group and index, such as Steps0 and Steps1, which is what
            // the tests compare against.
            v.name = name + std::to_string(i);
            v.clipPath = "Audio/Sfx/UIClick";
            v.loop = loop;
            group.variations.push_back(v);
        }
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(SoundLibrary::AddGroup(group));
    }
    std::string PlayedVariation(const std::string& group) {
        PlayResult r = SoundLibrary::Play(group);
        // A refused play gives an empty name, so it shows up as a mismatch in the caller's
        // comparison.
        return r ? r.actingVariation->variationName() : "";
    }
};

TEST_F(SoundLibraryTest, InOrderGroupsGoDownTheListAndStartOver) {
    AddGroup("Steps", VariationOrder::InOrder, 3);
    std::vector<std::string> played;
    // Seven plays of three variations go round twice and begin a third time.
    for (int i = 0; i < 7; ++i) played.push_back(PlayedVariation("Steps"));
    EXPECT_EQ(played, (std::vector<std::string>{"Steps0", "Steps1", "Steps2", "Steps0", "Steps1", "Steps2",
                                                "Steps0"}));
}

TEST_F(SoundLibraryTest, RandomGroupsPlayEachOncePerRoundAndNeverTwiceRunning) {
    // A fixed seed makes the shuffles the same on each run.
    Random::InitState(7);
    AddGroup("Hits", VariationOrder::Random, 4);
    std::vector<std::string> played;
    for (int i = 0; i < 40; ++i) {
        // Looking at the next variation does not use it up, so it must be asked before the play
        // that consumes it.
        const SoundVariation* next = SoundLibrary::NextVariation("Hits");
        ASSERT_TRUE(next);
        played.push_back(PlayedVariation("Hits"));
        EXPECT_EQ(next->name, played.back()) << "the announced next variation is the one played";
    }
    std::set<std::vector<std::string>> rounds;
    for (size_t round = 0; round < played.size(); round += 4) {
        std::vector<std::string> r(played.begin() + round, played.begin() + round + 4);
        // The round is recorded before it is sorted: the set needs the order played, while the
        // comparison below needs only that each variation occurs once.
        rounds.insert(r);
        std::sort(r.begin(), r.end());
        EXPECT_EQ(r, (std::vector<std::string>{"Hits0", "Hits1", "Hits2", "Hits3"})) << "round " << round / 4;
    }
    // Neighbours are compared across round boundaries too, such as plays 3 and 4, where a fresh
    // shuffle could otherwise repeat the last variation.
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
    EXPECT_GT(rounds.size(), 1u) << "the order changes from round to round";
}

TEST_F(SoundLibraryTest, AnUnknownGroupPlaysNothingAndLogsOneLine) {
    LogCapture log;
    // The root count is taken first to show that refused plays leave no object behind.
    const int before = world().persistentScene().rootCount();
    EXPECT_FALSE(SoundLibrary::Play("NoSuchGroup"));
    EXPECT_FALSE(SoundLibrary::PlayAt("NoSuchGroup", Vector3(1, 2, 0)));
    EXPECT_FALSE(SoundLibrary::HasGroup("NoSuchGroup"));
    // Two plays of the same unknown name give one warning, and HasGroup gives none.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no sound group named 'NoSuchGroup'"));
    EXPECT_EQ(world().persistentScene().rootCount(), before);
    // An empty name is the game's way of saying "no sound": silent.
    EXPECT_FALSE(SoundLibrary::Play(""));
    // All log types are counted here, so the empty name added no line of any kind.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(SoundLibraryTest, PlayOptionsReachTheActingVariation) {
    AddGroup("Voice", VariationOrder::InOrder, 3);
    PlayOptions options;
    options.volumePercent = 0.5f;
    options.pitch = 1.25f;
    options.variation = "Voice2";
    options.delay = 0.25f;
    PlayResult r = SoundLibrary::Play("Voice", options);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.actingVariation->variationName(), "Voice2");
    AudioSource* source = r.actingVariation->source();
    EXPECT_EQ(source->volume, 0.5f);
    EXPECT_EQ(source->pitch, 1.25f);
    // A play without a place is not spatial; the following sound in the next test has a blend of
    // 1.
    EXPECT_EQ(source->spatialBlend, 0.0f);
    EXPECT_EQ(PlayedVariation("Voice"), "Voice0") << "a named play leaves the order alone";

    // A variation's pitch set by name holds for its later plays (the rising pickup sound).
    ASSERT_TRUE(SoundLibrary::SetVariationPitch("Voice", "Voice1", 1.5f));
    // Voice0 was the last play in order, so Voice1 is due and the next unnamed play picks up the
    // pitch just set.
    EXPECT_EQ(SoundLibrary::NextVariation("Voice")->name, "Voice1");
    EXPECT_EQ(SoundLibrary::Play("Voice").actingVariation->source()->pitch, 1.5f);
    EXPECT_FALSE(SoundLibrary::SetVariationPitch("Voice", "Voice9", 1.5f));

    LogCapture log;
    options.variation = "Voice9";
    EXPECT_FALSE(SoundLibrary::Play("Voice", options));
    EXPECT_TRUE(log.Contains(LogType::Warning, "no variation 'Voice9'"));
}

TEST_F(SoundLibraryTest, FollowingSoundsTrackTheirTargetAndOutliveIt) {
    AddGroup("Engine", VariationOrder::InOrder, 1, true);
    auto* target = Make("cart");
    target->transform().SetPosition({1, 0, 0});
    // The group loops, so the sound cannot end by itself while the target is moved and destroyed.
    PlayResult r = SoundLibrary::PlayFollowing("Engine", target->transform());
    ASSERT_TRUE(r);
    EXPECT_EQ(r.actingVariation->source()->spatialBlend, 1.0f);
    target->transform().SetPosition({4, 2, 0});
    Step();
    EXPECT_EQ(r.actingVariation->transform().position(), Vector3(4, 2, 0));
    Object::Destroy(target);
    // The steps let the destruction of the target take effect and give the sound frames in which
    // to follow something that is gone.
    Step(2);
    ASSERT_TRUE(r.actingVariation) << "a looping sound plays on where its target was";
    EXPECT_EQ(r.actingVariation->transform().position(), Vector3(4, 2, 0));
    EXPECT_TRUE(r.actingVariation->IsLooping());
    r.actingVariation->Stop();
    // Stop alone does not clear the handle here; the check comes after a frame in which the ended
    // sound is dealt with.
    Step();
    EXPECT_FALSE(r.actingVariation) << "a stopped sound's object goes";
}

TEST_F(SoundLibraryTest, FadeOutOfAGroupSilencesEveryInstanceThenStopsThem) {
    AddGroup("Rain", VariationOrder::InOrder, 2, true);
    AddGroup("Wind", VariationOrder::InOrder, 1, true);
    PlayResult a = SoundLibrary::Play("Rain");
    PlayResult b = SoundLibrary::PlayAt("Rain", Vector3(3, 0, 0));
    PlayResult other = SoundLibrary::Play("Wind");
    SoundLibrary::FadeOutGroup("Rain", 0.5f);
    // Halfway through the fade both instances are at half volume, whether they were started with a
    // place or without.
    StepSeconds(0.25f);
    EXPECT_NEAR(a.actingVariation->source()->volume, 0.5f, 1e-4f);
    EXPECT_NEAR(b.actingVariation->source()->volume, 0.5f, 1e-4f);
    StepSeconds(0.25f);
    // The extra frame lets the instances that have reached silence be ended.
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other.actingVariation->IsPlaying());
    EXPECT_EQ(other.actingVariation->source()->volume, 1.0f);
}

TEST_F(SoundLibraryTest, ANonLoopingSoundEndsOnItsOwn) {
    AddGroup("Click", VariationOrder::InOrder, 1);
    PlayResult r = SoundLibrary::Play("Click");
    ASSERT_TRUE(r);
    // The length is read while the sound plays, since the result leads nowhere once it has ended.
    const float length = r.actingVariation->source()->clip->length();
    StepSeconds(length + 0.05f);
    EXPECT_FALSE(r);
}

// Counts one per frame and never finishes on its own, so the count stands still only when the
// object running it stops it. The integer must outlive the routine, which keeps the pointer.
Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await NextFrame{};
    }
}

// The state the hash sees of each persistent object whose place starts with the text, place left out.
std::vector<nlohmann::json> PersistentStates(World& world, const std::string& place) {
    std::vector<nlohmann::json> out;
    const auto dump = nlohmann::json::parse(StateHash::Dump(world));
    for (const auto& scene : dump["scenes"]) {
        if (scene["name"] != "DontDestroyOnLoad") continue;
        // The object is taken by value because the path is erased from it below.
        for (auto object : scene["objects"]) {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test.
            if (object["path"].get<std::string>().rfind(place, 0) != 0) continue;
            object.erase("path");
            out.push_back(object);
        }
    }
    return out;
}

TEST_F(SoundLibraryTest, AnEndedSoundIsTakenAgainCarryingNothingOfItsLastPlay) {
    AddGroup("Buzz", VariationOrder::InOrder, 1, true);
    auto* cart = Make("cart");
    cart->transform().SetPosition({1, 0, 0});
    // The options and the changes below are picked to differ from a plain play, so anything left
    // over would be noticed.
    PlayOptions odd;
    odd.volumePercent = 0.3f;
    odd.pitch = 1.7f;
    odd.delay = 0.05f;
    PlayResult first = SoundLibrary::PlayFollowing("Buzz", cart->transform(), odd);
    ASSERT_TRUE(first);
    // The raw pointer is kept because the handle reads as none after the end. It is compared later
    // to recognise the same instance.
    SoundInstance* instance = first.actingVariation.get();
    instance->source()->mute = true;
    instance->source()->panStereo = 0.5f;
    instance->sceneObject().SetLayer(5);
    instance->transform().SetLocalScale({2, 2, 2});
    // The ten-second fade and the endless routine are both still running when the sound is
    // stopped, so ending it has to cancel them.
    instance->FadeOut(10.0f);
    int frames = 0;
    instance->StartRoutine(CountFrames(&frames));
    StepSeconds(0.5f);
    // Counted while the sound is still playing, so that its leaving the scene lowers the count by
    // exactly one.
    const int roots = world().persistentScene().rootCount();
    instance->Stop();
    Step();
    EXPECT_FALSE(first) << "an ended play reads as none";
    EXPECT_EQ(SoundLibrary::IdleCount(), 1);
    EXPECT_EQ(world().persistentScene().rootCount(), roots - 1) << "an idle sound is out of play";
    EXPECT_TRUE(PersistentStates(world(), "DontDestroyOnLoad/Sound Buzz").empty());

    // The cart is moved away from where the next plays are placed, so an instance still following
    // it would be seen at the wrong position.
    cart->transform().SetPosition({5, 5, 0});
    PlayOptions plain;
    // A fixed pitch for both plays keeps their sample positions comparable.
    plain.pitch = 1.0f;
    PlayResult again = SoundLibrary::PlayAt("Buzz", {2, 3, 0}, plain);
    // Only one instance was idle and the play before took it, so this one is new and serves as the
    // reference for a clean state.
    PlayResult fresh = SoundLibrary::PlayAt("Buzz", {2, 3, 0}, plain);
    ASSERT_TRUE(again);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(again.actingVariation.get(), instance) << "the ended instance is taken again";
    EXPECT_NE(fresh.actingVariation.get(), instance);
    EXPECT_FALSE(first) << "the first play's result stays none while its instance plays again";
    EXPECT_EQ(SoundLibrary::IdleCount(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(again.actingVariation->transform().position(), Vector3(2, 3, 0))
        << "it follows the cart no more";
    EXPECT_EQ(again.actingVariation->source()->volume, 1.0f) << "nor fades";
    // A leftover delay or pitch would put the reused instance at another sample than the new one
    // started in the same frame.
    EXPECT_EQ(again.actingVariation->source()->timeSamples(), fresh.actingVariation->source()->timeSamples());
    EXPECT_EQ(again.actingVariation->groupName(), "Buzz");
    const int counted = frames;
    ASSERT_GT(counted, 0);
    Step(3);
    EXPECT_EQ(frames, counted) << "what its last play's caller started on it stopped at its end";
    // What the state hash sees of it is what it sees of a new one: settings, layer, transform.
    const auto states = PersistentStates(world(), "DontDestroyOnLoad/Sound Buzz/Buzz0");
    // Both instances must be found, or the comparison would prove nothing; their paths were
    // removed so that only their state is compared.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], states[1]) << states[0].dump() << "\n" << states[1].dump();
}

// A sound object a caller has changed, or one past the pool's room, is destroyed when it ends.
TEST_F(SoundLibraryTest, OnlyUnchangedSoundsGoBackAndOnlyAsManyAsThePoolHolds) {
    AddGroup("Tick", VariationOrder::InOrder, 1, true);
    struct Case {
        const char* change;
        // Lambdas without captures convert to this plain function pointer.
        void (*apply)(SceneObject& sound, SceneObject& other);
    };
    const Case cases[] = {
        {"a part added", [](SceneObject& sound, SceneObject&) { sound.AddComponent<AudioListener>(); }},
        {"a child given",
         [](SceneObject& sound, SceneObject& other) { other.transform().SetParent(&sound.transform()); }},
        {"put under another",
         [](SceneObject& sound, SceneObject& other) { sound.transform().SetParent(&other.transform()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        PlayResult r = SoundLibrary::Play("Tick");
        ASSERT_TRUE(r);
        // The handle is to the scene object, not the instance: a play's result reads as none even
        // when its object is kept idle, so only this tells destroyed from kept.
        Handle<SceneObject> sound(&r.actingVariation->sceneObject());
        // The change is made while the sound plays, because whether the object may be kept is seen
        // when it ends.
        c.apply(*sound, *Make("other"));
        r.actingVariation->Stop();
        Step();
        EXPECT_FALSE(sound);
        EXPECT_EQ(SoundLibrary::IdleCount(), 0);
    }
    std::vector<PlayResult> many;
    // The sounds loop, so all of them are playing at once and none can reuse another. When they
    // stop together, five more end than the pool keeps for a variation.
    for (int i = 0; i < SoundLibrary::IdlePerVariation + 5; ++i) many.push_back(SoundLibrary::Play("Tick"));
    SoundLibrary::StopGroup("Tick");
    Step();
    EXPECT_EQ(SoundLibrary::IdleCount(), SoundLibrary::IdlePerVariation);
}

TEST(SoundLibraryFile, GroupFilesLoadAndAMalformedOneNamesItsField) {
    // The real clip's bytes are read before the temporary content folder is set up, then written
    // there as Coin.wav.
    const auto click = Files::ReadAllBytes(Content::ResourcesFolder() / "Audio/Sfx/UIClick.wav");
    ASSERT_TRUE(click);
    ContentFolder content;
    content.Write("Resources/Audio/Coin.wav", std::string(click.Value().begin(), click.Value().end()));
    content.Write("Resources/Audio/Mixer.json", R"({"groups": [{"name": "Master"}, {"name": "SFX"}]})");
    content.Write("Resources/Audio/SoundGroups/Good.json", R"({
      "buses": [{"name": "SFX", "group": "SFX"}],
      "groups": [{"name": "Coin", "bus": "SFX", "order": "inOrder", "maxDistance": 12,
                  "variations": [{"name": "Coin1", "clip": "Audio/Coin", "volume": 0.8, "pitch": [0.9, 1.1]},
                                 {"name": "Coin2", "clip": "Audio/Coin", "loop": true}]}]})");
    // The first group is valid and the second has an unknown order, to show that one bad field
    // costs the whole file.
    content.Write("Resources/Audio/SoundGroups/Bad.json", R"({"groups": [{"name": "Fine",
        "variations": [{"name": "x", "clip": "Audio/Coin"}]}, {"name": "Odd", "order": "sideways",
        "variations": [{"name": "y", "clip": "Audio/Coin"}]}]})");
    World world;
    SoundLibrary::Reset();
    // The capture opens before the first lookup, which is when the group files are loaded, so the
    // error about Bad.json falls inside it.
    LogCapture log;
    const SoundGroup* coin = SoundLibrary::FindGroup("Coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->order, VariationOrder::InOrder);
    EXPECT_EQ(coin->maxDistance, 12.0f);
    ASSERT_EQ(coin->variations.size(), 2u);
    EXPECT_EQ(coin->variations[0].volume, 0.8f);
    // The two numbers of the pitch array become the lower and upper bound.
    EXPECT_EQ(coin->variations[0].pitchMin, 0.9f);
    EXPECT_EQ(coin->variations[0].pitchMax, 1.1f);
    EXPECT_TRUE(coin->variations[1].loop);
    SoundBus* bus = SoundLibrary::FindBus("SFX");
    ASSERT_TRUE(bus);
    // The bus names its mixer group as text; here it has been resolved to the group of that name
    // in Mixer.json.
    ASSERT_TRUE(bus->outputGroup);
    EXPECT_EQ(bus->outputGroup->name(), "SFX");
    // Routing a bus elsewhere moves the sounds playing through it too.
    PlayResult played = SoundLibrary::Play("Coin");
    ASSERT_TRUE(played);
    EXPECT_EQ(played.actingVariation->source()->outputAudioMixerGroup.get(), bus->outputGroup.get());
    AudioMixerGroup* master = SoundLibrary::mixer()->FindGroup("Master");
    // The sound is already playing when the bus is rerouted, and its source is expected to change
    // without a new play.
    SoundLibrary::SetBusOutput("SFX", master);
    EXPECT_EQ(played.actingVariation->source()->outputAudioMixerGroup.get(), master);

    EXPECT_FALSE(SoundLibrary::HasGroup("Fine")) << "a file with a bad field loads none of its groups";
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    // The error gives the file and the path to the field, with groups counted from zero, so the
    // second group is groups[1].
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Resources/Audio/SoundGroups/Bad.json: groups[1].order: 'sideways'"))
        << log.Messages()[0];
    // Clears what was loaded from the temporary folder so that later tests do not find it.
    SoundLibrary::Reset();
}
