/*
 * Checks the rules of Event: who is called, in what order, and what happens when handlers change
 * the list or their objects go away. Handlers append to one shared list of strings, which the
 * tests clear before an Invoke and then compare in order. A Listener can also act on the event
 * from inside its handler, which is how removal, adding and nested dispatch are provoked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTest.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Lives as long as the process, so entries from an earlier test remain until cleared.
std::vector<std::string> calls;

struct Listener : Behaviour {
    std::string tag;
    Event<int>* source = nullptr;
    // The listener that RemoveVictim and AddVictim act on; the other acts leave it unused.
    Listener* victim = nullptr;
    enum class Act { Nothing, RemoveSelf, RemoveVictim, AddVictim, Reenter } act = Act::Nothing;

    void OnValue(int v) {
        // Recorded before acting, so a nested dispatch shows up after the call that caused it.
        calls.push_back(tag + ":" + std::to_string(v));
        switch (act) {
            case Act::RemoveSelf:
                source->Remove(this, &Listener::OnValue);
                break;
            case Act::RemoveVictim:
                source->Remove(victim, &Listener::OnValue);
                break;
            case Act::AddVictim:
                source->Add(victim, &Listener::OnValue);
                break;
            case Act::Reenter:
                // Must be reset before the Invoke below, or the nested call would start another
                // without end.
                act = Act::Nothing;  // once
                // The added 100 tells nested calls from outer ones: 1 becomes 101.
                source->Invoke(v + 100);
                break;
            case Act::Nothing:
                break;
        }
    }
    void OnOther(int v) { calls.push_back(tag + "/other:" + std::to_string(v)); }
};

class EventTest : public SceneTest {
protected:
    Listener* MakeListener(const std::string& tag) {
        auto* l = Make(tag)->AddComponent<Listener>();
        l->tag = tag;
        l->source = &event;
        return l;
    }
    Event<int> event;
};

}  // namespace

TEST_F(EventTest, DispatchRulesOverASnapshot) {
    using Act = Listener::Act;
    struct Row {
        const char* name;
        Act aAct;
        bool bSubscribed;
        std::vector<std::string> first;   // calls of the first Invoke(1)
        std::vector<std::string> second;  // calls of a second Invoke(2)
    };
    // A dispatch walks the handlers present when it began, but skips one removed since. In the
    // last row a:1 starts a nested dispatch that runs to its end (a:101, b:101) before the outer
    // one goes on to b:1.
    const Row rows[] = {
        {"plain", Act::Nothing, true, {"a:1", "b:1"}, {"a:2", "b:2"}},
        {"handler removes itself", Act::RemoveSelf, true, {"a:1", "b:1"}, {"b:2"}},
        {"removes one not yet called", Act::RemoveVictim, true, {"a:1"}, {"a:2"}},
        {"adds one during dispatch", Act::AddVictim, false, {"a:1"}, {"a:2", "b:2"}},
        {"re-entrant invoke", Act::Reenter, true, {"a:1", "a:101", "b:101", "b:1"}, {"a:2", "b:2"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one event, and listeners from earlier rows still exist and would be
        // called again.
        event.Clear();
        Listener* a = MakeListener("a");
        Listener* b = MakeListener("b");
        a->victim = b;
        a->act = row.aAct;
        event.Add(a, &Listener::OnValue);
        if (row.bSubscribed) event.Add(b, &Listener::OnValue);
        calls.clear();
        event.Invoke(1);
        EXPECT_EQ(calls, row.first);
        // Otherwise the second Invoke would subscribe b once more.
        if (row.aAct == Act::AddVictim) a->act = Act::Nothing;
        calls.clear();
        event.Invoke(2);
        EXPECT_EQ(calls, row.second);
    }
}

TEST_F(EventTest, SubscriptionsAreTheObjectAndMethodPair) {
    Listener* a = MakeListener("a");
    event.Add(a, &Listener::OnValue);
    event.Add(a, &Listener::OnOther);
    event.Add(a, &Listener::OnValue);
    event.Remove(a, &Listener::OnValue);  // one of the two
    calls.clear();
    event.Invoke(7);
    // The remaining order shows which duplicate went: the later one. Had the first gone, a/other:7
    // would come first.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "a/other:7"}));

    int free = 0;
    // A lambda has no object and method pair to name it, so the token is what removes it.
    EventToken token = event.Add([&](int v) { free += v; });
    event.Invoke(1);
    event.Remove(token);
    event.Invoke(1);
    EXPECT_EQ(free, 1);
    event.Remove(EventToken{});  // ignored
}

TEST_F(EventTest, HandlersOfDestroyedObjectsAreDroppedNotCalled) {
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    event.Add(a, &Listener::OnValue);
    event.Add(b, &Listener::OnValue);
    int owned = 0;
    // Tied to the scene object, so this lambda is dropped along with it although it is no member
    // of it.
    event.Add(&b->sceneObject(), [&](int) { ++owned; });

    Object::Destroy(&b->sceneObject());  // deferred: b is not freed yet, but is done for
    calls.clear();
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
    EXPECT_EQ(owned, 0);
    // Carries out the deferred destruction, so the next Invoke runs with b really gone.
    Step();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2"}));
    // Three handlers were added; the two belonging to b have left the list, not merely been
    // skipped.
    EXPECT_EQ(event.Count(), 1u);
}

namespace {
struct Announcer : Behaviour {
    virtual void OnValue(int v) { calls.push_back("base:" + std::to_string(v)); }
};
struct LoudAnnouncer : Announcer {
    void OnValue(int v) override { calls.push_back("derived:" + std::to_string(v)); }
};
}  // namespace

TEST_F(EventTest, MemberHandlersDispatchVirtually) {
    Announcer* loud = Make("loud")->AddComponent<LoudAnnouncer>();
    Announcer* plain = Make("plain")->AddComponent<Announcer>();
    // The pointer names the base method, yet the call must land in the override, as it would
    // through a plain base pointer.
    event.Add(loud, &Announcer::OnValue);
    event.Add(plain, &Announcer::OnValue);
    calls.clear();
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"derived:3", "base:3"}));
}

// A handler that grows the list while it runs must still find its own state where it left it.
TEST_F(EventTest, HandlerThatGrowsTheListKeepsItsState) {
    const std::string label = "a label long enough to live on the heap";
    std::vector<std::string> seen;
    int later = 0;
    // The label is captured by value and so is part of the handler's own state; the rest refers to
    // locals.
    event.Add([&, label](int) {
        // Enough additions to make a growing array move its elements while this handler is still
        // running; label is read only afterwards.
        for (int i = 0; i < 64; ++i) event.Add([&later](int) { ++later; });
        seen.push_back(label);
    });
    event.Invoke(1);
    EXPECT_EQ(seen, std::vector<std::string>{label});
    EXPECT_EQ(later, 0);  // added during dispatch: first called by the next one
    event.Invoke(1);
    // The second dispatch calls the 64 handlers from the first. The 64 it adds itself have to
    // wait, so the count is not 128.
    EXPECT_EQ(later, 64);
    EXPECT_EQ(seen.size(), 2u);
}
