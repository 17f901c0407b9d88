#include "game/localisation/LanguageSelector.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/localisation/LanguageData.h"
#include "game/settings/UserSettings.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"

#include <algorithm>
#include <string>

namespace Vorlo {

using Assets::Game::Scripts::Localization::InfoOf;
using Assets::Game::Scripts::Localization::Language;
using Assets::Game::Scripts::Localization::UserSettings;

void LanguageSelector::Validate(engine::Validation& v) const {
    v.Require(_data, "_data");
    v.Require(_languageText, "_languageText");
    v.Require(_leftArrow, "_leftArrow");
    v.Require(_rightArrow, "_rightArrow");
}

int LanguageSelector::LanguageCount() const {
    return int(_data->Values.size());
}

void LanguageSelector::OnCreate() {
    _leftArrowBtn = _leftArrow->GetComponent<engine::ui::Button>();
    _rightArrowBtn = _rightArrow->GetComponent<engine::ui::Button>();
    _currentLanguage = UserSettings::Current().LanguageKey();
    // A stored number outside the range (a settings file edited by hand) would leave both arrows stepping
    // through numbers that name nothing; the nearest language in range is shown and stored instead.
    if (LanguageCount() > 0) _currentLanguage = std::clamp(_currentLanguage, 1, LanguageCount());
    ChangeLanguage();
    // The arrows start as they should look, without a fade: a scene change kills the tweens of the first
    // frames, and a fade lost there would never be started again.
    if (_leftArrowBtn) ShowArrowEnd(*_leftArrow, *_leftArrowBtn, _currentLanguage == LanguageCount(), true);
    if (_rightArrowBtn) ShowArrowEnd(*_rightArrow, *_rightArrowBtn, _currentLanguage == 1, true);
}

void LanguageSelector::LeftArrow() {
    if (LanguageCount() < _currentLanguage + 1) return;
    ++_currentLanguage;
    ChangeLanguage();
}

void LanguageSelector::RightArrow() {
    if (_currentLanguage - 1 < 1) return;
    --_currentLanguage;
    ChangeLanguage();
}

void LanguageSelector::ChangeLanguage() {
    // Stored at once; the settings announce a change of language to every localised text.
    UserSettings::Current().SetLanguageKey(_currentLanguage);
    if (_data->ClusterOf(_currentLanguage))
        _languageText->SetText(std::string(InfoOf(Language(_currentLanguage)).ownName));
}

void LanguageSelector::ShowArrowEnd(engine::ui::Image& arrow, engine::ui::Button& button, bool atEnd, bool instant) {
    // The transition mode records whether the arrow is shown as usable, so a fade runs only on a change.
    using engine::ui::ButtonTransition;
    if (instant) {
        arrow.color.a = atEnd ? END_ALPHA : 1.0f;
        button.transition = atEnd ? ButtonTransition::None : ButtonTransition::ColorTint;
        return;
    }
    if (atEnd) {
        if (button.transition == ButtonTransition::ColorTint)
            engine::ui::DOFade(arrow, END_ALPHA, FADE_TIME).SetUnscaled();
        button.transition = ButtonTransition::None;
    } else {
        if (button.transition == ButtonTransition::None) engine::ui::DOFade(arrow, 1.0f, FADE_TIME).SetUnscaled();
        button.transition = ButtonTransition::ColorTint;
    }
}

void LanguageSelector::OnUpdate() {
    using Root::Durak::PlayerConfig;
    if (GetEngine().Scenes().ActiveScene().Name() == Root::Scenes::GAMEPLAY && !PlayerConfig::GamePaused) return;

    if (_leftArrowBtn) ShowArrowEnd(*_leftArrow, *_leftArrowBtn, _currentLanguage == LanguageCount());
    if (_rightArrowBtn) ShowArrowEnd(*_rightArrow, *_rightArrowBtn, _currentLanguage == 1);

    _kdTimer += GetEngine().GetTime().UnscaledDeltaTime();
    const engine::Input& input = GetEngine().GetInput();
    if ((input.GetKey(engine::Key::D) || input.GetKey(engine::Key::RightArrow)) && _kdTimer > _kdTime) {
        LeftArrow();
        _kdTimer = 0.0f;
    }
    if ((input.GetKey(engine::Key::A) || input.GetKey(engine::Key::LeftArrow)) && _kdTimer > _kdTime) {
        RightArrow();
        _kdTimer = 0.0f;
    }
}

} // namespace Vorlo
