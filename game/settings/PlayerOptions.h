#pragma once
// The player's options beyond the four basic settings: a readable deck, calmer motion, faster animations,
// a larger interface and two aids at the table. Every default leaves the game exactly as it plays without
// them, so a first start sees no difference. UserSettings loads them once and stores each change at once;
// PlayerOptionsStore (PlayerOptionsStore.h) says how each is kept in the settings store. This header needs
// nothing of the engine, so that the command line can parse options without it.
#include <string>
#include <string_view>

namespace Vorlo::Assets::Game::Scripts::Localization {

enum class MotionLevel { Full = 0, Reduced = 1, Off = 2 }; // camera shake, sway, tremble and the black-out
enum class AnimationSpeed { Normal = 0, Fast = 1, Fastest = 2 };

struct PlayerOptions final {
    static constexpr int UI_SCALE_MIN = 75;           // per cent of the interface's reference size
    static constexpr int UI_SCALE_MAX = 200;          // per cent
    static constexpr int UI_SCALE_STEP = 25;          // the settings panel's step
    static constexpr float REDUCED_MOTION = 0.3f;     // of the full shake, sway and tremble when reduced
    static constexpr float REDUCED_BLACKOUT = 0.55f;  // the black-out's darkest alpha under reduced motion
    static constexpr float NO_MOTION_BLACKOUT = 0.4f; // and with motion off
    static constexpr float FAST_PACE = 1.5f;          // the match's moves and waits run this much faster
    static constexpr float FASTEST_PACE = 2.5f;

    bool fourColourDeck{false};    // clubs green, diamonds blue, hearts red, spades black
    bool highContrastCards{false}; // clean white faces, pure inks
    MotionLevel motion{MotionLevel::Full};
    AnimationSpeed speed{AnimationSpeed::Normal};
    int uiScalePercent{100};     // UI_SCALE_MIN..UI_SCALE_MAX
    bool playableAssist{false};  // the cards that may be laid now are lifted a little
    bool explainRefusals{false}; // a refused card says why, near the table

    [[nodiscard]] float MotionFactor() const;  // 1, REDUCED_MOTION or 0
    [[nodiscard]] float BlackoutAlpha() const; // the direct hit's black-out: 1, or a dim under reduced motion
    [[nodiscard]] float Pace() const;          // 1, FAST_PACE or FASTEST_PACE
    [[nodiscard]] float UiScale() const { return float(uiScalePercent) / 100.0f; }
    // A duration of the match at this pace: seconds / Pace().
    [[nodiscard]] float Paced(float seconds) const { return seconds / Pace(); }

    bool operator==(const PlayerOptions&) const = default;
};

// The options as text, for a command line and a recording: "NAME=VALUE" with the names four-colour,
// high-contrast, assist, explain-refusals (on / off), motion (full / reduced / off), speed (normal / fast /
// fastest) and ui-scale (75 to 200). Parse gives false (and changes nothing) for an unknown name or value;
// Format lists every option, comma-separated, and ParseList reads such a list back.
[[nodiscard]] bool ParsePlayerOption(std::string_view nameValue, PlayerOptions& options);
[[nodiscard]] bool ParsePlayerOptionList(std::string_view list, PlayerOptions& options);
[[nodiscard]] std::string FormatPlayerOptions(const PlayerOptions& options);

} // namespace Vorlo::Assets::Game::Scripts::Localization
