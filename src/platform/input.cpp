// Keyboard and gamepads on SDL2: DirectInput scan codes mapped to SDL scancodes, game controllers and
// joysticks.
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// One pair of the table that both directions search from the top, KeyOfScancode by scancode and
// ScancodeOfKey by key. The first match wins, so a key or scancode entered twice would break the
// round trip.
struct KeyMapping {
    int key;  // DirectInput scan code
    SDL_Scancode scancode;
};

// Every DirectInput key of a PC keyboard and the SDL scancode of the same physical key.
constexpr KeyMapping KeyTable[] = {
    {0x01, SDL_SCANCODE_ESCAPE},
    {0x02, SDL_SCANCODE_1},
    {0x03, SDL_SCANCODE_2},
    {0x04, SDL_SCANCODE_3},
    {0x05, SDL_SCANCODE_4},
    {0x06, SDL_SCANCODE_5},
    {0x07, SDL_SCANCODE_6},
    {0x08, SDL_SCANCODE_7},
    {0x09, SDL_SCANCODE_8},
    {0x0A, SDL_SCANCODE_9},
    {0x0B, SDL_SCANCODE_0},
    {0x0C, SDL_SCANCODE_MINUS},
    {0x0D, SDL_SCANCODE_EQUALS},
    {0x0E, SDL_SCANCODE_BACKSPACE},
    {0x0F, SDL_SCANCODE_TAB},
    {0x10, SDL_SCANCODE_Q},
    {0x11, SDL_SCANCODE_W},
    {0x12, SDL_SCANCODE_E},
    {0x13, SDL_SCANCODE_R},
    {0x14, SDL_SCANCODE_T},
    {0x15, SDL_SCANCODE_Y},
    {0x16, SDL_SCANCODE_U},
    {0x17, SDL_SCANCODE_I},
    {0x18, SDL_SCANCODE_O},
    {0x19, SDL_SCANCODE_P},
    {0x1A, SDL_SCANCODE_LEFTBRACKET},
    {0x1B, SDL_SCANCODE_RIGHTBRACKET},
    {0x1C, SDL_SCANCODE_RETURN},
    {0x1D, SDL_SCANCODE_LCTRL},
    {0x1E, SDL_SCANCODE_A},
    {0x1F, SDL_SCANCODE_S},
    {0x20, SDL_SCANCODE_D},
    {0x21, SDL_SCANCODE_F},
    {0x22, SDL_SCANCODE_G},
    {0x23, SDL_SCANCODE_H},
    {0x24, SDL_SCANCODE_J},
    {0x25, SDL_SCANCODE_K},
    {0x26, SDL_SCANCODE_L},
    {0x27, SDL_SCANCODE_SEMICOLON},
    {0x28, SDL_SCANCODE_APOSTROPHE},
    {0x29, SDL_SCANCODE_GRAVE},
    {0x2A, SDL_SCANCODE_LSHIFT},
    {0x2B, SDL_SCANCODE_BACKSLASH},
    {0x2C, SDL_SCANCODE_Z},
    {0x2D, SDL_SCANCODE_X},
    {0x2E, SDL_SCANCODE_C},
    {0x2F, SDL_SCANCODE_V},
    {0x30, SDL_SCANCODE_B},
    {0x31, SDL_SCANCODE_N},
    {0x32, SDL_SCANCODE_M},
    {0x33, SDL_SCANCODE_COMMA},
    {0x34, SDL_SCANCODE_PERIOD},
    {0x35, SDL_SCANCODE_SLASH},
    {0x36, SDL_SCANCODE_RSHIFT},
    {0x37, SDL_SCANCODE_KP_MULTIPLY},
    {0x38, SDL_SCANCODE_LALT},
    {0x39, SDL_SCANCODE_SPACE},
    {0x3A, SDL_SCANCODE_CAPSLOCK},
    {0x3B, SDL_SCANCODE_F1},
    {0x3C, SDL_SCANCODE_F2},
    {0x3D, SDL_SCANCODE_F3},
    {0x3E, SDL_SCANCODE_F4},
    {0x3F, SDL_SCANCODE_F5},
    {0x40, SDL_SCANCODE_F6},
    {0x41, SDL_SCANCODE_F7},
    {0x42, SDL_SCANCODE_F8},
    {0x43, SDL_SCANCODE_F9},
    {0x44, SDL_SCANCODE_F10},
    {0x45, SDL_SCANCODE_NUMLOCKCLEAR},
    {0x46, SDL_SCANCODE_SCROLLLOCK},
    {0x47, SDL_SCANCODE_KP_7},
    {0x48, SDL_SCANCODE_KP_8},
    {0x49, SDL_SCANCODE_KP_9},
    {0x4A, SDL_SCANCODE_KP_MINUS},
    {0x4B, SDL_SCANCODE_KP_4},
    {0x4C, SDL_SCANCODE_KP_5},
    {0x4D, SDL_SCANCODE_KP_6},
    {0x4E, SDL_SCANCODE_KP_PLUS},
    {0x4F, SDL_SCANCODE_KP_1},
    {0x50, SDL_SCANCODE_KP_2},
    {0x51, SDL_SCANCODE_KP_3},
    {0x52, SDL_SCANCODE_KP_0},
    {0x53, SDL_SCANCODE_KP_PERIOD},
    {0x56, SDL_SCANCODE_NONUSBACKSLASH},
    {0x57, SDL_SCANCODE_F11},
    {0x58, SDL_SCANCODE_F12},
    {0x64, SDL_SCANCODE_F13},
    {0x65, SDL_SCANCODE_F14},
    {0x66, SDL_SCANCODE_F15},
    {0x70, SDL_SCANCODE_INTERNATIONAL2},  // Kana
    {0x73, SDL_SCANCODE_INTERNATIONAL1},  // Abnt C1 / Ro
    {0x79, SDL_SCANCODE_INTERNATIONAL4},  // Convert
    {0x7B, SDL_SCANCODE_INTERNATIONAL5},  // No convert
    {0x7D, SDL_SCANCODE_INTERNATIONAL3},  // Yen
    {0x8D, SDL_SCANCODE_KP_EQUALS},
    {0x9C, SDL_SCANCODE_KP_ENTER},
    {0x9D, SDL_SCANCODE_RCTRL},
    {0xA0, SDL_SCANCODE_MUTE},
    {0xAE, SDL_SCANCODE_VOLUMEDOWN},
    {0xB0, SDL_SCANCODE_VOLUMEUP},
    {0xB3, SDL_SCANCODE_KP_COMMA},
    {0xB5, SDL_SCANCODE_KP_DIVIDE},
    {0xB7, SDL_SCANCODE_PRINTSCREEN},
    {0xB8, SDL_SCANCODE_RALT},
    {0xC5, SDL_SCANCODE_PAUSE},
    {0xC7, SDL_SCANCODE_HOME},
    {0xC8, SDL_SCANCODE_UP},
    {0xC9, SDL_SCANCODE_PAGEUP},
    {0xCB, SDL_SCANCODE_LEFT},
    {0xCD, SDL_SCANCODE_RIGHT},
    {0xCF, SDL_SCANCODE_END},
    {0xD0, SDL_SCANCODE_DOWN},
    {0xD1, SDL_SCANCODE_PAGEDOWN},
    {0xD2, SDL_SCANCODE_INSERT},
    {0xD3, SDL_SCANCODE_DELETE},
    {0xDB, SDL_SCANCODE_LGUI},
    {0xDC, SDL_SCANCODE_RGUI},
    {0xDD, SDL_SCANCODE_APPLICATION},
};

