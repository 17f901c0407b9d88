#pragma once
// The names of the game's scenes, in one place.
#include <string>

namespace Vorlo::Root {

struct Scenes final {
    static inline const std::string GameEntry = "GameEntry"; // the scene the application may be launched into
    static inline const std::string BOOT = "Boot";           // the empty scene every change passes through
    static inline const std::string MENU = "Menu";
    static inline const std::string GAMEPLAY = "SampleScene";
    static inline const std::string TITLE = "TitleScene";
    static inline const std::string INTRO = "IntroScene";
    static inline const std::string STATISTICS = "Statistics"; // the player's statistics, from the menu
    static inline const std::string REVIEW = "Review";         // the last match round by round, after it
};

} // namespace Vorlo::Root
