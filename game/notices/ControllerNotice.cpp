/*
 * Listens for controllers coming and going and runs the notice as a single countdown. The event
 * callbacks pass a localised message to Show, which refills the countdown; OnUpdate lowers it and
 * derives the alpha from it.
 */
#include "game/notices/ControllerNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/localisation/LocalizationManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorlo::Notices {
namespace {

// The text of a key in the current language; English when no localisation has been loaded yet.
std::string Localised(const char* key, const char* english) {
    using Vorlo::Assets::Game::Scripts::Localization::LocalizationManager;
    const LocalizationManager* manager = LocalizationManager::GetInstance();
    if (!manager) return english;
    std::string text = manager->GetTextFromCurrentLanguage(key);
    // A text equal to its key counts as a missing translation.
    return text == key ? english : text;
}

} // namespace

void ControllerNotice::OnCreate() {
    engine::Input& input = GetEngine().GetInput();
    _connected = input.gamepadConnected.Subscribe([this](const engine::GamepadInfo& pad) {
        const std::string format = Localised(CONNECTED_KEY, "Controller connected: {}");
        try {
            Show(fmt::format(fmt::runtime(format), pad.name));
        } catch (const fmt::format_error&) { // a translation with a broken placeholder: the name alone
            Show(pad.name);
        }
    });
    _disconnected =
        input.gamepadDisconnected.Subscribe([this] { Show(Localised(DISCONNECTED_KEY, "Controller disconnected")); });
}

// The callbacks capture this, so they must be dropped before the component is gone.
void ControllerNotice::OnDestroy() {
    _connected.Reset();
    _disconnected.Reset();
}

// A notice that arrives while another shows replaces its text and starts the full time again,
// fade-in included.
void ControllerNotice::Show(std::string message) {
    if (text) text->SetText(std::move(message));
    _left = SHOWN_SECONDS;
}

void ControllerNotice::OnUpdate() {
    if (_left <= 0.0f) return;
    // Stopping at exactly zero makes the last pass write alpha 0, after which the early return
    // leaves the group hidden.
    _left = std::max(0.0f, _left - GetEngine().GetTime().UnscaledDeltaTime());
    const float shownFor = SHOWN_SECONDS - _left;
    // The nearer end of the showing sets the alpha: 0.15 s after the start or before the end gives
    // 0.15 / 0.3 = 0.5.
    if (group) group->alpha = std::clamp(std::min(shownFor, _left) / FADE_SECONDS, 0.0f, 1.0f);
}

} // namespace Vorlo::Notices
