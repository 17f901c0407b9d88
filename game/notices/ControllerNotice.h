#pragma once
// A short notice at the top of the screen when a game controller is connected ("Controller connected:"
// and its name) or the last one is disconnected, in the current language. It shows for SHOWN_SECONDS of
// real time, fading in and out, over every scene (it lives on an object that survives scene changes), and
// does nothing while no notice shows.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace engine::ui {
class CanvasGroup;
class Text;
} // namespace engine::ui

namespace Vorlo::Notices {

class ControllerNotice final : public engine::Component {
public:
    static constexpr float SHOWN_SECONDS = 3.0f; // real seconds, fades included
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr const char* CONNECTED_KEY = "notice.pad.connected"; // "{}" stands for the controller's name
    static constexpr const char* DISCONNECTED_KEY = "notice.pad.disconnected";

    // Set by the builder.
    engine::ui::CanvasGroup* group{nullptr}; // faded; the builder starts it at alpha 0
    engine::ui::Text* text{nullptr};

    [[nodiscard]] bool Showing() const { return _left > 0.0f; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Show(std::string message);

    engine::Subscription _connected;
    engine::Subscription _disconnected;
    float _left{0.0f}; // real seconds the notice still shows
};

} // namespace Vorlo::Notices