// Game-controller buttons by the platform's button number minus 1.
constexpr SDL_GameControllerButton ControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
};

// Game-controller stick axes by stick number (0 left, 1 right) and axis (0 horizontal, 1 vertical).
constexpr SDL_GameControllerAxis ControllerAxes[2][2] = {
    {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY},
    {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY},
};

// Used for every start and stop of the pad subsystems. SDL counts these calls, so the same mask
// must be given both times for the counts to balance.
constexpr Uint32 GamepadSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// Guards the key arrays, which are indexed directly by the key number.
bool ValidKey(int key) {
    return key >= 0 && key < KeyCount;
}

// SDL's -32768..32767 onto -1000..+1000, rounded to nearest.
int ScaleAxis(Sint16 raw) {
    // 16384 gives 500 and 32767 gives 1000. Dividing by 32767 takes -32768 slightly past -1000,
    // and rounding and the clamp keep it at -1000.
    long scaled = std::lround(static_cast<double>(raw) * 1000.0 / 32767.0);
    return static_cast<int>(std::clamp(scaled, -1000L, 1000L));
}

// Returns null for a number outside the list, but a freed slot is still found, with a negative
// instance id. The pointer goes stale once InitGamepads changes the list.
const Gamepad* FindPad(const Input& input, int pad) {
    if (pad < 0 || static_cast<std::size_t>(pad) >= input.gamepads.size()) return nullptr;
    return &input.gamepads[static_cast<std::size_t>(pad)];
}

