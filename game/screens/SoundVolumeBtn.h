#pragma once
// The volume slider's behaviour, on the slider's own object: one value drives both the music and the
// effects. On its first frame it shows the stored volume (read straight from the settings store, when one is
// stored) and applies the slider's value to the audio manager; every later change is applied at once. It
// does not store the value: the menu's SetSoundVolume does. Once the menu it belongs to starts leaving, the
// slider stops reacting.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::ui {
class Slider;
}

namespace Vorlo {

class MenuManager;
class GameMenuManager;

class SoundVolumeBtn final : public engine::Component {
public:
    // Set by the scene builder: the menu whose BlockMenu disables the slider (either, or none).
    MenuManager* menuManager{nullptr};
    GameMenuManager* menuManager2{nullptr};

    void ValueChanged(float value); // music and effects at this volume

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::ui::Slider* _slider{nullptr}; // the slider of its own object
    engine::Subscription _valueChanged;
};

} // namespace Vorlo
