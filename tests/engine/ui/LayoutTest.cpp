#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::ui::test {
namespace {

class LayoutTest : public UiTest {};

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

// One layout seen on three screens: a panel pinned to the top-right corner, a bar stretched along the
// bottom, and a child pinned to the panel's bottom-left corner. The canvas is 1080 reference pixels high
// and as wide as the aspect makes it.
TEST_F(LayoutTest, AnchorsAndCanvasScaleOnDifferentScreens) {
    RectTransform* panel = MakeRect("Panel", {0, 0}, {200, 100});
    panel->SetAnchors({1, 1}, {1, 1});
    panel->SetPivot({1, 1});
    panel->SetAnchoredPosition({-20, -10});
    RectTransform* bar = MakeRect("Bar", {0, 0}, {0, 0});
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({-40, 80}); // 20 in from either side, 80 high
    bar->SetAnchoredPosition({0, 10});
    RectTransform* child = MakeRect("Child", {0, 0}, {50, 50}, &panel->GetTransform());
    child->SetAnchors({0, 0}, {0, 0});
    child->SetPivot({0, 0});
    child->SetAnchoredPosition({10, 10});

    struct Case {
        Vector2 screen;
        float scale;
        Rect panel, bar, child;
    };
    const float s = 720.0f / 1080.0f;
    const Case cases[] = {
        {{1280, 720},
         s,
         {{1280 - 220 * s, 720 - 110 * s}, {1280 - 20 * s, 720 - 10 * s}},
         {{20 * s, 10 * s}, {1280 - 20 * s, 90 * s}},
         {{1280 - 210 * s, 720 - 100 * s}, {1280 - 160 * s, 720 - 50 * s}}},
        {{3840, 2160}, 2.0f, {{3400, 1940}, {3800, 2140}}, {{40, 20}, {3800, 180}}, {{3420, 1960}, {3520, 2060}}},
        // A wider screen at the reference height: the canvas widens, the panel stays in its corner.
        {{2560, 1080}, 1.0f, {{2340, 970}, {2540, 1070}}, {{20, 10}, {2540, 90}}, {{2350, 980}, {2400, 1030}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        nullBackend->SetScreenSize(c.screen);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(canvas->Size().y, 1080.0f);
        // Right after the change, before any frame: queries answer for the new screen.
        ExpectRect(panel->WorldRect(), c.panel);
        ExpectRect(bar->WorldRect(), c.bar);
        ExpectRect(child->WorldRect(), c.child);
        EXPECT_EQ(panel->AnchoredPosition(), Vector2(-20, -10));
        // After a frame the Transforms agree: world positions are screen pixels (the panel's pivot is its
        // top-right corner).
        Frames(1);
        const Vector3 pivot = panel->GetTransform().Position();
        EXPECT_NEAR(pivot.x, c.panel.max.x, 1e-3f);
        EXPECT_NEAR(pivot.y, c.panel.max.y, 1e-3f);
        EXPECT_EQ(panel->AnchoredPosition(), Vector2(-20, -10));
        EXPECT_NEAR(bar->Size().x, c.screen.x / c.scale - 40, 1e-3f);
    }
}

// The player's UI scale on a canvas that follows it: taken as it is up to 1, and above 1 only as far as the
// canvas's boxes stay on the screen (FIT_MARGIN in from its edges) and clear of each other; never below 1.
TEST_F(LayoutTest, AFollowingCanvasTakesTheUiScaleAsFarAsItsBoxesFit) {
    const FitBox wide{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 100}};
    const FitBox square{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}};
    const FitBox footer{{0.5f, 0}, {0.5f, 0}, {0, 20}, {200, 100}}; // its top 120 above the bottom
    struct Case {
        const char* what;
        Vector2 screen;
        float wanted;
        std::vector<FitBox> boxes;
        float taken;
    };
    const float margin = Canvas::FIT_MARGIN;
    const Case cases[] = {
        {"nothing to fit", {800, 600}, 2.0f, {}, 2.0f},
        {"smaller is taken as it is", {800, 600}, 0.75f, {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {3000, 100}}}, 0.75f},
        // 800 x 600 is 1440 reference pixels wide at 1, 1440 / s at s.
        {"held back by the width", {800, 600}, 2.0f, {wide}, 1440.0f / (1200.0f + 2 * margin)},
        {"wider screen, more room", {1920, 1080}, 2.0f, {wide}, 1920.0f / (1200.0f + 2 * margin)},
        {"fits whole", {1920, 1080}, 1.5f, {wide}, 1.5f},
        {"never below 1", {800, 600}, 2.0f, {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1500, 100}}}, 1.0f},
        // The square's bottom, (1080 / s - 400) / 2 above the screen's, meets the footer's top at 120.
        {"held back by a neighbour", {800, 600}, 2.0f, {square, footer}, 1080.0f / 640.0f},
    };
    canvas->followsUiScale = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nullBackend->SetScreenSize(c.screen);
        eng->Ui().SetScale(c.wanted);
        canvas->fitBoxes = c.boxes;
        EXPECT_NEAR(canvas->UiScale(), c.taken, 1e-4f);
        EXPECT_NEAR(canvas->ScaleFactor(), c.screen.y / 1080.0f * c.taken, 1e-4f);
    }

    // An element where the box is lies wholly on the screen at the scale taken, and the scale follows a
    // change of the screen at once.
    nullBackend->SetScreenSize({800, 600});
    eng->Ui().SetScale(2.0f);
    canvas->fitBoxes = {wide};
    RectTransform* panel = MakeRect("Panel", {0, 0}, wide.size);
    const Rect r = panel->WorldRect();
    EXPECT_GE(r.min.x, 0.0f);
    EXPECT_LE(r.max.x, 800.0f);
    EXPECT_GT(r.Width(), 1200.0f * 600.0f / 1080.0f * 1.15f) << "larger than at 1";
    nullBackend->SetScreenSize({1920, 1080});
    EXPECT_NEAR(panel->WorldRect().Width(), 1200.0f * 1920.0f / 1216.0f, 0.05f);

    canvas->followsUiScale = false;
    EXPECT_FLOAT_EQ(canvas->UiScale(), 1.0f);
}

