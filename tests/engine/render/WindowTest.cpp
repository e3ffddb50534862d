/*
 * Feeds hand-made SDL events to a headless window and checks what comes out: listener calls, the
 * return value that keeps the main loop going, the followed size and the pause broadcasts. The
 * last test drives the static Screen, whose mode requests wait until a window pumps its events.
 * Listeners and Screen state outlive a single window, so the tests clear up what they set.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Behaviour.h"

using namespace engine;

namespace {

SDL_Event WindowEvent(Uint8 kind) {
    // Zeroing the event gives the fields that a test does not fill in a known value.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

class PauseRecorder : public Behaviour {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class WindowTest : public EngineTest {
protected:
    // Opened while the fixture is constructed, so it exists before SetUp runs.
    std::unique_ptr<Window> window = Window::Open({.width = 64, .height = 32, .headless = true});
};

TEST_F(WindowTest, ListenersSeeEveryEventInOrderAndCanRemoveThemselves) {
    ASSERT_TRUE(window);
    std::vector<std::string> seen;
    // Declared ahead of the listener because the lambda reads its own id by reference, and the id
    // is assigned only once AddEventListener has returned.
    int second = 0;
    const int first =
        Window::AddEventListener([&](const SDL_Event& e) { seen.push_back("a" + std::to_string(e.type)); });
    second = Window::AddEventListener([&](const SDL_Event& e) {
        seen.push_back("b" + std::to_string(e.type));
        Window::RemoveEventListener(second);
    });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_TRUE(window->HandleEvent(key));
    EXPECT_TRUE(window->HandleEvent(key));
    // Both listeners capture locals of this test, so neither may stay registered after it ends.
    Window::RemoveEventListener(first);
    EXPECT_TRUE(window->HandleEvent(key));
    const std::string k = std::to_string(SDL_KEYDOWN);
    EXPECT_EQ(seen, (std::vector<std::string>{"a" + k, "b" + k, "a" + k}));
}

TEST_F(WindowTest, QuitAndCloseEndTheLoopAndResizeIsFollowed) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // False tells the caller to leave its loop.
    EXPECT_FALSE(window->HandleEvent(quit));
    EXPECT_FALSE(window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE)));
    SDL_Event resize = WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    resize.window.data1 = 300;
    resize.window.data2 = 200;
    EXPECT_TRUE(window->HandleEvent(resize));
    EXPECT_EQ(window->Width(), 300);
    EXPECT_EQ(window->Height(), 200);
}

TEST_F(WindowTest, FocusAndMinimiseBroadcastPauseOncePerChange) {
    struct Case {
        const char* name;
        std::vector<Uint8> events;
        std::vector<bool> pauses;
    };
    // The application counts as paused while it is unfocused or minimised, and only a change of
    // that state is broadcast. In the third row minimising sends true, losing focus changes
    // nothing, and restoring sends nothing because the focus is still gone.
    const std::vector<Case> cases = {
        {"focus lost then gained", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {true, false}},
        // Minimising also takes the focus: one pause, and one resume once both are back.
        {"minimise and restore",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {true, false}},
        {"restored but still unfocused",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED},
         {true}},
        {"repeated focus gain", {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED}, {}},
    };
    for (const auto& c : cases) {
        // A new window for each row starts focused and not minimised, whatever the row before left
        // behind.
        auto w = Window::Open({.width = 8, .height = 8, .headless = true});
        auto* recorder = Make(c.name)->AddComponent<PauseRecorder>();
        for (Uint8 e : c.events) w->HandleEvent(WindowEvent(e));
        EXPECT_EQ(recorder->calls, c.pauses) << c.name;
    }
}

}  // namespace

namespace {

TEST_F(WindowTest, DisplayModesAreListedInOrderAndModeRequestsReachTheWindowOnce) {
    const auto saved = Screen::resolutions();
    // Unsorted and with 1920 x 1080 at 60 given twice: five modes go in, four come out, and equal
    // sizes are ordered by refresh rate.
    Screen::SetDisplay(
        {{1920, 1080, 60}, {1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}, {800, 600, 60}},
        {1920, 1080, 60});
    EXPECT_EQ(
        Screen::resolutions(),
        (std::vector<Resolution>{{800, 600, 60}, {1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}}));
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1920, 1080, 60}));

    Screen::SetResolution(1600, 900, true);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::FullScreenWindow);
    // Pumping consumes the waiting request, so TakeRequest finds none afterwards.
    window->PumpEvents();  // an offscreen surface takes the request and keeps its size
    EXPECT_FALSE(Screen::TakeRequest());
    EXPECT_EQ(window->Width(), 64);

    Screen::SetResolution(0, 900, FullScreenMode::Windowed);  // refused: nothing changes
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_FALSE(Screen::TakeRequest());
    Screen::SetFullScreen(false);
    EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::Windowed);
    // Empties a request that may still wait, so that it does not reach a window in a later test.
    Screen::TakeRequest();
    Screen::SetDisplay(saved, {1280, 720, 60});
}

}  // namespace
