/*
 * Drives the notice from one stored refusal and its time: Show sets both, and OnUpdate works out
 * the alpha from the age until the refusal goes back to None.
 */
#include "game/options/RefusalNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/localisation/LocalizationManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MainEventBus.h"

#include <algorithm>

namespace Vorlo::Options {

using Assets::Game::Scripts::Localization::LocalizationManager;
using Assets::Game::Scripts::Localization::UserSettings;
using Root::Durak::MoveRefusal;

void RefusalNotice::OnCreate() {
    if (group) group->alpha = 0.0f;
    // The option is read at each refusal, so switching it needs no new subscription; a line
    // already showing still fades out normally.
    _refused = Root::Durak::MoveRefusalEvents::Refused.Subscribe([this](MoveRefusal refusal) {
        if (UserSettings::Current().Options().explainRefusals) Show(refusal);
    });
    _languageChanged = Root::MainEventBus::LanguageChanged.Subscribe([this] { WriteLine(); });
}

void RefusalNotice::OnDestroy() {
    _refused.Reset();
    _languageChanged.Reset();
}

void RefusalNotice::Show(MoveRefusal refusal) {
    _shown = refusal;
    _shownAt = GetEngine().GetTime().UnscaledTime();
    WriteLine();
    if (group) group->alpha = refusal == MoveRefusal::None ? 0.0f : 1.0f;
}

void RefusalNotice::WriteLine() {
    // A language change while nothing is shown has no text to rewrite.
    if (!line || _shown == MoveRefusal::None) return;
    const LocalizationManager* localisation = LocalizationManager::GetInstance();
    const char* key = Root::Durak::RefusalTextKey(_shown);
    line->SetText(localisation ? localisation->GetTextFromCurrentLanguage(key) : key);
}

void RefusalNotice::OnUpdate() {
    if (_shown == MoveRefusal::None) return;
    const float age = float(GetEngine().GetTime().UnscaledTime() - _shownAt);
    // At an age of 2.9 s this gives (3.3 - 2.9) / 0.8 = 0.5; before HOLD has passed the result is
    // above 1 and is clamped.
    const float alpha = std::clamp((HOLD + FADE - age) / FADE, 0.0f, 1.0f);
    if (group) group->alpha = alpha;
    if (alpha <= 0.0f) _shown = MoveRefusal::None;
}

} // namespace Vorlo::Options
