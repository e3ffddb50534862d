/*
 * Turns queued device events into the state of keyboard, mouse, pads and touches once per frame,
 * and from that into each player's actions. Events wait in a queue until Poll, which first adds
 * the input script's due steps, then starts a new poll on the devices, applies events in order,
 * updates the players and finally announces pads that came or went. The bindings come from the
 * project's JSON first, and a saved bindings file may then replace them map by map. Everything
 * lives in one System object behind S(), so the project has to be loaded before the bindings file,
 * whose names are checked against it.
 */
#include "engine/input/InputSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "engine/assets/Content.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Log.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/io/Files.h"
#include "engine/io/PersistentData.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The maps as the project gave them, kept apart from the player's live maps so that
// RestoreDefaultBindings can install them again after any rebinding.
struct PlayerDefaults {
    int playerId = 0;
    std::vector<ControllerMap> maps;
};

// What an action step of a script comes down to. ResolveAction yields keyboard and mouse elements
// only, so QueueScriptStep treats whatever is not a keyboard as the mouse.
struct ScriptPress {
    ControllerType type = ControllerType::Keyboard;
    int element = 0;
};

// The whole mutable state in one object, so that Reset can drop it by putting a new one in its
// place.
struct System {
    std::vector<InputAction> actions;
    std::vector<InputCategory> categories;
    // Held by pointer, so a Player* handed out by GetPlayer stays valid while the list grows. It
    // dangles after LoadProject or Reset.
    std::vector<std::unique_ptr<Player>> players;
    std::vector<PlayerDefaults> defaults;

    Controller keyboard{ControllerType::Keyboard, 0, "Keyboard", KeyboardElements()};
    Controller mouse{ControllerType::Mouse, 0, "Mouse", MouseElements()};
    // The owner of the pads; players hold raw pointers into it, which must be removed before a pad
    // is destroyed.
    std::vector<std::unique_ptr<Controller>> pads;
    // Counts up with each pad that connects and is not given back, so a pad plugged in again gets
    // a new id even when its device number is the same.
    int nextPadId = 0;

    // Events in order of arrival. Those that Apply refuses, and those behind them, stay here for
    // the next poll.
    std::deque<InputEvent> queue;
    bool hasMouse = false;
    Vector2 mousePosition{};
    std::vector<Touch> touches;
    // A move does not count as a change here; only a touch that began or ended is entered.
    std::vector<int> touchesChanged;  // fingers whose phase changed in this poll

    Event<const Controller&> connected;
    Event<const Controller&> disconnected;

    std::vector<InputScriptStep> script;
    // Index of the first step not yet queued; equal to the script's size when the script has run
    // out.
    size_t scriptNext = 0;
    std::map<std::string, ScriptPress> scriptHeld;  // action and pole -> the element it pressed
    // Not owned, and null when nothing records.
    InputRecorder* recorder = nullptr;
};

// Returns the pointer itself by reference, not the system, because Reset assigns to it. The static
// is built on first use, so other static objects may call in during start-up.
std::unique_ptr<System>& Holder() {
    static std::unique_ptr<System> system = std::make_unique<System>();
    return system;
}

System& S() {
    return *Holder();
}

// ----- Reading maps, shared by the project and the bindings file -----

// The files as written: the project (content/Input) and the player's bindings (data folder).
struct CategoryRecord {
    int id = 0;
    std::string name;
};

// An empty descriptiveName is filled with the name when the project is loaded.
struct ActionRecord {
    int id = 0;
    std::string name;
    std::string descriptiveName;
    int category = 0;
    Choice<ActionType> type{ActionType::Button};
};

struct PlayerRecord {
    int id = 0;
    std::string name;
};

struct BindingRecord {
    std::string action;
    std::string element;
    Choice<Pole> pole{Pole::Positive};
    Choice<AxisRange> range{AxisRange::Full};
};

struct MapRecord {
    Choice<ControllerType> controller{ControllerType::Keyboard};
    int player = 0;
    int category = 0;
    int layout = 0;
    bool enabled = true;
    TolerantList<BindingRecord> bindings;
};

// Entries are reported by PositionOf rather than by their index in the list, so that a message
// names the place in the file.
struct ProjectRecord {
    TolerantList<CategoryRecord> categories;
    TolerantList<ActionRecord> actions;
    TolerantList<PlayerRecord> players;
    TolerantList<MapRecord> maps;
};

// A plain list, unlike the project's: the bindings file is taken whole or not at all, so an index
// here is already the place in the file.
struct BindingsRecord {
    int version = 1;
    std::vector<MapRecord> maps;
};

