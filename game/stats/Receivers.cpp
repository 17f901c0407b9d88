#include "game/stats/Receivers.h"

#include "engine/ui/Text.h"
#include "game/stats/SteamLeaderboardDatabase.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorlo::Game::Stats::Detail {

void Show(engine::Component& receiver, const std::string& value) {
    if (auto* text = receiver.GetComponent<engine::ui::Text>()) text->SetText(value);
}

std::string FormatRatio(double ratio) {
    // fmt formats without the C locale, so the separator is "." already; the replacement keeps it so if a
    // locale-aware format is ever used here.
    std::string s = fmt::format("{:.2f}", ratio);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

} // namespace Vorlo::Game::Stats::Detail

namespace {
using Vorlo::SteamLeaderboardDatabase;
using Vorlo::Game::Stats::Detail::Show;
} // namespace

namespace Vorlo {
void PTSReceiver::OnStart() {
    Show(*this, fmt::format("{}", SteamLeaderboardDatabase::GetPTS()));
}
} // namespace Vorlo

namespace Vorlo::Assets::Game::Scripts::Menu {
void WinsReceiver::OnStart() {
    Show(*this, fmt::format("{}", SteamLeaderboardDatabase::GetWins()));
}
void LosesReceiver::OnStart() {
    Show(*this, fmt::format("{}", SteamLeaderboardDatabase::GetLoses()));
}
void WinStreakReceiver::OnStart() {
    Show(*this, fmt::format("{}", SteamLeaderboardDatabase::GetWinStreak()));
}
void WinRatioReceiver::OnStart() {
    Show(*this, Vorlo::Game::Stats::Detail::FormatRatio(SteamLeaderboardDatabase::GetWinRatio()));
}
} // namespace Vorlo::Assets::Game::Scripts::Menu