// The device is looked up by instance id at each use and no SDL pointer is kept, so one that SDL
// no longer has open gives null and not a dangling pointer.
SDL_Joystick* JoystickOf(const Gamepad& pad) {
    if (pad.controller) {
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(pad.instanceId);
        return controller != nullptr ? SDL_GameControllerGetJoystick(controller) : nullptr;
    }
    return SDL_JoystickFromInstanceID(pad.instanceId);
}

// Closes with the call that matches how InitGamepads opened the pad. The entry itself is not
// changed; the caller resets or removes it.
void ClosePad(const Gamepad& pad) {
    if (pad.instanceId < 0) return;
    if (pad.controller) {
        if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(pad.instanceId)) {
            SDL_GameControllerClose(controller);
        }
    } else if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad.instanceId)) {
        SDL_JoystickClose(joystick);
    }
}

void ClosePads(Input& input) {
    for (const Gamepad& pad : input.gamepads) ClosePad(pad);
    input.gamepads.clear();
}

// Returns -1 for a scancode outside the table, and the event watch then ignores that key.
int KeyOfScancode(SDL_Scancode scancode) {
    for (const KeyMapping& mapping : KeyTable) {
        if (mapping.scancode == scancode) return mapping.key;
    }
    return -1;
}

// Follows the keys and the window focus as SDL posts their events, in SDL's order, whoever later takes
// the events from the queue. Keeps every event. SDL posts key and window events from the thread that
// pumps the events, the program's only thread.
int WatchKeyEvents(void* userdata, SDL_Event* event) {
    Input& input = *static_cast<Input*>(userdata);
    if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
        const int key = KeyOfScancode(event->key.keysym.scancode);
        // Stores the state, not the event, so the repeats SDL sends for a held key change nothing.
        if (key >= 0) input.keysDown[static_cast<std::size_t>(key)] = event->type == SDL_KEYDOWN ? 1 : 0;
    } else if (event->type == SDL_JOYDEVICEADDED || event->type == SDL_JOYDEVICEREMOVED) {
        // Stays set until TakeGamepadChange collects it, so several pluggings between two looks
        // count as one change.
        input.padsChanged = true;
    } else if (event->type == SDL_WINDOWEVENT) {
        if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            input.keyboardFocus = true;
            // Only ExamineKeyboard clears this. Focus lost and regained within one pump is
            // therefore still noticed, although `keyboardFocus` is true again by then.
            input.focusChanged = true;
        } else if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input.keyboardFocus = false;
            input.focusChanged = true;
        }
    }
    return 1;
}