// Ties a map to its player, since the map is built before it is handed to anyone.
struct MapKey {
    int player = 0;
    ControllerMap map;
};

// A map's bindings by name, each checked against the project's actions and the controller's
// elements. A binding that names neither is reported at its place ("maps[0].bindings[2].element")
// as a warning, or an error with `strict`, and left out.
MapKey BuildMap(const MapRecord& r, const std::string& where, bool strict, FieldReport& report) {
    MapKey out;
    out.player = r.player;
    out.map.controllerType = r.controller;
    out.map.categoryId = r.category;
    out.map.layoutId = r.layout;
    out.map.enabled = r.enabled;
    const auto elements = ElementsOf(r.controller);
    for (size_t i = 0; i < r.bindings.size(); ++i) {
        const BindingRecord& b = r.bindings[i];
        const std::string at = Format("{0}.bindings[{1}]", where, r.bindings.PositionOf(i));
        std::string field, problem;
        const InputAction* action = InputSystem::FindAction(b.action);
        const ControllerElement* element = FindElementIn(elements, b.element);
        // FindAction also accepts a descriptive name, so the name is compared again: files must
        // use the action's own name. A binding to "Leap" fails when that is only how the action
        // "jump" is described.
        if (!action || action->name != b.action) {
            field = "action";
            problem = Format("no action is called '{0}'", TextExcerpt(b.action));
        } else if (!element) {
            field = "element";
            problem = Format("the {0} has no element '{1}'", ControllerTypeName(r.controller),
                             TextExcerpt(b.element));
        }
        if (!problem.empty()) {
            // The project is read without strict, so one bad binding costs only itself. The
            // bindings file is read with it, and there the error makes LoadBindings turn down the
            // whole file.
            if (strict)
                report.Error(at + "." + field, problem);
            else
                Log::Warning(Format("{0}: {1}.{2}: {3}; the binding is left out", report.Source(), at, field,
                                    problem));
            continue;
        }
        // The action's name becomes its id here, while the element keeps its identifier as well,
        // because WriteMap saves elements by identifier.
        ActionBinding binding;
        binding.actionId = action->id;
        binding.controllerType = r.controller;
        binding.elementId = element->id;
        binding.elementType = element->type;
        binding.elementIdentifier = element->identifier;
        binding.elementName = element->label;
        binding.pole = b.pole;
        binding.axisRange = b.range;
        out.map.bindings.push_back(std::move(binding));
    }
    return out;
}

// Writes the form that MapRecord reads. The map's enabled flag is not written; LoadBindings keeps
// the flag of the live map.
Json WriteMap(int player, const ControllerMap& map) {
    // Indexed by the enum's numeric value, so both arrays must follow the order of the enumerators
    // and use the same words as ChoiceNames below.
    static const char* poles[] = {"positive", "negative"};
    static const char* ranges[] = {"full", "positive", "negative"};
    Json bindings = Json::array();
    for (const auto& b : map.bindings) {
        const InputAction* action = InputSystem::FindAction(b.actionId);
        // An id without an action has no name to save, so the binding is dropped.
        if (!action) continue;
        Json entry = {{"action", action->name}, {"element", b.elementIdentifier}};
        // The defaults are left out because BindingRecord fills them in when read: a positive pole
        // over the full range is saved as action and element alone.
        if (b.pole != Pole::Positive) entry["pole"] = poles[static_cast<int>(b.pole)];
        if (b.axisRange != AxisRange::Full) entry["range"] = ranges[static_cast<int>(b.axisRange)];
        bindings.push_back(std::move(entry));
    }
    return {{"player", player},
            {"controller", ControllerTypeName(map.controllerType)},
            {"category", map.categoryId},
            {"layout", map.layoutId},
            {"bindings", std::move(bindings)}};
}

