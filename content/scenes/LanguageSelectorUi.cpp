/*
 * Builds the language selector's row: a root that carries the LanguageSelector, the name label in
 * the middle and an arrow on either side. The selector gets the language table, the label and both
 * arrow images, and each arrow's button component gets a pointer back to the selector, so a press
 * and the display meet in that one component.
 */
#include "content/scenes/LanguageSelectorUi.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageSelector.h"
#include "game/localisation/LeftArrowBtn.h"
#include "game/localisation/RightArrowBtn.h"

namespace content {

namespace {

using namespace content::shell;
using engine::Color;
using engine::Vector2;
using Layout = LanguageSelectorLayout;

// An arrow image that takes the pointer, with a button that brightens it; the selector fades it at its end.
engine::ui::Image* Arrow(engine::Scene& scene, engine::Transform& row, const char* name, bool pointsRight, float x) {
    auto* rect = UiRect(scene, name, row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0},
                        {Layout::ARROW_SIZE, Layout::ARROW_SIZE});
    auto* image = AddImage(rect->Object(), Palette::BRASS, ArrowTexture(pointsRight), true);
    auto* button = rect->Object().AddComponent<engine::ui::Button>();
    // The button tints the arrow picture: 0.78 at rest dims the brass, 1.0 under the pointer shows
    // it in full and 0.6 darkens it while pressed.
    button->targetGraphic = image;
    button->colors.normal = Color(0.78f, 0.78f, 0.78f);
    button->colors.highlighted = Color(1.0f, 1.0f, 1.0f);
    button->colors.pressed = Color(0.6f, 0.6f, 0.6f);
    button->colors.fadeDuration = 0.08f;
    return image;
}

} // namespace

Vorlo::LanguageSelector* BuildLanguageSelector(engine::Scene& scene, engine::Transform& parent, Vector2 position) {
    // 300 + 2 * (18 + 44) = 424, just enough for the name and both arrows with their gaps.
    const float width = Layout::NAME_WIDTH + 2.0f * (Layout::ARROW_GAP + Layout::ARROW_SIZE);
    auto* root = UiRect(scene, Layout::ROOT, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position,
                        {width, Layout::HEIGHT});
    engine::Transform& row = root->GetTransform();
    auto* selector = root->Object().AddComponent<Vorlo::LanguageSelector>();
    selector->_data = LanguageTable();

    // The name, in the language it names (the UI's language is the one selected).
    auto* nameRect = UiRect(scene, "LanguageName", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                            {Layout::NAME_WIDTH, Layout::HEIGHT});
    engine::ui::Text* name = AddLabel(nameRect->Object(), "English", Layout::NAME_SIZE, Palette::PAPER, true);
    name->SetLanguage("");
    name->SetBestFit(true, Layout::NAME_SIZE / 2);
    selector->_languageText = name;

    // The arrows' middles lie 150 + 18 + 22 = 190 from the centre, so their outer edges, at 212,
    // meet the ends of the 424-wide row.
    const float x = Layout::NAME_WIDTH * 0.5f + Layout::ARROW_GAP + Layout::ARROW_SIZE * 0.5f;
    // The field names run against the screen: _leftArrow is the arrow at +x that points right, and
    // _rightArrow the one at -x that points left. Each gets the button component of its own
    // field's name below, so swapping only the positions or only the components would make an
    // arrow step against its picture.
    selector->_leftArrow = Arrow(scene, row, Layout::NEXT_ARROW, true, x);
    selector->_rightArrow = Arrow(scene, row, Layout::PREVIOUS_ARROW, false, -x);
    selector->_leftArrow->Object().AddComponent<Vorlo::LeftArrowBtn>()->_selector = selector;
    selector->_rightArrow->Object().AddComponent<Vorlo::RightArrowBtn>()->_selector = selector;
    return selector;
}

} // namespace content
