#pragma once
// A recorded match rebuilt round by round for the review: for every round who attacked, the attacks with
// their covers, who took or that it was beaten, what each side drew after it, both hands as the round began,
// and where every card was once the round and its refill were over. Rebuilding checks the record as it goes
// (a card must be where the record moves it from), so a damaged or foreign record is refused, not shown wrong.
#include "game/shared/MatchRecord.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vorlo::Review {

enum class Place { Deck, PlayerHand, SoldierHand, Table, Pile };

struct RoundView final {
    int attacker{0};                                      // seat, as MatchRecord counts them
    std::array<std::vector<Root::RecordedCard>, 2> hands; // as the round began, in hand order
    std::vector<std::pair<Root::RecordedCard, std::optional<Root::RecordedCard>>> table; // attack, its cover
    std::optional<int> taker;                                                            // the seat that took the table
    bool beaten{false};                              // the round went to the beaten pile
    bool endedTheMatch{false};                       // the match ended in this round
    std::array<int, 2> drawn{};                      // cards each seat drew after it
    int deckAfter{0};                                // cards left in the deck after the refill
    std::map<Root::RecordedCard, Place> placesAfter; // every card, after the round and its refill
};

class MatchTimeline final {
public:
    [[nodiscard]] static std::optional<MatchTimeline> From(const Root::MatchRecord& record, std::string& error);

    [[nodiscard]] const std::vector<RoundView>& Rounds() const { return _rounds; }
    [[nodiscard]] Root::Durak::MastTypes Trump() const { return _trump; }
    [[nodiscard]] std::optional<Root::RecordedCard> TrumpCard() const { return _trumpCard; }
    [[nodiscard]] int Result() const { return _result; }

private:
    std::vector<RoundView> _rounds;
    Root::Durak::MastTypes _trump{Root::Durak::MastTypes::HEART};
    std::optional<Root::RecordedCard> _trumpCard;
    int _result{-1};
};

} // namespace Vorlo::Review