// Also finds a touch that ended in this poll, as it stays listed until the next one. The pointer
// is good only until touches is added to or erased from.
Touch* TouchOf(int finger) {
    for (auto& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool ChangedThisPoll(int finger) {
    const auto& c = S().touchesChanged;
    return std::find(c.begin(), c.end(), finger) != c.end();
}

}  // namespace

// What the system does to the insides of players and controllers.
struct InputSystemInternals {
    // Replaces the player's maps with copies of `maps`, with fresh binding ids.
    static void InstallMaps(Player& player, const std::vector<ControllerMap>& maps) {
        // Cleared before `maps` is read, so `maps` must not be the player's own list. Pointers to
        // the old maps dangle afterwards.
        player.maps_.clear();
        player.nextBindingId_ = 1;
        for (const auto& m : maps) {
            ControllerMap copy = m;
            // The copy starts without bindings and gets them one by one through AddBinding, which
            // needs the map already in its final place; copying them whole would keep the old ids.
            copy.bindings.clear();
            player.maps_.push_back(std::move(copy));
            for (const auto& b : m.bindings) player.AddBinding(player.maps_.back(), b);
        }
        player.RelabelJoystickBindings();
    }

    // Looks up the number the device events carry, which is not the controller's id. Null means
    // the pad is unknown or gone, and the callers then drop the event.
    static Controller* PadByDevice(int device) {
        for (auto& pad : S().pads)
            if (pad->deviceId_ == device && pad->connected_) return pad.get();
        return nullptr;
    }

    // `changes` gathers (connected, pad) pairs for Poll to announce later. `leaving` takes
    // ownership of pads unplugged in this poll, so that the pointers in `changes` stay valid until
    // then.
    static bool Apply(const InputEvent& e, double now, std::vector<std::pair<bool, Controller*>>& changes,
                      std::vector<std::unique_ptr<Controller>>& leaving);
};

namespace {
void InstallMaps(Player& player, const std::vector<ControllerMap>& maps) {
    InputSystemInternals::InstallMaps(player, maps);
}
}  // namespace

// Returns false when the project cannot be read or is not a JSON object. In the first case the
// bindings file is not looked at.
bool InputSystem::Start() {
    const auto path = Content::Root() / ProjectFile;
    auto text = Files::ReadAllText(path);
    if (!text) {
        Log::Error(Format("INPUT: cannot read the input project: {0}; no actions are bound", text.Error()));
        return false;
    }
    const bool ok = LoadProject(text.Value(), Content::Describe(path));
    LoadBindings();
    return ok;
}

// Replaces actions, categories, players and defaults but keeps devices, queued events and the
// script. Only text that is not a JSON object returns false; a faulty entry is reported and
// skipped, and the rest still loads.
bool InputSystem::LoadProject(std::string_view json, std::string_view source) {
    System& s = S();
    s.actions.clear();
    s.categories.clear();
    s.players.clear();
    s.defaults.clear();
    FieldReport report{std::string(source)};
    const Json root = engine::ParseJsonText(json);
    if (root.is_discarded() || !root.is_object()) {
        report.Error("", "not a JSON object; no actions are bound");
        return false;
    }
    ProjectRecord project;
    ReadRecord(root, project, report);
    for (CategoryRecord& c : project.categories) s.categories.push_back({c.id, std::move(c.name)});
    for (size_t i = 0; i < project.actions.size(); ++i) {
        ActionRecord& a = project.actions[i];
        // The first declaration wins. The name is also compared with earlier descriptive names:
        // after an action "jump" described as "Leap", a new action named "Leap" is refused.
        if (FindAction(a.id) || FindAction(a.name)) {
            report.Error(Format("actions[{0}]", project.actions.PositionOf(i)),
                         Format("the action {0} '{1}' is declared twice", a.id, TextExcerpt(a.name)));
            continue;
        }
        // Must come before the name is moved out on the next line.
        if (a.descriptiveName.empty()) a.descriptiveName = a.name;
        s.actions.push_back({a.id, std::move(a.name), std::move(a.descriptiveName), a.type, a.category});
    }
    for (size_t i = 0; i < project.players.size(); ++i) {
        PlayerRecord& p = project.players[i];
        if (GetPlayer(p.id)) {
            report.Error(Format("players[{0}].id", project.players.PositionOf(i)),
                         Format("a second player {0}", p.id));
            continue;
        }
        s.players.push_back(std::make_unique<Player>(p.id, std::move(p.name)));
        // Every player gets an entry, even without maps, so that restoring the defaults reaches
        // that player too.
        s.defaults.push_back({p.id, {}});
    }
    for (size_t i = 0; i < project.maps.size(); ++i) {
        const std::string where = Format("maps[{0}]", project.maps.PositionOf(i));
        if (!GetPlayer(project.maps[i].player)) {
            report.Error(where + ".player",
                         Format("no player {0}; the map is left out", project.maps[i].player));
            continue;
        }
        // Needs the actions loaded above, because the bindings are resolved against them.
        MapKey m = BuildMap(project.maps[i], where, false, report);
        // Player ids are unique by now, so the map is moved out at most once.
        for (auto& d : s.defaults)
            if (d.playerId == m.player) d.maps.push_back(std::move(m.map));
    }
    // Installs copies; the defaults themselves stay as they were read.
    for (auto& d : s.defaults) InstallMaps(*GetPlayer(d.playerId), d.maps);
    // Pads plugged in before a reload are still there, but the players are new and know none of
    // them. They go to player 0, as in Apply.
    for (auto& pad : s.pads) {
        if (Player* p = GetPlayer(0)) p->joysticks_.push_back(pad.get());
    }
    // InstallMaps has relabelled already, but at that point the player had no pads.
    if (Player* p = GetPlayer(0)) p->RelabelJoystickBindings();
    return true;
}

void InputSystem::Reset() {
    ColliderPointer::Reset();
    // Destroys the old players, pads and event subscriptions, along with the queue, the script and
    // the recorder pointer. Any pointer or reference taken from the old system dangles.
    Holder() = std::make_unique<System>();
}

void InputSystem::Install(World& world) {
    // Uses unscaled time, so input timing does not follow the world's time scale. ColliderPointer
    // runs after Poll in order to work with this frame's input.
    world.AddHook(FramePhase::Input, "input", [&world] {
        Poll(world.clock().unscaledTime, world.clock().frameCount);
        ColliderPointer::Update();
    });
}

const std::vector<InputAction>& InputSystem::actions() {
    return S().actions;
}

const InputAction* InputSystem::FindAction(int id) {
    for (const auto& a : S().actions)
        if (a.id == id) return &a;
    return nullptr;
}

// Names are searched through the whole list before descriptive names, so an exact name wins
// wherever it stands. The pointer is valid until the project is loaded again or the system reset.
const InputAction* InputSystem::FindAction(std::string_view name) {
    for (const auto& a : S().actions)
        if (a.name == name) return &a;
    for (const auto& a : S().actions)
        if (a.descriptiveName == name) return &a;
    return nullptr;
}

const std::vector<InputCategory>& InputSystem::categories() {
    return S().categories;
}

Player* InputSystem::GetPlayer(int id) {
    for (auto& p : S().players)
        if (p->id() == id) return p.get();
    return nullptr;
}

// Builds a new list on each call; the pointers in it are still owned by the system.
std::vector<Player*> InputSystem::players() {
    std::vector<Player*> out;
    for (auto& p : S().players) out.push_back(p.get());
    return out;
}

const Controller& InputSystem::keyboard() {
    return S().keyboard;
}

const Controller& InputSystem::mouse() {
    return S().mouse;
}

std::vector<const Controller*> InputSystem::joysticks() {
    std::vector<const Controller*> out;
    for (auto& pad : S().pads)
        if (pad->connected_) out.push_back(pad.get());
    return out;
}

Event<const Controller&>& InputSystem::controllerConnected() {
    return S().connected;
}

Event<const Controller&>& InputSystem::controllerDisconnected() {
    return S().disconnected;
}

// Stays false until the first mouse move is applied. Before that mousePosition() is merely its
// initial value.
bool InputSystem::hasMousePosition() {
    return S().hasMouse;
}

Vector2 InputSystem::mousePosition() {
    return S().mousePosition;
}

// A touch that ended is still listed, with phase Ended, until the next poll begins.
const std::vector<Touch>& InputSystem::touches() {
    return S().touches;
}

// Changes nothing by itself: device state moves only in Poll.
void InputSystem::Queue(InputEvent event) {
    S().queue.push_back(std::move(event));
}

// Applies one event; false when it must wait for the next poll (its element already changed).
bool InputSystemInternals::Apply(const InputEvent& e, double now,
                                 std::vector<std::pair<bool, Controller*>>& changes,
                                 std::vector<std::unique_ptr<Controller>>& leaving) {
    System& s = S();
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp:
            // SetButton's answer is passed on: when it refuses a second change in one poll, the
            // event waits, so a quick press and release are seen on two polls rather than lost.
            return s.keyboard.SetButton(e.element, e.kind == K::KeyDown, now);
        case K::MouseButtonDown:
        case K::MouseButtonUp:
            return s.mouse.SetButton(e.element, e.kind == K::MouseButtonDown, now);
        case K::MouseMove:
            s.hasMouse = true;
            s.mousePosition = e.position;
            return true;
        case K::MouseWheel:
            // Axis values never make the queue wait, unlike buttons.
            s.mouse.SetAxis(MouseElement::Wheel, e.value);
            return true;
        case K::PadConnected: {
            // A second connect for a device that is already in is dropped, so the pad is neither
            // doubled nor announced again.
            if (PadByDevice(e.device)) return true;
            auto pad =
                std::make_unique<Controller>(ControllerType::Joystick, s.nextPadId++,
                                             e.name.empty() ? "Gamepad" : e.name, PadElements(e.style));
            pad->guid_ = e.hardwareGuid;
            pad->style_ = e.style;
            pad->deviceId_ = e.device;
            // Poll has already run this pair on the other controllers, so the new pad goes through
            // it here and can take button and axis events later in the same poll.
            pad->BeginPoll();
            pad->EndPoll(now);
            Controller* raw = pad.get();
            s.pads.push_back(std::move(pad));
            // New pads go to player 0 only; without that player the pad exists but belongs to
            // nobody.
            if (Player* p = InputSystem::GetPlayer(0)) {
                p->joysticks_.push_back(raw);
                p->RelabelJoystickBindings();
            }
            changes.push_back({true, raw});
            return true;
        }
        case K::PadDisconnected: {
            Controller* pad = PadByDevice(e.device);
            if (!pad) return true;
            pad->connected_ = false;
            // Every raw pointer to the pad has to go before its ownership does, or a player would
            // keep one to a destroyed controller.
            for (auto& p : s.players) {
                auto& list = p->joysticks_;
                list.erase(std::remove(list.begin(), list.end(), pad), list.end());
                if (p->lastActive_ == pad) p->lastActive_ = nullptr;
                p->RelabelJoystickBindings();
            }
            changes.push_back({false, pad});
            for (auto it = s.pads.begin(); it != s.pads.end(); ++it) {
                if (it->get() != pad) continue;
                // Moved, not destroyed, because the disconnect event is yet to be raised with this
                // pad. The loop must stop after the erase, which invalidates the iterator.
                leaving.push_back(std::move(*it));
                s.pads.erase(it);
                break;
            }
            return true;
        }
        case K::PadButtonDown:
        case K::PadButtonUp: {
            Controller* pad = PadByDevice(e.device);
            // True for an unknown pad as well: the event is dropped, since returning false would
            // hold up the queue behind it.
            return !pad || pad->SetButton(e.element, e.kind == K::PadButtonDown, now);
        }
        case K::PadAxis:
            if (Controller* pad = PadByDevice(e.device)) pad->SetAxis(e.element, e.value);
            return true;
        case K::TouchDown: {
            Touch* t = TouchOf(e.device);
            // A finger that lifted in this poll is still listed as Ended, so its new touch waits.
            // Otherwise it would overwrite the end before anyone saw it.
            if (t && ChangedThisPoll(e.device)) return false;
            if (!t) {
                s.touches.push_back({});
                t = &s.touches.back();
            }
            *t = {e.device, e.position, Vector2::zero(), TouchPhase::Began};
            s.touchesChanged.push_back(e.device);
            return true;
        }
        case K::TouchMove: {
            Touch* t = TouchOf(e.device);
            // A move for an unknown finger is dropped. One for a finger that ended in this poll
            // waits for the next.
            if (!t || t->phase == TouchPhase::Ended) return !t || !ChangedThisPoll(e.device);
            // Several moves in one poll add up: from (0,0) to (3,0) and then (5,1) gives (3,0) +
            // (2,1) = (5,1).
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that began in this poll keeps Began even when it moves, so its start is not
            // hidden.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case K::TouchUp: {
            Touch* t = TouchOf(e.device);
            if (!t || t->phase == TouchPhase::Ended) return true;
            // Down and up in the same poll are spread over two, so that each touch shows Began
            // before Ended. The event's position is not used; the touch ends where it last was.
            if (ChangedThisPoll(e.device)) return false;
            t->phase = TouchPhase::Ended;
            s.touchesChanged.push_back(e.device);
            return true;
        }
    }
    return true;
}

