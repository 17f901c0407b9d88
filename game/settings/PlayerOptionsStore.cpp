#include "game/settings/PlayerOptionsStore.h"

#include "engine/platform/SettingsStore.h"

namespace Vorlo::Assets::Game::Scripts::Localization {

namespace {

// The stored integer when it lies in [lowest, highest], else the fallback: a damaged value costs only itself.
int ReadInt(const engine::SettingsStore& store, const char* key, int lowest, int highest, int fallback) {
    if (!store.HasKey(key)) return fallback;
    const int value = store.GetInt(key, fallback);
    return value >= lowest && value <= highest ? value : fallback;
}

bool ReadFlag(const engine::SettingsStore& store, const char* key, bool fallback) {
    return ReadInt(store, key, 0, 1, fallback ? 1 : 0) == 1;
}

} // namespace

PlayerOptions PlayerOptionsStore::Read(const engine::SettingsStore& store) {
    const PlayerOptions d;
    PlayerOptions o;
    o.fourColourDeck = ReadFlag(store, FOUR_COLOUR_KEY, d.fourColourDeck);
    o.highContrastCards = ReadFlag(store, HIGH_CONTRAST_KEY, d.highContrastCards);
    o.motion = MotionLevel(ReadInt(store, MOTION_KEY, 0, 2, int(d.motion)));
    o.speed = AnimationSpeed(ReadInt(store, SPEED_KEY, 0, 2, int(d.speed)));
    o.uiScalePercent =
        ReadInt(store, UI_SCALE_KEY, PlayerOptions::UI_SCALE_MIN, PlayerOptions::UI_SCALE_MAX, d.uiScalePercent);
    o.playableAssist = ReadFlag(store, ASSIST_KEY, d.playableAssist);
    o.explainRefusals = ReadFlag(store, REFUSALS_KEY, d.explainRefusals);
    return o;
}

void PlayerOptionsStore::Write(engine::SettingsStore& store, const PlayerOptions& o) {
    store.SetInt(FOUR_COLOUR_KEY, o.fourColourDeck ? 1 : 0);
    store.SetInt(HIGH_CONTRAST_KEY, o.highContrastCards ? 1 : 0);
    store.SetInt(MOTION_KEY, int(o.motion));
    store.SetInt(SPEED_KEY, int(o.speed));
    store.SetInt(UI_SCALE_KEY, o.uiScalePercent);
    store.SetInt(ASSIST_KEY, o.playableAssist ? 1 : 0);
    store.SetInt(REFUSALS_KEY, o.explainRefusals ? 1 : 0);
    // The store logs its own warning when saving fails; the game goes on with the options in memory.
    (void)store.Save();
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
