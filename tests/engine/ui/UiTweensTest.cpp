/*
 * Runs fade and colour tweens on a canvas group, an image and a text through one table of cases,
 * stepping the engine by frames. A case runs twice from the same starting values: once to its
 * target, once killed part-way by its component's address. The image is destroyed last, under a
 * running tween, because the cases need it alive.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine::ui::test {
namespace {

class UiTweensTest : public UiTest {};

TEST_F(UiTweensTest, EachHelperReachesItsTargetAndStopsWithItsComponent) {
    auto* group = MakeRect("Group", {0, 0}, {10, 10})->Object().AddComponent<CanvasGroup>();
    Image* image = MakePanel("Image", {0, 0}, {10, 10});
    Text* text = MakeRect("Text", {0, 0}, {10, 10})->Object().AddComponent<Text>();
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 0.5f);
    struct Case {
        const char* what;
        std::function<TweenHandle()> start;
        std::function<Vector4()> read;
        Vector4 expected;
        const void* target;
    };
    // The lambdas only start a tween when called, so the loop can reset the components first. The
    // fades expect 1, 1, 1 in the colour channels: only alpha may move.
    const Case cases[] = {
        {"group fade", [&] { return DOFade(*group, 0.25f, 0.5f); }, [&] { return Vector4(group->alpha); },
         Vector4(0.25f), group},
        {"image fade",
         [&] { return DOFade(*image, 0.0f, 0.5f); },
         [&] { return image->color.ToVector(); },
         {1, 1, 1, 0},
         image},
        {"image colour", [&] { return DOColor(*image, red, 0.5f); }, [&] { return image->color.ToVector(); },
         red.ToVector(), image},
        {"text fade",
         [&] { return DOFade(*text, 0.2f, 0.5f); },
         [&] { return text->color.ToVector(); },
         {1, 1, 1, 0.2f},
         text},
        {"text colour", [&] { return DOColor(*text, blue, 0.5f); }, [&] { return text->color.ToVector(); },
         blue.ToVector(), text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group->alpha = 1, image->color = Color::White(), text->color = Color::White();
        TweenHandle h = c.start();
        Frames(6); // 0.1 s in: on the way
        EXPECT_NE(c.read(), c.expected);
        // 36 frames in all, 0.6 s, which is past the 0.5 s duration.
        Frames(30);
        EXPECT_FALSE(h.IsActive());
        const Vector4 end = c.read();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(end[i], c.expected[i], 1e-5f);

        // Bound to the component: KillTweensOf stops it where it stands.
        group->alpha = 1, image->color = Color::White(), text->color = Color::White();
        TweenHandle again = c.start();
        Frames(6);
        const Vector4 stopped = c.read();
        // Exactly one: the finished first run no longer counts. The 30 frames that follow would
        // complete a tween that was still running, so an unchanged value shows it stopped.
        EXPECT_EQ(KillTweensOf(c.target), 1);
        Frames(30);
        EXPECT_EQ(c.read(), stopped);
        EXPECT_FALSE(again.IsActive());
    }
    // A destroyed component ends its tween quietly.
    TweenHandle h = DOFade(*image, 0.0f, 0.5f);
    Destroy(image);
    // Two frames are far short of 0.5 s, so the handle can't have gone inactive by finishing.
    Frames(2);
    EXPECT_FALSE(h.IsActive());
}

} // namespace
} // namespace engine::ui::test