namespace {

// The element an action step presses: player 0's first enabled key or mouse button bound to the
// action with the step's pole.
std::optional<ScriptPress> ResolveAction(const std::string& name, Pole pole) {
    const InputAction* action = InputSystem::FindAction(name);
    Player* player = InputSystem::GetPlayer(0);
    if (!action || !player) return std::nullopt;
    // The keyboard is searched completely before the mouse. The player's current maps are used, so
    // the answer can change after a rebinding.
    for (ControllerType type : {ControllerType::Keyboard, ControllerType::Mouse}) {
        for (ControllerMap* map : player->maps()) {
            if (map->controllerType != type || !map->enabled) continue;
            // The pole must match exactly, and axis elements are passed over, because a step can
            // only press a button.
            for (const auto& b : map->bindings)
                if (b.enabled && b.actionId == action->id && b.pole == pole &&
                    b.elementType == ElementType::Button)
                    return ScriptPress{type, b.elementId};
        }
    }
    return std::nullopt;
}

// Queues at most one event per step, in the same queue as real devices, so scripted input obeys
// the same rules in Apply.
void QueueScriptStep(const InputScriptStep& step) {
    System& s = S();
    using Verb = InputScriptStep::Verb;
    using Target = InputScriptStep::Target;
    const bool press = step.verb == Verb::Press;
    switch (step.verb) {
        case Verb::Press:
        case Verb::Release: {
            if (step.target == Target::Key) {
                InputSystem::Queue(InputEvent::Key(step.element, press));
                return;
            }
            if (step.target == Target::MouseButton) {
                InputSystem::Queue(InputEvent::MouseButton(step.element, press));
                return;
            }
            // The sign keeps the two poles of one action apart: holding both directions of "move"
            // gives the entries "move+" and "move-".
            const std::string token = step.action + (step.pole == Pole::Negative ? "-" : "+");
            std::optional<ScriptPress> target;
            // The element pressed earlier is used again even if the action has since been rebound;
            // otherwise the release would go to a different key and the first would stay down.
            if (auto held = s.scriptHeld.find(token); held != s.scriptHeld.end()) {
                target = held->second;
                if (!press) s.scriptHeld.erase(held);
            } else {
                target = ResolveAction(step.action, step.pole);
            }
            // PlayScript checked the bindings at the start, but they may have changed while the
            // script was playing.
            if (!target) {
                Log::Warning(
                    Format("INPUT: script line {0}: nothing is bound to '{1}' any more", step.line, token));
                return;
            }
            if (press) s.scriptHeld[token] = *target;
            InputSystem::Queue(target->type == ControllerType::Keyboard
                                   ? InputEvent::Key(target->element, press)
                                   : InputEvent::MouseButton(target->element, press));
            return;
        }
        case Verb::MouseMove:
            InputSystem::Queue(InputEvent::MouseMove(step.position));
            return;
        case Verb::Scroll:
            InputSystem::Queue(InputEvent::Wheel(step.value));
            return;
        case Verb::TouchDown:
            InputSystem::Queue(InputEvent::Touch(InputEvent::Kind::TouchDown, step.finger, step.position));
            return;
        case Verb::TouchMove:
            InputSystem::Queue(InputEvent::Touch(InputEvent::Kind::TouchMove, step.finger, step.position));
            return;
        case Verb::TouchUp:
            InputSystem::Queue(InputEvent::Touch(InputEvent::Kind::TouchUp, step.finger, {}));
            return;
        // For pad steps `finger` carries the device number and `action` the pad's name.
        case Verb::PadConnect:
            InputSystem::Queue(InputEvent::PadConnected(step.finger, step.action, "", step.style));
            return;
        case Verb::PadDisconnect:
            InputSystem::Queue(InputEvent::PadDisconnected(step.finger));
            return;
        case Verb::PadPress:
        case Verb::PadRelease:
            InputSystem::Queue(InputEvent::PadButton(step.finger, step.element, step.verb == Verb::PadPress));
            return;
        case Verb::PadAxis:
            InputSystem::Queue(InputEvent::PadAxis(step.finger, step.element, step.value));
            return;
        case Verb::FrameTime:
        case Verb::Quit:
            return;  // the run loop's
    }
}

}  // namespace

