/*
 * Opens a fixed web address on each click, without asking the menu whether it is blocked.
 */
#include "game/screens/LinkButtons.h"

#include "engine/platform/OpenUrl.h"
#include "engine/ui/Button.h"
#include "game/screens/MenuLinks.h"

namespace Vorlo::Assets::Game::Scripts::Menu::Buttons {

void DiscordButton::OnCreate() {
    // An object without a Button just leaves the link idle. The subscription is kept in _click for
    // the component's lifetime.
    if (auto* button = GetComponent<engine::ui::Button>())
        _click = button->onClick.Subscribe([] { engine::OpenUrl(MenuLinks::DISCORD_INVITE_URL); });
}

} // namespace Vorlo::Assets::Game::Scripts::Menu::Buttons

namespace Vorlo {

void ScoreboardButton::OnCreate() {
    if (auto* button = GetComponent<engine::ui::Button>())
        _click = button->onClick.Subscribe([] { engine::OpenUrl(MenuLinks::SCOREBOARD_URL); });
}

} // namespace Vorlo
