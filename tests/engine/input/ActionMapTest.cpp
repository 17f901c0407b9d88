/*
 * Feeds raw keys, buttons, axes and pointer positions into Input, steps frames, and checks what
 * the engine's default actions make of them. The usual pattern is feed, step, check: an edge such
 * as "pressed this frame" lasts for one frame, so it has to be read before the next step. Actions
 * are read both through the InputAction that Find returns and by name through the ActionMap. The
 * callback tests append to a journal, so that order and number of calls are compared in one go.
 * The bindings are the defaults, except in the last test, which replaces those of one action.
 */
#include "engine/input/ActionMap.h"
#include "engine/core/Log.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ActionMapTest : public testing_support::EngineTest {
protected:
    // Both accessors go through the engine of the base fixture, so what is fed here reaches the
    // actions once that engine steps.
    Input& input() { return eng->GetInput(); }
    ActionMap& actions() { return eng->Actions(); }
};

// One action with one of the inputs that drive it. An action with two bindings gets two rows, so
// each binding has to work by itself.
struct ButtonCase {
    std::string_view action;
    const char* binding;
    std::function<void(Input&, bool)> feed; // press (true) or release (false)
};

} // namespace

// Every default button binding: held, went down and went up each show for exactly the right frames.
TEST_F(ActionMapTest, EveryButtonBindingGoesDownHoldsAndGoesUp) {
    using I = Input&;
    // Each lambda turns the bool into an event of its own device. The trigger is an axis, so its
    // press is a pull of 0.8 and its release a pull of 0.
    const ButtonCase cases[] = {
        {ActionName::CANCEL, "right mouse button", [](I i, bool d) { i.FeedMouseButton(MouseButton::Right, d); }},
        {ActionName::CANCEL, "controller East", [](I i, bool d) { i.FeedGamepadButton(GamepadButton::East, d); }},
        {ActionName::EN_LARGE, "Space", [](I i, bool d) { i.FeedKey(Key::Space, d); }},
        {ActionName::EN_LARGE, "left trigger",
         [](I i, bool d) { i.FeedGamepadAxis(GamepadAxis::LeftTrigger, d ? 0.8f : 0.0f); }},
        {ActionName::PAUSE, "controller Start", [](I i, bool d) { i.FeedGamepadButton(GamepadButton::Start, d); }},
        {ActionName::PRIVACY, "controller Back", [](I i, bool d) { i.FeedGamepadButton(GamepadButton::Back, d); }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " by " + c.binding);
        InputAction* a = actions().Find(c.action);
        // The lines below use the pointer, so a missing action ends the whole test here, rows
        // still to come included.
        ASSERT_NE(a, nullptr);
        c.feed(input(), true);
        Frames(1);
        EXPECT_TRUE(a->IsPressed());
        EXPECT_TRUE(a->WasPressedThisFrame());
        EXPECT_FALSE(a->WasReleasedThisFrame());
        // A key or button reads as 1, while the trigger passes its pull through, so 0.8 stays 0.8.
        // The binding is compared as a std::string because two plain char pointers would be
        // compared by address.
        EXPECT_FLOAT_EQ(std::abs(a->ReadValue()), c.binding == std::string("left trigger") ? 0.8f : 1.0f);
        // No new event comes before this step: the hold must last while the press edge disappears.
        Frames(1);
        EXPECT_TRUE(a->IsPressed());
        EXPECT_FALSE(a->WasPressedThisFrame());
        // The release also clears the way for the next row: with the input still held, a second
        // binding of the same action would show no new press.
        c.feed(input(), false);
        Frames(1);
        EXPECT_FALSE(a->IsPressed());
        EXPECT_TRUE(a->WasReleasedThisFrame());
        EXPECT_TRUE(actions().WasReleasedThisFrame(c.action)); // the same through the name
        Frames(1);
        EXPECT_FALSE(a->WasReleasedThisFrame());
    }
    // Nothing else is bound to those inputs by default: Escape stays with the pause menu's own key test.
    input().FeedKey(Key::Escape, true);
    // The loop has let go of every input it pressed, so an action that is pressed now could only
    // be answering Escape.
    Frames(1);
    for (const auto& a : actions().Actions())
        EXPECT_FALSE(a->IsPressed()) << a->Name();
}