// Expected once per frame: every call ages the touches and starts a new poll on the devices, even
// with an empty queue.
void InputSystem::Poll(double now, int frame) {
    System& s = S();
    // Steps of earlier frames are taken too, so a jump from frame 3 to 5 still plays frame 4. The
    // loop stops at the first later step and therefore relies on frame order.
    while (s.scriptNext < s.script.size() && s.script[s.scriptNext].frame <= frame)
        QueueScriptStep(s.script[s.scriptNext++]);

    s.keyboard.BeginPoll();
    s.mouse.BeginPoll();
    for (auto& pad : s.pads) pad->BeginPoll();
    s.keyboard.EndPoll(now);
    s.mouse.EndPoll(now);
    for (auto& pad : s.pads) pad->EndPoll(now);
    // These touches were reported as Ended for one poll, which is enough.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                    s.touches.end());
    // Events applied below may set Moved again; a touch without any stays Stationary with no
    // delta.
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    // Has to be empty before the queue is applied, or a touch event held back last time would be
    // refused again.
    s.touchesChanged.clear();

    std::vector<std::pair<bool, Controller*>> changes;
    std::vector<std::unique_ptr<Controller>> leaving;
    size_t applied = 0;
    // Stops at the first refused event instead of skipping it, which keeps the order. If the third
    // of five is refused, two are applied and three wait.
    while (applied < s.queue.size() && InputSystemInternals::Apply(s.queue[applied], now, changes, leaving))
        ++applied;
    // The recorder gets events on the frame they took effect, not when they were queued, and must
    // read them before they are erased.
    if (s.recorder) {
        for (size_t i = 0; i < applied; ++i) s.recorder->Applied(s.queue[i], frame);
        s.recorder->Polled(frame);
    }
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(applied));

    // Once, after all events, so the actions are worked out from the finished device state.
    for (auto& p : s.players) p->Update(s.keyboard, s.mouse, now);
    // Last, so handlers find the players up to date. A disconnected pad is destroyed when Poll
    // returns, so a handler must not keep the reference.
    for (auto [connected, pad] : changes) (connected ? s.connected : s.disconnected).Invoke(*pad);
}

