/*
 * Feeds keys, mouse buttons, pad buttons and stick axes into the engine's input and checks what
 * GamepadInput reports for them. The fixture puts one such component on an object of its own. The
 * input tests feed a value, step the engine, then read the component, so a new case needs a frame
 * between feeding and reading.
 */
#include "game/table/GamepadInput.h"
#include "engine/input/Input.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

class GamepadInputTest : public testing_support::EngineTest {
protected:
    GamepadInputTest() { holder = Make("GamepadInput")->AddComponent<GamepadInput>(); }
    Input& In() { return eng->GetInput(); }
    GamepadInput* holder{nullptr};
};

} // namespace

TEST_F(GamepadInputTest, IsTheInstanceWhileItLivesAndReadsPlayerZero) {
    EXPECT_EQ(GamepadInput::Instance(), holder);
    EXPECT_EQ(holder->player, &eng->Actions());
    // The frame lets the destruction go through. After it holder points at a destroyed component,
    // so only Instance may be asked.
    Destroy(&holder->Object());
    Frames(1);
    EXPECT_EQ(GamepadInput::Instance(), nullptr);
}

// Each action answers to its keyboard-and-mouse and its controller binding, and lets go when released.
TEST_F(GamepadInputTest, HeldActionsFollowEachOfTheirBindings) {
    struct Case {
        std::string name;
        std::function<void(bool)> feed;
        std::function<bool()> read;
    };
    // A trigger is an axis, so its case feeds 1.0 for down and 0.0 for up where the others pass
    // the flag on.
    const Case cases[] = {
        {"Cancel by pad B", [this](bool d) { In().FeedGamepadButton(GamepadButton::East, d); },
         [this] { return holder->CancelHeld(); }},
        {"Cancel by right mouse button", [this](bool d) { In().FeedMouseButton(MouseButton::Right, d); },
         [this] { return holder->CancelHeld(); }},
        {"EnLarge by Space", [this](bool d) { In().FeedKey(Key::Space, d); }, [this] { return holder->EnLargeHeld(); }},
        {"EnLarge by left trigger", [this](bool d) { In().FeedGamepadAxis(GamepadAxis::LeftTrigger, d ? 1.0f : 0.0f); },
         [this] { return holder->EnLargeHeld(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases share each reader, so this also shows that the case before let go of its
        // input.
        EXPECT_FALSE(c.read());
        c.feed(true);
        Frames(1);
        EXPECT_TRUE(c.read());
        Frames(3);
        EXPECT_TRUE(c.read()); // held, not only on the frame it went down
        c.feed(false);
        Frames(1);
        EXPECT_FALSE(c.read());
    }
}

TEST_F(GamepadInputTest, LookAroundReadsTheRightStickPastItsDeadZone) {
    In().FeedGamepadAxis(GamepadAxis::RightX, 0.1f); // a resting stick's drift
    In().FeedGamepadAxis(GamepadAxis::RightY, -0.1f);
    Frames(1);
    EXPECT_EQ(holder->Rotation(), Vector2(0, 0));
    In().FeedGamepadAxis(GamepadAxis::RightX, 1.0f);
    In().FeedGamepadAxis(GamepadAxis::RightY, -1.0f);
    Frames(1);
    // Full deflection must still read as 1 and -1: the dead zone takes nothing off the ends of the
    // range.
    EXPECT_FLOAT_EQ(holder->Rotation().x, 1.0f);
    EXPECT_FLOAT_EQ(holder->Rotation().y, -1.0f);
}

TEST_F(GamepadInputTest, PauseAndPrivacyCountOnlyOnTheFrameTheyGoDown) {
    int privacyPages = 0;
    holder->openPrivacyPage = [&] { ++privacyPages; };

    In().FeedGamepadButton(GamepadButton::Start, true);
    In().FeedGamepadButton(GamepadButton::Back, true);
    Frames(1);
    EXPECT_TRUE(holder->PausePressed());
    // The test never calls the callback itself; the component does so during the frame in which
    // Back goes down.
    EXPECT_EQ(privacyPages, 1);
    Frames(10); // still held
    EXPECT_FALSE(holder->PausePressed());
    EXPECT_EQ(privacyPages, 1);

    // The release gets a frame of its own, so that the next press counts as going down again.
    In().FeedGamepadButton(GamepadButton::Back, false);
    Frames(1);
    In().FeedGamepadButton(GamepadButton::Back, true);
    Frames(1);
    EXPECT_EQ(privacyPages, 2);

    // Without a publisher layer the press is read and nothing happens.
    holder->openPrivacyPage = nullptr;
    In().FeedGamepadButton(GamepadButton::Back, false);
    Frames(1);
    In().FeedGamepadButton(GamepadButton::Back, true);
    Frames(1);
    EXPECT_TRUE(holder->PrivacyPressed());
    EXPECT_EQ(privacyPages, 2);
}
