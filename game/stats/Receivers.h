#pragma once
// Texts that show one counter of the run's statistics, formatted once on their first frame.
#include "engine/core/Component.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace Vorlo::Game::Stats::Detail {
// Writes a counter into the Text on the receiver's own object.
void Show(engine::Component& receiver, const std::string& value);
// Two decimals with "." as the separator whatever the locale: 2 wins in 3 matches shows 0.67.
[[nodiscard]] std::string FormatRatio(double ratio);
} // namespace Vorlo::Game::Stats::Detail

namespace Vorlo {

class PTSReceiver final : public engine::Component {
protected:
    void OnStart() override;
};

} // namespace Vorlo

namespace Vorlo::Assets::Game::Scripts::Menu {

class WinsReceiver final : public engine::Component {
protected:
    void OnStart() override;
};

class LosesReceiver final : public engine::Component {
protected:
    void OnStart() override;
};

class WinStreakReceiver final : public engine::Component {
protected:
    void OnStart() override;
};

class WinRatioReceiver final : public engine::Component {
protected:
    void OnStart() override;
};

} // namespace Vorlo::Assets::Game::Scripts::Menu