TEST_F(LayoutTest, TransformPoseMovesTurnsAndScalesTheRect) {
    RectTransform* panel = MakeRect("Panel", {100, 50}, {200, 100});
    ExpectRect(panel->WorldRect(), {{960, 540}, {1160, 640}});
    // Tweens and game code move elements through the Transform; the anchored position follows.
    panel->GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(panel->AnchoredPosition(), Vector2(0, 0));
    ExpectRect(panel->WorldRect(), {{860, 490}, {1060, 590}});
    panel->GetTransform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(panel->WorldRect(), {{910, 440}, {1010, 640}});
    EXPECT_TRUE(panel->ContainsScreenPoint({960, 630}));   // inside once turned upright
    EXPECT_FALSE(panel->ContainsScreenPoint({1040, 540})); // was inside before the turn
    panel->GetTransform().SetLocalEulerAngles({0, 0, 0});
    panel->GetTransform().SetLocalScale({2, 2, 1});
    ExpectRect(panel->WorldRect(), {{760, 440}, {1160, 640}});
}

TEST_F(LayoutTest, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
    RectTransform* panel = MakeRect("Panel", {30, 40}, {200, 100});
    panel->SetAnchors({0, 0}, {0, 0}); // now measured from the canvas's bottom-left corner
    EXPECT_EQ(panel->AnchoredPosition(), Vector2(30, 40));
    ExpectRect(panel->WorldRect(), {{-70, -10}, {130, 90}});
    panel->SetPivot({0, 0});
    ExpectRect(panel->WorldRect(), {{30, 40}, {230, 140}});
    panel->SetSize({300, 100});
    EXPECT_EQ(panel->SizeDelta(), Vector2(300, 100));
    panel->SetAnchors({0, 0}, {0.5f, 0}); // stretched over half the width, the size delta kept
    EXPECT_FLOAT_EQ(panel->Size().x, 960 + 300);
}

