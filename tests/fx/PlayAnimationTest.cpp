#include <gtest/gtest.h>

#include <memory>

#include "EngineTest.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/PlayAnimation.h"

using namespace engine;
using namespace Gravik;

namespace {

struct CountAction : IMachineAction {
    int* runs;
    explicit CountAction(int* runs) : runs(runs) {}
    void DoAction() override { ++*runs; }
};

class PlayAnimationTest : public EngineTest {
protected:
    // A sprite with a clip player, set up before it is made; it plays as it starts.
    PlayAnimation* Player(void (*set)(PlayAnimation&)) {
        SceneObject* o = Make("Effect");
        o->SetActive(false);
        o->AddComponent<SpriteRenderer>();
        auto* player = o->AddComponent<PlayAnimation>();
        set(*player);
        o->SetActive(true);
        return player;
    }
};

// The spark clip lasts 0.25 s: a once-play shows it at once and ends right after its completion.
TEST_F(PlayAnimationTest, AOncePlayEndsAfterItsClip) {
    static int runs;
    runs = 0;
    PlayAnimation* player = Player([](PlayAnimation& p) {
        p.Animation = "Animations/Effects/Spark";
        p.PlayOnce = true;
        p.OnComplete = std::make_shared<CountAction>(&runs);
    });
    Step();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->CurrentAnimation(), "Animations/Effects/Spark");
    EXPECT_TRUE(player->GetComponent<SpriteRenderer>()->enabled());
    StepSeconds(0.2f);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(runs, 0);
    StepSeconds(0.1f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(runs, 1);
    player->HideNow();
    EXPECT_FALSE(player->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_EQ(player->GetComponent<SpriteRenderer>()->color.a, 0.0f);
}

// A random player takes one of its clips and keeps taking one at the end of each.
TEST_F(PlayAnimationTest, ARandomPlayerKeepsPickingClips) {
    PlayAnimation* player = Player([](PlayAnimation& p) {
        p.Random = true;
        p.Animations = {"Animations/Effects/Spark", "Animations/Effects/Puff"};
    });
    Step();
    EXPECT_TRUE(player->IsPlaying());
    bool seen[2] = {false, false};
    for (int i = 0; i < 40; ++i) {
        StepSeconds(0.1f);
        seen[player->CurrentAnimation() == "Animations/Effects/Spark" ? 0 : 1] = true;
    }
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(seen[0] && seen[1]);
}

// Without a clip nothing is scheduled and the fault is said once, however often it plays.
TEST_F(PlayAnimationTest, APlayerWithoutAClipLogsOnce) {
    for (bool random : {false, true}) {
        LogCapture log;
        PlayAnimation* player = Player(random ? [](PlayAnimation& p) { p.Random = true; }
                                              : [](PlayAnimation& p) { p.PlayOnce = true; });
        Step();
        player->Play();
        StepSeconds(1.0f);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(log.Count(LogType::Error), 1u);
    }
}

}  // namespace
