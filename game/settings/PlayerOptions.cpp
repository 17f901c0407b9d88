/*
 * Turns the option levels into the factors the game multiplies or divides by, and the options into
 * text and back. Both text directions share the same name tables. Parsing works on a copy and
 * assigns it to the caller's options only on success, so a list with one bad entry changes
 * nothing.
 */
#include "game/settings/PlayerOptions.h"

#include <charconv>

namespace Vorlo::Assets::Game::Scripts::Localization {

float PlayerOptions::MotionFactor() const {
    switch (motion) {
    case MotionLevel::Full:
        return 1.0f;
    case MotionLevel::Reduced:
        return REDUCED_MOTION;
    case MotionLevel::Off:
        return 0.0f;
    }
    // Reached only when motion holds a number outside the enumeration, which then counts as full
    // motion.
    return 1.0f;
}

float PlayerOptions::BlackoutAlpha() const {
    switch (motion) {
    case MotionLevel::Full:
        return 1.0f;
    case MotionLevel::Reduced:
        return REDUCED_BLACKOUT;
    case MotionLevel::Off:
        return NO_MOTION_BLACKOUT;
    }
    return 1.0f;
}

// Every branch gives at least 1, so Paced can divide by it: 3 seconds at FAST_PACE last 3 / 1.5 =
// 2.
float PlayerOptions::Pace() const {
    switch (speed) {
    case AnimationSpeed::Normal:
        return 1.0f;
    case AnimationSpeed::Fast:
        return FAST_PACE;
    case AnimationSpeed::Fastest:
        return FASTEST_PACE;
    }
    return 1.0f;
}

namespace {

// The order must follow the enumerators' numbers: parsing casts the index found here to the level,
// and formatting indexes by the level.
constexpr const char* MOTION_NAMES[] = {"full", "reduced", "off"};
constexpr const char* SPEED_NAMES[] = {"normal", "fast", "fastest"};

bool ParseSwitch(std::string_view value, bool& out) {
    if (value == "on") return out = true, true;
    if (value == "off") return out = false, true;
    return false;
}

template <std::size_t N> int IndexOf(const char* const (&names)[N], std::string_view value) {
    for (std::size_t i = 0; i < N; ++i)
        if (value == names[i]) return int(i);
    return -1;
}

} // namespace

bool ParsePlayerOption(std::string_view nameValue, PlayerOptions& options) {
    const std::size_t eq = nameValue.find('=');
    if (eq == std::string_view::npos) return false;
    // The split is at the first '=', so a second one stays in the value and makes it match
    // nothing.
    const std::string_view name = nameValue.substr(0, eq), value = nameValue.substr(eq + 1);
    PlayerOptions o = options;
    bool ok = false;
    if (name == "four-colour") {
        ok = ParseSwitch(value, o.fourColourDeck);
    } else if (name == "high-contrast") {
        ok = ParseSwitch(value, o.highContrastCards);
    } else if (name == "assist") {
        ok = ParseSwitch(value, o.playableAssist);
    } else if (name == "explain-refusals") {
        ok = ParseSwitch(value, o.explainRefusals);
    } else if (name == "motion") {
        const int i = IndexOf(MOTION_NAMES, value);
        ok = i >= 0;
        if (ok) o.motion = MotionLevel(i);
    } else if (name == "speed") {
        const int i = IndexOf(SPEED_NAMES, value);
        ok = i >= 0;
        if (ok) o.speed = AnimationSpeed(i);
    } else if (name == "ui-scale") {
        int percent = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), percent);
        // The whole value must be digits in range: "100%" fails because end stops at the percent
        // sign, and an empty or overflowing number sets error. Steps are not enforced, so 110
        // passes.
        ok = error == std::errc() && end == value.data() + value.size() && percent >= PlayerOptions::UI_SCALE_MIN &&
             percent <= PlayerOptions::UI_SCALE_MAX;
        if (ok) o.uiScalePercent = percent;
    }
    if (ok) options = o;
    return ok;
}

bool ParsePlayerOptionList(std::string_view list, PlayerOptions& options) {
    PlayerOptions o = options;
    // Each pass takes the text before the first comma. An empty list succeeds unchanged, one
    // trailing comma is accepted, an empty entry before a comma fails, and of two entries with the
    // same name the later wins.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (!ParsePlayerOption(list.substr(0, comma), o)) return false;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    options = o;
    return true;
}

std::string FormatPlayerOptions(const PlayerOptions& o) {
    const auto onOff = [](bool b) { return b ? "on" : "off"; };
    // Both levels must be valid enumerators here, since they index the name tables directly.
    return std::string("four-colour=") + onOff(o.fourColourDeck) + ",high-contrast=" + onOff(o.highContrastCards) +
           ",motion=" + MOTION_NAMES[int(o.motion)] + ",speed=" + SPEED_NAMES[int(o.speed)] +
           ",ui-scale=" + std::to_string(o.uiScalePercent) + ",assist=" + onOff(o.playableAssist) +
           ",explain-refusals=" + onOff(o.explainRefusals);
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
