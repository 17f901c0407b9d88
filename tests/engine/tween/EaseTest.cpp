#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    float half; // Penner value at t = 0.5
};

} // namespace

TEST(EaseTest, EveryCurveAtStartHalfAndEnd) {
    const EaseCase cases[] = {
        {Ease::Linear, "Linear", 0.5f},         {Ease::InQuad, "InQuad", 0.25f},
        {Ease::OutQuad, "OutQuad", 0.75f},      {Ease::InQuart, "InQuart", 0.0625f},
        {Ease::InQuint, "InQuint", 0.03125f},   {Ease::OutQuint, "OutQuint", 0.96875f},
        {Ease::InOutQuint, "InOutQuint", 0.5f}, {Ease::Unset, "Unset (the default)", 0.75f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-6f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);  // exactly: a finished tween lands on its target
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f); // clamped
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
    }
    EXPECT_EQ(DEFAULT_EASE, Ease::OutQuad);
    // InOutQuint is symmetric about the middle: a quarter in is 16 / 4^5, three quarters is its mirror.
    EXPECT_NEAR(Evaluate(Ease::InOutQuint, 0.25f), 0.015625f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InOutQuint, 0.75f), 0.984375f, 1e-6f);
}
