#pragma once
// The match's one sound effect, "出牌" (a card moves), played through the audio manager.
namespace Vorlo::Root::Durak {

struct MatchSound final {
    static void PlayCard(); // nothing when no audio manager lives (a logic test without one)
};

} // namespace Vorlo::Root::Durak
