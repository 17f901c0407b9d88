/*
 * Creates the UI elements the screens are assembled from and paints their pictures in code. The
 * element builders all go through one function that makes an object and sets its rect; images,
 * labels and buttons are then components added to such objects. Each picture is a shading function
 * evaluated once per texel, mostly from signed distances that are negative inside a shape and turn
 * into a soft-edged alpha. A picture is painted on the first request and held by a function-local
 * static, so callers get a plain pointer they don't own.
 */
#include "content/scenes/ShellUi.h"

#include "content/scenes/LocalisedText.h"
#include "content/textures/Procedural.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace content::shell {

namespace {

using engine::Vector2;

// A white picture whose every texel is (grey, alpha) = shade(u, v), with v = 0 at the bottom row.
std::shared_ptr<engine::Texture> Paint(int width, int height, const std::string& name,
                                       const std::function<std::pair<float, float>(Vector2)>& shade) {
    // The row index runs from the top while v runs from the bottom, hence the 1 - in uv. Samples
    // are taken at texel centres: with 64 rows, y = 0 gives v = 0.992 and y = 63 gives 0.008, so
    // neither 0 nor 1 is ever passed to shade.
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Vector2 uv((float(x) + 0.5f) / float(width), 1.0f - (float(y) + 0.5f) / float(height));
            const auto [grey, alpha] = shade(uv);
            const std::uint8_t g = UnitToByte(grey);
            image.Set(x, y, g, g, g, UnitToByte(alpha));
        }
    auto texture = engine::Texture::FromImage(std::move(image), engine::FilterMode::Linear, name);
    // With linear filtering, a repeating texture would blend the opposite edge into the border
    // texels; the fades would then show a line along their opaque or clear end.
    texture->SetWrap(engine::WrapMode::Clamp);
    return texture;
}

} // namespace

engine::ui::RectTransform* UiRect(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                                  Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                                  Vector2 sizeDelta) {
    // Where the two anchors coincide, sizeDelta is the element's size. Where they span the parent,
    // it is added to the parent's size: {-24, -8} leaves a margin of 12 at each side and 4 above
    // and below.
    engine::SceneObject* object = scene.CreateObject(name, &parent);
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(sizeDelta);
    rect->SetAnchoredPosition(anchoredPosition);
    return rect;
}

