#pragma once
// How the player's options are kept in the settings store; a stored value that is not one of the option's
// values (a damaged or hand-edited file) reads as that option's default.
#include "game/settings/PlayerOptions.h"

namespace engine {
class SettingsStore;
}

namespace Vorlo::Assets::Game::Scripts::Localization {

// The options' keys in the settings store. Flags are stored as 0 or 1, the levels as their numbers, the
// scale in per cent; every write saves the store at once.
class PlayerOptionsStore final {
public:
    static constexpr const char* FOUR_COLOUR_KEY = "FourColourDeck";
    static constexpr const char* HIGH_CONTRAST_KEY = "HighContrastCards";
    static constexpr const char* MOTION_KEY = "ReducedMotion";
    static constexpr const char* SPEED_KEY = "AnimationSpeed";
    static constexpr const char* UI_SCALE_KEY = "UiScale";
    static constexpr const char* ASSIST_KEY = "PlayableCardAssist";
    static constexpr const char* REFUSALS_KEY = "ExplainRefusals";

    [[nodiscard]] static PlayerOptions Read(const engine::SettingsStore& store);
    static void Write(engine::SettingsStore& store, const PlayerOptions& options); // and saves
};

} // namespace Vorlo::Assets::Game::Scripts::Localization
