// Platform input: the keyboard by DirectInput scan code, held and released per frame, and the gamepads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Key numbers are DirectInput scan codes (Esc 1, Enter 28, keypad Enter 156, Up 200, ...), 0 to 255.
inline constexpr int KeyCount = 256;

// One gamepad found by InitGamepads: SDL's instance id, and whether SDL's game-controller layout applies.
// A slot whose pad was unplugged keeps its place with instance id -1 while a pad after it is still there.
struct Gamepad {
    int instanceId = -1;
    bool controller = false;
    std::string name;
};

struct Input {
    bool keyboardOpen = false;
    bool gamepadsOpen = false;
    std::array<std::uint8_t, KeyCount> keysNow{};   // 1 while held, by key number, as of the last examine
    std::array<std::uint8_t, KeyCount> keysLast{};  // the examine before that
    // Followed through SDL's key and focus events as SDL posts them (an event watch on this record).
    std::array<std::uint8_t, KeyCount> keysDown{};  // 1 while SDL reports the key down
    // 1 for a key held across a focus change: it reads as up until SDL reports it up with the focus here.
    std::array<std::uint8_t, KeyCount> keysIgnored{};
    bool keyboardFocus = true;  // the window had the keyboard focus at the last focus event
    bool focusChanged = false;  // a focus event came since the last examine
    bool keyEventsWatched = false;
    bool padsChanged = false;  // SDL reported a pad plugged in or unplugged since TakeGamepadChange
    // Test seam: when scripted, ExamineKeyboard reads scriptedKeys instead of SDL's keys.
    bool scriptedKeyboard = false;
    std::array<std::uint8_t, KeyCount> scriptedKeys{};
    std::vector<Gamepad> gamepads;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();  // closes the gamepads and the subsystems this record started
};

// Starts SDL's event subsystem, which carries the keyboard state. True on success.
bool InitKeyboard(Input& input);
// Takes this frame's keyboard state; the previous one becomes the state to compare with. Once per frame.
// A key counts only while the window keeps the focus: one held when the focus goes or comes (SDL lets
// every key go when the window loses the focus) reads as up, and neither its letting go nor a press
// ends that until it has been seen up with the focus kept.
void ExamineKeyboard(Input& input);
// Held in this frame.
bool KeyHeld(const Input& input, int key);
// Held in the previous frame and up in this one.
bool KeyReleased(const Input& input, int key);
// Up in the previous frame and held in this one.
bool KeyPressed(const Input& input, int key);
// Switches the keyboard source to the scripted keys (true) or back to SDL's state (false).
void UseScriptedKeyboard(Input& input, bool scripted);
// Sets a scripted key held or up; it counts from the next ExamineKeyboard.
void SetScriptedKey(Input& input, int key, bool held);
// Releases every scripted key.
void ClearScriptedKeys(Input& input);

// The SDL scancode a key number maps to, 0 when the key number has no key.
int ScancodeOfKey(int key);
// SDL's name of the key ("Escape", "Return", "Keypad Enter", "Right Ctrl", ...), empty when unmapped.
std::string KeyName(int key);
// The name of the key under the keyboard layout in use: the character it types for a character key ("Z"
// for key 17 on a French keyboard, "W" on an English one), SDL's name otherwise ("Right Ctrl", "Up");
// empty when unmapped.
std::string KeyLayoutName(int key);

// Starts SDL's joystick and game-controller subsystems on first use and opens every gamepad connected
// now. Returns how many were found (the program's PadCount). The pads are read by state
// (ExamineGamepad), also while the window lacks the focus; SDL posts only their plugging events. A pad
// found before that is still connected keeps its number, so a player keeps their pad when another one is
// unplugged: the unplugged pad's number stays free (and counts) while a pad after it is there, and a new
// pad takes the first free number.
int InitGamepads(Input& input);
// Whether SDL has reported a pad plugged in or unplugged since the last call (the events are watched as
// SDL posts them, whoever takes them from the queue).
bool TakeGamepadChange(Input& input);
// The SDL instance id of gamepad `pad`, -1 for none or a free number.
int GamepadInstance(const Input& input, int pad);
// Starts a short rumble on the pad when it has one; false when it has none or SDL refuses.
bool RumbleGamepad(const Input& input, int pad, int strength, int milliseconds);
int GamepadCount(const Input& input);
// Reads the current state of gamepad `pad` (counting from 0). False when there is no such pad or it has
// been unplugged; the pad is then to be skipped this frame.
bool ExamineGamepad(Input& input, int pad);
// The pad's name as SDL reports it; empty for no such pad.
std::string GamepadName(const Input& input, int pad);
// One axis (0 horizontal, 1 vertical) of a stick on the scale -1000 (left/up) to +1000 (right/down).
// Game controllers: stick 0 the left stick, 1 the right stick, 2 the direction pad. Other joysticks:
// stick 0 axes 0 and 1, stick 1 axes 2 and 3, stick 2 the first hat. A missing control reads 0.
int GamepadAxisValue(const Input& input, int pad, int stick, int axis);
// The digital reading of a value on the -1000..+1000 scale: -1 at -500 and below, +1 at 500 and above.
int DigitalAxis(int value);
// The stick's horizontal and vertical digital readings, -1, 0 or +1.
int GamepadStickX(const Input& input, int pad, int stick);
int GamepadStickY(const Input& input, int pad, int stick);
// Whether button `button` (counting from 1) is down. Game controllers: 1 south (A), 2 east (B), 3 west (X),
// 4 north (Y), 5 left shoulder, 6 right shoulder, 7 back, 8 start, 9 left stick, 10 right stick, 11 guide.
// Other joysticks: the buttons in SDL's order.
bool GamepadButton(const Input& input, int pad, int button);
// Closes the gamepads and stops the subsystems this record started.
void QuitInput(Input& input);

// Test helper: posts a key going down or up into SDL's event queue, as the system's keyboard would.
bool PostKeyEvent(int key, bool down);

// Test helper: a virtual joystick that SDL lists like a plugged-in device, so the real gamepad code runs.
// As a game controller its buttons are SDL's controller buttons in SDL's order (0 A, 1 B, 2 X, 3 Y, 4 back,
// 5 guide, 6 start, 7 left stick, 8 right stick, 9 left shoulder, 10 right shoulder, 11 up, 12 down,
// 13 left, 14 right) and its axes left X, left Y, right X, right Y, left trigger, right trigger.
struct VirtualGamepad {
    int instanceId = -1;
    // With rumble: the rumbles asked of the device so far (strength of the last, 0-65535).
    std::shared_ptr<std::array<int, 2>> rumbles;
};
// Attaches and holds open a virtual device; InitGamepads then finds it. False when SDL refuses. With
// `rumble` the device has a rumble motor, which counts in `rumbles`.
bool AttachVirtualGamepad(VirtualGamepad& pad, bool controller, int axes, int buttons, int hats,
                          bool rumble = false);
// Sets an axis on the -1000..+1000 scale; the pad reads it after the next ExamineGamepad.
bool SetVirtualAxis(const VirtualGamepad& pad, int axis, int value);
// Sets a button (counting from 0, in the device's own order) down or up.
bool SetVirtualButton(const VirtualGamepad& pad, int button, bool down);
// Sets a hat from a horizontal and a vertical reading, each -1, 0 or +1 (-1 left/up).
bool SetVirtualHat(const VirtualGamepad& pad, int hat, int x, int y);
void DetachVirtualGamepad(VirtualGamepad& pad);

}  // namespace platform
