#include "engine/core/Time.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace engine::ui::test {
namespace {

class ButtonTest : public UiTest {
protected:
    ButtonTest() {
        image = MakePanel("Button", {0, 0}, {200, 80});
        image->color = Color(1, 0, 0, 1);
        button = image->Object().AddComponent<Button>();
        button->colors.normal = Color(1, 1, 1, 1);
        button->colors.highlighted = Color(0.5f, 1, 1, 1);
        button->colors.pressed = Color(0.25f, 1, 1, 1);
        button->colors.disabled = Color(1, 1, 1, 0.5f);
        button->colors.fadeDuration = 0;
    }
    Image* image{nullptr};
    Button* button{nullptr};
};

TEST_F(ButtonTest, ColourTintFollowsTheStateAndMultipliesTheImageColour) {
    const std::pair<std::function<void()>, Color> steps[] = {
        {[] {}, button->colors.normal},
        {[this] {
             PointAt({0, 0});
         },
         button->colors.highlighted},
        {[this] { Press(); }, button->colors.pressed},
        {[this] {
             PointAt({500, 0});
         },
         button->colors.pressed}, // held after a press on it: still pressed
        {[this] { Release(); }, button->colors.normal},
        {[this] { button->interactable = false, Frames(1); }, button->colors.disabled},
    };
    for (const auto& [act, tint] : steps) {
        act();
        Frames(1); // the tint follows in the button's update
        EXPECT_EQ(image->Tint(), tint);
    }
    EXPECT_EQ(image->DrawColor(), Color(1, 0, 0, 0.5f)); // the image's red with the disabled alpha

    // With no transition the image shows its own colour, whatever the state.
    button->transition = ButtonTransition::None;
    Frames(1);
    EXPECT_EQ(image->Tint(), Color::White());
    EXPECT_EQ(image->DrawColor(), image->color);
}

TEST_F(ButtonTest, TintCrossFadesInRealTime) {
    button->colors.fadeDuration = 0.1f;
    eng->GetTime().SetTimeScale(0); // paused game: the menus still answer
    PointAt({0, 0});
    Frames(2); // three frames of 1/60 s into a 0.1 s fade: halfway
    EXPECT_GT(image->Tint().r, 0.5f);
    EXPECT_LT(image->Tint().r, 1.0f);
    Frames(5);
    EXPECT_EQ(image->Tint(), button->colors.highlighted);
}

} // namespace
} // namespace engine::ui::test