// Pulls one trigger through 0.3, 0.6, 0.45 and 0.2. It presses somewhere above 0.3 and up to 0.6,
// and lets go somewhere below 0.45, so a finger trembling around the press point does not make the
// action flicker.
TEST_F(ActionMapTest, TriggerBelowThePressPointDoesNotPressAndHasHysteresis) {
    InputAction& zoom = *actions().Find(ActionName::EN_LARGE);
    input().FeedGamepadAxis(GamepadAxis::LeftTrigger, 0.3f);
    Frames(1);
    EXPECT_FALSE(zoom.IsPressed());
    // The value is reported although the action is not pressed: code that reads the pull sees it
    // before the press point is reached.
    EXPECT_FLOAT_EQ(zoom.ReadValue(), 0.3f);
    input().FeedGamepadAxis(GamepadAxis::LeftTrigger, 0.6f);
    Frames(1);
    EXPECT_TRUE(zoom.WasPressedThisFrame());
    input().FeedGamepadAxis(GamepadAxis::LeftTrigger, 0.45f); // sagging just below the press point holds
    Frames(1);
    EXPECT_TRUE(zoom.IsPressed());
    input().FeedGamepadAxis(GamepadAxis::LeftTrigger, 0.2f);
    Frames(1);
    EXPECT_TRUE(zoom.WasReleasedThisFrame());
}

// The look-around axes: mouse motion only while the middle button is held, in pixels of a 1080-line screen
// times 0.1, and the right stick past its dead zone. The binding that moves furthest wins.
TEST_F(ActionMapTest, RotateAxesReadMouseMotionWithMiddleHeldAndTheRightStick) {
    struct Case {
        const char* what;
        Vector2 screen;
        bool middle;
        Vector2 mouseMove;
        Vector2 stick;
        float horizontal, vertical;
        float restHorizontal; // the next frame, the pointer at rest
    };
    // Motion is scaled by 1080 / screen height and then by 0.1: on 4K, 60 pixels count as 30 and
    // give 3.0. The stick rows agree with a dead zone of 0.15 stretched back to the full range:
    // (0.575 - 0.15) / (1 - 0.15) = 0.5. In the last row each axis chooses for itself:
    // horizontally the stick's -1 beats the mouse's 0.5, vertically the mouse's 4.0 beats the
    // stick's 0.5.
    const Case cases[] = {
        {"mouse, middle held", {1920, 1080}, true, {30, -12}, {0, 0}, 3.0f, -1.2f, 0.0f},
        {"mouse without middle", {1920, 1080}, false, {30, -12}, {0, 0}, 0.0f, 0.0f, 0.0f},
        {"mouse on 4K turns as far per hand movement", {3840, 2160}, true, {60, 24}, {0, 0}, 3.0f, 1.2f, 0.0f},
        {"stick inside the dead zone", {1920, 1080}, false, {0, 0}, {0.1f, -0.14f}, 0.0f, 0.0f, 0.0f},
        {"stick past the dead zone, rescaled", {1920, 1080}, false, {0, 0}, {1.0f, -0.575f}, 1.0f, -0.5f, 1.0f},
        {"the larger of mouse and stick", {1920, 1080}, true, {5, 40}, {-1.0f, 0.575f}, -1.0f, 4.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is set before this row's input, so its motion is not scaled by the height left
        // from the row before.
        nullBackend->SetScreenSize(c.screen);
        // A frame with the pointer parked and the stick centred gives every row the same start.
        // Without it, the jump back from the previous row's position would count as motion.
        input().FeedPointer({500, 500});
        input().FeedMouseButton(MouseButton::Middle, c.middle);
        input().FeedGamepadAxis(GamepadAxis::RightX, 0);
        input().FeedGamepadAxis(GamepadAxis::RightY, 0);
        Frames(1);
        // The pointer is fed as a position, not as a movement; the motion is its difference from
        // the parked 500, 500.
        input().FeedPointer(Vector2(500, 500) + c.mouseMove);
        input().FeedGamepadAxis(GamepadAxis::RightX, c.stick.x);
        input().FeedGamepadAxis(GamepadAxis::RightY, c.stick.y);
        Frames(1);
        EXPECT_NEAR(actions().ReadValue(ActionName::ROTATE_HORIZONTAL), c.horizontal, 1e-4f);
        EXPECT_NEAR(actions().ReadValue(ActionName::ROTATE_VERTICAL), c.vertical, 1e-4f);
        Frames(1); // the pointer rests: mouse motion reads 0 again, a held stick keeps its value
        EXPECT_NEAR(actions().ReadValue(ActionName::ROTATE_HORIZONTAL), c.restHorizontal, 1e-4f);
    }
}

TEST_F(ActionMapTest, ButtonCallbacksFireOnPressAndRelease) {
    InputAction& cancel = *actions().Find(ActionName::CANCEL);
    // Declared before the subscriptions, so it outlives them: their callbacks hold a reference to
    // it.
    std::vector<std::string> journal;
    Subscription s1 = cancel.started.Subscribe([&](const InputAction&) { journal.push_back("started"); });
    Subscription s2 = cancel.performed.Subscribe([&](const InputAction&) { journal.push_back("performed"); });
    Subscription s3 = cancel.cancelled.Subscribe([&](const InputAction&) { journal.push_back("cancelled"); });
    input().FeedMouseButton(MouseButton::Right, true);
    // Three held frames still give a single "performed": a button action does not repeat it while
    // held.
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"started", "performed"}));
    input().FeedGamepadButton(GamepadButton::East, true); // a second binding while held changes nothing
    // The right button goes up while East is down, so the action never stops being held. Only the
    // release of the last binding cancels it.
    input().FeedMouseButton(MouseButton::Right, false);
    Frames(1);
    EXPECT_TRUE(cancel.IsPressed());
    input().FeedGamepadButton(GamepadButton::East, false);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"started", "performed", "cancelled"}));

    // Pressed and released between two frames (a quick click): held for that frame, released in the next,
    // and every callback fires.
    journal.clear();
    input().FeedMouseButton(MouseButton::Right, true);
    input().FeedMouseButton(MouseButton::Right, false);
    Frames(1);
    EXPECT_TRUE(cancel.WasPressedThisFrame());
    EXPECT_TRUE(cancel.IsPressed());
    EXPECT_FALSE(cancel.WasReleasedThisFrame());
    EXPECT_EQ(journal, (std::vector<std::string>{"started", "performed"}));
    Frames(1);
    EXPECT_TRUE(cancel.WasReleasedThisFrame());
    EXPECT_FALSE(cancel.IsPressed());
    EXPECT_EQ(journal, (std::vector<std::string>{"started", "performed", "cancelled"}));
}