// Gives a hat the range and signs of a stick, with right and down positive. Right and up together
// give 1000 on axis 0 and -1000 on axis 1.
int HatAxis(Uint8 hat, int axis) {
    if (axis == 0) return ((hat & SDL_HAT_RIGHT) != 0 ? 1000 : 0) - ((hat & SDL_HAT_LEFT) != 0 ? 1000 : 0);
    return ((hat & SDL_HAT_DOWN) != 0 ? 1000 : 0) - ((hat & SDL_HAT_UP) != 0 ? 1000 : 0);
}

}  // namespace

// The event watch holds this object's address, so it must be removed before the object goes.
// Calling QuitInput earlier does no harm, as its flags make a second call do nothing.
Input::~Input() {
    QuitInput(*this);
}

bool InitKeyboard(Input& input) {
    // A repeated call keeps the key states and does not register a second watch.
    if (input.keyboardOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    input.keyboardOpen = true;
    input.keysNow.fill(0);
    input.keysLast.fill(0);
    input.keysDown.fill(0);
    input.keysIgnored.fill(0);
    // Focus is assumed at the start, because the watch learns of it only from later changes.
    input.keyboardFocus = true;
    input.focusChanged = false;
    // Registered after the fields are reset, so no event is overwritten by the reset. SDL keeps
    // the address of `input`, which must stay in place until QuitInput.
    SDL_AddEventWatch(WatchKeyEvents, &input);
    input.keyEventsWatched = true;
    return true;
}

// Run once per frame: KeyPressed and KeyReleased compare this look with the one before, so a
// second call in the same frame would wipe out the change they look for.
void ExamineKeyboard(Input& input) {
    input.keysLast = input.keysNow;
    // Scripted keys replace the real ones completely; events are not pumped, and the focus rules
    // below do not apply.
    if (input.scriptedKeyboard) {
        input.keysNow = input.scriptedKeys;
        return;
    }
    input.keysNow.fill(0);
    // Without an open keyboard all keys count as up, so a key held at the last look is reported as
    // released once.
    if (!input.keyboardOpen) return;
    SDL_PumpEvents();  // the watch sees what the system delivers now
    // When SDL takes the focus away it first lets every held key go, then posts the focus loss, both in
    // one pump; so a frame with any focus change cannot tell a real release from that clearing.
    const bool focusKept = input.keyboardFocus && !input.focusChanged;
    input.focusChanged = false;
    // `keysIgnored` hides a key from the moment focus is in doubt until it is seen up with the
    // focus kept. A key held as the focus goes reads as up at once without a release, and if it is
    // still down when the focus returns, it needs a fresh press to count.
    for (std::size_t key = 0; key < KeyCount; ++key) {
        const bool down = input.keysDown[key] != 0;
        if (!focusKept) {
            // The previous state counts as well: SDL may already have let the key go in this pump,
            // and its apparent release must be hidden.
            if (down || input.keysLast[key] != 0) input.keysIgnored[key] = 1;
        } else if (!down) {
            // The key is really up now, so its next press counts again.
            input.keysIgnored[key] = 0;
        }
        if (input.keysIgnored[key] != 0) {
            // `keysNow` is already 0 from the fill above. With both states 0, neither KeyPressed
            // nor KeyReleased reports the key.
            input.keysLast[key] = 0;  // no release, no press
        } else {
            input.keysNow[key] = down ? 1 : 0;
        }
    }
}

// The three questions below read only what ExamineKeyboard stored, so their answers stay the same
// for the whole frame. An invalid key number gives false.
bool KeyHeld(const Input& input, int key) {
    return ValidKey(key) && input.keysNow[static_cast<std::size_t>(key)] != 0;
}

// True for the one frame in which the key was down at the last look and is up at the present one.
bool KeyReleased(const Input& input, int key) {
    return ValidKey(key) && input.keysLast[static_cast<std::size_t>(key)] != 0 &&
           input.keysNow[static_cast<std::size_t>(key)] == 0;
}

// True only in the first frame of a press; a key that stays down answers through KeyHeld from then
// on.
bool KeyPressed(const Input& input, int key) {
    return ValidKey(key) && input.keysLast[static_cast<std::size_t>(key)] == 0 &&
           input.keysNow[static_cast<std::size_t>(key)] != 0;
}

// Takes effect at the next ExamineKeyboard. The scripted keys themselves are kept, so keys set
// before the switch count.
void UseScriptedKeyboard(Input& input, bool scripted) {
    input.scriptedKeyboard = scripted;
}

// Changes only the script; the key is seen as pressed or released at the next ExamineKeyboard in
// scripted mode. Invalid numbers are ignored.
void SetScriptedKey(Input& input, int key, bool held) {
    if (ValidKey(key)) input.scriptedKeys[static_cast<std::size_t>(key)] = held ? 1 : 0;
}

void ClearScriptedKeys(Input& input) {
    input.scriptedKeys.fill(0);
}

// The reverse of KeyOfScancode. A key outside the table gives SDL_SCANCODE_UNKNOWN, which the
// callers below test for.
int ScancodeOfKey(int key) {
    for (const KeyMapping& mapping : KeyTable) {
        if (mapping.key == key) return mapping.scancode;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// Names the key by its physical position, whatever layout is active; empty for a key outside the
// table.
std::string KeyName(int key) {
    int scancode = ScancodeOfKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN) return {};
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

// Names what the active layout puts on the key: 0x10 is the position of Q, which a French layout
// names "A".
std::string KeyLayoutName(int key) {
    const int scancode = ScancodeOfKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN) return {};
    const SDL_Keycode keycode = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    const char* name = keycode != SDLK_UNKNOWN ? SDL_GetKeyName(keycode) : "";
    // Where the layout has no name for the key, the name of its position is used instead.
    if (name == nullptr || name[0] == '\0') return KeyName(key);
    return name;
}

// Opens the subsystems at the first call and rescans the devices at each one, so it is also the
// way to take up a change reported by TakeGamepadChange. It returns the length of the list, freed
// slots in the middle included.
int InitGamepads(Input& input) {
    if (!input.gamepadsOpen) {
        // The frame loop reads the pads only while the display is active. SDL's own focus filter would
        // also hide them from a window the system has not focused, as the headless test display never is.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // On failure `gamepadsOpen` stays false, so the next call tries again.
        if (SDL_InitSubSystem(GamepadSubsystems) != 0) return 0;
        // The pads are read by state, not by events: keep their events out of the queue, all but their
        // plugging, which the event watch follows.
        SDL_JoystickEventState(SDL_IGNORE);
        SDL_GameControllerEventState(SDL_IGNORE);
        // These two must come after the IGNORE calls above, which switch off the plugging events
        // too. Without them `padsChanged` would never be set.
        SDL_EventState(SDL_JOYDEVICEADDED, SDL_ENABLE);
        SDL_EventState(SDL_JOYDEVICEREMOVED, SDL_ENABLE);
        input.gamepadsOpen = true;
    }
    SDL_JoystickUpdate();  // lets SDL notice devices plugged in or unplugged since the last look
    // Pads still connected keep their numbers; the others are closed and their numbers freed.
    for (Gamepad& pad : input.gamepads) {
        // A negative instance id marks a freed slot.
        if (pad.instanceId < 0) continue;
        SDL_Joystick* joystick = JoystickOf(pad);
        if (joystick == nullptr || SDL_JoystickGetAttached(joystick) != SDL_TRUE) {
            // An unplugged device still has to be closed, or SDL would keep its data. The reset
            // entry stays in the list as a free slot, so the pads after it do not move.
            ClosePad(pad);
            pad = Gamepad{};
        }
    }
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // A device index can shift when something is unplugged, while an instance id stays with
        // the device as long as it is connected. Hence the id is what gets stored.
        const int instance = SDL_JoystickGetDeviceInstanceID(index);
        // SDL counts openings, so opening a known pad again would leave it open after its single
        // close.
        const bool known = std::any_of(input.gamepads.begin(), input.gamepads.end(),
                                       [instance](const Gamepad& pad) { return pad.instanceId == instance; });
        if (known) continue;
        Gamepad pad;
        pad.instanceId = instance;
        bool opened = false;
        // The controller form is preferred because it gives the same button and axis layout for
        // every model. If it is not available or fails to open, the device is used as a plain
        // joystick.
        if (SDL_IsGameController(index)) {
            if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
                pad.controller = true;
                const char* name = SDL_GameControllerName(controller);
                pad.name = name != nullptr ? name : "";
                opened = true;
            }
        }
        if (!opened) {
            if (SDL_Joystick* joystick = SDL_JoystickOpen(index)) {
                const char* name = SDL_JoystickName(joystick);
                pad.name = name != nullptr ? name : "";
                opened = true;
            }
        }
        // A device that cannot be opened takes no slot and is tried again at the next rescan.
        if (!opened) continue;
        // The lowest freed number is given out first. With pads 0, 1 and 2, unplugging pad 1
        // leaves 0 and 2 as they are, and the next new pad becomes 1. Free slots at the end are
        // dropped afterwards.
        auto free = std::find_if(input.gamepads.begin(), input.gamepads.end(),
                                 [](const Gamepad& slot) { return slot.instanceId < 0; });
        if (free != input.gamepads.end()) {
            *free = pad;
        } else {
            input.gamepads.push_back(pad);
        }
    }
    while (!input.gamepads.empty() && input.gamepads.back().instanceId < 0) input.gamepads.pop_back();
    return GamepadCount(input);
}

