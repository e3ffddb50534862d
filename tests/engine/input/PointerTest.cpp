/*
 * Drives the input system with queued pointer, button and SDL events and checks what behaviours
 * hear and what Input then reports. The fixture places two boxes before a main camera, each with a
 * probe writing to one shared log. A test clears the log, queues events, calls Step() and only
 * then compares, so the log holds what that one step delivered. The SDL test needs no scene: it
 * hands over device events and calls InputSystem::Poll itself.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// Appends "<object name>:<event>" to a log it does not own. The pointer starts null and the
// handlers use it unchecked, so it must be set before a step can deliver a mouse event.
class MouseProbe : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnMouseDown() override { log->push_back(sceneObject().name() + ":down"); }
    void OnMouseUp() override { log->push_back(sceneObject().name() + ":up"); }
    void OnMouseExit() override { log->push_back(sceneObject().name() + ":exit"); }
};

// Destroys at once from its OnMouseDown: the behaviour after it on the object, or the object.
class Destroyer : public Behaviour {
public:
    bool ownObject = false;
    // Must be set when ownObject is false, because the handler passes sibling.get() straight on.
    Handle<Behaviour> sibling;
    void OnMouseDown() override {
        // Destroying the object takes this behaviour with it while its handler is still running,
        // so no member is read after either call.
        if (ownObject)
            Object::DestroyImmediate(&sceneObject());
        else
            Object::DestroyImmediate(sibling.get());
    }
};

class PointerTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        SceneObject* cameraObject = Make("Camera");
        cameraObject->SetTag("MainCamera");
        // Ten units back from the z = 0 plane of the boxes. PointAt uses Camera::main(), so this
        // camera has to exist before anything is queued.
        cameraObject->transform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<Camera>();
        // Each box is 2 by 2 around its object: Left spans x -4 to -2, Right 2 to 4, both y -1 to
        // 1, which leaves the origin in the gap.
        for (auto [name, x] : {std::pair{"Left", -3.0f}, std::pair{"Right", 3.0f}}) {
            SceneObject* o = Make(name);
            o->transform().SetPosition({x, 0, 0});
            o->AddComponent<BoxCollider2D>()->SetSize({2, 2});
            o->AddComponent<MouseProbe>()->log = &log_;
        }
    }

public:
    // Queues the pointer over a world point.
    void PointAt(Vector2 world) {
        // Converted when queued, not when delivered: moving the camera between this and Step()
        // would put the pointer over another world point.
        const Vector3 screen = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        InputSystem::Queue(InputEvent::MouseMove({screen.x, screen.y}));
    }
    void Button(bool down) { InputSystem::Queue(InputEvent::MouseButton(MouseElement::LeftButton, down)); }

protected:
    std::vector<std::string> log_;
};

}  // namespace

TEST_F(PointerTest, CollidersHearDownUpAndExitThroughTheMainCamera) {
    struct Stage {
        // The test body is a class derived from PointerTest and may not reach protected members
        // through a PointerTest&, which is why PointAt and Button are public.
        std::function<void(PointerTest&)> act;
        std::vector<std::string> heard;
    };
    // Order matters: each stage starts from the pointer position and button state that the one
    // before it left.
    std::vector<Stage> stages = {
        {[](PointerTest& t) {
             t.PointAt({0, 0});
         },
         {}},                                          // between the boxes
        {[](PointerTest& t) { t.Button(true); }, {}},  // a press on nothing reaches nobody
        {[](PointerTest& t) { t.Button(false); }, {}},
        {[](PointerTest& t) {
             // Inside Left. Entering leaves no entry, as the probe records only down, up and exit.
             t.PointAt({-3, 0.5f});
         },
         {}},
        {[](PointerTest& t) { t.Button(true); }, {"Left:down"}},
        // Released over the other box: the up goes where the press went down.
        {[](PointerTest& t) {
             // Move and release share one step. Left hears the exit first, then the up it is owed
             // for the press; Right hears neither.
             t.PointAt({3, 0});
             t.Button(false);
         },
         {"Left:exit", "Left:up"}},
        {[](PointerTest& t) {
             // Four units above Right's upper edge. Right hears the exit although no press ever
             // reached it.
             t.PointAt({3, 5});
         },
         {"Right:exit"}},
    };
    for (size_t i = 0; i < stages.size(); ++i) {
        log_.clear();
        stages[i].act(*this);
        Step();
        EXPECT_EQ(log_, stages[i].heard) << "stage " << i;
    }
}

TEST_F(PointerTest, AMouseDownThatDestroysAtOnceFreesWhenTheCallsAreDone) {
    for (const bool ownObject : {false, true}) {
        SCOPED_TRACE(ownObject ? "its own object" : "a sibling");
        SceneObject* o = Make("Trap");
        // Spans y 4 to 6, clear of the fixture's two boxes, so only the trap is under the pointer.
        o->transform().SetPosition({0, 5, 0});
        o->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        // Added before the probe so that its handler runs first and the probe is gone before its
        // turn.
        auto* destroyer = o->AddComponent<Destroyer>();
        auto* after = o->AddComponent<MouseProbe>();
        after->log = &log_;
        destroyer->ownObject = ownObject;
        destroyer->sibling = after;
        // Handles, since after the step the raw pointers may dangle, while a handle turns false
        // once its target is freed.
        const Handle<Behaviour> probe(after);
        const Handle<SceneObject> object(o);

        log_.clear();
        PointAt({0, 5});
        Button(true);
        Step();
        EXPECT_TRUE(log_.empty()) << "a behaviour destroyed before its turn hears nothing";
        EXPECT_FALSE(probe) << "freed by the end of the call";
        EXPECT_EQ(static_cast<bool>(object), !ownObject);
        // The press may have no living receiver any more; neither the release nor leaving the spot
        // may call the freed probe.
        Button(false);
        PointAt({0, -5});
        Step();
        EXPECT_TRUE(log_.empty());
        // In the sibling case the object survives and would share the spot with the next round's
        // trap.
        if (object) Object::DestroyImmediate(object.get());
    }
}

TEST(SdlInput, TranslatesDeviceEventsIntoTheEnginesTerms) {
    InputSystem::Reset();
    // The expected positions follow from this size: mouse row 600 - 100 = 500, finger x 0.25 * 800
    // = 200, finger y 600 - 0.25 * 600 = 450.
    Screen::SetSize(800, 600);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LSHIFT;
    SdlInput::Handle(e);
    e.key.keysym.sym = SDLK_q;
    SdlInput::Handle(e);
    e.key.repeat = 1;  // held keys repeat; the key went down only once
    e.key.keysym.sym = SDLK_F3;
    SdlInput::Handle(e);
    // SDL_Event is a union whose motion and key fields share storage, so each new kind of event
    // starts from a fresh one.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 100;
    SdlInput::Handle(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    SdlInput::Handle(e);
    InputSystem::Poll(0.0, 1);

    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_FALSE(Input::GetKey(KeyCode::F3));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 500, 0)) << "rows count from the bottom";
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
    // The size is shared state that outlives this test.
    Screen::SetSize(1280, 720);
}