// Every button-held action sees a quick tap of each of its buttons as held for one frame.
TEST_F(ActionMapTest, AQuickTapHoldsEveryButtonActionForAFrame) {
    using I = Input&;
    const ButtonCase cases[] = {
        {ActionName::CANCEL, "right mouse button", [](I i, bool d) { i.FeedMouseButton(MouseButton::Right, d); }},
        {ActionName::CANCEL, "controller East", [](I i, bool d) { i.FeedGamepadButton(GamepadButton::East, d); }},
        {ActionName::EN_LARGE, "Space", [](I i, bool d) { i.FeedKey(Key::Space, d); }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " by " + c.binding);
        // Both events arrive before the same step. Looking only at the state after the last event
        // would miss the tap altogether.
        c.feed(input(), true);
        c.feed(input(), false);
        Frames(1);
        EXPECT_TRUE(actions().IsPressed(c.action));
        Frames(1);
        EXPECT_FALSE(actions().IsPressed(c.action));
        EXPECT_TRUE(actions().WasReleasedThisFrame(c.action));
    }
}

TEST_F(ActionMapTest, ValueCallbacksFollowTheValue) {
    InputAction& turn = *actions().Find(ActionName::ROTATE_HORIZONTAL);
    std::vector<std::string> journal;
    // The returned callback keeps its own copy of the pointer, because the parameter is gone once
    // note returns, and refers to the journal, which lives on.
    auto note = [&](const char* what) {
        return [&journal, what](const InputAction& a) { journal.push_back(what + std::to_string(a.ReadValue())); };
    };
    Subscription s1 = turn.started.Subscribe(note("started "));
    Subscription s2 = turn.performed.Subscribe(note("performed "));
    Subscription s3 = turn.cancelled.Subscribe(note("cancelled "));
    // The first 0 fires nothing. The move to 1 fires started and then performed, and the repeated
    // 1 is silent. Going straight to -1 only performs, since no frame saw the axis at rest, and 0
    // cancels.
    for (float x : {0.0f, 1.0f, 1.0f, -1.0f, 0.0f}) {
        input().FeedGamepadAxis(GamepadAxis::RightX, x);
        Frames(1);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"started 1.000000", "performed 1.000000", "performed -1.000000",
                                                 "cancelled 0.000000"}));
}

TEST_F(ActionMapTest, DisabledRebindableAndUnknownActions) {
    InputAction& pause = *actions().Find(ActionName::PAUSE);
    pause.SetEnabled(false);
    input().FeedGamepadButton(GamepadButton::Start, true);
    Frames(1);
    EXPECT_FALSE(pause.WasPressedThisFrame());
    // Start was fed two steps ago, yet the press edge appears in the first frame after enabling,
    // so the action cannot simply be passing on the button's own edge.
    pause.SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(pause.WasPressedThisFrame()); // still held once enabled again

    // Start is still down. With the old bindings cleared, only P can press the action.
    pause.ClearBindings();
    pause.AddBinding(InputBinding::OfKey(Key::P));
    input().FeedKey(Key::P, true);
    Frames(1);
    EXPECT_TRUE(pause.IsPressed());

    // Capturing starts here, so the count below covers only the reads of the unknown name.
    LogCapture log;
    EXPECT_FALSE(actions().IsPressed("Jump"));
    EXPECT_EQ(actions().ReadValue("Jump"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1); // reported once, not on every read
    // Adding a name that is taken gives back the existing action, even when another type is asked
    // for, so references held elsewhere still point at the one in the map.
    EXPECT_EQ(&actions().Add(ActionName::PAUSE, ActionType::Value), &pause);
    EXPECT_TRUE(log.Contains("already exists"));
}
