/*
 * Builds the reward box once per call: a manager object with a hidden form as its child. The form
 * is a canvas of its own holding a dimmed screen and a plate, with the crate, the bar, the hint
 * and the button on it. The widgets are made first and then wired: the form's script gets the
 * button, the bar's fill and the crate, the button's script gets the form's, and the manager gets
 * the form object.
 */
#include "content/scenes/RewardBox.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "content/textures/UiPictures.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/publisher/BoxUiManager.h"
#include "game/publisher/OpenBoxFormSrc.h"

#include <memory>

namespace content {

namespace {
using namespace content::shell;
using Layout = RewardBoxLayout;

// The picture is made on the first call and kept by the static for the rest of the run, so
// building the box again in a later scene reuses it. The images hold only a plain pointer to it.
const engine::Texture* CrateTexture() {
    static const auto crate = [] {
        // Clamped, so that linear filtering at the border does not mix in pixels from the opposite
        // edge.
        auto texture = engine::Texture::FromImage(MakeSupplyCrate(256), engine::FilterMode::Linear, "ui/crate");
        texture->SetWrap(engine::WrapMode::Clamp);
        return texture;
    }();
    return crate.get();
}
} // namespace

void AddRewardBox(engine::Scene& scene) {
    engine::SceneObject* root = scene.CreateObject("BoxUiManager");
    auto* manager = root->AddComponent<BoxUiManager>();

    engine::SceneObject* formObject = scene.CreateObject("OpenBoxForm", &root->GetTransform());
    // Built hidden: a form that became active at load would draw its thresholds from the shared
    // generator, and so change every seeded run that never shows it.
    formObject->SetActive(false);
    auto* formCanvas = formObject->AddComponent<engine::ui::Canvas>();
    formCanvas->sortOrder = Layout::CANVAS_ORDER;
    FollowUiScale(*formCanvas, {CentredBox({Layout::PLATE_WIDTH, Layout::PLATE_HEIGHT})});
    engine::Transform& form = formObject->GetTransform();
    // The dimmed screen takes the pointer, so nothing under the form is pressed through it.
    AddImage(UiStretch(scene, "Dim", form)->Object(), engine::Color(0, 0, 0, 0.72f), nullptr, true);

    auto* plateRect = UiRect(scene, "Plate", form, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                             {Layout::PLATE_WIDTH, Layout::PLATE_HEIGHT});
    engine::Transform& plate = plateRect->GetTransform();
    AddImage(UiStretch(scene, "Frame", plate)->Object(), Palette::BRASS.WithAlpha(0.5f));
    // Anchored to all four edges and 4 smaller each way, so 756 by 616 on a plate of 760 by 620:
    // the frame behind shows as a border 2 wide.
    AddImage(UiRect(scene, "Face", plate, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             Palette::PANEL.WithAlpha(0.98f));
    Localise(*AddLabel(UiRect(scene, "Title", plate, {0, 1}, {1, 1}, {0.5f, 1}, {0, -28}, {-60, 64})->Object(),
                       "A crate from the rear", 44, Palette::BRASS, true),
             "box.title");

    auto* crate = UiRect(scene, "Crate", plate, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                         {0, -110 - Layout::CRATE_SIZE * 0.5f}, {Layout::CRATE_SIZE, Layout::CRATE_SIZE});
    // The crate hangs from the plate's top edge by its middle: 110 + 125 = 235 down, so it reaches
    // from 110 to 360, below the title, which ends at 92.
    AddImage(crate->Object(), engine::Color::White(), CrateTexture());

    // The bar: a dark groove in a thin brass frame, filled with amber from the left.
    auto* barRect = UiRect(scene, "Bar", plate, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 210},
                           {Layout::BAR_WIDTH, Layout::BAR_HEIGHT});
    engine::Transform& bar = barRect->GetTransform();
    AddImage(UiStretch(scene, "Frame", bar)->Object(), Palette::BRASS.WithAlpha(0.55f));
    AddImage(UiRect(scene, "Groove", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             engine::Color(0.02f, 0.018f, 0.015f, 1));
    // The groove is inset by 2 on each side and the fill by 4, so the full fill is 552 by 18 and
    // keeps a dark edge around it.
    engine::ui::Image* fill =
        AddImage(UiRect(scene, "Fill", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8})->Object(), Palette::AMBER);

    Localise(*AddLabel(UiRect(scene, "Hint", plate, {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 166}, {-80, 40})->Object(),
                       "Keep pressing the button to open it", 26, Palette::MUTED),
             "box.hint");

    auto* buttonRect = UiRect(scene, "OpenButton", plate, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 86},
                              {Layout::BUTTON_WIDTH, Layout::BUTTON_HEIGHT});
    engine::Transform& button = buttonRect->GetTransform();
    // This image takes the pointer for the whole button, and OpenBoxButton goes on the same object
    // below.
    AddImage(buttonRect->Object(), Palette::BRASS.WithAlpha(0.6f), nullptr, true);
    AddImage(UiRect(scene, "Face", button, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             engine::Color(0.20f, 0.15f, 0.09f, 1));
    Localise(*AddLabel(UiStretch(scene, "Label", button)->Object(), "Open", 34, Palette::PAPER, true), "box.open");

    // The form is still inactive here, so its script has all its pointers before the form can
    // first be shown.
    auto* src = formObject->AddComponent<OpenBoxFormSrc>();
    src->btnOpen = &buttonRect->Object();
    src->bar2 = fill;
    src->boxImg = &crate->Object();
    buttonRect->Object().AddComponent<OpenBoxButton>()->form = src;
    manager->OpenboxForm = formObject;
}

} // namespace content
