/*
 * Checks named views, game events, the back button and popups through their shared registries.
 * Views are found by category and name, fade through a CanvasGroup over their duration, and report
 * their states as they go. Fades advance with stepped time, so the tests either step past the
 * duration or use a duration of zero to finish at once. Log handlers and popup templates are set
 * globally and have to be put back before a test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Views.h"

using namespace engine;

namespace {

class ViewsTest : public UiTest {
protected:
    // One duration serves both show and hide. Category and name are what Show, Hide and IsVisible
    // later look the view up by, so the pair should be unique within a test.
    View* MakeView(const std::string& category, const std::string& name, float duration = 0.5f) {
        SceneObject* o = MakeRect(category + "/" + name, 0, 0, 100, 100);
        auto* v = o->AddComponent<View>();
        v->category = category;
        v->viewName = name;
        v->showDuration = v->hideDuration = duration;
        return v;
    }
    Views& views() { return *Views::Current(); }
};

TEST_F(ViewsTest, AnimatedShowAndHideReportStatesInOrder) {
    View* pause = MakeView("Menus", "Pause");
    std::vector<ViewState> states;
    pause->stateChanged.Add([&](ViewState s) { states.push_back(s); });
    EXPECT_EQ(pause->state(), ViewState::Hidden);

    ASSERT_TRUE(views().Show("Menus", "Pause"));
    EXPECT_TRUE(views().IsVisible("Menus", "Pause")) << "a showing view counts as visible";
    // Half of the 0.5 second fade. The wide bounds of 0.2 to 0.8 leave room for easing and for
    // rounding to whole frames.
    StepSeconds(0.25f);
    const float half = pause->sceneObject().GetComponent<CanvasGroup>()->alpha;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    // Brings the total to 0.55 seconds, just past the fade, so the view is Visible before Hide is
    // called. Hiding earlier would drop that state from the list.
    StepSeconds(0.3f);
    views().Hide("Menus", "Pause");
    EXPECT_TRUE(pause->IsHiding());
    StepSeconds(0.6f);
    EXPECT_EQ(states, (std::vector<ViewState>{ViewState::Showing, ViewState::Visible, ViewState::Hiding,
                                              ViewState::Hidden}));
    EXPECT_FALSE(views().IsVisible("Menus", "Pause"));
    EXPECT_EQ(pause->sceneObject().GetComponent<CanvasGroup>()->alpha, 0.0f);

    states.clear();
    // The instant flag skips the states in between, so Showing and Hiding are not reported
    // although the view has a duration.
    pause->Show(true);
    pause->Hide(true);
    EXPECT_EQ(states, (std::vector<ViewState>{ViewState::Visible, ViewState::Hidden})) << "instant";
}

TEST_F(ViewsTest, AnimationsRunThroughAPausedGameWhenIgnoringTheTimeScale) {
    View* v = MakeView("Menus", "Pause");
    // With the game clock stopped, the fade can finish only on unscaled time, which is how the
    // views run until ignoreTimeScale is cleared below.
    world().clock().timeScale = 0.0f;
    v->Show();
    StepSeconds(0.6f);
    EXPECT_EQ(v->state(), ViewState::Visible);

    views().ignoreTimeScale = false;
    v->Hide();
    StepSeconds(0.6f);
    EXPECT_EQ(v->state(), ViewState::Hiding) << "on scaled time a paused game holds the fade";
    world().clock().timeScale = 1.0f;
}

TEST_F(ViewsTest, VisibleViewsKeepTheOrderTheyWereShownIn) {
    // Zero durations make the views visible within the call to Show, so no stepping is needed
    // here.
    View* hud = MakeView("Hud", "Main", 0.0f);
    View* pause = MakeView("Menus", "Pause", 0.0f);
    View* settings = MakeView("Menus", "Settings", 0.0f);
    // The views are shown in a different order from the one they were made in, so the result
    // cannot be creation order by chance.
    views().Show("Menus", "Settings");
    views().Show("Hud", "Main");
    views().Show("Menus", "Pause");
    EXPECT_EQ(views().VisibleViews(), (std::vector<View*>{settings, hud, pause}));
    views().HideCategory("Menus");
    EXPECT_EQ(views().VisibleViews(), (std::vector<View*>{hud}));

    std::vector<std::string> logged;
    // The handler refers to the local `logged`, so the previous one is put back straight after the
    // call and before an assertion can leave the test.
    auto previous = Log::SetHandler([&](const LogEntry& e) { logged.push_back(e.message); });
    EXPECT_FALSE(views().Show("Menus", "Missing"));
    Log::SetHandler(previous);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Menus/Missing"), std::string::npos);
}

TEST_F(ViewsTest, GameEventsReachTheirListenersByName) {
    std::vector<std::string> heard;
    views().ListenGameEvent("OpenPauseMenu", [&] { heard.push_back("open A"); });
    // The token tells this listener from the other one under the same name; stopping it leaves
    // "open A" in place.
    const EventToken b = views().ListenGameEvent("OpenPauseMenu", [&] { heard.push_back("open B"); });
    views().ListenGameEvent("UnpauseGame", [&] { heard.push_back("unpause"); });
    // A listener with an owner lives as long as that object and needs no token to be removed.
    SceneObject* owner = Make("owner");
    views().ListenGameEvent("ClosePauseMenu", owner, [&] { heard.push_back("close"); });

    views().SendGameEvent("OpenPauseMenu");
    views().SendGameEvent("OpenTowerUpgradesMenu");  // nobody listens
    views().StopListening("OpenPauseMenu", b);
    views().SendGameEvent("OpenPauseMenu");
    views().SendGameEvent("UnpauseGame");
    views().SendGameEvent("ClosePauseMenu");
    // Destroy takes effect during the Step that follows. The second "ClosePauseMenu" then finds no
    // listener, so "close" is recorded once for two sends.
    Object::Destroy(owner);
    Step();
    views().SendGameEvent("ClosePauseMenu");
    EXPECT_EQ(heard, (std::vector<std::string>{"open A", "open B", "open A", "unpause", "close"}));
}

TEST_F(ViewsTest, TheBackButtonActsForTheLastVisibleViewWhileEnabled) {
    View* pause = MakeView("Menus", "Pause", 0.0f);
    pause->backAction = BackAction::SendGameEvent;
    pause->backGameEvent = "UnpauseGame";
    View* settings = MakeView("Menus", "Settings", 0.0f);
    settings->backAction = BackAction::Hide;
    View* hud = MakeView("Hud", "Main", 0.0f);
    int unpaused = 0;
    views().ListenGameEvent("UnpauseGame", [&] { ++unpaused; });

    pause->Show();
    settings->Show();
    // The hud is the last one shown, so the search starts there, passes over it and finds
    // `settings`. Back hides that view, which makes `pause` the next to answer.
    hud->Show();  // no back action: skipped
    EXPECT_TRUE(views().ExecuteBackButton());
    EXPECT_FALSE(settings->IsVisible());
    // The event only counts here and does not hide `pause`, so the same view answers again at the
    // end and the count goes from 1 to 2.
    events->Cancel();  // the cancel action is the back button
    EXPECT_EQ(unpaused, 1);

    views().DisableBackButton();
    // The false result says that nothing was done, and the unchanged count confirms it.
    EXPECT_FALSE(views().ExecuteBackButton());
    EXPECT_EQ(unpaused, 1);
    views().EnableBackButton();
    EXPECT_TRUE(views().ExecuteBackButton());
    EXPECT_EQ(unpaused, 2);
}

TEST_F(ViewsTest, APopupFromATemplateShowsItsLabelsAndButtons) {
    SceneObject* tmpl = MakeRect("ConfirmTemplate", 0, 0, 200, 120);
    auto* popupTemplate = tmpl->AddComponent<PopupTemplate>();
    for (int i = 0; i < 2; ++i) {
        // The labels sit at y = 80 and y = 50, above the buttons, which take y from 0 to 30 at x =
        // 0 and x = 100.
        SceneObject* l =
            MakeRect("label" + std::to_string(i), 0, 80.0f - 30 * i, 200, 30, &tmpl->transform());
        popupTemplate->labels.push_back(l->AddComponent<Text>());
    }
    for (int i = 0; i < 2; ++i) {
        SceneObject* b = MakeRect("button" + std::to_string(i), 100.0f * i, 0, 100, 30, &tmpl->transform());
        b->AddComponent<Image>();
        popupTemplate->buttons.push_back(b->AddComponent<Button>());
        MakeRect("text", 0, 0, 100, 30, &b->transform())->AddComponent<Text>();
    }
    tmpl->SetActive(false);
    // The registry is static and refers to an object of this test's scene, hence the
    // ClearTemplates at the end.
    Popups::RegisterTemplate("Confirm", *tmpl);

    int confirmed = 0;
    PopupContent content;
    // Content is matched to the template by position: two texts fill both labels, while the single
    // button entry fills the first button and leaves the second without content.
    content.labels = {"退出游戏？", "进度已保存"};
    content.buttons = {{"确定", [&] { ++confirmed; }}};
    PopupTemplate* popup = Popups::Show("Confirm", content, canvas->transform());
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->sceneObject().activeSelf()) << "shown from an inactive template";
    EXPECT_NE(popup, popupTemplate);
    // The popup's lists must point at its own copies of the labels. If they still pointed into the
    // template, the check on the template's empty text below would fail.
    EXPECT_EQ(popup->labels[0]->text(), "退出游戏？");
    EXPECT_EQ(popup->labels[1]->text(), "进度已保存");
    EXPECT_EQ(popup->buttons[0]->sceneObject().GetComponentInChildren<Text>()->text(), "确定");
    EXPECT_FALSE(popup->buttons[1]->sceneObject().activeSelf()) << "a button without content is hidden";
    EXPECT_EQ(popupTemplate->labels[0]->text(), "") << "the template is untouched";
    EXPECT_TRUE(Popups::IsVisible());

    // (50, 15) is the middle of the first button. Its action runs within the click, and the Step
    // after it lets the popup go away.
    events->Click({50, 15});
    EXPECT_EQ(confirmed, 1);
    Step();
    EXPECT_FALSE(Popups::IsVisible()) << "the button hides the popup";

    std::vector<std::string> logged;
    auto previous = Log::SetHandler([&](const LogEntry& e) { logged.push_back(e.message); });
    // An unknown template name gives null and one log entry that contains the name, so callers
    // have to check the result.
    EXPECT_EQ(Popups::Show("Nope", content, canvas->transform()), nullptr);
    Log::SetHandler(previous);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Nope"), std::string::npos);
    Popups::ClearTemplates();
}

}  // namespace
