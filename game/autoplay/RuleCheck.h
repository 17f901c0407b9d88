#pragma once
// The autoplay bot's referee: it watches the table of one match from outside, frame by frame, and judges
// every round as it ends by the rules of Durak in its own words, not through the table's own answers
// (which are what it checks):
//   - a round goes to the beaten pile only when every attack card of it is covered;
//   - a take moves every card of the table into the defender's hand;
//   - every cover beats its attack: a higher card of the same suit, or a trump on a plain card.
// A round begins when the first card is laid on the empty table and ends when the table is empty again
// (the cards went to the pile, or were taken). It keeps its own copy of each table card's rank and suit,
// because a card that reaches the beaten pile no longer carries its record.
#include "game/shared/CardTypes.h"

#include <string>
#include <utility>
#include <vector>

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {
class CardHandler;
}

namespace Vorlo::Bot {

class RuleCheck final {
public:
    using CardTypes = Root::Durak::CardTypes;
    using MastTypes = Root::Durak::MastTypes;

    struct Face {
        CardTypes rank{CardTypes::TWO};
        MastTypes suit{MastTypes::HEART};
    };

    // Reads the frame that has just run. Returns the rules the round that ended in it broke, in words (one
    // entry per broken rule; empty while the round goes on or when it ended by the rules).
    [[nodiscard]] std::vector<std::string> AfterFrame(const CardDealerManager& dealer);
    // The match has ended with cards still on the table: judges that round's covers (the cards stay).
    [[nodiscard]] std::vector<std::string> MatchEnded();

    [[nodiscard]] int RoundsJudged() const { return _roundsJudged; }

    // The beat rule as Durak states it.
    [[nodiscard]] static bool Beats(Face cover, Face attack, MastTypes trump);

private:
    using CardHandler = Root::Durak::CardHandler;

    struct TableCard {
        const CardHandler* card{nullptr};
        Face face;
        bool attack{false};
    };

    void Note(const CardHandler* card, bool attack);
    [[nodiscard]] const TableCard* Find(const CardHandler* card) const;
    [[nodiscard]] std::vector<std::string> JudgeCovers() const;
    [[nodiscard]] std::vector<std::string> JudgeRoundEnd(const CardDealerManager& dealer) const;

    bool _open{false};          // a round lies on the table
    bool _playerAttacks{false}; // who attacked in it
    MastTypes _trump{MastTypes::HEART};
    std::vector<TableCard> _cards;                                          // every card laid in it, in order
    std::vector<std::pair<const CardHandler*, const CardHandler*>> _covers; // defence -> the attack it covers
    int _roundsJudged{0};
};

} // namespace Vorlo::Bot
