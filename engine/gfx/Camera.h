#pragma once
// A perspective camera: the data and the math the renderer, the pointer picking and the UI need, and no GL.
// The camera looks along its object's +Z (Transform::Forward) with +Y up; the view matrix is the one place
// that turns this into OpenGL's eye space (looking down -Z). Screen points are pixels of the engine's
// screen (Engine::ScreenSize) with the origin at the bottom left and y up.
#include "engine/core/Component.h"
#include "engine/gfx/ActiveSet.h"

#include <vector>

namespace engine {

struct Ray;

class Camera final : public Component {
public:
    float fieldOfView{60};     // vertical, in degrees (at fitAspect and wider, when fitAspect is set)
    float nearClipPlane{0.3f}; // metres in front of the camera
    float farClipPlane{1000};  // metres in front of the camera
    bool isMain{false};        // tagged as the main camera (Main prefers it)
    // The narrowest aspect (width / height) that still shows the whole width of the view. On a narrower
    // screen the camera keeps the horizontal angle that fieldOfView gives at this aspect and opens its
    // vertical angle to match, so that nothing at the sides of the view is cut off; at this aspect and
    // wider, fieldOfView is the vertical angle as it stands. A zoom that changes fieldOfView is opened
    // alike. 0 (the default): fieldOfView is the vertical angle at every aspect.
    float fitAspect{0};

    [[nodiscard]] Vector2 PixelSize() const;         // the screen in pixels
    [[nodiscard]] float Aspect() const;              // width / height (1 for an empty screen)
    [[nodiscard]] float VerticalFieldOfView() const; // degrees, as drawn on this screen (see fitAspect)

    [[nodiscard]] Matrix4 ProjectionMatrix() const; // OpenGL clip space, depth -1..1 from near to far
    [[nodiscard]] Matrix4 ViewMatrix() const;       // world to OpenGL eye space (scale of the object ignored)

    // (x pixels, y pixels, metres in front of the camera); a point behind the camera gets a negative z.
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The world point at screen (x, y) and z metres in front of the camera.
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The ray from the near plane through a screen point, with a unit direction.
    [[nodiscard]] Ray ScreenPointToRay(const Vector2& screen) const;

    // The first active camera marked isMain, else the first active camera, else null.
    [[nodiscard]] static Camera* Main();
    [[nodiscard]] static const std::vector<Camera*>& AllCameras() {
        return Registry().Items();
    } // active, in activation order

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    static ActiveSet<Camera>& Registry();
    // The direction, in world space, through a screen point at unit depth (its forward component is 1).
    [[nodiscard]] Vector3 ViewDirection(const Vector2& screen) const;
};

} // namespace engine
