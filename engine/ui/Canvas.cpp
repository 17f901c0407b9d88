/*
 * Works out how large a canvas's reference pixels are on the screen and where its rect lies.
 * ScaleFactor joins the height ratio with UiScale, which may hold the wanted scale back until the
 * fit boxes have room; Size, Frame and SyncTransform all build on that factor. Activation writes
 * the pose into the Transform and then registers the canvas with the UI system.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine::ui {

Rect FitBox::On(Vector2 canvasSize) const {
    // On a 1920 x 1080 canvas, anchor and pivot (0.5, 0), position (0, 20) and size 400 x 100 give
    // a lower left corner of (-200, -520).
    const Vector2 at = (anchor - Vector2(0.5f)) * canvasSize + position - pivot * size;
    return Rect::FromMinSize(at, size);
}

Vector2 Canvas::ScreenSize() const {
    return GetEngine().ScreenSize();
}

float Canvas::ScaleFactor() const {
    const float height = ScreenSize().y;
    const float screen = height > 0.0f ? height / REFERENCE_RESOLUTION.y : 1.0f; // a minimised window has no height
    return screen * UiScale();
}

float Canvas::UiScale() const {
    if (!followsUiScale) return 1.0f;
    const float wanted = GetEngine().Ui().Scale();
    if (wanted <= 1.0f || fitBoxes.empty()) return wanted;
    const Vector2 screen = ScreenSize();
    // The search runs again only when one of its three inputs differs, since this is asked for
    // with every scale factor.
    if (screen != _fitScreen || wanted != _fitWanted || fitBoxes != _fitFor) {
        _fitScreen = screen, _fitWanted = wanted, _fitFor = fitBoxes;
        _fitted = FittedScale(wanted);
    }
    return _fitted;
}

bool Canvas::Fits(float uiScale) const {
    const Vector2 screen = ScreenSize();
    if (screen.y <= 0.0f) return true;
    // A larger scale leaves fewer reference pixels: 1920 x 1080 at 1.25 is a canvas of 1536 x 864,
    // so boxes must stay within 760 and 424 of the centre.
    const Vector2 size = screen / (screen.y / REFERENCE_RESOLUTION.y * uiScale);
    const Rect inside{-size * 0.5f + Vector2(FIT_MARGIN), size * 0.5f - Vector2(FIT_MARGIN)};
    for (std::size_t i = 0; i < fitBoxes.size(); ++i) {
        const Rect a = fitBoxes[i].On(size);
        if (a.min.x < inside.min.x || a.min.y < inside.min.y || a.max.x > inside.max.x || a.max.y > inside.max.y)
            return false;
        for (std::size_t j = i + 1; j < fitBoxes.size(); ++j) {
            const Rect b = fitBoxes[j].On(size);
            // Boxes that merely share an edge count as apart.
            const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
            if (!apart) return false;
        }
    }
    return true;
}

float Canvas::FittedScale(float wanted) const {
    // Boxes only crowd each other and the edges more as the scale grows, so the largest scale that fits is
    // found by halving the interval between 1 (the layout as built) and the scale wanted.
    if (Fits(wanted)) return wanted;
    float low = 1.0f, high = wanted;
    // Twenty halvings narrow the interval from 1 to 2 down to about a millionth. The low end only
    // moves to a scale that fitted, so the result is such a scale, or 1.
    for (int i = 0; i < 20; ++i) {
        const float middle = (low + high) * 0.5f;
        (Fits(middle) ? low : high) = middle;
    }
    return low;
}

Vector2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

UiFrame Canvas::Frame() const {
    const Vector2 screen = ScreenSize();
    const float scale = ScaleFactor();
    const Vector2 size = screen / scale;
    UiFrame frame;
    // The scale applies first, then the move, so the canvas origin lands on the screen's centre.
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
    // A parent flattened to zero on an axis would otherwise cause a division by zero; that axis is
    // treated as unscaled.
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
