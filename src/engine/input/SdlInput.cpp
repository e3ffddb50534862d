/*
 * Translates SDL events into the engine's own input events and queues them for the next poll; no
 * action or player state is touched here. Start registers Handle as a window event listener and
 * brings up SDL's gamepad support, and Stop undoes both. Handle maps each SDL code to an engine
 * element id through the small switch functions, where 0 or None means the event is dropped, and
 * converts positions and axes to the engine's upward y. Gamepads need one more step: SDL reports
 * on them only while they are open, so the shared state keeps the open handles by instance id.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// A listener of 0 means none is registered. Each handle in open is owned here and is closed either
// by ClosePad or by Stop.
struct SdlState {
    int listener = 0;
    bool controllersStarted = false;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> open;
};

SdlState& State() {
    static SdlState state;
    return state;
}

KeyCode KeyOf(SDL_Keycode sym) {
    // Printable keys share their character's code with the table.
    if (sym > 0 && sym < 128) {
        // The table holds letters by their lower case codes only, so 'A' (65) is moved to 97
        // before the cast.
        if (sym >= 'A' && sym <= 'Z') sym += 'a' - 'A';
        const auto key = static_cast<KeyCode>(sym);
        // The cast can produce a number that no row has, such as 33 for '!'. Looking up the
        // identifier filters those out, so only listed keys leave this function.
        return KeyIdentifier(key) == "None" ? KeyCode::None : key;
    }
    switch (sym) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        // SDL numbers the keypad 1 to 9 and then 0, so this key cannot join the range computed
        // below.
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            break;
    }
    // Both ranges run in step with the enum: SDLK_F3 is 2 past SDLK_F1 and gives F1 + 2, which is
    // F3. Reordering either run in the key table would shift the results.
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    return KeyCode::None;
}

int MouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseElement::LeftButton;
        case SDL_BUTTON_RIGHT:
            return MouseElement::RightButton;
        case SDL_BUTTON_MIDDLE:
            return MouseElement::MiddleButton;
        case SDL_BUTTON_X1:
            return MouseElement::Button4;
        case SDL_BUTTON_X2:
            return MouseElement::Button5;
        default:
            return 0;
    }
}

// SDL names the face buttons by letter, while the engine names them by position: A is the bottom
// button, B the right, X the left and Y the top. This agrees with the hint set in Start.
int PadButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadElement::South;
        case SDL_CONTROLLER_BUTTON_B:
            return PadElement::East;
        case SDL_CONTROLLER_BUTTON_X:
            return PadElement::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadElement::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadElement::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadElement::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadElement::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadElement::LeftStickButton;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadElement::RightStickButton;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadElement::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadElement::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadElement::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadElement::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadElement::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadElement::DPadRight;
        default:
            return 0;
    }
}

// The style only affects how elements are labelled. Pads of other types, and those SDL cannot
// identify, get the generic names.
PadStyle StyleOf(SDL_GameController* pad) {
    switch (SDL_GameControllerGetType(pad)) {
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5:
            return PadStyle::PlayStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
            return PadStyle::Nintendo;
        default:
            return PadStyle::Generic;
    }
}

void OpenPad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(Format("INPUT: a gamepad was plugged in but could not be opened: {0}", SDL_GetError()));
        return;
    }
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pad);
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    // SDL counts how often a device is opened, so closing here gives back just the extra reference
    // from this call. The handle already in the map stays usable, and no second PadConnected is
    // queued.
    if (State().open.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    State().open[id] = pad;
    // A GUID string is 32 hex digits and the terminating zero.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
    const char* name = SDL_GameControllerName(pad);
    // SDL may have no name for the device and return null, which becomes an empty string here. The
    // instance id sent along is the one that later button, axis and removal events carry.
    InputSystem::Queue(InputEvent::PadConnected(id, name ? name : "", guid, StyleOf(pad)));
}

// A pad that was never opened, or is already closed, is ignored, so each disconnect event matches
// an earlier connect.
void ClosePad(SDL_JoystickID id) {
    auto it = State().open.find(id);
    if (it == State().open.end()) return;
    SDL_GameControllerClose(it->second);
    State().open.erase(it);
    InputSystem::Queue(InputEvent::PadDisconnected(id));
}

float AxisValue(Uint8 axis, Sint16 raw) {
    // The raw range is lopsided, -32768 to 32767. Dividing by 32767 lets full right reach exactly
    // 1, and the clamp cuts the slight overshoot on the other side back to -1.
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // SDL's sticks point down for positive y; ours point up.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    return v;
}

int PadAxisOf(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadElement::LeftStickX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadElement::LeftStickY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadElement::RightStickX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadElement::RightStickY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadElement::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadElement::RightTrigger;
        default:
            return 0;
    }
}

// SDL counts pixel rows from the top, the engine from the bottom.
Vector2 ScreenPoint(float x, float y) {
    // With a height of 720, a pointer 100 rows below the top gets y = 620.
    return {x, static_cast<float>(Screen::height()) - y};
}

// SDL gives finger positions as fractions of the window, so they are scaled as well as flipped. On
// a 1280 by 720 screen, (0.25, 0.25) becomes (320, 540).
Vector2 TouchPoint(float x, float y) {
    return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

// SDL's finger ids are 64 bits wide. Keeping the low 31 bits makes the result fit an int and never
// negative, and the same finger gives the same id from down to up.
int FingerOf(SDL_FingerID finger) {
    return static_cast<int>(finger & 0x7fffffff);
}

}  // namespace

// Can be called again: each half runs only if it is not up yet, so a failed gamepad start is
// retried while the listener is not added twice. Without gamepad support, keyboard, mouse and
// touch still work.
void SdlInput::Start() {
    SdlState& s = State();
    if (!s.listener) s.listener = Window::AddEventListener([](const SDL_Event& e) { Handle(e); });
    if (!s.controllersStarted) {
        // Face buttons by position, whatever is printed on them; labels come from the pad's style.
        SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            s.controllersStarted = true;
        else
            Log::Warning(Format("INPUT: no gamepad support: {0}", SDL_GetError()));
    }
}

// The pads are closed before the gamepad subsystem shuts down, because their handles belong to it.
// Everything is reset to its initial value, so Start can follow.
void SdlInput::Stop() {
    SdlState& s = State();
    if (s.listener) Window::RemoveEventListener(s.listener);
    s.listener = 0;
    for (auto& [id, pad] : s.open) SDL_GameControllerClose(pad);
    s.open.clear();
    if (s.controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.controllersStarted = false;
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes the system send repeated key downs. They are dropped so that one
            // physical press stays one press.
            if (e.key.repeat) return;
            const KeyCode key = KeyOf(e.key.keysym.sym);
            if (key != KeyCode::None)
                InputSystem::Queue(InputEvent::Key(static_cast<int>(key), e.type == SDL_KEYDOWN));
            return;
        }
        case SDL_MOUSEMOTION:
            InputSystem::Queue(InputEvent::MouseMove(
                ScreenPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (int element = MouseButtonOf(e.button.button))
                InputSystem::Queue(InputEvent::MouseButton(element, e.type == SDL_MOUSEBUTTONDOWN));
            return;
        case SDL_MOUSEWHEEL: {
            // The precise value keeps the fractions that smooth wheels and touchpads report. With
            // flipped (natural) scrolling SDL reports the opposite sign, so negating it gives both
            // settings the same direction.
            float y = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            InputSystem::Queue(InputEvent::Wheel(y));
            return;
        }
        case SDL_FINGERDOWN:
            InputSystem::Queue(InputEvent::Touch(InputEvent::Kind::TouchDown, FingerOf(e.tfinger.fingerId),
                                                 TouchPoint(e.tfinger.x, e.tfinger.y)));
            return;
        case SDL_FINGERMOTION:
            InputSystem::Queue(InputEvent::Touch(InputEvent::Kind::TouchMove, FingerOf(e.tfinger.fingerId),
                                                 TouchPoint(e.tfinger.x, e.tfinger.y)));
            return;
        case SDL_FINGERUP:
            InputSystem::Queue(InputEvent::Touch(InputEvent::Kind::TouchUp, FingerOf(e.tfinger.fingerId),
                                                 TouchPoint(e.tfinger.x, e.tfinger.y)));
            return;
        case SDL_CONTROLLERDEVICEADDED:
            // The same field means two things: here it is a device index, valid only for opening,
            // while in the removal event below it is the instance id that keys the open map.
            OpenPad(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(e.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (int element = PadButtonOf(e.cbutton.button))
                InputSystem::Queue(
                    InputEvent::PadButton(e.cbutton.which, element, e.type == SDL_CONTROLLERBUTTONDOWN));
            return;
        case SDL_CONTROLLERAXISMOTION:
            if (int element = PadAxisOf(e.caxis.axis))
                InputSystem::Queue(
                    InputEvent::PadAxis(e.caxis.which, element, AxisValue(e.caxis.axis, e.caxis.value)));
            return;
        default:
            return;
    }
}

}  // namespace engine
