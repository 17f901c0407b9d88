#pragma once
// The web pages the menus open in the system browser. Both are placeholders of this game under the
// reserved ".example" domain (RFC 2606), so nothing real is reached until a publisher gives the game its
// own pages; the scoreboard keeps the path its service expects.
namespace Vorlo {

struct MenuLinks final {
    static constexpr const char* SCOREBOARD_URL = "https://durak.vorlo.example/scoreboard/bakvel";
    static constexpr const char* DISCORD_INVITE_URL = "https://discord.example/invite/vorlo-durak";
};

} // namespace Vorlo