engine::ui::RectTransform* UiStretch(engine::Scene& scene, const std::string& name, engine::Transform& parent) {
    return UiRect(scene, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

engine::ui::RectTransform* UiCentred(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                                     Vector2 position, Vector2 size) {
    return UiRect(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

void FollowUiScale(engine::ui::Canvas& canvas, std::vector<engine::ui::FitBox> boxes) {
    // Replaces the boxes a canvas already had, so a second call must pass the full list again.
    // With the default empty list no region is given to limit the growth.
    canvas.followsUiScale = true;
    canvas.fitBoxes = std::move(boxes);
}

engine::ui::FitBox CentredBox(Vector2 size, Vector2 position) {
    // Both anchors are the middle, so position is an offset from the canvas's centre and size is
    // in reference pixels.
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

engine::Transform& BuildScreenCanvas(engine::Scene& scene, std::vector<engine::ui::FitBox> boxes) {
    // The clear colour matches the background image laid over it below, so an uncovered strip
    // would not stand out.
    scene.renderSettings.backgroundColor = Palette::BACKGROUND;
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    AddLocalizationManager(scene); // before the texts, so they find the table filled

    engine::SceneObject* canvasObject = scene.CreateObject("Canvas");
    FollowUiScale(*canvasObject->AddComponent<engine::ui::Canvas>(), std::move(boxes));
    engine::Transform& canvas = canvasObject->GetTransform();
    // The ground goes first and the vignette over it; whatever the caller adds to the returned
    // transform comes after both.
    AddBackground(scene, canvas);
    AddVignette(scene, canvas);
    return canvas;
}

engine::ui::Text* AddLabel(engine::SceneObject& object, const std::string& text, int fontSize,
                           const engine::Color& color, bool bold, engine::HorizontalAlignment align) {
    auto* label = object.AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetBold(bold);
    // Without wrapping, a text too long for its rect stays on one line. A caller whose text may
    // outgrow its rect can turn on best fit afterwards, as the settings panel does for its values.
    label->SetWrap(false);
    label->SetAlignment(align, engine::VerticalAlignment::Middle);
    label->SetLanguage("en"); // these texts are English whatever language the rest of the interface shows
    label->color = color;
    // A label usually lies on a button's face; if it took the pointer, it would stand between the
    // pointer and the face.
    label->raycastTarget = false;
    return label;
}

engine::ui::Image* AddImage(engine::SceneObject& object, const engine::Color& color, const engine::Texture* texture,
                            bool takesPointer) {
    auto* image = object.AddComponent<engine::ui::Image>();
    image->color = color;
    // The texture is kept as a plain pointer, so it has to outlive the image; the pictures painted
    // here do. Null gives a plain rectangle of the colour.
    image->texture = texture;
    image->raycastTarget = takesPointer;
    return image;
}

void AddBackground(engine::Scene& scene, engine::Transform& parent) {
    AddImage(UiStretch(scene, "Background", parent)->Object(), Palette::BACKGROUND);
}

void AddVignette(engine::Scene& scene, engine::Transform& parent) {
    // The picture is white and the palette colour multiplies it, so the darkest corner has alpha
    // 0.75, not 1.
    AddImage(UiStretch(scene, "Vignette", parent)->Object(), Palette::VIGNETTE, VignetteTexture());
}

const engine::Texture* VignetteTexture() {
    static const auto texture = Paint(128, 128, "ui/vignette", [](Vector2 uv) {
        // 0 at the centre, 1 at the corners, so a wide screen darkens along its short sides as well.
        const float d = glm::length((uv - Vector2(0.5f)) * 2.0f) / std::sqrt(2.0f);
        // Clear up to d = 0.35. At the middle of a side d is 1 / sqrt(2) = 0.71, the smooth step
        // gives about 0.57 and the power lowers that to 0.46; only the corners reach 1. The
        // exponent keeps the darkening light until close to the edge.
        return std::pair{1.0f, std::pow(SmoothStep(0.35f, 1.0f, d), 1.4f)};
    });
    return texture.get();
}

const engine::Texture* EdgeFadeTexture(bool opaqueTop) {
    // Alpha depends on v alone, so four columns are enough. Both directions are painted on the
    // first call, whichever is asked for.
    static const auto top = Paint(4, 64, "ui/edge-top", [](Vector2 uv) {
        return std::pair{1.0f, SmoothStep(0.0f, 1.0f, uv.y)};
    });
    static const auto bottom = Paint(4, 64, "ui/edge-bottom", [](Vector2 uv) {
        return std::pair{1.0f, SmoothStep(0.0f, 1.0f, 1.0f - uv.y)};
    });
    return opaqueTop ? top.get() : bottom.get();
}

const engine::Texture* FingerTexture() {
    static const auto texture = Paint(96, 96, "ui/finger", [](Vector2 p) {
        // The hand is a union of three shapes, each a signed distance. Subtracting a radius from
        // the distance to a segment gives a rod with round ends: the index finger runs up to v =
        // 0.88 + 0.075 = 0.955, just inside the picture.
        const float fist = RoundedBoxDistance(p, {0.54f, 0.28f}, {0.22f, 0.17f}, 0.09f);
        const float index = SegmentDistance(p, {0.40f, 0.40f}, {0.40f, 0.88f}) - 0.075f;
        const float thumb = SegmentDistance(p, {0.34f, 0.28f}, {0.20f, 0.44f}) - 0.062f;
        const float hand = std::min({fist, index, thumb});
        const float pixel = 1.0f / 96.0f;
        // Used throughout for smooth edges: alpha is 0.5 on the outline, 1 from half a texel
        // inside and 0 from half a texel outside.
        const float alpha = Clamp01(0.5f - hand / pixel);
        // A darker rim and two creases between the folded fingers give the silhouette its shape.
        float grey = 1.0f - 0.45f * SmoothStep(-3.0f * pixel, -0.5f * pixel, hand);
        // Grey is 1 deep inside and falls to 0.55 at the rim. On a crease's centre line it loses a
        // further 0.35, fading back over 1.6 texels; the limits on x keep the creases on the fist.
        for (float crease : {0.22f, 0.31f})
            if (p.x > 0.50f && p.x < 0.74f)
                grey -= 0.35f * (1.0f - SmoothStep(0.0f, 1.6f * pixel, std::abs(p.y - crease)));
        return std::pair{grey, alpha};
    });
    return texture.get();
}

const engine::Texture* ArcTexture() {
    static const auto texture = Paint(64, 64, "ui/arc", [](Vector2 p) {
        const Vector2 d = p - Vector2(0.5f, 0.08f);
        const float radius = glm::length(d);
        // The arguments are swapped from the usual y, x so that the angle is measured from the
        // vertical, and the absolute value makes left and right alike.
        const float angle = std::atan2(std::abs(d.x), d.y); // 0 straight up
        const float pixel = 1.0f / 64.0f;
        float alpha = 0.0f;
        const float rings[3][2] = {{0.36f, 1.0f}, {0.56f, 0.7f}, {0.76f, 0.4f}};
        // Full strength within 0.6 texels of the radius and nothing beyond 1.6. Taking the maximum
        // instead of a sum keeps each ring at its own strength. The outermost, centred at v =
        // 0.08, tops out at 0.84, so it isn't cut off.
        for (const auto& [r, strength] : rings)
            alpha = std::max(alpha, strength * Clamp01(1.6f - std::abs(radius - r) / pixel));
        alpha *= 1.0f - SmoothStep(0.55f, 0.75f, angle); // about 35 degrees either side
        return std::pair{1.0f, alpha};
    });
    return texture.get();
}

const engine::Texture* ArrowTexture(bool pointsRight) {
    const auto paint = [](bool right) {
        return Paint(48, 48, right ? "ui/arrow-right" : "ui/arrow-left", [right](Vector2 p) {
            // Mirrors the sample point, so one triangle serves both arrows. It has to come before
            // the lambda below, which captures p by value.
            if (!right) p.x = 1.0f - p.x;
            // A triangle pointing right, its edges smoothed over a texel: the distance outside the nearest of
            // its three edges (corners in clockwise order, so the inside lies right of each edge).
            const Vector2 a{0.30f, 0.18f}, b{0.30f, 0.82f}, c{0.78f, 0.50f};
            const auto outside = [p](Vector2 from, Vector2 to) {
                const Vector2 d = glm::normalize(to - from);
                // The cross product with a unit direction is a distance, negative to the right of
                // the edge. For a to b, which runs straight up, it reduces to 0.30 - p.x: at the
                // picture's centre that is -0.2, inside. Swapping two corners would flip the
                // signs.
                return (p.y - from.y) * d.x - (p.x - from.x) * d.y;
            };
            // A point is inside only if it is inside all three edges, so the largest of the
            // distances decides.
            const float distance = std::max({outside(a, b), outside(b, c), outside(c, a)});
            const float pixel = 1.0f / 48.0f;
            return std::pair{1.0f, Clamp01(0.5f - distance / pixel)};
        });
    };
    static const auto right = paint(true);
    static const auto left = paint(false);
    return pointsRight ? right.get() : left.get();
}

const engine::Texture* RoundBadgeTexture() {
    static const auto texture = Paint(64, 64, "ui/round-badge", [](Vector2 p) {
        const float pixel = 1.0f / 64.0f;
        // A radius of 0.47 leaves about 2 of the 64 texels clear at each side, so the smoothed
        // edge fits in the picture and the clamped border stays transparent.
        return std::pair{1.0f, Clamp01(0.5f - (glm::length(p - Vector2(0.5f)) - 0.47f) / pixel)};
    });
    return texture.get();
}

const engine::Texture* NoteCardTexture() {
    static const auto texture = Paint(96, 128, "ui/note-card", [](Vector2 p) {
        // Card proportions inside the square of texels: 0.72 wide by 0.96 high in the picture's units.
        const Vector2 q{p.x * 0.75f, p.y};
        const float card = RoundedBoxDistance(q, {0.375f, 0.5f}, {0.30f, 0.44f}, 0.06f);
        const float pixel = 1.0f / 96.0f;
        const float alpha = Clamp01(0.5f - card / pixel);
        // A paper face inside a darker rim a few texels wide, and a faint inner line like a printed frame.
        float grey = card > -3.0f * pixel ? 0.55f : 1.0f;
        // The absolute distance to a smaller box is 0 along its outline, which draws a line rather
        // than a filled area. On that line the paper's grey drops from 1 to 0.75.
        const float frame = std::abs(RoundedBoxDistance(q, {0.375f, 0.5f}, {0.235f, 0.375f}, 0.03f));
        grey -= 0.25f * (1.0f - SmoothStep(0.0f, 1.2f * pixel, frame));
        return std::pair{grey, alpha};
    });
    return texture.get();
}

const engine::Texture* PointerTexture() {
    static const auto texture = Paint(96, 48, "ui/pointer", [](Vector2 p) {
        // In square texels: the picture is twice as wide as high. A slim shaft ending in a long arrowhead.
        const Vector2 q{p.x * 2.0f, p.y};
        const float pixel = 1.0f / 48.0f;
        const Vector2 a{1.05f, 0.16f}, b{1.05f, 0.84f}, c{1.94f, 0.5f};
        const auto outside = [q](Vector2 from, Vector2 to) {
            const Vector2 d = glm::normalize(to - from);
            return (q.y - from.y) * d.x - (q.x - from.x) * d.y;
        };
        // Largest of three for the head, an intersection of half planes; the smallest of head and
        // shaft below then joins the two. The shaft reaches past x = 1.05, where the head begins,
        // so no gap opens between them.
        const float head = std::max({outside(a, b), outside(b, c), outside(c, a)});
        const float shaft = RoundedBoxDistance(q, {0.6f, 0.5f}, {0.52f, 0.09f}, 0.08f);
        return std::pair{1.0f, Clamp01(0.5f - std::min(head, shaft) / pixel)};
    });
    return texture.get();
}

const engine::Texture* RoundedBarTexture() {
    static const auto texture = Paint(32, 96, "ui/rounded-bar", [](Vector2 p) {
        const Vector2 q{p.x, p.y * 3.0f}; // a bar three times as high as wide, in square texels
        const float distance = RoundedBoxDistance(q, {0.5f, 1.5f}, {0.44f, 1.44f}, 0.4f);
        // A unit of q is the bar's width, 32 texels, so multiplying by 32 puts the distance in
        // texels, as dividing by pixel does in the other pictures.
        return std::pair{1.0f, Clamp01(0.5f - distance * 32.0f)};
    });
    return texture.get();
}

engine::ui::Button* AddButton(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                              const std::string& label, const char* key, engine::Vector2 position, engine::Vector2 size,
                              int fontSize) {
    const engine::Vector2 centre{0.5f, 0.5f};
    // The frame is a separate object under parent, made first so that the face lies over it.
    // Hiding or moving the returned button leaves it behind unless the caller handles the object
    // named name + "Frame" as well.
    AddImage(
        UiRect(scene, name + "Frame", parent, centre, centre, centre, position, size + engine::Vector2(4, 4))->Object(),
        Palette::BRASS.WithAlpha(0.3f));
    auto* rect = UiRect(scene, name, parent, centre, centre, centre, position, size);
    // The tint multiplies this colour: the face is this warm brown under the pointer, darker at rest.
    auto* face = AddImage(rect->Object(), engine::Color(0.42f, 0.32f, 0.19f), nullptr, true);
    auto* button = rect->Object().AddComponent<engine::ui::Button>();
    button->targetGraphic = face;
    button->colors.normal = engine::Color(0.42f, 0.42f, 0.42f);
    button->colors.highlighted = engine::Color(1.0f, 1.0f, 1.0f);
    button->colors.pressed = engine::Color(0.75f, 0.75f, 0.75f);
    // Multiplies like the other tints, so a disabled face is darker than one at rest (red 0.42 *
    // 0.3 = 0.13 against 0.18), and its alpha is halved too. The label keeps its own colour, since
    // only the face is the target graphic.
    button->colors.disabled = engine::Color(0.3f, 0.3f, 0.3f, 0.5f);
    button->colors.fadeDuration = 0.08f;
    auto* labelRect = UiRect(scene, "Label", rect->GetTransform(), {0, 0}, {1, 1}, centre, {0, 0}, {-24, -8});
    // AddLabel tags the text as English and shows label; the text is then handed to Localise with
    // its key, so this order matters.
    Localise(*AddLabel(labelRect->Object(), label, fontSize, Palette::PAPER, true), key);
    return button;
}

} // namespace content::shell
