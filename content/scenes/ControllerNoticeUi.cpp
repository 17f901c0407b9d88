#include "content/scenes/ControllerNoticeUi.h"

#include "content/scenes/ShellUi.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/notices/ControllerNotice.h"

namespace content {

namespace {
constexpr int NOTICE_CANVAS_ORDER = 100; // over every screen of the game
constexpr float WIDTH = 720.0f;          // reference pixels of a 1080-line screen
constexpr float HEIGHT = 60.0f;
constexpr float TOP = 28.0f;
constexpr int TEXT_SIZE = 26;
} // namespace

Vorlo::Notices::ControllerNotice* BuildControllerNotice(engine::Scene& scene) {
    using namespace content::shell;
    engine::SceneObject* canvas = scene.CreateObject("[NOTICES]");
    auto* noticeCanvas = canvas->AddComponent<engine::ui::Canvas>();
    noticeCanvas->sortOrder = NOTICE_CANVAS_ORDER;
    FollowUiScale(*noticeCanvas, {{{0.5f, 1}, {0.5f, 1}, {0, -TOP}, {WIDTH, HEIGHT}}});
    auto* plate = UiRect(scene, "ControllerNotice", canvas->GetTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -TOP},
                         {WIDTH, HEIGHT});
    engine::Transform& p = plate->GetTransform();
    auto* notice = plate->Object().AddComponent<Vorlo::Notices::ControllerNotice>();
    notice->group = plate->Object().AddComponent<engine::ui::CanvasGroup>();
    notice->group->interactable = false;
    notice->group->blocksRaycasts = false; // nothing under it stops taking the pointer
    notice->group->alpha = 0.0f;           // until a controller comes
    AddImage(UiStretch(scene, "Frame", p)->Object(), Palette::BRASS.WithAlpha(0.35f));
    AddImage(UiRect(scene, "Face", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             Palette::PANEL.WithAlpha(0.9f));
    notice->text = AddLabel(UiRect(scene, "Text", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-32, -8})->Object(), "",
                            TEXT_SIZE, Palette::PAPER);
    notice->text->SetBestFit(true, 16); // a long controller name shrinks into the plate
    engine::DontDestroyOnLoad(canvas);  // with everything under it, once it is all built
    return notice;
}

} // namespace content
