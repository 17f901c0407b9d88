#pragma once
// Makes each play of an effect a little different from the last, so that a card laid a hundred times a
// match is not one sample heard a hundred times: another take of the clip than the last ones played, a pitch
// a few percent off and a level up to 2 dB lower. Plays of one clip asked for within CROWD_SECONDS of each
// other (the same frame or the next two, as when a hand is dealt) are also spread out, each sounding a few
// milliseconds after the one before it, so that they sound like cards dealt one after another rather than
// a buzz at the frame rate. Every play still happens; only its start moves, by at most MOST_DELAY_SECONDS.
#include "engine/audio/AudioMixer.h"
#include "engine/core/Random.h"

#include <map>
#include <optional>
#include <string>

class EffectVariety final {
public:
    static constexpr float PITCH_SPREAD = 0.03f;         // pitch within 1 ± this (about half a semitone)
    static constexpr float LEVEL_SPREAD_DB = 2.0f;       // level from the clip's own to this much under it
    static constexpr double CROWD_SECONDS = 0.035;       // a play this soon after the last one of its clip
    static constexpr double LEAST_DELAY_SECONDS = 0.002; // a crowded play waits at least this,
    static constexpr double LEAST_GAP_SECONDS = 0.008;   // and sounds at least this long after the last one,
    static constexpr double GAP_SPREAD_SECONDS = 0.016;  // and up to this much later again, at random,
    static constexpr double MOST_DELAY_SECONDS = 0.15;   // but never later than this after it was asked for

    // How the next play of `clip`, asked for at `now` (seconds of real time), goes.
    [[nodiscard]] engine::PlayVariation Next(const engine::AudioClip& clip, double now);

private:
    struct Recent {                   // the last play of one clip
        double askedAt{-1e9};         // when it was asked for
        double soundsAt{-1e9};        // when it starts to sound, after its delay
        int take{-1}, takeBefore{-1}; // its take and the one of the play before
    };
    [[nodiscard]] int PickTake(int takes, const Recent& recent);
    [[nodiscard]] double Uniform(); // [0, 1)

    std::optional<engine::Rng> _random;    // made at the first play, seeded like every generator of the run
    std::map<std::string, Recent> _recent; // by clip name
};