// Reads the flag and clears it, so each change is reported once. The caller then runs InitGamepads
// to bring the list up to date.
bool TakeGamepadChange(Input& input) {
    if (!input.gamepadsOpen) return false;
    SDL_JoystickUpdate();  // SDL posts a plugging event when it notices the device
    const bool changed = input.padsChanged;
    input.padsChanged = false;
    return changed;
}

int GamepadInstance(const Input& input, int pad) {
    const Gamepad* found = FindPad(input, pad);
    return found != nullptr ? found->instanceId : -1;
}

// Sets both motors to the same level. False means that the pad is gone, has no rumble or refused
// the request.
bool RumbleGamepad(const Input& input, int pad, int strength, int milliseconds) {
    const Gamepad* found = FindPad(input, pad);
    if (found == nullptr || found->instanceId < 0) return false;
    // A strength of 500 gives 500 * 65535 / 1000 = 32767. The clamp comes first, so the product
    // stays within an int and the result within 16 bits.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0, 1000) * 65535 / 1000);
    // A negative time would turn into a very long one in the unsigned type, so it becomes 0.
    const auto duration = static_cast<Uint32>(std::max(milliseconds, 0));
    if (found->controller) {
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(found->instanceId);
        return controller != nullptr && SDL_GameControllerHasRumble(controller) == SDL_TRUE &&
               SDL_GameControllerRumble(controller, level, level, duration) == 0;
    }
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(found->instanceId);
    return joystick != nullptr && SDL_JoystickHasRumble(joystick) == SDL_TRUE &&
           SDL_JoystickRumble(joystick, level, level, duration) == 0;
}

