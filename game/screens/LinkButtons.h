#pragma once
// The main menu's two links, opened in the system browser (MenuLinks.h has the addresses): the community
// chat invitation and the scoreboard page. Unlike the column's scoreboard button, these open even while
// the menu is being left.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::ui {
class Button;
}

namespace Vorlo::Assets::Game::Scripts::Menu::Buttons {

class DiscordButton final : public engine::Component {
protected:
    void OnCreate() override;

private:
    engine::Subscription _click;
};

} // namespace Vorlo::Assets::Game::Scripts::Menu::Buttons

namespace Vorlo {

class ScoreboardButton final : public engine::Component {
protected:
    void OnCreate() override;

private:
    engine::Subscription _click;
};

} // namespace Vorlo
