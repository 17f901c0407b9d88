#include "engine/gfx/Camera.h"
#include "engine/physics/Physics.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineTest {
protected:
    Camera* MakeCamera(const char* name, Vector3 position = {}, Vector3 euler = {}) {
        SceneObject* o = Make(name);
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

} // namespace

TEST_F(CameraTest, ProjectsWithVerticalFieldOfViewAndXRightYUp) {
    Camera* camera = MakeCamera("camera");                 // at the origin, looking along +z
    const float edge = 10 * std::tan(glm::radians(30.0f)); // half the height of the view at 10 m
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    const Case cases[] = {
        {{0, 0, 10}, {960, 540, 10}},
        {{0, edge, 10}, {960, 1080, 10}},              // top edge
        {{-edge * 16 / 9, -edge, 10}, {0, 0, 10}},     // bottom left corner
        {{edge * 16 / 9 / 2, 0, 10}, {1440, 540, 10}}, // right of centre is right on screen
        {{0, 0, 2}, {960, 540, 2}},
    };
    for (const Case& c : cases) {
        const Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f);
        EXPECT_NEAR(s.y, c.screen.y, 0.05f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    // GL's eye space looks down -z: a point ahead has a negative eye z and lies inside the clip volume.
    const Vector4 eye = camera->ViewMatrix() * Vector4(0, 0, 10, 1);
    EXPECT_NEAR(eye.z, -10, 1e-4f);
    const Vector4 clip = camera->ProjectionMatrix() * eye;
    EXPECT_GT(clip.z / clip.w, -1);
    EXPECT_LT(clip.z / clip.w, 1);
}

// With fitAspect set, a screen narrower than it shows the width of the view at fitAspect and a taller
// view, a wider one the same height and more at the sides; the rule holds for any field of view, so a zoom
// is opened alike.
TEST_F(CameraTest, ANarrowScreenKeepsTheWidthOfTheViewAtTheFitAspect) {
    constexpr float FIT = 16.0f / 9.0f;
    struct Case {
        Vector2 screen;
        float fov;
        float vertical; // degrees drawn
    };
    const Case cases[] = {
        {{1920, 1080}, 56, 56},     {{2560, 1080}, 56, 56},   // 16:9 and wider: as set
        {{1280, 1024}, 56, 74.19f}, {{800, 600}, 56, 70.67f}, // 5:4 and 4:3: opened
        {{800, 600}, 40, 51.77f},   {{1024, 1024}, 60, 91.49f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " at " << c.fov);
        nullBackend->SetScreenSize(c.screen);
        Camera* camera = MakeCamera("camera");
        camera->fieldOfView = c.fov;
        camera->fitAspect = FIT;
        EXPECT_NEAR(camera->VerticalFieldOfView(), c.vertical, 0.01f);
        const float tanHalf = std::tan(glm::radians(c.fov) * 0.5f);
        const float aspect = c.screen.x / c.screen.y;
        // The edge of the view that is kept lands on the screen's edge: the sides below FIT, the top above.
        const Vector3 kept = aspect < FIT ? Vector3(10 * tanHalf * FIT, 0, 10) : Vector3(0, 10 * tanHalf, 10);
        const Vector3 s = camera->WorldToScreenPoint(kept);
        EXPECT_NEAR(s.x, aspect < FIT ? c.screen.x : c.screen.x * 0.5f, 0.05f);
        EXPECT_NEAR(s.y, aspect < FIT ? c.screen.y * 0.5f : c.screen.y, 0.05f);
        // Picking agrees with the picture: the ray through that screen point runs through the point.
        const Ray ray = camera->ScreenPointToRay(Vector2(s));
        EXPECT_LT(glm::length(glm::cross(ray.direction, glm::normalize(kept))), 1e-4f);
        camera->fitAspect = 0; // off: the vertical angle as set, whatever the screen
        EXPECT_EQ(camera->VerticalFieldOfView(), c.fov);
        Destroy(&camera->Object());
        Frames(1);
    }
}

TEST_F(CameraTest, RayThroughAProjectedPointPassesThroughThatPoint) {
    struct Pose {
        Vector3 position, euler;
        Vector2 screen;
        float fov;
    };
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, {1920, 1080}, 60},
        {{0.2f, 1.4f, -0.6f}, {35, 10, 0}, {1920, 1080}, 60}, // looking down at a table
        {{-3, 2, 5}, {300, 200, 15}, {800, 600}, 40},         // zoomed, rolled, another screen
    };
    const Vector3 offsets[] = {{0, 0, 3}, {0.4f, -0.3f, 1.2f}, {-1, 0.7f, 6}, {0.05f, 0.02f, 0.5f}};
    for (const Pose& pose : poses) {
        nullBackend->SetScreenSize(pose.screen);
        Camera* camera = MakeCamera("camera", pose.position, pose.euler);
        camera->fieldOfView = pose.fov;
        const Transform& t = camera->GetTransform();
        for (const Vector3& offset : offsets) {
            const Vector3 world = t.TransformPoint(offset); // a point in front of the camera
            const Vector3 screen = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, offset.z, 1e-4f);
            const Ray ray = camera->ScreenPointToRay(Vector2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            const Vector3 toPoint = world - ray.origin;
            const float along = glm::dot(toPoint, ray.direction);
            EXPECT_GT(along, 0);
            EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-4f) << "screen " << screen.x << "," << screen.y;
            EXPECT_NEAR(glm::dot(ray.origin - t.Position(), t.Forward()), camera->nearClipPlane, 1e-5f);
            const Vector3 back = camera->ScreenToWorldPoint(screen);
            EXPECT_LT(glm::length(back - world), 1e-4f);
        }
        Destroy(&camera->Object());
        Frames(1);
    }
}

TEST_F(CameraTest, MainIsTheFirstActiveCameraTaggedMainElseTheFirstActiveCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("first");
    Camera* tagged = MakeCamera("tagged");
    EXPECT_EQ(Camera::Main(), first);
    tagged->isMain = true;
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
