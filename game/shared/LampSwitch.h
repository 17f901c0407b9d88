#pragma once
// What the table input asks of the lamp: its switch's clock, advanced every frame, and a click on the lamp.
// The lamp switch (game/props) answers it; the match holds it through this face, so that the match needs
// nothing of the props and the props nothing of the match.
namespace Vorlo::Root::Durak {

class LampSwitch {
public:
    virtual void IncreaseTimer() = 0; // once per frame, from the table input
    virtual void LightTrigger() = 0;  // the player clicked the lamp

protected:
    ~LampSwitch() = default;
};

} // namespace Vorlo::Root::Durak
