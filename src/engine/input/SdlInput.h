#pragma once

union SDL_Event;

namespace engine {

// Turns the window's SDL events (keyboard, mouse, touch, game controllers with hot-plug) into
// queued input events.
class SdlInput {
public:
    // Listens to the window's events and opens SDL's game-controller support, which reports the
    // gamepads already plugged in as connections. Idempotent.
    static void Start();
    static void Stop();
    // Queues what one SDL event means for input; other events are ignored.
    static void Handle(const SDL_Event& event);
};

}  // namespace engine
