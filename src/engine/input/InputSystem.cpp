#include "engine/input/InputSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/io/Files.h"
#include "engine/io/PersistentData.h"
#include "engine/reflect/JsonRead.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct PlayerDefaults {
    int playerId = 0;
    std::vector<ControllerMap> maps;
};

struct ScriptPress {
    ControllerType type = ControllerType::Keyboard;
    int element = 0;
};

struct System {
    std::vector<InputAction> actions;
    std::vector<InputCategory> categories;
    std::vector<std::unique_ptr<Player>> players;
    std::vector<PlayerDefaults> defaults;

    Controller keyboard{ControllerType::Keyboard, 0, "Keyboard", KeyboardElements()};
    Controller mouse{ControllerType::Mouse, 0, "Mouse", MouseElements()};
    std::vector<std::unique_ptr<Controller>> pads;
    int nextPadId = 0;

    std::deque<InputEvent> queue;
    bool hasMouse = false;
    Vector2 mousePosition{};
    std::vector<Touch> touches;
    std::vector<int> touchesChanged;  // fingers whose phase changed in this poll

    Event<const Controller&> connected;
    Event<const Controller&> disconnected;

    std::vector<InputScriptStep> script;
    size_t scriptNext = 0;
    std::map<std::string, ScriptPress> scriptHeld;  // action and pole -> the element it pressed
    InputRecorder* recorder = nullptr;
};

std::unique_ptr<System>& Holder() {
    static std::unique_ptr<System> system = std::make_unique<System>();
    return system;
}

System& S() {
    return *Holder();
}

// ----- Reading maps, shared by the project and the bindings file -----

template <typename T>
bool ReadEnum(const Json& j, const char* key, std::initializer_list<std::pair<const char*, T>> names, T& out,
              std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (v.is_string())
        for (const auto& [name, value] : names)
            if (v.get<std::string>() == name) {
                out = value;
                return true;
            }
    std::string known;
    for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    error = Format("{0}: expected one of {1}", key, known);
    return false;
}

bool ReadInt(const Json& j, const char* key, int& out, std::string& error, bool required) {
    if (!j.contains(key)) {
        if (required) error = Format("{0}: missing", key);
        return !required;
    }
    if (!j[key].is_number_integer()) {
        error = Format("{0}: expected a whole number", key);
        return false;
    }
    out = j[key].get<int>();
    return true;
}

