#pragma once
// The reward box form. Each press of its button adds a step to a bar and swells the button and the box a
// little; while the button is up the bar drains. Once the bar reaches the threshold drawn for this showing,
// the form asks the SDK for a rewarded video and hides itself. Each showing draws a new step (0.05 to 0.5)
// and a new threshold (0.3 to 0.7), so a box takes from one press to fourteen quick ones. The reward grants
// nothing in the game.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

#include <string_view>

namespace engine::ui {
class Image;
}

class OpenBoxFormSrc final : public engine::Component {
public:
    static constexpr std::string_view key_SetPlay = "key_SetPlay1"; // the reward key of the rewarded video
    static constexpr float DRAIN_PER_SECOND = 0.15f;                // of the bar, in scaled time, while up
    static constexpr float BUTTON_SCALE = 1.3f;                     // what presses swell the button towards
    static constexpr float BOX_SCALE = 1.5f;                        // and the box picture
    static constexpr float SCALE_STEP = 0.2f;                       // the share of the way one press goes
    static constexpr float MIN_THRESHOLD = 0.3f, MAX_THRESHOLD = 0.7f;
    static constexpr float MIN_STEP = 0.05f, MAX_STEP = 0.5f;

    // Set by the scene builder.
    engine::SceneObject* btnOpen{nullptr}; // the button the player presses
    engine::ui::Image* bar2{nullptr};      // the fill bar
    engine::SceneObject* boxImg{nullptr};  // the box picture

    // Drawn on every activation; tests may set them after.
    float randomFill{0.0f};    // what one press adds to the bar
    float AdCanShowFill{0.0f}; // the bar level that starts the rewarded video

    void OnClickOpenBox(); // the button went down
    void OnUpOpenBox();    // the button went up

    [[nodiscard]] bool IsUp() const { return isUp; }

    void Validate(engine::Validation& v) const override;

protected:
    void OnActivate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    bool isUp{false}; // the button is up, so the bar drains
};

// The form's button: passes its presses and releases to the form.
class OpenBoxButton final : public engine::Component,
                            public engine::ui::IPointerDownHandler,
                            public engine::ui::IPointerUpHandler {
public:
    OpenBoxFormSrc* form{nullptr}; // set by the scene builder

    void OnPointerDown(const engine::ui::PointerEventData&) override { form->OnClickOpenBox(); }
    void OnPointerUp(const engine::ui::PointerEventData&) override { form->OnUpOpenBox(); }

    void Validate(engine::Validation& v) const override { v.Require(form, "form"); }
};
