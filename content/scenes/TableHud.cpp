#include "content/scenes/TableHud.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/table/GamepadInput.h"

namespace content {

namespace {
constexpr int HUD_CANVAS_ORDER = 5; // over the table, under the result screen
} // namespace

GamepadInput* BuildTableHud(engine::Scene& scene) {
    using namespace content::shell;
    using Layout = TableHudLayout;
    engine::SceneObject* canvas = scene.CreateObject("TableHud");
    canvas->AddComponent<engine::ui::Canvas>()->sortOrder = HUD_CANVAS_ORDER;
    auto* gamepad = canvas->AddComponent<GamepadInput>();

    const engine::Vector2 size{Layout::CANCEL_WIDTH, Layout::CANCEL_HEIGHT};
    auto* plate = UiRect(scene, "CancelButton", canvas->GetTransform(), {1, 0}, {1, 0}, {1, 0},
                         {-Layout::MARGIN, Layout::MARGIN}, size);
    engine::Transform& p = plate->GetTransform();
    AddImage(UiStretch(scene, "Frame", p)->Object(), Palette::BRASS.WithAlpha(0.35f));
    AddImage(UiRect(scene, "Face", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             Palette::PANEL.WithAlpha(0.85f));
    Localise(*AddLabel(UiRect(scene, "Label", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -8})->Object(),
                       Layout::CANCEL_TEXT, 26, Palette::PAPER),
             "hud.cancel");
    plate->Object().SetActive(false); // shown while a card is held
    gamepad->cancelButton = &plate->Object();
    return gamepad;
}

} // namespace content
