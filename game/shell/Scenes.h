#pragma once
// The names of the game's scenes, in one place.
#include <string_view>

namespace Vorlo::Root::EntryPoint {

struct Scenes final {
    static constexpr std::string_view GAME_ENTRY = "GameEntry";
    static constexpr std::string_view BOOT = "Boot";
    static constexpr std::string_view MENU = "Menu";
    static constexpr std::string_view SAMPLE_SCENE = "SampleScene";
    static constexpr std::string_view TITLE_SCENE = "TitleScene";
    static constexpr std::string_view INTRO_SCENE = "IntroScene";
};

} // namespace Vorlo::Root::EntryPoint
