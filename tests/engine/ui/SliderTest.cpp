#include "tests/engine/ui/UiTestSupport.h"

#include "engine/input/Input.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

namespace engine::ui::test {
namespace {

// A 400 x 40 slider in the middle of the screen (x 760 to 1160): a slide area covering it, a fill and a
// 20-pixel handle inside the area.
class SliderTest : public UiTest {
protected:
    SliderTest() {
        Image* track = MakePanel("Slider", {0, 0}, {400, 40});
        slider = track->Object().AddComponent<Slider>();
        RectTransform* area = MakeRect("Area", {0, 0}, {0, 0}, &track->GetTransform());
        area->SetAnchors({0, 0}, {1, 1});
        slider->fillRect = MakeRect("Fill", {0, 0}, {0, 0}, &area->GetTransform());
        slider->fillRect->SetAnchors({0, 0}, {1, 1});
        slider->handleRect = MakeRect("Handle", {0, 0}, {20, 40}, &area->GetTransform());
        slider->handleRect->Object().AddComponent<Image>();
        changes = slider->onValueChanged.Subscribe([this](float v) { reported.push_back(v); });
        slider->SetValueWithoutNotify(0.0f);
    }
    void DragTo(float screenX) {
        eng->GetInput().FeedPointer({screenX, 540});
        Frames(1);
    }

    Slider* slider{nullptr};
    std::vector<float> reported;
    Subscription changes;
};

TEST_F(SliderTest, ValueIsClampedRoundedAndReportedWhenItChanges) {
    struct Case {
        float min, max;
        bool whole;
        float start, set, expected;
    };
    const Case cases[] = {
        {0, 1, false, 0, 0.25f, 0.25f}, {0, 1, false, 0, 2.0f, 1.0f},  {0, 1, false, 0.5f, -1.0f, 0.0f},
        {0, 10, true, 0, 3.4f, 3.0f},   {0, 10, true, 0, 3.6f, 4.0f},  {0, 10, true, 0, 12.0f, 10.0f},
        {1, 5, true, 3, 0.2f, 1.0f},    {10, 0, false, 0, 4.0f, 4.0f}, // a reversed range clamps between its ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValueWithoutNotify(c.start);
        reported.clear();
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected);
        EXPECT_EQ(reported, (std::vector<float>{c.expected}));
        slider->SetValue(c.set); // the same again: no change, no report
        EXPECT_EQ(reported.size(), 1u);
    }
    // Narrowing the range moves the value into it, and says so.
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetValue(8);
    reported.clear();
    slider->SetMaxValue(5);
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
    EXPECT_EQ(reported, (std::vector<float>{5.0f}));
}

TEST_F(SliderTest, PressAndDragSetTheValueAndMoveFillAndHandle) {
    DragTo(1060);
    eng->GetInput().FeedMouseButton(MouseButton::Left, true);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f); // a press on the track jumps to it
    DragTo(860);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(slider->handleRect->WorldRect().Center().x, 860.0f);
    DragTo(600); // beyond the left end
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    eng->GetInput().FeedMouseButton(MouseButton::Left, false);
    Frames(1);
    DragTo(1000); // no longer held: nothing moves
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(reported, (std::vector<float>{0.75f, 0.25f, 0.0f}));

    // Whole numbers from 0 to 10: a third of the way lands on 3.
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    DragTo(760 + 400 * 0.33f);
    eng->GetInput().FeedMouseButton(MouseButton::Left, true);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    eng->GetInput().FeedMouseButton(MouseButton::Left, false);
    Frames(1);
}

TEST_F(SliderTest, GrabbingTheHandleOffCentreDoesNotJump) {
    slider->SetValue(0.5f); // the handle is centred at x 960
    DragTo(966);
    eng->GetInput().FeedMouseButton(MouseButton::Left, true);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    DragTo(1006); // 40 pixels on: a tenth of the track
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-5f);
    eng->GetInput().FeedMouseButton(MouseButton::Left, false);
    Frames(1);

    slider->interactable = false;
    DragTo(800);
    eng->GetInput().FeedMouseButton(MouseButton::Left, true);
    Frames(1);
    DragTo(820);
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-5f);
}

} // namespace
} // namespace engine::ui::test
