#pragma once
// The room the story is told in. As the intro opens the dugout's wall comes up out of the dark as if the
// lamp had just been lit, and the game's title shows in the opening wait before the first box; the lamp's
// light flickers for as long as the scene lasts. It runs on real time from the scene's first frame and
// moves nothing by tweens, so the scene change's killing of tweens cannot stop it halfway.
#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
class Image;
} // namespace engine::ui

namespace Vorlo::Intro {

class IntroBackdrop final : public engine::Component {
public:
    // Set by the scene builder.
    engine::ui::Image* _wall{nullptr};        // the lit board wall; its colour is the lamp's light on it
    engine::ui::Image* _glow{nullptr};        // the lamp's warm glow over it; its alpha flickers
    engine::ui::CanvasGroup* _title{nullptr}; // the title card of the opening wait
    float lightUp{3.0f};                      // real seconds from black to the lamp's full light
    float glowAlpha{0.16f};                   // the glow's alpha at full light
    float titleIn{1.2f};                      // real seconds: the title starts to fade in ...
    float titleFade{1.4f};                    // ... over this long ...
    float titleOut{5.4f};                     // ... and starts to fade out here, over the same time

    [[nodiscard]] float Light() const; // 0 in the dark to about 1 at full light, flicker included

    void Validate(engine::Validation& v) const override;

protected:
    void OnUpdate() override;

private:
    float _time{0.0f}; // real seconds since the scene's first frame
};

} // namespace Vorlo::Intro