// Checks every action step before touching any state: on failure a script already playing goes on
// unchanged.
IoResult<void> InputSystem::PlayScript(const InputScript& script) {
    for (const auto& step : script.steps()) {
        if (step.target != InputScriptStep::Target::Action ||
            (step.verb != InputScriptStep::Verb::Press && step.verb != InputScriptStep::Verb::Release))
            continue;
        if (!FindAction(step.action))
            return IoResult<void>::Failure(Format("{0}:{1}: no input action is called '{2}'", script.source(),
                                                  step.line, TextExcerpt(step.action)));
        // Uses the bindings of this moment, so the script should be started after the project and
        // the bindings file are loaded.
        if (!ResolveAction(step.action, step.pole))
            return IoResult<void>::Failure(
                Format("{0}:{1}: no key or mouse button of player 0 is bound to '{2}{3}'", script.source(),
                       step.line, TextExcerpt(step.action), step.pole == Pole::Negative ? "-" : "+"));
    }
    System& s = S();
    // A copy, so the caller's script need not live on. Steps whose frame has already passed are
    // queued together by the next Poll.
    s.script = script.steps();
    s.scriptNext = 0;
    s.scriptHeld.clear();
    return IoResult<void>::Success();
}

// Null stops the recording. The recorder must outlive its use here or be taken out first.
void InputSystem::SetRecorder(InputRecorder* recorder) {
    S().recorder = recorder;
}