// One more than the highest number in use, not the count of connected pads: with pads 0 and 2
// connected it is 3. Loops over the pads therefore meet freed slots, for which ExamineGamepad
// returns false.
int GamepadCount(const Input& input) {
    return static_cast<int>(input.gamepads.size());
}

// Refreshes the device state that GamepadAxisValue and GamepadButton then read without updating.
// Call it before them in each frame; false means that the pad is not connected.
bool ExamineGamepad(Input& input, int pad) {
    const Gamepad* found = FindPad(input, pad);
    if (found == nullptr) return false;
    SDL_JoystickUpdate();
    SDL_Joystick* joystick = JoystickOf(*found);
    return joystick != nullptr && SDL_JoystickGetAttached(joystick) == SDL_TRUE;
}

std::string GamepadName(const Input& input, int pad) {
    const Gamepad* found = FindPad(input, pad);
    return found != nullptr ? found->name : std::string();
}

// Sticks 0 and 1 are the analogue ones and stick 2 is the directional pad or hat, all in -1000 to
// 1000 with right and down positive. Anything out of range or missing reads as 0, like a stick at
// rest.
int GamepadAxisValue(const Input& input, int pad, int stick, int axis) {
    const Gamepad* found = FindPad(input, pad);
    if (found == nullptr || axis < 0 || axis > 1 || stick < 0 || stick > 2) return 0;
    if (found->controller) {
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(found->instanceId);
        if (controller == nullptr) return 0;
        if (stick < 2) return ScaleAxis(SDL_GameControllerGetAxis(controller, ControllerAxes[stick][axis]));
        // A controller's directional pad consists of four buttons. Subtracting the opposite ones
        // gives the same values as HatAxis, and both held together cancel out.
        auto down = [controller](SDL_GameControllerButton button) {
            return SDL_GameControllerGetButton(controller, button) != 0 ? 1000 : 0;
        };
        if (axis == 0) return down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - down(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        return down(SDL_CONTROLLER_BUTTON_DPAD_DOWN) - down(SDL_CONTROLLER_BUTTON_DPAD_UP);
    }
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(found->instanceId);
    if (joystick == nullptr) return 0;
    if (stick == 2)
        return SDL_JoystickNumHats(joystick) > 0 ? HatAxis(SDL_JoystickGetHat(joystick, 0), axis) : 0;
    // A plain joystick has no named axes, so they are taken in pairs: stick 1, axis 1 is axis 3. A
    // device with only two axes returns 0 for stick 1.
    int index = stick * 2 + axis;
    if (index >= SDL_JoystickNumAxes(joystick)) return 0;
    return ScaleAxis(SDL_JoystickGetAxis(joystick, index));
}

// Half of the way counts as a push: 500 gives 1, 499 gives 0 and -500 gives -1.
int DigitalAxis(int value) {
    if (value <= -500) return -1;
    if (value >= 500) return 1;
    return 0;
}

// -1 is left and 1 is right; stick 2 always reaches the threshold, since its values are -1000, 0
// or 1000.
int GamepadStickX(const Input& input, int pad, int stick) {
    return DigitalAxis(GamepadAxisValue(input, pad, stick, 0));
}

// -1 is up and 1 is down, following SDL's axis direction.
int GamepadStickY(const Input& input, int pad, int stick) {
    return DigitalAxis(GamepadAxisValue(input, pad, stick, 1));
}

// Buttons count from 1. On a controller they follow ControllerButtons, so 1 is A; on a plain
// joystick they keep the device's own order.
bool GamepadButton(const Input& input, int pad, int button) {
    const Gamepad* found = FindPad(input, pad);
    if (found == nullptr || button < 1) return false;
    if (found->controller) {
        // The table ends here; a larger number must not be used as an index into it.
        if (button > static_cast<int>(std::size(ControllerButtons))) return false;
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(found->instanceId);
        return controller != nullptr &&
               SDL_GameControllerGetButton(controller, ControllerButtons[button - 1]) != 0;
    }
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(found->instanceId);
    return joystick != nullptr && button <= SDL_JoystickNumButtons(joystick) &&
           SDL_JoystickGetButton(joystick, button - 1) != 0;
}

// Each part has its own flag, so a partly opened or already closed Input is handled too. The pads
// are closed while their subsystem still runs, and the watch is removed while the event subsystem
// does.
void QuitInput(Input& input) {
    if (input.gamepadsOpen) {
        ClosePads(input);
        SDL_QuitSubSystem(GamepadSubsystems);
        input.gamepadsOpen = false;
    }
    if (input.keyEventsWatched) {
        SDL_DelEventWatch(WatchKeyEvents, &input);
        input.keyEventsWatched = false;
    }
    if (input.keyboardOpen) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        input.keyboardOpen = false;
    }
}

