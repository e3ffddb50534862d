/*
 * Drives tweens and sequences frame by frame and checks the values they write, the callbacks they
 * run and when their handles die. A tween reads and writes its value through a getter and a
 * setter, or through a scene object for the shortcuts, and moves on when the world steps. With
 * frames of 0.25 s, Step(4) is one second of tween time, which is the key to the step counts
 * below. Handles configure a tween before its first step and control it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "ExpectNear.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"
#include "engine/tween/SceneTween.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Frames of a quarter second keep the clock sums exact.
class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameDelta(0.25f);
    }
    // The tween keeps a reference to the value, so the variable has to outlive it or the tween has
    // to be finished or killed first.
    TweenHandle FloatTween(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TweenTest, EveryEaseLandsExactlyOnItsEnds) {
    // Walks the enum by number, so it relies on Linear to InOutBounce being contiguous from 0 with
    // InOutBounce last. An ease added after it would go untested.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
    }
    // An end value that start + (end - start) * 1 misses by a rounding step.
    float value = 0.1f;
    FloatTween(value, 0.7f, 1.0f).SetEase(Ease::OutElastic);
    Step(4);
    EXPECT_EQ(value, 0.7f);
}

TEST_F(TweenTest, EasesShapeTheWayBetween) {
    struct Row {
        Ease ease;
        float half;  // eased progress at t = 0.5
    };
    // At t = 0.5 the powers are easy to verify: InQuart is 0.5^4 = 0.0625, OutQuad is 1 - 0.5^2 =
    // 0.75 and OutSine is sin(45 degrees). OutBounce is in its second arc there: 7.5625 * (0.5 -
    // 1.5 / 2.75)^2 + 0.75 = 0.765625.
    const Row rows[] = {{Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
                        {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},     {Ease::OutSine, 0.70710678f},
                        {Ease::InQuart, 0.0625f}, {Ease::OutBounce, 0.765625f}};
    for (const Row& row : rows) EXPECT_NEAR(Evaluate(row.ease, 0.5f), row.half, 1e-5f) << int(row.ease);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, DelayThenLinearProgressThenCompleteOnce) {
    float value = 0.0f;
    int completed = 0;
    int played = 0;
    TweenHandle t = FloatTween(value, 10.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetDelay(0.5f)
                        .OnPlay([&] { ++played; })
                        .OnComplete([&] { ++completed; });
    Step(2);  // the delay
    EXPECT_EQ(value, 0.0f);
    // OnPlay belongs to the end of the delay, not to the creation of the tween: it has run by 0.5
    // s although the value has not moved yet.
    EXPECT_EQ(played, 1);
    Step(2);
    EXPECT_FLOAT_EQ(value, 5.0f);
    Step(2);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());  // auto-killed
    Step(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    struct Row {
        int loops;
        LoopType type;
        float end;
    };
    // An even number of yoyo loops ends at the start value, an odd number at the end value, and
    // restarting loops end at the end value.
    const Row rows[] = {{2, LoopType::Yoyo, 0.0f}, {3, LoopType::Yoyo, 4.0f}, {2, LoopType::Restart, 4.0f}};
    for (const Row& row : rows) {
        float value = 0.0f;
        int completed = 0;
        FloatTween(value, 4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(row.loops, row.type).OnComplete([&] {
            ++completed;
        });
        Step(6);  // 1.5 s: halfway through the second loop
        // The same for both types: a yoyo is halfway back from 4, a restart halfway up from 0.
        EXPECT_FLOAT_EQ(value, 2.0f) << row.loops;
        // Runs past the end on purpose (14 steps where two loops need 8), so a second completion
        // would be counted.
        Step(4 * row.loops);
        EXPECT_EQ(value, row.end) << row.loops;
        EXPECT_EQ(completed, 1) << row.loops;
    }
}

TEST_F(TweenTest, EndlessLoopNeverCompletes) {
    float value = 0.0f;
    bool completed = false;
    TweenHandle t =
        FloatTween(value, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    Step(100);
    t.Complete();  // ignored for endless tweens
    Step();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, KillByIdOrTargetStopsWithoutCompleting) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    int completed = 0, killed = 0;
    SceneObject* obj = Make("obj");
    FloatTween(a, 1.0f, 1.0f).SetId(7).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    FloatTween(b, 1.0f, 1.0f).SetId("hover").OnComplete([&] { ++completed; });
    FloatTween(c, 1.0f, 1.0f).SetTarget(obj->transform()).OnComplete([&] { ++completed; });
    Step();
    EXPECT_TRUE(Tweens::IsTweening(7));
    // Kill returns how many tweens it stopped. Number ids, string ids and targets each match just
    // their own tween here, and a second Kill(7) finds nothing.
    EXPECT_EQ(Tweens::Kill(7), 1);
    EXPECT_EQ(Tweens::Kill("hover"), 1);
    EXPECT_EQ(Tweens::Kill(obj->transform()), 1);
    EXPECT_EQ(Tweens::Kill(7), 0);
    // Snapshot of the partly eased values: eight more frames would carry a surviving tween to its
    // end, so equality afterwards shows that nothing writes any more.
    const float at[] = {a, b, c};
    Step(8);
    EXPECT_EQ(a, at[0]);
    EXPECT_EQ(b, at[1]);
    EXPECT_EQ(c, at[2]);
    EXPECT_LT(a, 1.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(Tweens::IsTweening(7));
    // Kill with completion jumps to the end first.
    float d = 0.0f;
    FloatTween(d, 3.0f, 1.0f).SetId(8).OnComplete([&] { ++completed; });
    // No step comes between creation and kill, so even a tween that has not run yet writes its end
    // value and runs OnComplete.
    Tweens::Kill(8, true);
    EXPECT_EQ(d, 3.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    float scaled = 0.0f, unscaled = 0.0f;
    FloatTween(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTween(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    // Scaled frames now last 0 s while unscaled ones still last 0.25 s, hence 2 * 0.25 = 0.5 for
    // the unscaled tween.
    Time::SetTimeScale(0.0f);
    Step(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    // The time scale is global state and is set back for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, KeptTweenRestartsRewindsPlaysBackwardsAndTakesNewEnds) {
    float value = 0.0f;
    int completed = 0;
    // Without SetAutoKill(false) the tween would be killed on completion and the later calls on
    // the handle would have nothing to control.
    TweenHandle t = FloatTween(value, 8.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
        ++completed;
    });
    Step(4);
    EXPECT_EQ(value, 8.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());

    t.PlayBackwards();
    Step(2);
    EXPECT_FLOAT_EQ(value, 4.0f);
    Step(2);
    EXPECT_EQ(value, 0.0f);  // back at the start: stops there
    EXPECT_FALSE(t.IsPlaying());
    // Arriving at the start while playing backwards does not count as a completion.
    EXPECT_EQ(completed, 1);

    t.Restart();
    Step(2);
    EXPECT_FLOAT_EQ(value, 4.0f);  // the start value stays the first one read
    t.Rewind();
    EXPECT_EQ(value, 0.0f);
    Step(2);
    EXPECT_EQ(value, 0.0f);  // rewound means paused

    value = 2.0f;
    // The duration of -1 keeps the old one second. With the start snapped to 2, half a second
    // gives 2 + (6 - 2) * 0.5 = 4.
    t.ChangeEndValue(6.0f, -1.0f, true);  // new end, start snapped to the current value
    t.Restart();
    Step(2);
    EXPECT_FLOAT_EQ(value, 4.0f);
    // A float tween takes its ends from the first component of the Color. The call also sets the
    // tween back to its beginning without a Restart: one second of two gives 15, whereas going on
    // from the earlier 0.5 s would give 17.5.
    t.ChangeValues(Color(10.0f, 0, 0, 0), Color(20.0f, 0, 0, 0), 2.0f);
    Step(4);
    EXPECT_FLOAT_EQ(value, 15.0f);
}

TEST_F(TweenTest, RelativeAndSpeedBasedAreMeasuredFromTheStart) {
    Transform& a = Make("mover")->transform();
    Transform& b = Make("riser")->transform();
    a.SetPosition({1.0f, 2.0f, 0.0f});
    b.SetLocalPosition({0.0f, 2.0f, 0.0f});
    // 4 units at 2 units per second: 2 s.
    TweenHandle move = Tweens::Move(a, {5.0f, 2.0f, 0.0f}, 2.0f).SetSpeedBased().SetEase(Ease::Linear);
    // Relative means the 3 is added to the starting height: 2 + 3 = 5.
    Tweens::MoveLocalY(b, 3.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    Step(4);
    EXPECT_FLOAT_EQ(move.Duration(), 2.0f);
    ExpectNear(a.position(), {3.0f, 2.0f, 0.0f});
    ExpectNear(b.localPosition(), {0.0f, 5.0f, 0.0f});
    Step(4);
    ExpectNear(a.position(), {5.0f, 2.0f, 0.0f});
}

TEST_F(TweenTest, ShortcutsReachTheirTargets) {
    SceneObject* obj = Make("shape");
    auto* renderer = obj->AddComponent<SpriteRenderer>();
    Transform& t = obj->transform();
    Tweens::Scale(t, 2.0f, 1.0f);
    Tweens::RotateZ(t, 90.0f, 1.0f);
    Tweens::MoveX(t, -3.0f, 1.0f);
    Tweens::FadeSprite(*renderer, 0.25f, 1.0f);
    auto* holder = Make("holder")->AddComponent<SceneTween>();  // any registered float member
    holder->kind = SceneTween::Kind::Scale;
    // The member is looked up by its registered name, so a renamed field is noticed at run time
    // and not by the compiler.
    Tweens::FloatProperty(*holder, "duration", 5.0f, 1.0f);
    Step(4);
    ExpectNear(t.localScale(), {2.0f, 2.0f, 2.0f});
    EXPECT_NEAR(t.eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(t.position().x, -3.0f);
    ExpectNear(renderer->color, {1.0f, 1.0f, 1.0f, 0.25f});
    EXPECT_EQ(holder->duration, 5.0f);
    // Has to exist before the failing call to hear its error. It hides the fixture's own log in
    // this scope.
    LogCapture log;
    EXPECT_FALSE(Tweens::FloatProperty(t, "nothing", 1.0f, 1.0f).IsActive());
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Transform has no readable and writable float member 'nothing'"));
}

TEST_F(TweenTest, PunchAndShakeMoveAwayAndEndWhereTheyBegan) {
    SceneObject* obj = Make("hit");
    Transform& t = obj->transform();
    t.SetLocalPosition({1.0f, 1.0f, 0.0f});
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.0f}, 1.0f, 3, 0.5f);
    Tweens::ShakePosition(t, 1.0f, {0.3f, 0.3f, 0.0f}, 10);
    float maxScale = 1.0f, maxOffset = 0.0f;
    // Samples at 0.25, 0.5 and 0.75 s, while both effects are still under way. The fourth step
    // below reaches their one-second end, where the original values must be back.
    for (int i = 0; i < 3; ++i) {
        Step();
        maxScale = std::max(maxScale, t.localScale().x);
        maxOffset = std::max(maxOffset, (t.localPosition() - Vector3(1.0f, 1.0f, 0.0f)).magnitude());
    }
    EXPECT_GT(maxScale, 1.0f);
    EXPECT_GT(maxOffset, 0.0f);
    // The strength holds per axis, so the offset can be as long as 0.3 * sqrt(2), about 0.42. The
    // factor 1.5 leaves room for that diagonal.
    EXPECT_LE(maxOffset, 0.3f * 1.5f);
    Step();
    ExpectNear(t.localScale(), {1.0f, 1.0f, 1.0f});
    ExpectNear(t.localPosition(), {1.0f, 1.0f, 0.0f});
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenSilently) {
    SceneObject* obj = Make("doomed");
    int calls = 0;
    TweenHandle t =
        Tweens::MoveY(obj->transform(), 5.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    // The scale lasts 4 s and the test runs 2.25 s, so the sequence can't be found active or
    // inactive merely because its time was up.
    SequenceHandle s = Tweens::NewSequence();
    s.Append(Tweens::Scale(obj->transform(), 3.0f, 4.0f));
    Step();
    Object::Destroy(obj);
    Step(8);  // would write through freed transforms without the target check
    EXPECT_FALSE(t.IsActive());
    // Both callbacks share the counter: losing the target runs neither OnComplete nor OnKill,
    // unlike an explicit Kill.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(s.IsActive());  // the sequence itself has no target and carries on
}

TEST_F(TweenTest, SequenceRunsItsTimelineAndCallbacksInOrder) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    auto note = [this](std::string s) { return [this, s] { log.push_back(s); }; };
    SequenceHandle inner = Tweens::NewSequence();
    inner.AppendCallback(note("inner start")).Append(FloatTween(c, 1.0f, 0.5f).OnComplete(note("c done")));
    SequenceHandle seq = Tweens::NewSequence();
    // Append starts at the current end, Join at the start of the last appended tween. So a runs 0
    // to 1 s, b 0 to 0.5 s, the interval lasts until 1.5 s, and inner fills 1.5 to 2 s.
    // InsertCallback takes an absolute time and leaves the length alone.
    seq.AppendCallback(note("start"))
        .Append(FloatTween(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete(note("a done")))
        .Join(FloatTween(b, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete(note("b done")))
        .AppendInterval(0.5f)
        .AppendCallback(note("after interval"))
        .Append(inner)
        .InsertCallback(0.75f, note("at 0.75"))
        .OnPlay(note("play"))
        .OnComplete(note("complete"));
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    Step(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 2.0f);
    Step(20);  // every later event in one long frame still comes in time order
    // Events due at the same moment keep the order they were added: "after interval" and "inner
    // start" both fall at 1.5 s. The sequence's own "play" comes before its first callback and
    // "complete" after its last child.
    const std::vector<std::string> expected = {"play",           "start",       "b done", "at 0.75", "a done",
                                               "after interval", "inner start", "c done", "complete"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(seq.IsActive());
    // Finishing the outer sequence also releases the nested one and the children.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceLoopsReplayCallbacksAndKillTakesChildren) {
    float a = 0.0f;
    int starts = 0, childKills = 0;
    SequenceHandle seq = Tweens::NewSequence();
    TweenHandle child =
        FloatTween(a, 1.0f, 1.0f).SetEase(Ease::Linear).SetId("child").OnKill([&] { ++childKills; });
    seq.AppendCallback([&] { ++starts; }).Append(child).SetLoops(-1, LoopType::Restart).SetId("loop");
    Step(10);  // 2.5 s: third loop
    // The callback at time 0 runs once per loop: at 0, 1 and 2 s.
    EXPECT_EQ(starts, 3);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(Tweens::Kill("child"), 0);  // the sequence controls its children
    Tweens::Kill("loop");
    EXPECT_FALSE(child.IsActive());
    // Killing the sequence runs the child's own OnKill, once.
    EXPECT_EQ(childKills, 1);
}

TEST_F(TweenTest, YoyoSequenceRunsBackToItsStart) {
    float a = 0.0f;
    SequenceHandle seq = Tweens::NewSequence();
    // The whole timeline is mirrored on the second loop, so the child runs from 4 back to 0. At
    // 1.5 s it is halfway back, at 2.
    seq.Append(FloatTween(a, 4.0f, 1.0f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    Step(6);
    EXPECT_FLOAT_EQ(a, 2.0f);
    Step(2);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SceneTweenPlaysOnEnableAndAnswersControls) {
    LoadSceneJson(R"({"objects": [{"name": "Icon", "transform": {"position": [0, 0, 0]},
        "components": [{"type": "SceneTween", "fields": {"kind": "Move", "endValue": [4, 0, 0], "duration": 1,
                        "ease": "Linear", "delay": 0.5, "id": "icon"}}]}]})");
    SceneObject* icon = SceneObject::Find("Icon");
    ASSERT_NE(icon, nullptr);
    auto* tween = icon->GetComponent<SceneTween>();
    int completed = 0;
    tween->completed.Add([&] { ++completed; });
    // One second less the 0.5 s delay is half of the one-second move: x = 2.
    Step(4);
    EXPECT_FLOAT_EQ(icon->transform().position().x, 2.0f);
    // Writes the end value and raises the event immediately, with no step between. The tween stays
    // usable, as the Restart below shows.
    tween->Complete();
    EXPECT_FLOAT_EQ(icon->transform().position().x, 4.0f);
    EXPECT_EQ(completed, 1);
    tween->delay = 0.0f;
    tween->duration = 2.0f;
    // Restart picks up the changed fields and begins from x = 0 again: one second of two makes 2.
    tween->Restart();
    Step(4);
    EXPECT_FLOAT_EQ(icon->transform().position().x, 2.0f);
    tween->SetEnabled(false);
    Step(4);
    EXPECT_FLOAT_EQ(icon->transform().position().x, 2.0f);
    // Disabling pauses the tween and does not kill it. The paused tween is found just when the
    // second argument asks for it.
    EXPECT_TRUE(Tweens::IsTweening("icon", true));
    EXPECT_FALSE(Tweens::IsTweening("icon"));
}
