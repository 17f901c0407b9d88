/*
 * Passes the slider's value to the audio manager. OnStart subscribes first, then puts the stored
 * value in and applies it through ValueChanged, the same path later changes take.
 */
#include "game/screens/SoundVolumeBtn.h"

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "game/audio/AudioManager.h"
#include "game/screens/GameMenuManager.h"
#include "game/screens/MenuManager.h"
#include "game/settings/ConfigUtility.h"

namespace Vorlo {

using Assets::Game::Scripts::Localization::ConfigUtility;

void SoundVolumeBtn::OnStart() {
    _slider = GetComponent<engine::ui::Slider>();
    if (!_slider) return;
    _valueChanged = _slider->onValueChanged.Subscribe([this](float value) { ValueChanged(value); });
    const engine::SettingsStore& store = GetEngine().Settings();
    // Set without notifying, so the subscription above stays quiet and the call below applies the
    // volume once, stored or not.
    if (store.HasKey(ConfigUtility::VOLUME_CONFIG_KEY_NAME))
        _slider->SetValueWithoutNotify(store.GetFloat(ConfigUtility::VOLUME_CONFIG_KEY_NAME));
    ValueChanged(_slider->Value());
}

void SoundVolumeBtn::ValueChanged(float value) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetBGMVolume(value);
        audio->SetSFXVolume(value);
    }
}

void SoundVolumeBtn::OnUpdate() {
    if (!_slider) return;
    // Checked every frame because the menus send no event here; nothing in this class makes the
    // slider interactable again.
    if ((menuManager && menuManager->BlockMenu) || (menuManager2 && menuManager2->BlockMenu))
        _slider->interactable = false;
}

} // namespace Vorlo
