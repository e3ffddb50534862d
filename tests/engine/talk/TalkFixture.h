/*
 * Gives conversation tests a ready system on a scene object, with a listener beside it that turns
 * callbacks into short texts. A test adds databases from JSON, drives the system and can compare
 * the recorded texts in order. The fixture owns the databases and the system is given plain
 * pointers, so TearDown destroys the system's object before it frees them.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/reflect/Json.h"
#include "engine/talk/TalkSystem.h"

// Writes every conversation event it hears as one text ("line:Hello"), in order.
class TalkRecorder : public engine::Behaviour, public engine::talk::TalkListener {
public:
    std::vector<std::string> events;

    // A null transform becomes "-", so an event without an actor still gives a text to compare.
    static std::string Name(engine::Transform* t) { return t ? t->name() : "-"; }
    void OnTalkBegin(engine::Transform* a) override { events.push_back("begin:" + Name(a)); }
    void OnTalkEnd(engine::Transform* a) override { events.push_back("end:" + Name(a)); }
    void OnTalkCancel(engine::Transform* a) override { events.push_back("cancel:" + Name(a)); }
    void OnLineShown(const engine::talk::Line& l) override { events.push_back("line:" + l.text); }
    void OnLineDone(const engine::talk::Line& l) override { events.push_back("done:" + l.text); }
    void OnLineCut(const engine::talk::Line& l) override { events.push_back("cut:" + l.text); }
    // The bar goes before every reply but the first: Yes and No give "replies:Yes|No", and an
    // empty span gives just "replies:".
    void OnReplies(std::span<const engine::talk::Line> replies) override {
        std::string s = "replies:";
        for (size_t i = 0; i < replies.size(); ++i) s += (i ? "|" : "") + replies[i].text;
        events.push_back(s);
    }
    void OnTalkLinked(engine::Transform* a) override { events.push_back("linked:" + Name(a)); }
    void OnBarkBegin(engine::Transform* s) override { events.push_back("bark:" + Name(s)); }
    void OnBarkShown(const engine::talk::Line& l) override { events.push_back("barkline:" + l.text); }
    void OnBarkDone(engine::Transform* s) override { events.push_back("barkdone:" + Name(s)); }
    void OnCueBegin(engine::Transform* s) override { events.push_back("cues:" + Name(s)); }
    void OnCueEnd(engine::Transform* s) override { events.push_back("cuesdone:" + Name(s)); }
    void OnQuestChanged(const std::string& q) override { events.push_back("quest:" + q); }
    void OnQuestTracked(const std::string& q) override { events.push_back("tracked:" + q); }
    void OnQuestUntracked(const std::string& q) override { events.push_back("untracked:" + q); }
    void OnTrackerRefresh() override { events.push_back("tracker"); }
    void OnTalkPaused() override { events.push_back("paused"); }
    void OnTalkResumed() override { events.push_back("resumed"); }

    // Hands over the events so far and leaves the list empty, so the next call returns only what
    // came after this one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// A scene object carrying a conversation system and a recorder, and databases made from JSON.
class TalkTest : public EngineTest {
protected:
    // Both components belong to the scene object made in SetUp, so these pointers own nothing.
    engine::talk::TalkSystem* system = nullptr;
    TalkRecorder* recorder = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject* o = Make("Talk");
        system = o->AddComponent<engine::talk::TalkSystem>();
        recorder = o->AddComponent<TalkRecorder>();
    }
    void TearDown() override {
        // Must come before databases_.clear(), or the system could be left holding pointers to
        // freed databases. The null check covers a SetUp that ended before the system was made.
        if (system) engine::Object::DestroyImmediate(&system->sceneObject());
        databases_.clear();
        EngineTest::TearDown();
    }

    // Malformed JSON makes parse throw, which fails the calling test. The returned pointer stays
    // valid when more databases are added, because a growing vector moves the unique_ptrs and not
    // the databases they own.
    engine::talk::Database* AddDatabase(const std::string& json) {
        databases_.push_back(engine::talk::Database::FromJson(nlohmann::json::parse(json), "test database"));
        system->AddDatabase(databases_.back().get());
        return databases_.back().get();
    }

private:
    std::vector<std::unique_ptr<engine::talk::Database>> databases_;
};