std::filesystem::path InputSystem::BindingsPath() {
    return PersistentData::PathOf(BindingsFile);
}

// Writes every map of every player, changed or not. A failure is both logged and returned.
IoResult<void> InputSystem::SaveBindings() {
    Json maps = Json::array();
    for (auto& p : S().players)
        for (const auto& map : p->maps_) maps.push_back(WriteMap(p->id(), map));
    Json root = {{"version", 1}, {"maps", std::move(maps)}};
    auto result = Files::WriteAllText(BindingsPath(), root.dump(2) + "\n");
    if (!result) Log::Error(Format("INPUT: the bindings were not saved: {0}", result.Error()));
    return result;
}

namespace {

// The bindings file is the player's: one fault and it is kept aside whole, so its errors wait
// until the reader knows where the file went.
class BindingsReport final : public FieldReport {
public:
    using FieldReport::FieldReport;
    std::vector<std::string> errors;

protected:
    // Holds back errors only; warnings go out at once.
    void Emit(LogType type, const std::string& line) override {
        if (type == LogType::Error)
            errors.push_back(line);
        else
            FieldReport::Emit(type, line);
    }
};

}  // namespace

// Takes the file whole or leaves the project's bindings as they are. A missing file is the normal
// case before anything was saved.
void InputSystem::LoadBindings() {
    const auto path = BindingsPath();
    if (!Files::Exists(path)) return;
    BindingsReport report(path.string());
    report.SetStrict(true);
    std::vector<MapKey> saved;
    if (auto text = Files::ReadAllText(path); !text) {
        report.Error("", text.Error());
    } else {
        BindingsRecord file;
        if (ReadRecordText(text.Value(), file, report)) {
            for (size_t i = 0; i < file.maps.size(); ++i) {
                const std::string where = Format("maps[{0}]", i);
                MapKey m = BuildMap(file.maps[i], where, true, report);
                Player* player = GetPlayer(m.player);
                // The file can only rebind maps the project has, found by controller, category and
                // layout together; it cannot add one.
                if (!player || !player->FindMap(m.map.controllerType, m.map.categoryId, m.map.layoutId))
                    report.Error(where, Format("the project has no such map of player {0}", m.player));
                // Kept even when it was faulty, since any error ends the method before `saved` is
                // used.
                saved.push_back(std::move(m));
            }
        }
    }
    if (!report.errors.empty()) {
        // Moved once and before logging, so that each message can say where the file went.
        auto aside = Files::KeepAside(path);
        const std::string kept = aside ? "the file is kept as " + aside.Value().filename().string()
                                       : "could not move it aside: " + aside.Error();
        for (const std::string& line : report.errors)
            Log::Error(Format("{0}; using the default bindings ({1})", line, kept));
        return;
    }
    for (auto& p : S().players) {
        std::vector<ControllerMap> merged;
        for (ControllerMap& current : p->maps_) {
            // Starts from the live map and takes only the bindings from the file. The enabled flag
            // stays, and a map the file does not mention keeps its default bindings.
            ControllerMap next = current;
            for (const auto& m : saved)
                if (m.player == p->id() && m.map.controllerType == current.controllerType &&
                    m.map.categoryId == current.categoryId && m.map.layoutId == current.layoutId)
                    next.bindings = m.map.bindings;
            merged.push_back(std::move(next));
        }
        // `merged` is a separate list because InstallMaps clears the player's own before reading.
        InstallMaps(*p, merged);
    }
}

