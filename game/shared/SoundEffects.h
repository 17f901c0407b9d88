#pragma once
// The names of the sound effects, in one place.
struct SoundEffects final {
    static constexpr const char* CARD = "出牌";        // a card moves or a menu button is used
    static constexpr const char* MEDICAMENTS = "药壶"; // the medicaments take effect
    static constexpr const char* KNIFE = "刀子";       // the knife event of the soldier's animations
    static constexpr const char* LIGHT_ON = "点灯";
    static constexpr const char* LIGHT_OFF = "熄灯";
    static constexpr const char* EXPLOSION_FAR = "explosion_far";   // a shell landing some way off
    static constexpr const char* EXPLOSION_NEAR = "explosion_near"; // a shell landing close to the dugout
    static constexpr const char* MUSIC = "bgm";                     // the only music track
};
