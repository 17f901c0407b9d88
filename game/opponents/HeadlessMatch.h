#pragma once
// A match of the table's rules with no scene, no animation and no clock: the deck, the two hands, the round
// on the table, the beaten pile, the refill and the match end, stepped one decision at a time. The arena
// plays whole matches on it; the veteran plays its sampled deals out on it.
//
// Seat 0 is the player's seat and seat 1 the soldier's: the refill's rules name them. Rounds run as at the
// table: the attacker lays cards, the defender covers every open attack at once or takes the table, the
// attacker may add more once all are covered or end the attack. The match ends as soon as the deck is empty
// and a hand is empty, also in the middle of a round: that side wins, or nobody when both are empty.
#include "game/opponents/Opponent.h"
#include "game/opponents/PublicView.h"
#include "game/shared/MatchRecord.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Vorlo::Opponents {

class HeadlessMatch final {
public:
    enum class Phase { Attack, Defence, Over };
    static constexpr int DRAW = 2;  // Winner() when nobody is left holding cards
    static constexpr int NONE = -1; // Winner() while the match runs

    // deck: front() lies at the bottom and is the trump card, dealt last; the hands are dealt from the back.
    // record, when given, is written as the match goes (it must outlive the match).
    HeadlessMatch(std::vector<CardFace> deck, int firstAttacker, int handLimit = 6,
                  Root::MatchRecord* record = nullptr);
    HeadlessMatch() = default; // an empty position, filled in by hand (the veteran's samples, tests)

    [[nodiscard]] PublicView ViewFor(int seat) const;
    [[nodiscard]] int ToMove() const { return phase == Phase::Defence ? 1 - attacker : attacker; }
    // Apply one decision of the side to move; false (and nothing changes) for a move the rules refuse.
    bool ApplyAttack(const std::vector<std::size_t>& cards);
    bool ApplyDefence(const std::optional<std::vector<std::size_t>>& covers);
    // Plays to the end, seat 0 by first and seat 1 by second; false when a side broke a rule (error says how)
    // or the match ran past maxDecisions.
    bool Play(Opponent& first, Opponent& second, int maxDecisions, std::string& error);

    [[nodiscard]] int Winner() const { return winner; } // seat, DRAW or NONE
    [[nodiscard]] int Decisions() const { return decisions; }

    // ---- the position; public so that a sample or a test can set one up ----
    std::vector<CardFace> deck;
    std::array<std::vector<CardFace>, 2> hands;
    std::array<std::vector<CardFace>, 2> known; // cards of a hand the other side saw it take
    std::vector<CardFace> attacks, defences;
    std::vector<CardFace> laid; // this round's cards in the order laid (a taker's hand gets them so)
    std::vector<CardFace> pile;
    MastTypes trump{MastTypes::HEART};
    int attacker{0};
    int handLimit{6};
    Phase phase{Phase::Attack};
    int winner{NONE};
    int decisions{0};
    Root::MatchRecord* record{nullptr}; // written as the match goes, when set

    void CheckEnd();            // the match-end test: deck empty and a hand empty
    void EndRound(bool beaten); // beaten: to the pile, the defender attacks next; else the defender takes
    void Refill();              // both hands to handLimit, the round's attacker first

private:
    void Lay(int seat, CardFace card);
    void Note(Root::MatchEvent::Kind kind, int seat, CardFace card = {}, CardFace covering = {});
};

} // namespace Vorlo::Opponents
