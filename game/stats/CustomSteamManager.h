#pragma once
// Stands where a platform build would talk to the store's overlay and leaderboards; the desktop build
// makes no platform call.
#include "engine/core/Component.h"

namespace Vorlo::Assets::Game::Scripts::SteamScripts {

class CustomSteamManager final : public engine::Component {
public:
    float _timer{0.0f};
};

} // namespace Vorlo::Assets::Game::Scripts::SteamScripts