bool ReadText(const Json& j, const char* key, std::string& out, std::string& error, bool required) {
    if (!j.contains(key)) {
        if (required) error = Format("{0}: missing", key);
        return !required;
    }
    if (!j[key].is_string()) {
        error = Format("{0}: expected a text", key);
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

std::optional<ActionBinding> ReadBinding(const Json& j, ControllerType type, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return std::nullopt;
    }
    std::string actionName, elementName;
    if (!ReadText(j, "action", actionName, error, true) || !ReadText(j, "element", elementName, error, true))
        return std::nullopt;
    const InputAction* action = InputSystem::FindAction(actionName);
    if (!action || action->name != actionName) {
        error = Format("action: no action is called '{0}'", actionName);
        return std::nullopt;
    }
    const auto elements = ElementsOf(type);
    const ControllerElement* element = FindElementIn(elements, elementName);
    if (!element) {
        error = Format("element: the {0} has no element '{1}'", ControllerTypeName(type), elementName);
        return std::nullopt;
    }
    ActionBinding b;
    b.actionId = action->id;
    b.controllerType = type;
    b.elementId = element->id;
    b.elementType = element->type;
    b.elementIdentifier = element->identifier;
    b.elementName = element->label;
    if (!ReadEnum(j, "pole", {{"positive", Pole::Positive}, {"negative", Pole::Negative}}, b.pole, error) ||
        !ReadEnum(
            j, "range",
            {{"full", AxisRange::Full}, {"positive", AxisRange::Positive}, {"negative", AxisRange::Negative}},
            b.axisRange, error))
        return std::nullopt;
    return b;
}

struct MapKey {
    int player = 0;
    ControllerMap map;
};

// A map's header and bindings. With `strict`, the first bad binding fails the map; otherwise bad
// bindings are logged and skipped.
std::optional<MapKey> ReadMap(const Json& j, const std::string& where, bool strict, std::string& error) {
    if (!j.is_object()) {
        error = Format("{0}: expected an object", where);
        return std::nullopt;
    }
    MapKey out;
    std::string local;
    ControllerType type = ControllerType::Keyboard;
    if (!j.contains("controller")) local = "controller: missing";
    if (local.empty())
        ReadEnum(j, "controller",
                 {{"keyboard", ControllerType::Keyboard},
                  {"mouse", ControllerType::Mouse},
                  {"joystick", ControllerType::Joystick}},
                 type, local);
    if (local.empty()) ReadInt(j, "player", out.player, local, true);
    if (local.empty()) ReadInt(j, "category", out.map.categoryId, local, true);
    if (local.empty()) ReadInt(j, "layout", out.map.layoutId, local, false);
    if (local.empty() && j.contains("enabled")) {
        if (j["enabled"].is_boolean())
            out.map.enabled = j["enabled"].get<bool>();
        else
            local = "enabled: expected true or false";
    }
    if (local.empty() && !(j.contains("bindings") && j["bindings"].is_array()))
        local = "bindings: expected a list";
    if (!local.empty()) {
        error = Format("{0}.{1}", where, local);
        return std::nullopt;
    }
    out.map.controllerType = type;
    const Json& bindings = j["bindings"];
    for (size_t i = 0; i < bindings.size(); ++i) {
        std::string bindingError;
        auto b = ReadBinding(bindings[i], type, bindingError);
        if (b) {
            out.map.bindings.push_back(std::move(*b));
            continue;
        }
        const std::string message = Format("{0}.bindings[{1}].{2}", where, i, bindingError);
        if (strict) {
            error = message;
            return std::nullopt;
        }
        Log::Warning(Format("INPUT: {0}; the binding is left out", message));
    }
    return out;
}

Json WriteMap(int player, const ControllerMap& map) {
    static const char* poles[] = {"positive", "negative"};
    static const char* ranges[] = {"full", "positive", "negative"};
    Json bindings = Json::array();
    for (const auto& b : map.bindings) {
        const InputAction* action = InputSystem::FindAction(b.actionId);
        if (!action) continue;
        Json entry = {{"action", action->name}, {"element", b.elementIdentifier}};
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
        player.maps_.clear();
        player.nextBindingId_ = 1;
        for (const auto& m : maps) {
            ControllerMap copy = m;
            copy.bindings.clear();
            player.maps_.push_back(std::move(copy));
            for (const auto& b : m.bindings) player.AddBinding(player.maps_.back(), b);
        }
        player.RelabelJoystickBindings();
    }

    static Controller* PadByDevice(int device) {
        for (auto& pad : S().pads)
            if (pad->deviceId_ == device && pad->connected_) return pad.get();
        return nullptr;
    }

    static bool Apply(const InputEvent& e, double now, std::vector<std::pair<bool, Controller*>>& changes,
                      std::vector<std::unique_ptr<Controller>>& leaving);
};

namespace {
void InstallMaps(Player& player, const std::vector<ControllerMap>& maps) {
    InputSystemInternals::InstallMaps(player, maps);
}
}  // namespace

bool InputSystem::Start() {
    const auto path = Content::Root() / ProjectFile;
    auto text = Files::ReadAllText(path);
    if (!text) {
        Log::Error(Format("INPUT: cannot read the input project: {0}; no actions are bound", text.Error()));
        return false;
    }
    const bool ok = LoadProject(text.Value(), path.string());
    LoadBindings();
    return ok;
}

bool InputSystem::LoadProject(std::string_view json, std::string_view source) {
    System& s = S();
    s.actions.clear();
    s.categories.clear();
    s.players.clear();
    s.defaults.clear();
    Json root = engine::ParseJsonText(json);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(Format("INPUT: {0}: not a JSON object; no actions are bound", source));
        return false;
    }
    auto list = [&](const char* key) -> const Json& {
        static const Json empty = Json::array();
        if (root.contains(key) && root[key].is_array()) return root[key];
        Log::Error(Format("INPUT: {0}: {1}: expected a list", source, key));
        return empty;
    };
    const Json& categories = list("categories");
    for (size_t i = 0; i < categories.size(); ++i) {
        InputCategory c;
        std::string error;
        if (!categories[i].is_object() || !ReadInt(categories[i], "id", c.id, error, true) ||
            !ReadText(categories[i], "name", c.name, error, true)) {
            Log::Error(Format("INPUT: {0}: categories[{1}]: {2}", source, i,
                              error.empty() ? "expected an object" : error));
            continue;
        }
        s.categories.push_back(std::move(c));
    }
    const Json& actions = list("actions");
    for (size_t i = 0; i < actions.size(); ++i) {
        const Json& j = actions[i];
        InputAction a;
        std::string error;
        bool ok =
            j.is_object() && ReadInt(j, "id", a.id, error, true) &&
            ReadText(j, "name", a.name, error, true) &&
            ReadText(j, "descriptiveName", a.descriptiveName, error, false) &&
            ReadInt(j, "category", a.categoryId, error, false) &&
            ReadEnum(j, "type", {{"button", ActionType::Button}, {"axis", ActionType::Axis}}, a.type, error);
        if (ok && (FindAction(a.id) || FindAction(a.name))) {
            error = Format("the action {0} '{1}' is declared twice", a.id, a.name);
            ok = false;
        }
        if (!ok) {
            Log::Error(Format("INPUT: {0}: actions[{1}]: {2}", source, i,
                              error.empty() ? "expected an object" : error));
            continue;
        }
        if (a.descriptiveName.empty()) a.descriptiveName = a.name;
        s.actions.push_back(std::move(a));
    }
    const Json& players = list("players");
    for (size_t i = 0; i < players.size(); ++i) {
        int id = 0;
        std::string name, error;
        if (!players[i].is_object() || !ReadInt(players[i], "id", id, error, true) ||
            !ReadText(players[i], "name", name, error, true) || GetPlayer(id)) {
            Log::Error(Format("INPUT: {0}: players[{1}]: {2}", source, i,
                              error.empty() ? "expected an object with a new id" : error));
            continue;
        }
        s.players.push_back(std::make_unique<Player>(id, std::move(name)));
        s.defaults.push_back({id, {}});
    }
    const Json& maps = list("maps");
    for (size_t i = 0; i < maps.size(); ++i) {
        std::string error;
        const std::string where = Format("maps[{0}]", i);
        auto m = ReadMap(maps[i], where, false, error);
        if (m && !GetPlayer(m->player)) error = Format("{0}.player: no player {1}", where, m->player);
        if (!error.empty()) {
            Log::Error(Format("INPUT: {0}: {1}; the map is left out", source, error));
            continue;
        }
        for (auto& d : s.defaults)
            if (d.playerId == m->player) d.maps.push_back(std::move(m->map));
    }
    for (auto& d : s.defaults) InstallMaps(*GetPlayer(d.playerId), d.maps);
    for (auto& pad : s.pads) {
        if (Player* p = GetPlayer(0)) p->joysticks_.push_back(pad.get());
    }
    if (Player* p = GetPlayer(0)) p->RelabelJoystickBindings();
    return true;
}

