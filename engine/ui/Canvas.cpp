#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::ui {

Vector2 Canvas::ScreenSize() const {
    return GetEngine().ScreenSize();
}

float Canvas::ScaleFactor() const {
    const float height = ScreenSize().y;
    const float screen = height > 0.0f ? height / REFERENCE_RESOLUTION.y : 1.0f; // a minimised window has no height
    return followsUiScale ? screen * GetEngine().Ui().Scale() : screen;
}

Vector2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

UiFrame Canvas::Frame() const {
    const Vector2 screen = ScreenSize();
    const float scale = ScaleFactor();
    const Vector2 size = screen / scale;
    UiFrame frame;
    frame.toScreen = glm::translate(Matrix4(1.0f), Vector3(screen * 0.5f, 0.0f)) *
                     glm::scale(Matrix4(1.0f), Vector3(scale, scale, 1.0f));
    frame.rect = {-size * 0.5f, size * 0.5f};
    return frame;
}

bool Canvas::IsRoot() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->Object().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::SyncTransform() {
    if (!IsRoot()) return;
    Transform& t = GetTransform();
    const Vector2 screen = ScreenSize();
    const float scale = ScaleFactor();
    t.SetPosition(Vector3(screen * 0.5f, 0.0f));
    t.SetRotation(Quaternion(1, 0, 0, 0));
    Vector3 parentScale{1, 1, 1};
    if (const Transform* parent = t.Parent()) parentScale = parent->LossyScale();
    const auto safe = [](float s) { return s != 0.0f ? s : 1.0f; };
    t.SetLocalScale({scale / safe(parentScale.x), scale / safe(parentScale.y), 1.0f / safe(parentScale.z)});
}

void Canvas::OnActivate() {
    SyncTransform();
    GetEngine().Ui().Register(this);
}

void Canvas::OnDeactivate() {
    GetEngine().Ui().Unregister(this);
}

} // namespace engine::ui
