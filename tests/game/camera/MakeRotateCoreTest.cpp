#include "game/camera/MakeRotateCore.h"

#include "tests/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using Vorlo::Root::Durak::MakeRotateCore;

class RotateCore : public testing_support::EngineTest {};

// Each look-at turns about one axis only and keeps the source's other two angles (30 of pitch, 10 of yaw and
// 5 of roll here). The pitch is the arc tangent of the height difference itself, not of the slope.
TEST_F(RotateCore, EachLookAtTurnsAboutOneAxisAndKeepsTheOtherTwoAngles) {
    engine::Transform& source = Make("Source")->GetTransform();
    engine::Transform& target = Make("Target")->GetTransform();
    source.SetPosition({1.0f, 2.0f, 3.0f});
    source.SetEulerAngles({30.0f, 10.0f, 5.0f});
    struct Case {
        const char* what;
        Vector3 offset; // of the target from the source
        engine::Quaternion (*turn)(const engine::Transform&, const engine::Transform&);
        Vector3 euler;
    };
    const Case cases[] = {
        {"yaw, target ahead and to the right", {1, 0, 1}, MakeRotateCore::GetLookAtTarget_Z, {30, 45, 5}},
        {"yaw, target behind", {0, 5, -1}, MakeRotateCore::GetLookAtTarget_Z, {30, 180, 5}},
        {"pitch, target one lower", {0, -1, 4}, MakeRotateCore::GetLookAtTarget_Y, {45, 10, 5}},
        {"pitch, target one higher", {3, 1, 0}, MakeRotateCore::GetLookAtTarget_Y, {315, 10, 5}},
        {"roll, target right and up",
         {1, 1, 0},
         [](const engine::Transform& s, const engine::Transform& t) {
             return MakeRotateCore::GetLookAtTarget_X(s, t, 1);
         },
         {30, 10, 45}},
        {"roll, multiplier 0.5",
         {1, 1, 0},
         [](const engine::Transform& s, const engine::Transform& t) {
             return MakeRotateCore::GetLookAtTarget_X(s, t, 0.5f);
         },
         {30, 10, 22.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target.SetPosition(source.Position() + c.offset);
        EXPECT_TRUE(engine::SameRotation(c.turn(source, target), engine::EulerToQuaternion(c.euler)));
    }
    // The setters turn the source itself.
    target.SetPosition(source.Position() + Vector3(1, 1, 0));
    MakeRotateCore::LookAtTarget_X(source, target);
    EXPECT_TRUE(engine::SameRotation(source.Rotation(), engine::EulerToQuaternion({30, 10, 45})));
    MakeRotateCore::LookAtTarget_Z(source, target);
    EXPECT_TRUE(engine::SameRotation(source.Rotation(), engine::EulerToQuaternion({30, 90, 45})));
}

} // namespace
