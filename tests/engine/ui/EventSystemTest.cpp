/*
 * Feeds synthetic pointer, navigation and submit calls into the event system and checks who hears
 * them, what ends up selected and how widget values change. Tests lay out rectangles on the
 * fixture's canvas, send input through `events`, then read counters or lists that the widgets'
 * callbacks filled. Whether a point hits follows from the rectangle's corner and size, since
 * canvas units are pixels from the bottom-left. The callbacks hold pointers or references to test
 * locals, so those locals must live until the last input is sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// Records the pointer events it hears.
class Recorder : public PointerHandler {
public:
    // Names in order of arrival, so one comparison checks both which events came and their
    // sequence.
    std::vector<std::string> heard;
    void OnPointerDown(const PointerEventData&) override { heard.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { heard.push_back("up"); }
    void OnPointerEnter(const PointerEventData&) override { heard.push_back("enter"); }
    void OnPointerExit(const PointerEventData&) override { heard.push_back("exit"); }
    void OnPointerClick(const PointerEventData&) override { heard.push_back("click"); }
};

class EventSystemTest : public UiTest {
protected:
    // The button covers x to x + 40 and y to y + 20: placed at (100, 100) it ends at (140, 120),
    // and (120, 110) is its middle. The Image gives the pointer a graphic to hit. `clicks` is kept
    // as a bare pointer by the handler, so the counter must outlive the button's last click.
    Button* MakeButton(const std::string& name, float x, float y, int* clicks) {
        SceneObject* o = MakeRect(name, x, y, 40, 20);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick.Add([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(EventSystemTest, AClickAtTheButtonFiresItOnce) {
    int clicks = 0;
    Button* button = MakeButton("ok", 100, 100, &clicks);
    events->Click({120, 110});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->currentSelectedGameObject(), &button->sceneObject()) << "pressing selects";

    events->Click({10, 10});
    EXPECT_EQ(clicks, 1) << "a click elsewhere";
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "pressing empty space clears the selection";

    // Press on the button, release off it: no click.
    events->PointerDown({120, 110});
    // x = 200 lies beyond the button's right edge at 140, so the press and the release land on
    // different targets and the count stays at 1.
    events->PointerUp({200, 10});
    EXPECT_EQ(clicks, 1);

    // The two refusals are tried one at a time: the button's own flag is put back to true before
    // the group is added, so the last click can be stopped by the CanvasGroup alone.
    button->interactable = false;
    events->Click({120, 110});
    EXPECT_EQ(clicks, 1) << "not interactable";
    button->interactable = true;
    button->sceneObject().AddComponent<CanvasGroup>()->interactable = false;
    events->Click({120, 110});
    EXPECT_EQ(clicks, 1) << "its group refuses";
}

TEST_F(EventSystemTest, AButtonThatDestroysItsObjectFromItsClickIsFreedWhenTheClickEnds) {
    // By pointer and by submit; the handler after the destroying one still runs (it belongs to
    // the dispatch that had begun), and nothing is freed before the dispatch ends.
    const std::vector<std::pair<const char*, std::function<void(EventSystem&)>>> ways = {
        {"click",
         [](EventSystem& e) {
             e.Click({120, 110});
         }},
        {"submit", [](EventSystem& e) { e.Submit(); }},
    };
    // Both ways run the same body on a freshly built button, since the one from the previous round
    // has been freed by its own click.
    for (const auto& [way, press] : ways) {
        SCOPED_TRACE(way);
        int clicks = 0;
        Button* button = MakeButton("doomed", 100, 100, &clicks);
        // The handle can still be asked about the object after it is freed. `button` is a raw
        // pointer and must not be used once `press` has run.
        Handle<SceneObject> object(&button->sceneObject());
        bool aliveInHandler = false;
        // Handlers run in the order they were added: MakeButton's counter first, then this
        // destroyer, then the observer below. Adding the observer earlier would have it look
        // before anything was destroyed.
        button->onClick.Add([object] { Object::DestroyImmediate(object.get()); });
        // The two halves tell two states apart: the handle still converts to true, so the memory
        // is there, while IsDestroyed says the object is already marked as gone.
        button->onClick.Add([&] { aliveInHandler = static_cast<bool>(object) && object->IsDestroyed(); });
        // Submit goes to the selected object, so without this line the second way would press
        // nothing. The click way selects by its own press.
        events->SetSelectedGameObject(object.get());
        press(*events);
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(aliveInHandler) << "destroyed at once, freed later";
        EXPECT_FALSE(object) << "freed when the click's dispatch ended";
        EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
        events->Click({120, 110});  // nothing left there to hear it
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(EventSystemTest, APressWhoseObjectIsFreedBeforeTheReleaseEndsWithNoClick) {
    int clicks = 0;
    Button* button = MakeButton("gone", 100, 100, &clicks);
    events->PointerDown({120, 110});
    // Destroyed outside a dispatch, the object is gone before the next call. The event system is
    // then left with a press whose target no longer exists, and the move and the release must both
    // cope with that.
    Object::DestroyImmediate(&button->sceneObject());
    events->PointerMove({125, 110});
    events->PointerUp({120, 110});
    EXPECT_EQ(clicks, 0);
    // The new button has the same rectangle and the same counter, so a count of 1 also shows that
    // the interrupted press was not paid out late.
    Button* next = MakeButton("next", 100, 100, &clicks);
    events->Click({120, 110});
    EXPECT_EQ(clicks, 1) << "the pointer goes on with what is there now";
    EXPECT_EQ(events->currentSelectedGameObject(), &next->sceneObject());
}

// The icon covers (10, 10) to (30, 30) and has no handler, while the panel has a handler but no
// graphic. The events can therefore arrive only by climbing from the icon to its parent.
TEST_F(EventSystemTest, PointerEventsReachTheFirstHandlerUpTheTreeInOrder) {
    SceneObject* panel = MakeRect("panel", 0, 0, 100, 100);
    auto* recorder = panel->AddComponent<Recorder>();
    SceneObject* icon = MakeRect("icon", 10, 10, 20, 20, &panel->transform());
    icon->AddComponent<Image>();  // the hit graphic; the handler sits on its parent

    events->PointerMove({20, 20});
    events->PointerDown({20, 20});
    events->PointerUp({20, 20});
    // (200, 150) is outside both rectangles, which brings the final exit. The click is expected
    // after the up and before this exit.
    events->PointerMove({200, 150});
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST_F(EventSystemTest, KeyboardNavigationFollowsExplicitLinks) {
    int clicks[3] = {};
    Button* a = MakeButton("a", 10, 100, &clicks[0]);
    Button* b = MakeButton("b", 10, 50, &clicks[1]);
    Button* c = MakeButton("c", 200, 100, &clicks[2]);
    // In Explicit mode a missing link means no move, even when another button lies in that
    // direction.
    for (Button* s : {a, b, c}) s->navigation.mode = Navigation::Mode::Explicit;
    a->navigation.selectOnDown = b;
    b->navigation.selectOnUp = a;
    // Links that go against geometry are still followed.
    b->navigation.selectOnRight = c;
    c->navigation.selectOnLeft = b;

    // Nothing is selected yet, so the first Navigate is spent on selecting `a`. It does not go on
    // to `b`, although a's down link is already set.
    events->firstSelectedGameObject = &a->sceneObject();
    events->Navigate(MoveDirection::Down);
    EXPECT_EQ(events->currentSelectedGameObject(), &a->sceneObject()) << "first navigation selects the first";

    struct Step {
        MoveDirection move;
        Button* expected;
    };
    // The walk is a, down to b, right to c, up stays on c (no link), left to b, up to a, right
    // stays on a (no link). It ends on `a`, which is why the submit below counts in clicks[0].
    const Step steps[] = {{MoveDirection::Down, b}, {MoveDirection::Right, c}, {MoveDirection::Up, c},
                          {MoveDirection::Left, b}, {MoveDirection::Up, a},    {MoveDirection::Right, a}};
    for (const Step& s : steps) {
        events->Navigate(s.move);
        EXPECT_EQ(events->currentSelectedGameObject(), &s.expected->sceneObject())
            << s.expected->sceneObject().name();
    }
    events->Submit();
    EXPECT_EQ(clicks[0], 1) << "submit presses the selected button";

    b->interactable = false;
    events->Navigate(MoveDirection::Down);
    EXPECT_EQ(events->currentSelectedGameObject(), &a->sceneObject()) << "a link to a non-interactable stays";

    events->sendNavigationEvents = false;
    c->interactable = true;
    // The down link now leads to a willing button, so with navigation on the selection would move
    // to `c`. Staying on `a` with the count still at 1 can come only from the switch.
    a->navigation.selectOnDown = c;
    events->Navigate(MoveDirection::Down);
    events->Submit();
    EXPECT_EQ(events->currentSelectedGameObject(), &a->sceneObject()) << "navigation events off";
    EXPECT_EQ(clicks[0], 1);
}

// Middles decide the cases: centre is at (160, 90), right 60 away and farRight 130 away on the
// same row, up 60 above, down 70 below and 10 to the side. Nothing lies to the left, so that
// search gives null.
TEST_F(EventSystemTest, AutomaticNavigationPicksTheNearestInTheDirection) {
    int unused = 0;
    Button* centre = MakeButton("centre", 140, 80, &unused);
    Button* right = MakeButton("right", 200, 80, &unused);
    Button* farRight = MakeButton("farRight", 270, 80, &unused);
    Button* up = MakeButton("up", 140, 140, &unused);
    Button* down = MakeButton("down", 150, 10, &unused);
    (void)farRight;
    struct Case {
        MoveDirection move;
        Button* expected;
    };
    for (const Case& c : {Case{MoveDirection::Right, right}, Case{MoveDirection::Up, up},
                          Case{MoveDirection::Down, down}, Case{MoveDirection::Left, nullptr}}) {
        EXPECT_EQ(centre->FindSelectable(c.move), c.expected);
    }
}

TEST_F(EventSystemTest, TogglesSlidersAndDropdownsChangeByClickAndNavigation) {
    SceneObject* to = MakeRect("toggle", 10, 10, 30, 30);
    to->AddComponent<Image>();
    auto* toggle = to->AddComponent<Toggle>();
    std::vector<bool> toggled;
    toggle->onValueChanged.Add([&](bool on) { toggled.push_back(on); });
    events->Click({20, 20});
    events->Click({20, 20});
    EXPECT_EQ(toggled, (std::vector<bool>{true, false}));

    SceneObject* so = MakeRect("slider", 100, 10, 200, 20);
    so->AddComponent<Image>();
    auto* slider = so->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    // The slider spans x from 100 to 300, so x = 150 is a quarter of the way: 50 / 200 of the
    // range 0 to 10 gives 2.5.
    events->Click({150, 20});
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4f) << "a press sets the value where it lands";
    // OnMove is called on the widget directly, so the selection plays no part. One step adds 1 on
    // this range of 10.
    slider->OnMove(MoveDirection::Right);
    EXPECT_NEAR(slider->value(), 3.5f, 1e-4f);
    slider->wholeNumbers = true;
    slider->SetValue(11.7f);
    EXPECT_EQ(slider->value(), 10.0f) << "clamped and whole";

    SceneObject* dobj = MakeRect("dropdown", 10, 100, 100, 30);
    dobj->AddComponent<Image>();
    auto* dropdown = dobj->AddComponent<Dropdown>();
    SceneObject* caption = MakeRect("caption", 0, 0, 100, 30, &dobj->transform());
    dropdown->captionText = caption->AddComponent<Text>();
    dropdown->options = {"简体中文", "English", "日本語"};
    dropdown->SetValue(0);
    // This dropdown has no list template, so a click steps to the next option, from 0 to 1,
    // instead of opening a list.
    events->Click({50, 110});
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(dropdown->captionText->text(), "English");
    // From 1 the first move reaches 2, the last index, and the second leaves it there rather than
    // wrapping to 0.
    dropdown->OnMove(MoveDirection::Right);
    dropdown->OnMove(MoveDirection::Right);
    EXPECT_EQ(dropdown->value(), 2) << "stops at the last option";
}

}  // namespace
