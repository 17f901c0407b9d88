#pragma once
// The shared power of the hand's tremor, one object for the whole run. Shelling adds power, every card of
// the player's hand takes one decay step per frame back towards the resting level, and the medicaments
// switch it to a quiet level for good (the switch carries over to later matches of the same run).
namespace Vorlo::Root::Durak {

class CardHandler;

class CardShaker final {
public:
    static constexpr float QUIET_POWER = 0.04f; // the tremor after the medicaments

    [[nodiscard]] static CardShaker& GetInstance(); // created with the defaults on first use, never replaced

    void SetSettings(float startPower, float shakePower, float restoreTime); // _canShake is not touched
    void ShakeCard(CardHandler& cardHandler); // one decay step, then the card trembles at the current power
    void AddPower(float power);               // ignored after DisableShake
    void DisableShake();                      // quiet level from now on; AddPower does nothing
    // Back to the values at program start, shelling power allowed again. The game never calls it (see
    // above); a test of one match starts from here.
    void Reset() { *this = CardShaker(); }

    float startPower{0.1f};    // resting power: the floor of the decay
    float ShakePower{0.1f};    // current power
    float restoreValue{0.01f}; // the decay step of the last ShakeCard
    float restoreTime{0.0f};   // time constant of the decay, seconds (0: snaps to the floor at once)
    float timeToRestore{0.0f}; // the last decay fraction

private:
    bool _canShake{true}; // power may be added
};

} // namespace Vorlo::Root::Durak
