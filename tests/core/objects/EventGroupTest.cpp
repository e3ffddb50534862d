#include <gtest/gtest.h>

#include <deque>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "core/objects/EventGroup.h"
#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"

using engine::LogCapture;
using engine::LogType;

using namespace Gravik;

namespace {

struct Node {
    int index = 0;
};

// A subscriber that records its calls and can change the group from inside a call.
struct Listener {
    std::string name;
    std::vector<std::string>* log = nullptr;
    EventGroup<int, Node>* group = nullptr;
    Listener* victim = nullptr;
    bool resubscribe = false;
    bool unsubscribeVictim = false;
    bool throwOnCall = false;

    void OnTag(Node node) {
        log->push_back(name + ":" + std::to_string(node.index));
        if (resubscribe) {
            group->Unsubscribe(node.index, this, &Listener::OnTag);
            group->Subscribe(node.index, this, &Listener::OnTag);
        }
        if (unsubscribeVictim) group->Unsubscribe(node.index, victim, &Listener::OnTag);
        if (throwOnCall) throw std::runtime_error("handler failed");
    }
    void OnOther(Node node) { log->push_back(name + ".other:" + std::to_string(node.index)); }
};

class EventGroupTest : public ::testing::Test {
protected:
    Listener& Make(std::string name) {
        listeners_.push_back(Listener{std::move(name), &log, &group});
        return listeners_.back();
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    EventGroup<int, Node> group;
    std::vector<std::string> log;

private:
    std::deque<Listener> listeners_;
};

TEST_F(EventGroupTest, KeysAreSeparateChannels) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    group.Subscribe(1, &a, &Listener::OnTag);
    group.Subscribe(2, &b, &Listener::OnTag);
    group.Invoke(1, Node{1});
    group.Invoke(3, Node{3});  // never subscribed: nothing
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:1"}));
}

TEST_F(EventGroupTest, HandlerIdentityIsObjectAndOperation) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    group.Subscribe(7, &a, &Listener::OnTag);
    group.Subscribe(7, &a, &Listener::OnTag);
    group.Subscribe(7, &a, &Listener::OnOther);
    group.Subscribe(7, &b, &Listener::OnTag);
    group.Invoke(7, Node{7});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:7", "a:7", "a.other:7", "b:7"}));

    // One unsubscription removes one of the two; other methods and objects are untouched.
    group.Unsubscribe(7, &a, &Listener::OnTag);
    group.Invoke(7, Node{7});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:7", "a.other:7", "b:7"}));

    group.Unsubscribe(7, &a, &Listener::OnTag);
    group.Unsubscribe(7, &a, &Listener::OnTag);  // no longer there: nothing
    group.Unsubscribe(7, &a, &Listener::OnOther);
    group.Unsubscribe(7, &b, &Listener::OnTag);
    group.Invoke(7, Node{7});  // the key's list is empty now
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EventGroupTest, ChangesDuringInvokeApplyFromTheNextInvoke) {
    Listener& self = Make("self");
    self.resubscribe = true;
    Listener& a = Make("a");
    Listener& b = Make("b");
    a.unsubscribeVictim = true;
    a.victim = &b;
    group.Subscribe(5, &self, &Listener::OnTag);
    group.Subscribe(5, &a, &Listener::OnTag);
    group.Subscribe(5, &b, &Listener::OnTag);

    group.Invoke(5, Node{5});
    // self moved itself to the end of the list but ran once; b ran although a removed it.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"self:5", "a:5", "b:5"}));
    group.Invoke(5, Node{5});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:5", "self:5"}));
}

TEST_F(EventGroupTest, AFailingHandlerEndsTheInvoke) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    a.throwOnCall = true;
    group.Subscribe(1, &a, &Listener::OnTag);
    group.Subscribe(1, &b, &Listener::OnTag);
    EXPECT_THROW(group.Invoke(1, Node{1}), std::runtime_error);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:1"}));
}

TEST_F(EventGroupTest, FreeHandlersByToken) {
    int calls = 0;
    EventGroupToken first = group.Subscribe(2, [&](Node) { ++calls; });
    EventGroupToken second = group.Subscribe(2, [&](Node) { calls += 10; });
    EXPECT_FALSE(first == second);
    group.Invoke(2, Node{2});
    EXPECT_EQ(calls, 11);
    group.Unsubscribe(2, second);
    group.Unsubscribe(2, EventGroupToken{});  // an empty token matches nothing
    group.Invoke(2, Node{2});
    EXPECT_EQ(calls, 12);
}

class TagWatcher : public engine::Behaviour {
public:
    int calls = 0;
    void OnTag(Node) { ++calls; }
};

class EventGroupObjectTest : public EngineTest {};

TEST_F(EventGroupObjectTest, HandlersOfDestroyedObjectsAreDropped) {
    EventGroup<int, Node> group;
    auto* kept = Make("Kept")->AddComponent<TagWatcher>();
    auto* gone = Make("Gone")->AddComponent<TagWatcher>();
    group.Subscribe(3, kept, &TagWatcher::OnTag);
    group.Subscribe(3, gone, &TagWatcher::OnTag);
    engine::Object::Destroy(&gone->sceneObject());
    group.Invoke(3, Node{3});  // destruction requested: already out
    EXPECT_EQ(kept->calls, 1);
    EXPECT_EQ(gone->calls, 0);
    Step();
    group.Invoke(3, Node{3});  // freed: never touched
    EXPECT_EQ(kept->calls, 2);
}

// An engine object the test places itself, so two of them share an address whatever the allocator
// (or a sanitizer's allocator) would do.
struct PlacedWatcher : engine::Object {
    int calls = 0;
    void OnTag(Node) { ++calls; }
};

// A subscriber freed without unsubscribing leaves its entry until the key's next Invoke. A new
// object at the same address must remove its own subscription, not that one.
TEST(EventGroupAddressTest, UnsubscribeLeavesTheEntryOfAFreedObjectAtTheSameAddressAlone) {
    EventGroup<int, Node> group;
    alignas(PlacedWatcher) unsigned char storage[sizeof(PlacedWatcher)];
    auto* gone = new (storage) PlacedWatcher();
    group.Subscribe(5, gone, &PlacedWatcher::OnTag);
    gone->~PlacedWatcher();
    auto* fresh = new (storage) PlacedWatcher();
    group.Subscribe(5, fresh, &PlacedWatcher::OnTag);
    group.Unsubscribe(5, fresh, &PlacedWatcher::OnTag);
    group.Invoke(5, Node{5});
    EXPECT_EQ(fresh->calls, 0);
    fresh->~PlacedWatcher();
}

TEST(EventGroupKeyTest, UnknownKeyWarnsOnlyInTheGroupWithArgument) {
    Listener l{"l"};
    LogCapture capture;
    EventGroup<int, Node> withArgument;
    withArgument.Unsubscribe(42, &l, &Listener::OnTag);
    EXPECT_EQ(capture.Messages(LogType::Warning), (std::vector<std::string>{"Key not found: 42"}));

    capture.Clear();
    EventGroup<int> plain;
    int calls = 0;
    EventGroupToken token = plain.Subscribe(1, [&] { ++calls; });
    plain.Unsubscribe(42, token);
    plain.Invoke(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
