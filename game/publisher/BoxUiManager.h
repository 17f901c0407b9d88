#pragma once
// The reward box's manager. It lives for the whole run (its object survives every scene change; a copy in a
// later scene removes itself) and asks the publisher's SDK for a box offer 180 s after its first frame and
// then every 120 s of game time, whatever scene is showing. The SDK answers later, by the manager's name
// ("ShowBoxHanler"), through the native message channel: the answer "1001" shows the box form, anything
// else is ignored. The desktop's publisher never answers, so there the form never shows.
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

#include <string_view>

class BoxUiManager final : public engine::Component {
public:
    static constexpr float FIRST_OFFER = 180.0f;                    // scaled seconds after the first frame
    static constexpr float OFFER_INTERVAL = 120.0f;                 // scaled seconds between later offers
    static constexpr std::string_view SHOW_FORM_ANSWER = "1001";    // the SDK's answer that shows the form
    static constexpr std::string_view ANSWER_KEY = "ShowBoxHanler"; // the name the SDK's answer comes under

    engine::SceneObject* OpenboxForm{nullptr}; // set by the scene builder: the box form, hidden until shown

    [[nodiscard]] static BoxUiManager* Instance() { return instance; } // the first manager created

    void ShowBox();                            // asks the SDK for a box offer
    void ShowBoxHanler(std::string_view args); // the SDK's answer: "1001" shows the form

    void Validate(engine::Validation& v) const override { v.Require(OpenboxForm, "OpenboxForm"); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Task OfferIen();

    static inline BoxUiManager* instance = nullptr;
};
