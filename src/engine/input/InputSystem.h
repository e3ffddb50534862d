#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/input/Controller.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMaps.h"
#include "engine/input/Player.h"
#include "engine/io/IoResult.h"
#include "engine/scene/Event.h"

namespace engine {

class InputRecorder;
class InputScript;
class World;

// Where a finger is in its touch.
GRAVIK_ENUM(TouchPhase, int, (Began, 0), (Moved, 1), (Stationary, 2), (Ended, 3));

struct Touch {
    int fingerId = 0;
    Vector2 position{};       // screen pixels from the bottom left
    Vector2 deltaPosition{};  // since the last poll
    TouchPhase phase = TouchPhase::Began;
};

// The input of the process: the project's actions and default maps (content), the players, the
// devices and the event queue. The poll is the first phase of every frame: it applies what the
// devices reported since the last one, so the whole frame sees one state. A button pressed and
// released between two polls is down in one frame and up in the next; the events after such a
// change wait for the next poll, in order.
class InputSystem {
public:
    // The project file under the content folder.
    static constexpr const char* ProjectFile = "Input/InputProject.json";
    // The player's remapped bindings, in the data folder.
    static constexpr const char* BindingsFile = "InputBindings.json";

    // Loads the project from the content folder, then the player's bindings file. A project that
    // cannot be read leaves no actions, with a log line; false then.
    static bool Start();
    // The same from text (tests, tools); `source` names it in log lines. Bad entries are logged
    // with their field path and skipped; false when the text is not a project at all.
    static bool LoadProject(std::string_view json, std::string_view source);
    // Forgets everything: project, players, devices, queue and script (tests, restarts).
    static void Reset();
    // Adds the poll to the world's input phase (idempotent).
    static void Install(World& world);

    static const std::vector<InputAction>& actions();
    static const InputAction* FindAction(int id);
    // By name or descriptive name.
    static const InputAction* FindAction(std::string_view name);
    static const std::vector<InputCategory>& categories();

    // Null for an id the project does not declare.
    static Player* GetPlayer(int id);
    static std::vector<Player*> players();

    static const Controller& keyboard();
    static const Controller& mouse();
    static std::vector<const Controller*> joysticks();
    static Event<const Controller&>& controllerConnected();
    // Raised before the controller goes.
    static Event<const Controller&>& controllerDisconnected();

    // Mouse and touch as of the last poll.
    static bool hasMousePosition();
    static Vector2 mousePosition();
    static const std::vector<Touch>& touches();

    // Queues a device event for the next poll.
    static void Queue(InputEvent event);
    // One poll at `now` seconds (real time) for frame `frame`; Install's hook calls it.
    static void Poll(double now, int frame);

    // Plays the script from the next poll on, replacing one already playing. Fails, naming the
    // script's line, when it presses an action that the project lacks or that no key or mouse
    // button is bound to.
    static IoResult<void> PlayScript(const InputScript& script);
    // Hands every change each poll applies to the recorder, until set to null.
    static void SetRecorder(InputRecorder* recorder);

    // The player's bindings: written atomically to the data folder; read back by Start. A file
    // that cannot be read is logged, kept aside and the defaults stay.
    static IoResult<void> SaveBindings();
    static void LoadBindings();
    // Every player back to the project's maps; the file is rewritten.
    static IoResult<void> RestoreDefaultBindings();
    static std::filesystem::path BindingsPath();
};

}  // namespace engine
