// Which boxes a camera skips: only those wholly beyond one plane of its view.
#include "engine/gfx/Frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using engine::Matrix4;
using engine::Vector3;

TEST(Frustum, ABoxIsOutOfViewOnlyWhenWhollyBeyondOnePlane) {
    // A 90-degree square view down -Z from the origin, 0.1 to 10 m.
    const Matrix4 clip = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 10.0f);
    struct Case {
        Vector3 centre;
        float half; // half the box's edge
        bool outside;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, -5}, 0.5f, false, "straight ahead"},
        {{0, 0, 5}, 0.5f, true, "behind the eye"},
        {{-8, 0, -5}, 0.5f, true, "left of the view"},
        {{8, 0, -5}, 0.5f, true, "right of the view"},
        {{0, 7, -5}, 0.5f, true, "above the view"},
        {{0, -5.2f, -5}, 0.5f, false, "its top edge pokes into the view from below"},
        {{0, 0, -20}, 0.5f, true, "beyond the far plane"},
        {{0, 0, 0}, 0.5f, false, "around the eye, across the near plane"},
        {{0, 0, 0}, 50.0f, false, "a room the eye stands in"},
        {{-3, 0, 1}, 0.5f, true, "behind and to the left: beyond the near plane"},
    };
    for (const Case& c : cases) {
        const Vector3 half(c.half);
        EXPECT_EQ(engine::BoxOutsideView(clip, c.centre - half, c.centre + half), c.outside) << c.why;
    }
    // The object's own transform counts: a box moved from behind the eye to ahead of it comes into view.
    const Matrix4 moved = clip * glm::translate(Matrix4(1.0f), Vector3(0, 0, -10));
    EXPECT_FALSE(engine::BoxOutsideView(moved, {-0.5f, -0.5f, 4.5f}, {0.5f, 0.5f, 5.5f}));
}

} // namespace
