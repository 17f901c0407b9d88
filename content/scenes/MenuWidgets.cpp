/*
 * Builds the shared widgets as small trees of UI objects under a parent the caller gives, and
 * hands back the component or object the caller will drive. Positions are offsets from the
 * parent's middle, with y upwards, and every text is put through Localise with its key. The
 * functions hold no state between calls. Nothing here sets the slider's value or the lever's
 * angle: the caller does that through what is returned.
 */
#include "content/scenes/MenuWidgets.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using namespace content::shell;
using engine::Color;
using engine::Vector2;

// Anchors and pivot all sit at one half, so `at` runs from the parent's middle to the new rect's
// own middle.
engine::ui::RectTransform* Centred(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vector2 at,
                                   Vector2 size) {
    return UiRect(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
}

engine::ui::Text* Heading(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                          const std::string& text, const char* key, Vector2 at) {
    auto* rect = Centred(scene, name, parent, at, {360, 30});
    return Localise(*AddLabel(rect->Object(), text, 22, Palette::AMBER, true), key);
}

} // namespace

engine::ui::Button* MakeMenuButton(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                   const std::string& label, const char* key, Vector2 at, Vector2 size, int fontSize) {
    return AddButton(scene, parent, name, label, key, at, size, fontSize);
}

engine::ui::Slider* MakeVolumeSlider(engine::Scene& scene, engine::Transform& parent, Vector2 at) {
    using L = MenuWidgetLayout;
    // The heading's middle is 40 above the slider's. With half heights of 15 and 18, 7 pixels stay
    // free between them.
    Heading(scene, parent, "VolumeHeading", "Volume", "menu.volume", at + Vector2(0, 40));
    auto* rect = Centred(scene, "VolumeSlider", parent, at, {L::SLIDER_WIDTH, L::SLIDER_HEIGHT});
    // The whole box takes the pointer; the groove drawn in it is thin.
    AddImage(rect->Object(), Color(0, 0, 0, 0), nullptr, true);
    engine::Transform& box = rect->GetTransform();
    AddImage(UiRect(scene, "Groove", box, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 10})->Object(),
             Color(0.02f, 0.018f, 0.015f, 0.9f));
    // The fill and the knob move inside an area inset by the knob's half width, so the knob never leaves
    // the groove's ends.
    auto* area = UiRect(scene, "SlideArea", box, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-28, 0});
    // The fill spans the whole area and the handle below is anchored to its right end, so both are
    // built as for a full slider. They share one parent, 380 - 28 = 352 wide, which keeps the
    // fill's end under the knob's middle.
    auto* fill = UiRect(scene, "Fill", area->GetTransform(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {0, 6});
    AddImage(fill->Object(), Palette::BRASS.WithAlpha(0.85f));
    auto* handle = UiRect(scene, "Handle", area->GetTransform(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 30});
    AddImage(handle->Object(), Palette::PAPER, RoundBadgeTexture(), true);
    AddImage(Centred(scene, "Pip", handle->GetTransform(), {0, 0}, {12, 12})->Object(), Palette::BRASS,
             RoundBadgeTexture());
    // The slider goes on the object with the invisible image, so its pointer area is the full 36
    // pixel box and not the 10 pixel groove.
    auto* slider = rect->Object().AddComponent<engine::ui::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    return slider;
}

Lever MakeLever(engine::Scene& scene, engine::Transform& parent, const std::string& name, const std::string& heading,
                const char* headingKey, Vector2 at) {
    using L = MenuWidgetLayout;
    Lever lever;
    Heading(scene, parent, name + "Heading", heading, headingKey, at + Vector2(0, 100));
    // The lever's foot: a brass disc the bar stands on.
    AddImage(Centred(scene, name + "Foot", parent, at, {30, 30})->Object(), Palette::BRASS.WithAlpha(0.9f),
             RoundBadgeTexture());
    // The pivot is at the bottom middle, so `at` is the foot and a rotation swings the top. The
    // disc above is a sibling and stays still.
    auto* rect =
        UiRect(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, at, {L::LEVER_WIDTH, L::LEVER_HEIGHT});
    AddImage(rect->Object(), Color(0, 0, 0, 0), nullptr, true); // the whole box takes the pointer
    engine::Transform& box = rect->GetTransform();
    AddImage(UiRect(scene, "Bar", box, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {14, 60})->Object(), Palette::PAPER,
             RoundedBarTexture());
    // The knob's middle is at 70 - 10 = 60, the bar's top end. Both are children of the box and
    // turn with it.
    AddImage(UiRect(scene, "Knob", box, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -10}, {28, 28})->Object(),
             Color(0.70f, 0.24f, 0.20f), RoundBadgeTexture());
    lever.lever = &rect->Object();
    // The labels hang from the parent, not from the lever, so they stay upright while it turns.
    const auto label = [&](const char* what, const char* text, const char* key, float x) {
        auto* r = Centred(scene, name + what, parent, at + Vector2(x, 24), {110, 36});
        return Localise(*AddLabel(r->Object(), text, 26, Palette::PAPER, true), key);
    };
    // On is to the left because a positive angle turns anticlockwise: at +30 degrees the knob's
    // middle moves 60 x sin 30 = 30 pixels left.
    lever.on = label("On", "On", "menu.on", -L::LEVER_LABEL_GAP);
    lever.off = label("Off", "Off", "menu.off", L::LEVER_LABEL_GAP);
    return lever;
}

} // namespace content
