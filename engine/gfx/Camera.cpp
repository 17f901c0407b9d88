/*
 * Turns a camera's pose, lens fields and the engine's screen size into matrices, and maps points
 * between world and screen. Both directions use the same VerticalFieldOfView and Aspect, so
 * picking agrees with what is drawn. Nothing is cached here: each call reads the current screen
 * and transform. Activation callbacks keep the shared list that Main searches.
 */
#include "engine/gfx/Camera.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
ActiveSet<Camera>& Camera::Registry() {
    // Built on first use, so it does not depend on the initialisation order of other globals.
    static ActiveSet<Camera> set;
    return set;
}

void Camera::OnActivate() {
    Registry().Add(this);
}

void Camera::OnDeactivate() {
    Registry().Remove(this);
}

Camera* Camera::Main() {
    const auto& cameras = AllCameras();
    for (Camera* c : cameras)
        if (c->isMain) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

Vector2 Camera::PixelSize() const {
    return GetEngine().ScreenSize();
}

float Camera::Aspect() const {
    const Vector2 size = PixelSize();
    return size.x > 0 && size.y > 0 ? size.x / size.y : 1.0f;
}

float Camera::VerticalFieldOfView() const {
    const float aspect = Aspect();
    // Written as a negation so that a NaN fitAspect also counts as unset.
    if (!(fitAspect > 0.0f) || aspect >= fitAspect) return fieldOfView;
    // Same horizontal half-angle as at fitAspect: tan(h / 2) = tan(v / 2) * aspect.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f) * fitAspect / aspect;
    // With fieldOfView 60, fitAspect 2 and a square screen, tanHalf is 0.577 * 2 / 1 = 1.155,
    // which opens the vertical angle to about 98 degrees.
    return glm::degrees(2.0f * std::atan(tanHalf));
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(VerticalFieldOfView()), Aspect(), nearClipPlane, farClipPlane);
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The camera's frame without scale, then Z flipped: our forward (+Z) becomes GL's -Z.
    const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector4 clip = ProjectionMatrix() * ViewMatrix() * Vector4(world, 1.0f);
    const Vector2 size = PixelSize();
    const Transform& t = GetTransform();
    // Measured along the forward axis in world units, not taken from the non-linear clip depth, so
    // ScreenToWorldPoint can use it directly.
    const float depth = glm::dot(world - t.Position(), t.Forward());
    // A point in the camera's own plane has no projection; the screen centre stands in. Behind the
    // camera w is negative and x and y come out mirrored, so callers need to look at the sign of
    // z.
    if (clip.w == 0.0f) return {size.x * 0.5f, size.y * 0.5f, depth};
    const Vector2 ndc = Vector2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, depth};
}

Vector3 Camera::ViewDirection(const Vector2& screen) const {
    const Vector2 size = PixelSize();
    const Vector2 ndc = size.x > 0 && size.y > 0 ? screen / size * 2.0f - 1.0f : Vector2(0.0f);
    // The inverse of the projection at unit depth: ndc.y = y / (depth * tan(fov / 2)), x likewise with aspect.
    const float tanHalf = std::tan(glm::radians(VerticalFieldOfView()) * 0.5f);
    // In the object's own frame, where forward is +Z, not GL's eye space. Left unnormalised so
    // that multiplying by a depth lands on the plane at that depth, even at the screen's edges.
    const Vector3 local(ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f);
    return GetTransform().Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return GetTransform().Position() + ViewDirection(Vector2(screen)) * screen.z;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const Vector3 through = ViewDirection(screen);
    // The origin uses the unnormalised direction so that it lies on the near plane; only the ray's
    // direction is made unit length.
    return {GetTransform().Position() + through * nearClipPlane, glm::normalize(through)};
}

} // namespace engine
