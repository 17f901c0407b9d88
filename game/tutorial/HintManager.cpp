#include "game/tutorial/HintManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Utf8.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/localisation/LocalizationManager.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorlo {

using Root::Durak::PlayerConfig;

namespace {

// Equal within a millionth, relative to the larger value (or to 1), as a faded value's end is compared.
bool Approximately(float a, float b) {
    const float scale = std::max({std::abs(a), std::abs(b), 1.0f});
    return std::abs(b - a) < std::max(0.000001f * scale, 8.0f * std::numeric_limits<float>::denorm_min());
}

} // namespace

void HintManager::Validate(engine::Validation& v) const {
    v.Require(_hintGroup, "_hintGroup");
    v.Require(_hintText, "_hintText");
    v.Require(_hintImage, "_hintImage");
}

bool HintManager::KeyPressed(const engine::Input& input) {
    // Escape and the pad's Start open the pause menu; they never hurry or close a hint.
    for (int k = int(engine::Key::None) + 1; k < int(engine::Key::Count); ++k)
        if (engine::Key(k) != engine::Key::Escape && input.GetKeyDown(engine::Key(k))) return true;
    for (int b = 0; b < int(engine::MouseButton::Count); ++b)
        if (input.GetMouseButtonDown(engine::MouseButton(b))) return true;
    for (int b = 0; b < int(engine::GamepadButton::Count); ++b)
        if (engine::GamepadButton(b) != engine::GamepadButton::Start &&
            input.GetGamepadButtonDown(engine::GamepadButton(b)))
            return true;
    return false;
}

void HintManager::OnCreate() {
    _hintText->SetText("");
    _hintText->SetSizingText("");
}

void HintManager::OnActivate() {
    _hintAdded = Root::MainEventBus::AddHint.Subscribe([this](const Hint& hint) { HintAdded(hint); });
}

void HintManager::OnDeactivate() {
    _hintAdded.Reset();
}

void HintManager::HintAdded(const Hint& hint) {
    _hints.push_back(hint);
    // With none on show the hint is taken at once, as the frame would take it, but in the raiser's own frame:
    // whoever raised it and then waits for the hints to be read (the first turn's blocker) sees it showing.
    if (!_currentHint && !PlayerConfig::ArtilleryShock && !PlayerConfig::GamePaused) {
        Hint next = std::move(_hints.front());
        _hints.pop_front();
        ShowHint(std::move(next));
    }
}

void HintManager::OnUpdate() {
    // A direct hit fades the panel out (HideAll) while its shock lasts; at its end the hint it hid comes back,
    // since the game still waits for a key on it. Under the pause menu, the menu brings it back as it closes.
    const bool shocked = PlayerConfig::ArtilleryShock;
    if (_wasShocked && !shocked && !PlayerConfig::GamePaused) ShowAll();
    _wasShocked = shocked;
    if (PlayerConfig::ArtilleryShock || PlayerConfig::GamePaused) return;

    if (_currentHint) {
        BlockForHint();
        _delayTimer += GetEngine().GetTime().UnscaledDeltaTime();
    } else {
        PlayerConfig::HintShows = false;
        if (PlayerConfig::FirstBlockEnded && PlayerConfig::EnableBlockerInteraction) {
            PlayerConfig::BlockInteraction = false;
            PlayerConfig::BlockOutline = false;
            PlayerConfig::BlockPlayer = false;
            PlayerConfig::CameraControl = true;
        }
    }

    const bool pressed = KeyPressed(GetEngine().GetInput());
    if (pressed && _textAnimating) {
        // The rest of the text comes at once, and the delay counts as just passed: the comparison below is
        // strict, so this press does not also move on.
        _textSpeed = HURRIED_TEXT_SPEED;
        _delayTimer = _delayBetweenHints;
    }

    if (_hints.empty()) {
        if (_currentHint && _delayTimer > _delayBetweenHints && pressed) {
            _currentHint.reset();
            ClearAll();
        }
        return;
    }
    if (!_currentHint || (_delayTimer > _delayBetweenHints && pressed)) {
        Hint next = std::move(_hints.front());
        _hints.pop_front();
        ShowHint(std::move(next));
    }
}