// Sends a key through SDL's event queue. SDL_PushEvent also calls the event watches, so
// WatchKeyEvents records the key at once and the next ExamineKeyboard sees it. Returns false for a
// key outside the table or an event that SDL did not accept.
bool PostKeyEvent(int key, bool down) {
    const int scancode = ScancodeOfKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    return SDL_PushEvent(&event) == 1;
}

bool AttachVirtualGamepad(VirtualGamepad& pad, bool controller, int axes, int buttons, int hats,
                          bool rumble) {
    // A pad still attached is taken off first, so that its device and its hold on the subsystems
    // are not lost.
    DetachVirtualGamepad(pad);
    // Holds its own count on the subsystems, given back by DetachVirtualGamepad or on the failure
    // path below, so it works with or without an Input that has opened them.
    if (SDL_InitSubSystem(GamepadSubsystems) != 0) return false;
    SDL_JoystickType type = controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    int index = -1;
    if (rumble) {
        // SDL keeps the bare address of this log. On the heap it stays in place even when the
        // VirtualGamepad object itself is moved.
        pad.rumbles = std::make_shared<std::array<int, 2>>();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.nhats = static_cast<Uint16>(hats);
        desc.userdata = pad.rumbles.get();
        desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
            auto& log = *static_cast<std::array<int, 2>*>(userdata);
            // The first entry counts the requests that start a rumble and the second holds the
            // stronger level of the latest request. A stop, with both levels 0, sets the second to
            // 0 and is not counted.
            if (low != 0 || high != 0) ++log[0];
            log[1] = std::max(low, high);
            return 0;
        };
        index = SDL_JoystickAttachVirtualEx(&desc);
    } else {
        index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    }
    // The device is kept open because the Set functions find it by instance id, which works only
    // for open joysticks.
    SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (joystick == nullptr) {
        // Undoes just what succeeded: the device is taken off if it was attached, and the count on
        // the subsystems is given back in both cases.
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(GamepadSubsystems);
        return false;
    }
    pad.instanceId = SDL_JoystickInstanceID(joystick);
    return true;
}