void InputSystem::Reset() {
    ColliderPointer::Reset();
    Holder() = std::make_unique<System>();
}

void InputSystem::Install(World& world) {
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

bool InputSystem::hasMousePosition() {
    return S().hasMouse;
}

Vector2 InputSystem::mousePosition() {
    return S().mousePosition;
}

const std::vector<Touch>& InputSystem::touches() {
    return S().touches;
}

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
            return s.keyboard.SetButton(e.element, e.kind == K::KeyDown, now);
        case K::MouseButtonDown:
        case K::MouseButtonUp:
            return s.mouse.SetButton(e.element, e.kind == K::MouseButtonDown, now);
        case K::MouseMove:
            s.hasMouse = true;
            s.mousePosition = e.position;
            return true;
        case K::MouseWheel:
            s.mouse.SetAxis(MouseElement::Wheel, e.value);
            return true;
        case K::PadConnected: {
            if (PadByDevice(e.device)) return true;
            auto pad =
                std::make_unique<Controller>(ControllerType::Joystick, s.nextPadId++,
                                             e.name.empty() ? "Gamepad" : e.name, PadElements(e.style));
            pad->guid_ = e.hardwareGuid;
            pad->style_ = e.style;
            pad->deviceId_ = e.device;
            pad->BeginPoll();
            pad->EndPoll(now);
            Controller* raw = pad.get();
            s.pads.push_back(std::move(pad));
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
            for (auto& p : s.players) {
                auto& list = p->joysticks_;
                list.erase(std::remove(list.begin(), list.end(), pad), list.end());
                if (p->lastActive_ == pad) p->lastActive_ = nullptr;
                p->RelabelJoystickBindings();
            }
            changes.push_back({false, pad});
            for (auto it = s.pads.begin(); it != s.pads.end(); ++it) {
                if (it->get() != pad) continue;
                leaving.push_back(std::move(*it));
                s.pads.erase(it);
                break;
            }
            return true;
        }
        case K::PadButtonDown:
        case K::PadButtonUp: {
            Controller* pad = PadByDevice(e.device);
            return !pad || pad->SetButton(e.element, e.kind == K::PadButtonDown, now);
        }
        case K::PadAxis:
            if (Controller* pad = PadByDevice(e.device)) pad->SetAxis(e.element, e.value);
            return true;
        case K::TouchDown: {
            Touch* t = TouchOf(e.device);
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
            if (!t || t->phase == TouchPhase::Ended) return !t || !ChangedThisPoll(e.device);
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case K::TouchUp: {
            Touch* t = TouchOf(e.device);
            if (!t || t->phase == TouchPhase::Ended) return true;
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
    for (ControllerType type : {ControllerType::Keyboard, ControllerType::Mouse}) {
        for (ControllerMap* map : player->maps()) {
            if (map->controllerType != type || !map->enabled) continue;
            for (const auto& b : map->bindings)
                if (b.enabled && b.actionId == action->id && b.pole == pole &&
                    b.elementType == ElementType::Button)
                    return ScriptPress{type, b.elementId};
        }
    }
    return std::nullopt;
}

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
            const std::string token = step.action + (step.pole == Pole::Negative ? "-" : "+");
            std::optional<ScriptPress> target;
            if (auto held = s.scriptHeld.find(token); held != s.scriptHeld.end()) {
                target = held->second;
                if (!press) s.scriptHeld.erase(held);
            } else {
                target = ResolveAction(step.action, step.pole);
            }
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

void InputSystem::Poll(double now, int frame) {
    System& s = S();
    while (s.scriptNext < s.script.size() && s.script[s.scriptNext].frame <= frame)
        QueueScriptStep(s.script[s.scriptNext++]);

    s.keyboard.BeginPoll();
    s.mouse.BeginPoll();
    for (auto& pad : s.pads) pad->BeginPoll();
    s.keyboard.EndPoll(now);
    s.mouse.EndPoll(now);
    for (auto& pad : s.pads) pad->EndPoll(now);
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    s.touchesChanged.clear();

    std::vector<std::pair<bool, Controller*>> changes;
    std::vector<std::unique_ptr<Controller>> leaving;
    size_t applied = 0;
    while (applied < s.queue.size() && InputSystemInternals::Apply(s.queue[applied], now, changes, leaving))
        ++applied;
    if (s.recorder) {
        for (size_t i = 0; i < applied; ++i) s.recorder->Applied(s.queue[i], frame);
        s.recorder->Polled(frame);
    }
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(applied));

    for (auto& p : s.players) p->Update(s.keyboard, s.mouse, now);
    for (auto [connected, pad] : changes) (connected ? s.connected : s.disconnected).Invoke(*pad);
}

IoResult<void> InputSystem::PlayScript(const InputScript& script) {
    for (const auto& step : script.steps()) {
        if (step.target != InputScriptStep::Target::Action ||
            (step.verb != InputScriptStep::Verb::Press && step.verb != InputScriptStep::Verb::Release))
            continue;
        if (!FindAction(step.action))
            return IoResult<void>::Failure(
                Format("{0}:{1}: no input action is called '{2}'", script.source(), step.line, step.action));
        if (!ResolveAction(step.action, step.pole))
            return IoResult<void>::Failure(
                Format("{0}:{1}: no key or mouse button of player 0 is bound to '{2}{3}'", script.source(),
                       step.line, step.action, step.pole == Pole::Negative ? "-" : "+"));
    }
    System& s = S();
    s.script = script.steps();
    s.scriptNext = 0;
    s.scriptHeld.clear();
    return IoResult<void>::Success();
}

void InputSystem::SetRecorder(InputRecorder* recorder) {
    S().recorder = recorder;
}

std::filesystem::path InputSystem::BindingsPath() {
    return PersistentData::PathOf(BindingsFile);
}

IoResult<void> InputSystem::SaveBindings() {
    Json maps = Json::array();
    for (auto& p : S().players)
        for (const auto& map : p->maps_) maps.push_back(WriteMap(p->id(), map));
    Json root = {{"version", 1}, {"maps", std::move(maps)}};
    auto result = Files::WriteAllText(BindingsPath(), root.dump(2) + "\n");
    if (!result) Log::Error(Format("INPUT: the bindings were not saved: {0}", result.Error()));
    return result;
}

void InputSystem::LoadBindings() {
    const auto path = BindingsPath();
    if (!Files::Exists(path)) return;
    auto fail = [&](const std::string& why) {
        auto aside = Files::KeepAside(path);
        Log::Error(Format("INPUT: {0}: {1}; using the default bindings ({2})", path.string(), why,
                          aside ? "the file is kept as " + aside.Value().filename().string()
                                : "could not move it aside: " + aside.Error()));
    };
    auto text = Files::ReadAllText(path);
    if (!text) {
        fail(text.Error());
        return;
    }
    Json root = engine::ParseJsonText(text.Value());
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
    if (!root.contains("maps") || !root["maps"].is_array()) return fail("maps: expected a list");
    std::vector<MapKey> saved;
    const Json& maps = root["maps"];
    for (size_t i = 0; i < maps.size(); ++i) {
        std::string error;
        auto m = ReadMap(maps[i], Format("maps[{0}]", i), true, error);
        if (!m) return fail(error);
        Player* player = GetPlayer(m->player);
        if (!player || !player->FindMap(m->map.controllerType, m->map.categoryId, m->map.layoutId))
            return fail(Format("maps[{0}]: the project has no such map of player {1}", i, m->player));
        saved.push_back(std::move(*m));
    }
    for (auto& p : S().players) {
        std::vector<ControllerMap> merged;
        for (ControllerMap& current : p->maps_) {
            ControllerMap next = current;
            for (const auto& m : saved)
                if (m.player == p->id() && m.map.controllerType == current.controllerType &&
                    m.map.categoryId == current.categoryId && m.map.layoutId == current.layoutId)
                    next.bindings = m.map.bindings;
            merged.push_back(std::move(next));
        }
        InstallMaps(*p, merged);
    }
}

IoResult<void> InputSystem::RestoreDefaultBindings() {
    for (auto& d : S().defaults)
        if (Player* p = GetPlayer(d.playerId)) InstallMaps(*p, d.maps);
    return SaveBindings();
}

}  // namespace engine