// The live bindings are restored even if saving then fails; the result tells only about the file.
IoResult<void> InputSystem::RestoreDefaultBindings() {
    for (auto& d : S().defaults)
        if (Player* p = GetPlayer(d.playerId)) InstallMaps(*p, d.maps);
    return SaveBindings();
}

}  // namespace engine

template <>
struct engine::ChoiceNames<engine::ActionType> {
    static constexpr std::pair<std::string_view, ActionType> kNames[] = {{"button", ActionType::Button},
                                                                         {"axis", ActionType::Axis}};
};
// WriteMap has its own copy of these words and of the ranges below. A word changed in one place
// only would make a saved file unreadable.
template <>
struct engine::ChoiceNames<engine::Pole> {
    static constexpr std::pair<std::string_view, Pole> kNames[] = {{"positive", Pole::Positive},
                                                                   {"negative", Pole::Negative}};
};
template <>
struct engine::ChoiceNames<engine::AxisRange> {
    static constexpr std::pair<std::string_view, AxisRange> kNames[] = {
        {"full", AxisRange::Full}, {"positive", AxisRange::Positive}, {"negative", AxisRange::Negative}};
};
// WriteMap saves ControllerTypeName's words, so those must match these.
template <>
struct engine::ChoiceNames<engine::ControllerType> {
    static constexpr std::pair<std::string_view, ControllerType> kNames[] = {
        {"keyboard", ControllerType::Keyboard},
        {"mouse", ControllerType::Mouse},
        {"joystick", ControllerType::Joystick}};
};

GRAVIK_REFLECT(engine::CategoryRecord, "Input.Category") {
    using R = engine::CategoryRecord;
    type.Field("id", &R::id).Required().Field("name", &R::name).Required();
}
// Only id and name are required: type falls back to button and category to 0.
GRAVIK_REFLECT(engine::ActionRecord, "Input.Action") {
    using R = engine::ActionRecord;
    type.Field("id", &R::id)
        .Required()
        .Field("name", &R::name)
        .Required()
        .Field("descriptiveName", &R::descriptiveName)
        .Field("category", &R::category)
        .Field("type", &R::type);
}
GRAVIK_REFLECT(engine::PlayerRecord, "Input.Player") {
    using R = engine::PlayerRecord;
    type.Field("id", &R::id).Required().Field("name", &R::name).Required();
}
// Pole and range must stay optional, because WriteMap leaves them out when they have their default
// values.
GRAVIK_REFLECT(engine::BindingRecord, "Input.Binding") {
    using R = engine::BindingRecord;
    type.Field("action", &R::action)
        .Required()
        .Field("element", &R::element)
        .Required()
        .Field("pole", &R::pole)
        .Field("range", &R::range);
}
// Enabled must stay optional, as saved maps do not carry it. A missing layout is read as 0.
GRAVIK_REFLECT(engine::MapRecord, "Input.Map") {
    using R = engine::MapRecord;
    type.Field("controller", &R::controller)
        .Required()
        .Field("player", &R::player)
        .Required()
        .Field("category", &R::category)
        .Required()
        .Field("layout", &R::layout)
        .Field("enabled", &R::enabled)
        .Field("bindings", &R::bindings)
        .Required();
}
GRAVIK_REFLECT(engine::ProjectRecord, "Input.Project") {
    using R = engine::ProjectRecord;
    type.Field("categories", &R::categories)
        .Required()
        .Field("actions", &R::actions)
        .Required()
        .Field("players", &R::players)
        .Required()
        .Field("maps", &R::maps)
        .Required();
}
// Without a version the record keeps 1, the number SaveBindings writes.
GRAVIK_REFLECT(engine::BindingsRecord, "Input.Bindings") {
    using R = engine::BindingsRecord;
    type.Field("version", &R::version).Field("maps", &R::maps).Required();
}