void HintManager::BlockForHint() {
    PlayerConfig::HintShows = true;
    PlayerConfig::BlockPlayer = true;
    PlayerConfig::BlockInteraction = true;
    PlayerConfig::BlockOutline = true;
    PlayerConfig::CameraControl = false;
}

void HintManager::ShowHint(Hint hint) {
    _currentHint = hint;
    _delayTimer = 0.0f;
    // The blocks hold from the moment a hint is current, not from the next frame: whoever waits for the
    // hints to be read (the opening, the first turn's blocker) must never see the gap in between.
    BlockForHint();
    if (_isFading || _hintGroup->alpha == 0.0f) StartFade(1.0f);

    // A hint replaced while it types stops typing: one text, one typist.
    StopTyping();
    const auto* localisation = Assets::Game::Scripts::Localization::LocalizationManager::GetInstance();
    std::string text = localisation ? localisation->GetTextFromCurrentLanguage(hint.Text) : hint.Text;
    _animateTextCoroutine = StartTask(AnimateText(_hintText, std::move(text)));
}

void HintManager::ShowAll() {
    if (_currentHint) StartFade(1.0f);
}

void HintManager::HideAll() {
    StartFade(0.0f);
}

void HintManager::ClearAll() {
    HideAll();
    _currentHint.reset();
    StopTyping();
    _hintText->SetText("");
}

void HintManager::StartFade(float alpha) {
    // The fade last started gives way, with its tween, so two fades never pull the panel both ways.
    StopTask(_fadeBackgroundCoroutine);
    engine::KillTweensOf(_hintGroup);
    _isFading = false;
    _fadeBackgroundCoroutine = StartTask(FadeBackground(alpha));
}

void HintManager::StopTyping() {
    StopTask(_animateTextCoroutine);
    _textAnimating = false;
    _typed = false;
    _textSpeed = TEXT_SPEED;
}

engine::Task HintManager::FadeBackground(float alpha) {
    if (alpha == 0.0f) _isFading = true;
    co_await engine::ui::DOFade(*_hintGroup, alpha, FADE_TIME).SetUnscaled().Completion();
    if (alpha == 0.0f) _isFading = false;
}

engine::Task HintManager::AnimateText(engine::ui::Text* text, std::string hintText) {
    engine::ui::CanvasGroup* group = _hintGroup;
    co_await engine::Until([group] { return Approximately(1.0f, group->alpha); });
    text->SetText("");
    text->SetSizingText(hintText); // laid out at the size of the whole text, so it does not shrink as it grows
    co_await engine::Seconds(TYPING_DELAY);

    // One character every _textSpeed seconds of real time, carried over from frame to frame: at the usual
    // speed that is a steady pace at any frame rate, and once hurried the rest of the text comes at once.
    _textAnimating = true;
    const engine::Time& time = GetEngine().GetTime();
    double due = time.UnscaledTime();
    std::string shown;
    for (std::size_t offset = 0; offset < hintText.size();) {
        if (PlayerConfig::GamePaused) {
            co_await engine::While([] { return PlayerConfig::GamePaused; });
            due = time.UnscaledTime();
        }
        if (time.UnscaledTime() < due) {
            co_await engine::NextFrame();
            continue;
        }
        const std::size_t begin = offset;
        (void)engine::DecodeUtf8(hintText, offset);
        shown.append(hintText, begin, offset - begin);
        text->SetText(shown);
        due += _textSpeed;
    }
    _textSpeed = TEXT_SPEED;
    _textAnimating = false;
    _typed = true;
}

void HintManager::OnPhysicsStep() {
    if (_currentHint) AnimationHintImage();
}

void HintManager::AnimationHintImage() {
    _timer += engine::Time::FIXED_DELTA_TIME;
    const float a = _sinusAmplitude * std::sin(_timer * _sinusFrequency);
    _zSinus = a * TILT_PER_SINE;
    _ySinus = a * (GetEngine().ScreenSize().y / SCREEN_HEIGHT_UNIT);
    engine::Transform& t = _hintImage->GetTransform();
    t.Translate(t.Up() * _ySinus);
    engine::Vector3 euler = t.LocalEulerAngles();
    euler.z = _zSinus;
    t.SetLocalEulerAngles(euler);
}

} // namespace Vorlo