// The reverse of ScaleAxis: 500 becomes 16384, which reads back as 500. The new value shows only
// after the next joystick update, which ExamineGamepad does.
bool SetVirtualAxis(const VirtualGamepad& pad, int axis, int value) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad.instanceId);
    if (joystick == nullptr) return false;
    long raw = std::lround(static_cast<double>(std::clamp(value, -1000, 1000)) * 32767.0 / 1000.0);
    return SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(raw)) == 0;
}

// Buttons count from 0 here, as SDL does, while GamepadButton counts from 1: button 0 set here is
// button 1 there on a plain joystick.
bool SetVirtualButton(const VirtualGamepad& pad, int button, bool down) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad.instanceId);
    return joystick != nullptr &&
           SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

// Only the signs of x and y matter. -1 and -1 give left and up together, and 0 and 0 centre the
// hat.
bool SetVirtualHat(const VirtualGamepad& pad, int hat, int x, int y) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad.instanceId);
    if (joystick == nullptr) return false;
    Uint8 value = SDL_HAT_CENTERED;
    if (x < 0) value |= SDL_HAT_LEFT;
    if (x > 0) value |= SDL_HAT_RIGHT;
    if (y < 0) value |= SDL_HAT_UP;
    if (y > 0) value |= SDL_HAT_DOWN;
    return SDL_JoystickSetVirtualHat(joystick, hat, value) == 0;
}

void DetachVirtualGamepad(VirtualGamepad& pad) {
    // Nothing is attached, so there is no count on the subsystems to give back either; this lets
    // AttachVirtualGamepad call in at any time.
    if (pad.instanceId < 0) return;
    if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad.instanceId)) SDL_JoystickClose(joystick);
    // Detaching needs the device index, which may have changed since the pad was attached, so it
    // is searched for by instance id.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == pad.instanceId) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
    // Marks the pad as detached, so that a second call does not give back the subsystems twice.
    pad.instanceId = -1;
    SDL_QuitSubSystem(GamepadSubsystems);
}

}  // namespace platform
