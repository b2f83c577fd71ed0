// Tests of the input platform: keys held and released per frame, the scan-code table, virtual gamepads.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/input.h"

namespace platform {
namespace {

// Platform key numbers, the same ones the KeyTable tests name. A right-hand or keypad twin lies
// 128 above its partner: Left Ctrl 29 and Right Ctrl 157, Return 28 and Keypad Enter 156.
constexpr int Esc = 1, Enter = 28, Down = 208, RightCtrl = 157;

TEST(Keyboard, ReleasedThisFrameComparesWithTheFrameBefore) {
    Input input;
    ASSERT_TRUE(InitKeyboard(input));
    // Without this call the scripted keys are set but not read, as the next test shows.
    UseScriptedKeyboard(input, true);
    // Per frame: the keys held, then what Enter reads: held, pressed, released.
    struct Frame {
        bool enter, esc;
        bool held, pressed, released;
    };
    // Row order matters, since pressed and released compare a row with the one before it. In the
    // fifth row Enter goes from down to up while Esc stays down, so the release has to be worked
    // out per key.
    const Frame frames[] = {
        {false, false, false, false, false},
        {true, false, true, true, false},  // pressed
        {true, true, true, false, false},  // still held: neither pressed nor released again
        {true, true, true, false, false},
        {false, true, false, false, true},  // let go: released in this frame only
        {false, false, false, false, false},
        {true, false, true, true, false},  // a second press
        {false, false, false, false, true},
    };
    int frameNumber = 0;
    for (const Frame& frame : frames) {
        SetScriptedKey(input, Enter, frame.enter);
        SetScriptedKey(input, Esc, frame.esc);
        ExamineKeyboard(input);
        // Counts from 0, so a failure message gives the index of the row in frames.
        SCOPED_TRACE(frameNumber++);
        EXPECT_EQ(KeyHeld(input, Enter), frame.held);
        EXPECT_EQ(KeyPressed(input, Enter), frame.pressed);
        EXPECT_EQ(KeyReleased(input, Enter), frame.released);
        EXPECT_EQ(KeyHeld(input, Esc), frame.esc);
        EXPECT_FALSE(KeyReleased(input, Down));
    }
    // Keys change only at an examine, so every reader in one frame sees the same state.
    SetScriptedKey(input, Down, true);
    EXPECT_FALSE(KeyHeld(input, Down));
    ExamineKeyboard(input);
    EXPECT_TRUE(KeyHeld(input, Down));
    // Clearing also waits for the next examine. Down was held in the frame before, so the examine
    // that follows must report it as released.
    ClearScriptedKeys(input);
    ExamineKeyboard(input);
    EXPECT_TRUE(KeyReleased(input, Down));
    // Numbers outside the table answer false, so callers may ask without a range check.
    EXPECT_FALSE(KeyHeld(input, -1) || KeyHeld(input, 256) || KeyReleased(input, 999));
}

TEST(Keyboard, TheSdlSourceReadsNoKeyWithoutAKeyboard) {
    Input input;
    ASSERT_TRUE(InitKeyboard(input));
    SetScriptedKey(input, RightCtrl, true);  // set, but not the source in use
    // Two examines, so that both the current frame and the one before it come from the SDL source.
    for (int frame = 0; frame < 2; ++frame) ExamineKeyboard(input);
    for (int key = 0; key < KeyCount; ++key) ASSERT_FALSE(KeyHeld(input, key)) << key;
}

TEST(KeyTable, NamesTheKeysTheGameUses) {
    const std::map<int, std::string> expected = {
        {1, "Escape"},
        {2, "1"},
        {11, "0"},
        {15, "Tab"},
        {17, "W"},
        {28, "Return"},
        {29, "Left Ctrl"},
        {30, "A"},
        {31, "S"},
        {42, "Left Shift"},
        {44, "Z"},
        {46, "C"},
        {49, "N"},
        {50, "M"},
        {54, "Right Shift"},
        {57, "Space"},
        {59, "F1"},
        {60, "F2"},
        {68, "F10"},
        {87, "F11"},
        {88, "F12"},
        {71, "Keypad 7"},
        {74, "Keypad -"},
        {78, "Keypad +"},
        {82, "Keypad 0"},
        {83, "Keypad ."},
        {55, "Keypad *"},
        {181, "Keypad /"},
        {156, "Keypad Enter"},
        {157, "Right Ctrl"},
        {184, "Right Alt"},
        {200, "Up"},
        {203, "Left"},
        {205, "Right"},
        {208, "Down"},
        {211, "Delete"},
    };
    for (const auto& [key, name] : expected) EXPECT_EQ(KeyName(key), name) << "key " << key;
    EXPECT_EQ(KeyName(0), "");
    EXPECT_EQ(KeyName(255), "");
    // 0 means "no scancode", for a negative number as for an unmapped key; the next test relies on
    // this to skip gaps.
    EXPECT_EQ(ScancodeOfKey(-5), 0);
}

TEST(KeyTable, NoTwoKeysShareAScancode) {
    std::set<int> scancodes;
    int mapped = 0;
    for (int key = 0; key < KeyCount; ++key) {
        int scancode = ScancodeOfKey(key);
        if (scancode == 0) continue;
        ++mapped;
        // insert().second is false when the scancode is already in the set, which means an earlier
        // key claimed it.
        EXPECT_TRUE(scancodes.insert(scancode).second) << "key " << key << " repeats scancode " << scancode;
    }
    EXPECT_GE(mapped, 100);  // the whole PC keyboard, not only the game's keys
}

// A virtual game controller and a raw joystick, attached for one test and found by InitGamepads.
class Gamepads : public ::testing::Test {
  protected:
    // Input lets go of its pads before the devices disappear. This also runs after a failed ASSERT
    // and after a test that detached the controller itself or never attached the joystick, so
    // detaching has to accept a device that is not attached.
    void TearDown() override {
        QuitInput(input);
        DetachVirtualGamepad(controller);
        DetachVirtualGamepad(joystick);
    }
    Input input;
    VirtualGamepad controller;
    VirtualGamepad joystick;
};

TEST_F(Gamepads, StickThresholdsOnEveryStick) {
    // The flag chooses a mapped controller or a raw joystick; the numbers are its axes, buttons
    // and hats.
    ASSERT_TRUE(AttachVirtualGamepad(controller, true, 6, 15, 0));
    ASSERT_TRUE(AttachVirtualGamepad(joystick, false, 4, 8, 1));
    // Devices must be attached before this count. Pads are numbered in the order they were
    // attached: controller 0, joystick 1.
    ASSERT_EQ(InitGamepads(input), 2);
    ASSERT_TRUE(input.gamepads[0].controller);
    ASSERT_FALSE(input.gamepads[1].controller);
    EXPECT_FALSE(GamepadName(input, 0).empty());

    // Pairs of axis value and expected digital direction, on a scale of -1000 to 1000. The
    // threshold is inclusive: 499 still reads 0 and 500 already reads 1.
    const std::pair<int, int> readings[] = {{-1000, -1}, {-501, -1}, {-500, -1}, {-499, 0}, {0, 0},
                                            {499, 0},    {500, 1},   {501, 1},   {1000, 1}};
    // (pad, stick, virtual axis of x); y is the next axis.
    const struct {
        int pad, stick, axisX;
        const VirtualGamepad* device;
    } sticks[] = {{0, 0, 0, &controller}, {0, 1, 2, &controller}, {1, 0, 0, &joystick}, {1, 1, 2, &joystick}};
    for (const auto& stick : sticks) {
        for (auto [value, digital] : readings) {
            SCOPED_TRACE(testing::Message()
                         << "pad " << stick.pad << " stick " << stick.stick << " value " << value);
            ASSERT_TRUE(SetVirtualAxis(*stick.device, stick.axisX, value));
            // The y axis gets the opposite sign, so swapped axes would show: a value of 500 must
            // give x = 1 and y = -1.
            ASSERT_TRUE(SetVirtualAxis(*stick.device, stick.axisX + 1, -value));
            ASSERT_TRUE(ExamineGamepad(input, stick.pad));
            // The value must come back exactly, so any scaling on the way through the device may
            // not lose a unit.
            EXPECT_EQ(GamepadAxisValue(input, stick.pad, stick.stick, 0), value);
            EXPECT_EQ(GamepadStickX(input, stick.pad, stick.stick), digital);
            EXPECT_EQ(GamepadStickY(input, stick.pad, stick.stick), value == 0 ? 0 : DigitalAxis(-value));
        }
        // Centres the stick again before the next one is tested on the same pad.
        ASSERT_TRUE(SetVirtualAxis(*stick.device, stick.axisX, 0));
        ASSERT_TRUE(SetVirtualAxis(*stick.device, stick.axisX + 1, 0));
    }
    // The y check above takes its expected value from DigitalAxis, so its thresholds are pinned
    // here with plain numbers.
    EXPECT_EQ(DigitalAxis(-499), 0);
    EXPECT_EQ(DigitalAxis(-500), -1);
    EXPECT_EQ(DigitalAxis(500), 1);
}

TEST_F(Gamepads, DirectionPadIsStickTwo) {
    ASSERT_TRUE(AttachVirtualGamepad(controller, true, 6, 15, 0));
    // This joystick has a hat for its direction pad, while the controller has none and uses four
    // buttons. Both must read as stick 2.
    ASSERT_TRUE(AttachVirtualGamepad(joystick, false, 2, 4, 1));
    ASSERT_EQ(InitGamepads(input), 2);
    constexpr int Up = 11, DownButton = 12, Left = 13, Right = 14;  // the controller's pad buttons
    struct Case {
        int x, y;
    };
    for (Case c : {Case{0, 0}, Case{-1, 0}, Case{1, 0}, Case{0, -1}, Case{0, 1}, Case{1, 1}, Case{-1, -1}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // All four buttons are set in each case, so nothing stays held from the case before.
        // Negative y is up: (-1, -1) holds Left and Up.
        SetVirtualButton(controller, Left, c.x < 0);
        SetVirtualButton(controller, Right, c.x > 0);
        SetVirtualButton(controller, Up, c.y < 0);
        SetVirtualButton(controller, DownButton, c.y > 0);
        SetVirtualHat(joystick, 0, c.x, c.y);
        for (int pad = 0; pad < 2; ++pad) {
            ASSERT_TRUE(ExamineGamepad(input, pad));
            EXPECT_EQ(GamepadStickX(input, pad, 2), c.x);
            EXPECT_EQ(GamepadStickY(input, pad, 2), c.y);
            EXPECT_EQ(GamepadStickY(input, pad, 0), 0);  // the stick stays centred
        }
    }
}

TEST_F(Gamepads, ButtonsCountFromOneInTheControllerLayout) {
    ASSERT_TRUE(AttachVirtualGamepad(controller, true, 6, 15, 0));
    ASSERT_TRUE(AttachVirtualGamepad(joystick, false, 2, 4, 0));
    ASSERT_EQ(InitGamepads(input), 2);
    // Platform button number -> the controller's virtual button (SDL order: A B X Y back guide start
    // left-stick right-stick left-shoulder right-shoulder).
    const std::pair<int, int> layout[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3},  {5, 9}, {6, 10},
                                          {7, 4}, {8, 6}, {9, 7}, {10, 8}, {11, 5}};
    for (auto [number, virtualButton] : layout) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(SetVirtualButton(controller, virtualButton, true));
        ASSERT_TRUE(ExamineGamepad(input, 0));
        // Exactly one number may read as held. 0 and 12 lie outside the layout and must stay
        // false.
        for (int other = 0; other <= 12; ++other) EXPECT_EQ(GamepadButton(input, 0, other), other == number);
        // Released again, or the next round would find two buttons held.
        ASSERT_TRUE(SetVirtualButton(controller, virtualButton, false));
    }
    // A raw joystick's buttons keep SDL's order, counted from 1.
    ASSERT_TRUE(SetVirtualButton(joystick, 2, true));
    ASSERT_TRUE(ExamineGamepad(input, 1));
    EXPECT_TRUE(GamepadButton(input, 1, 3));
    // The neighbours 2 and 4 would catch a count that is off by one; 5 is past the joystick's four
    // buttons.
    EXPECT_FALSE(GamepadButton(input, 1, 2) || GamepadButton(input, 1, 4) || GamepadButton(input, 1, 5));
}

TEST_F(Gamepads, AnUnpluggedOrMissingPadCannotBeExamined) {
    ASSERT_TRUE(AttachVirtualGamepad(controller, true, 6, 15, 0));
    ASSERT_EQ(InitGamepads(input), 1);
    EXPECT_TRUE(ExamineGamepad(input, 0));
    EXPECT_FALSE(ExamineGamepad(input, 1));
    EXPECT_FALSE(ExamineGamepad(input, -1));
    // Questions about a missing pad give neutral answers, an empty name, no button and a centred
    // stick, so a caller need not check first.
    EXPECT_EQ(GamepadName(input, 1), "");
    EXPECT_FALSE(GamepadButton(input, 1, 1));
    EXPECT_EQ(GamepadStickY(input, 1, 0), 0);

    DetachVirtualGamepad(controller);
    // The loss shows at the next examine, without a new InitGamepads.
    EXPECT_FALSE(ExamineGamepad(input, 0));
    EXPECT_EQ(InitGamepads(input), 0);  // a fresh count no longer finds it

    ASSERT_TRUE(AttachVirtualGamepad(joystick, false, 2, 2, 0));
    EXPECT_EQ(InitGamepads(input), 1);  // a pad plugged in later is found by the next count
    // Numbering starts over with each count, so the joystick now takes number 0, which the
    // controller had.
    EXPECT_TRUE(ExamineGamepad(input, 0));
}

}  // namespace
}  // namespace platform