// The layout is committed again only when something it depends on changed; each change here must still
// reach a grandchild's Transform in the next frame, after frames in which nothing changed.
TEST_F(LayoutTest, EveryChangeOfTheLayoutReachesTheTransformsInTheNextFrame) {
    struct Rig {
        RectTransform* panel;
        SceneObject* holder; // a plain object between the panel and the corner
        RectTransform* corner;
        RectTransform* other;
        NullBackend* screen;
        Canvas* canvas;
        UiSystem* ui;
    };
    struct Case {
        const char* what;
        void (*change)(Rig&);
    };
    const Case cases[] = {
        {"the panel resized",
         [](Rig& r) {
             r.panel->SetSizeDelta({400, 300});
         }},
        {"the panel's pivot",
         [](Rig& r) {
             r.panel->SetPivot({0, 0});
         }},
        {"the holder given a rect",
         [](Rig& r) {
             r.holder->AddComponent<RectTransform>()->SetSizeDelta({60, 40});
         }},
        {"the corner moved to another parent",
         [](Rig& r) { r.corner->GetTransform().SetParent(&r.other->GetTransform()); }},
        {"the screen resized",
         [](Rig& r) {
             r.screen->SetScreenSize({1280, 1024});
         }},
        {"the interface scale",
         [](Rig& r) {
             r.canvas->followsUiScale = true;
             r.ui->SetScale(1.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nullBackend->SetScreenSize({1920, 1080});
        eng->Ui().SetScale(1.0f);
        canvas->followsUiScale = false;
        Rig rig{};
        rig.screen = nullBackend;
        rig.canvas = canvas;
        rig.ui = &eng->Ui();
        rig.panel = MakeRect("Panel", {100, 50}, {200, 100});
        rig.holder = Make("Holder", &rig.panel->GetTransform());
        rig.corner = MakeRect("Corner", {0, 0}, {10, 10}, &rig.holder->GetTransform());
        rig.corner->SetAnchors({1, 1}, {1, 1});
        rig.corner->SetPivot({1, 1});
        rig.corner->SetAnchoredPosition({0, 0});
        rig.other = MakeRect("Other", {-300, -200}, {50, 50});
        Frames(3); // committed, then two frames with nothing to commit

        const Vector3 before = rig.corner->GetTransform().Position();
        c.change(rig);
        Frames(1);
        const Vector2 expected = rig.corner->Frame().ToScreen({0, 0}); // the rects now, whatever the Transforms say
        const Vector3 now = rig.corner->GetTransform().Position();
        EXPECT_NEAR(now.x, expected.x, 1e-3f);
        EXPECT_NEAR(now.y, expected.y, 1e-3f);
        EXPECT_GT(glm::length(Vector2(now) - Vector2(before)), 1.0f); // the change did move the corner

        Destroy(&rig.panel->Object());
        Destroy(&rig.other->Object());
        Frames(1);
    }
}

// Taking a rect away is a change of the layout too: what was under it now fills its parent.
TEST_F(LayoutTest, ARectDestroyedLetsItsChildrenFillTheParent) {
    RectTransform* panel = MakeRect("Panel", {100, 50}, {200, 100});
    RectTransform* inner = MakeRect("Inner", {0, 0}, {40, 20}, &panel->GetTransform());
    RectTransform* corner = MakeRect("Corner", {0, 0}, {10, 10}, &inner->GetTransform());
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({0, 0});
    Frames(3);
    EXPECT_NEAR(corner->GetTransform().Position().x, 960 + 100 + 20, 1e-3f);
    Destroy(inner);
    Frames(1);
    EXPECT_NEAR(corner->GetTransform().Position().x, 960 + 100 + 100, 1e-3f); // the panel's right edge
    EXPECT_NEAR(corner->GetTransform().Position().y, 540 + 50 + 50, 1e-3f);
}

} // namespace
} // namespace engine::ui::test
