/*
 * Covers the widgets that manage a set of children: toggle groups, dropdowns with an opening list,
 * and scroll views. The fixture builds them from plain rectangles and records what their callbacks
 * report, and the tests then click, drag, submit and cancel through the event system. Order
 * matters in two places: layout has to be forced before a click that relies on new positions, and
 * a closed list leaves the tree only after the next Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

class ListWidgetsTest : public UiTest {
protected:
    // The callback copies `name` but keeps only the pointer to `log`, so the log must outlive the
    // toggle's last change. All toggles of a test write to one log, which makes the order between
    // them visible.
    Toggle* MakeToggle(const std::string& name, float x, float y, ToggleGroup* group,
                       std::vector<std::string>* log) {
        SceneObject* o = MakeRect(name, x, y, 20, 20);
        o->AddComponent<Image>();
        auto* t = o->AddComponent<Toggle>();
        t->group = group;
        t->onValueChanged.Add([log, name](bool on) { log->push_back(name + (on ? " on" : " off")); });
        return t;
    }

    // A dropdown at (10, 140) 100 x 20 whose template lists items 100 x 20 downwards from it.
    Dropdown* MakeDropdown() {
        SceneObject* o = MakeRect("Language", 10, 140, 100, 20);
        o->AddComponent<Image>();
        auto* d = o->AddComponent<Dropdown>();
        d->captionText = MakeRect("Label", 0, 0, 100, 20, &o->transform())->AddComponent<Text>();
        // The offset of -20 puts the list directly below the dropdown: its first row covers y from
        // 120 to 140, the second 100 to 120 and the third 80 to 100.
        SceneObject* tpl = MakeRect("Template", 0, -20, 100, 20, &o->transform());
        SceneObject* itemObject = MakeRect("Item", 0, 0, 100, 20, &tpl->transform());
        itemObject->AddComponent<Image>();
        d->item = itemObject->AddComponent<Toggle>();
        MakeRect("Item Label", 0, 0, 100, 20, &itemObject->transform())->AddComponent<Text>();
        // The template is switched off once it is fully built, so it is neither drawn nor hit
        // itself and serves as the pattern for the opened list.
        tpl->SetActive(false);
        d->listTemplate = dynamic_cast<RectTransform*>(&tpl->transform());
        d->options = {"简体中文", "English", "日本語"};
        d->onValueChanged.Add([this](int v) { chosen.push_back(v); });
        // The second argument keeps the callback quiet, so `chosen` starts empty and later holds
        // user choices only.
        d->SetValue(0, false);
        return d;
    }
    // Values reported by the dropdown's callback, in order; a list closed without a choice must
    // add nothing here.
    std::vector<int> chosen;
};

TEST_F(ListWidgetsTest, AToggleGroupKeepsOneOnAndOnlyLetsItGoWhenAllowed) {
    std::vector<std::string> log;
    auto* group = Make("Tabs")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", 10, 10, group, &log);
    Toggle* b = MakeToggle("b", 40, 10, group, &log);
    Toggle* alone = MakeToggle("alone", 70, 10, nullptr, &log);
    a->SetIsOn(true);
    alone->SetIsOn(true);
    // (50, 20) is inside `b`, which spans x from 40 to 60. Turning it on first turns `a` off,
    // hence "a off" before "b on" in the log. `alone` has no group and is not touched.
    events->Click({50, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"a on", "alone on", "a off", "b on"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
    events->Click({50, 20});
    EXPECT_TRUE(b->isOn()) << "the toggle that is on stays on without allowSwitchOff";
    // The same click that was refused above now turns `b` off, so the flag is read at the time of
    // the click.
    group->allowSwitchOff = true;
    events->Click({50, 20});
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_TRUE(alone->isOn());
}

TEST_F(ListWidgetsTest, ADropdownListOpensWithItsOptionsAndAChosenItemSetsTheValue) {
    Dropdown* d = MakeDropdown();
    int cancels = 0;
    events->cancelled.Add([&] { ++cancels; });
    events->Click({50, 150});
    ASSERT_TRUE(d->IsExpanded());
    const std::vector<Toggle*> items = d->Items();
    ASSERT_EQ(items.size(), 3u);
    std::vector<std::string> labels;
    for (Toggle* t : items) labels.push_back(t->sceneObject().GetComponentInChildren<Text>()->text());
    EXPECT_EQ(labels, d->options);
    EXPECT_TRUE(items[0]->isOn());
    EXPECT_FALSE(items[1]->isOn());
    // Opening moves the selection to the item for the current value, 0 here, so the keyboard
    // starts from the present choice.
    EXPECT_EQ(events->currentSelectedGameObject(), &items[0]->sceneObject());
    ASSERT_NE(items[2]->sceneObject().GetComponent<DropdownItem>(), nullptr);
    EXPECT_EQ(items[2]->sceneObject().GetComponent<DropdownItem>()->index, 2);

    // The third item lies two rows below the first: 80 to 100 in y.
    Canvas::ForceUpdateCanvases();
    events->Click({50, 90});
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(d->captionText->text(), "日本語");
    EXPECT_EQ(chosen, std::vector<int>{2});
    // The selection returns to the dropdown after a choice. The Submit further down depends on
    // this, as it presses whatever is selected.
    EXPECT_EQ(events->currentSelectedGameObject(), &d->sceneObject());
    Step();  // the list is gone at the end of the frame
    EXPECT_EQ(d->transform().Find("Dropdown List"), nullptr);

    // Opened by submit, closed by cancel: no change, and the back button does not hear it.
    events->Submit();
    ASSERT_TRUE(d->IsExpanded());
    // Moving within the open list changes the selection but not the value, so the cancel that
    // follows has no choice to undo.
    events->Navigate(MoveDirection::Down);
    events->Cancel();
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(cancels, 0);
    // The first Cancel was used up by closing the list. With no list open the second one reaches
    // `cancelled`, and the count goes from 0 to 1.
    events->Cancel();
    EXPECT_EQ(cancels, 1);

    // A press elsewhere closes it too.
    events->Click({50, 150});
    ASSERT_TRUE(d->IsExpanded());
    events->Click({300, 10});
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(chosen, std::vector<int>{2});
}

TEST_F(ListWidgetsTest, DraggingInAScrollRectScrollsItInsteadOfClickingWhatItStartedOn) {
    SceneObject* viewport = MakeRect("Scroll View", 10, 10, 100, 100);
    viewport->AddComponent<Image>();
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // The content is 300 high in a viewport of 100, which leaves 200 to scroll. Anchors and pivot
    // at the top-left make an anchored y of 0 the top, and a larger y scrolls further down.
    SceneObject* content = MakeRect("Content", 0, 100, 100, 300, &viewport->transform());
    auto* rect = dynamic_cast<RectTransform*>(&content->transform());
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({0, 0});
    scroll->content = rect;
    // Anchored to the content's top with its lower edge 40 below, the row covers canvas y from 70
    // to 110 at rest, so the presses at (50, 90) start on its button.
    SceneObject* row = MakeRect("Row", 0, -40, 100, 40, &content->transform());
    auto* rowRect = dynamic_cast<RectTransform*>(&row->transform());
    rowRect->SetAnchorMin({0, 1});
    rowRect->SetAnchorMax({0, 1});
    row->AddComponent<Image>();
    int clicks = 0;
    row->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    Canvas::ForceUpdateCanvases();
    ASSERT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);

    // A little wobble is still a click.
    events->PointerDown({50, 90});
    // The pointer moves by (2, 3), about 3.6 pixels, which is too short to count as a drag.
    events->PointerMove({52, 93});
    events->PointerUp({52, 93});
    EXPECT_EQ(clicks, 1);

    events->PointerDown({50, 90});
    events->PointerMove({50, 110});
    // The pointer has risen 50 from the press, so the content sits at 50 and the normalized
    // position is 1 - 50 / 200 = 0.75. The release is still within reach of the row, yet the drag
    // has cancelled its click.
    events->PointerMove({50, 140});
    events->PointerUp({50, 140});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 50.0f) << "the content follows the pointer up";
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.75f, 1e-4f);

    // Past the end it stops at the content's edge.
    events->PointerDown({50, 20});
    // A rise of 380 from the present 50 would give 430. It is held at 200, the content height of
    // 300 less the viewport's 100.
    events->PointerMove({50, 400});
    events->PointerUp({50, 400});
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 200.0f);
}

}  // namespace
