/*
 * Replays a match record's events over a deck, two hands, a table and a pile, and cuts the replay
 * into one RoundView per round. A round lives first in open, from its first attack until the table
 * is taken or beaten, and then in closing, while the deals that follow are counted as its refill.
 * The next attack or the end of the record stores it in _rounds. The first event that does not fit
 * ends the replay with an error and no timeline.
 */
#include "game/review/MatchTimeline.h"

#include <algorithm>

namespace Vorlo::Review {

using Root::MatchEvent;
using Root::RecordedCard;

namespace {
// Removes the first card equal to the given one and keeps the order of the rest; without a match
// it returns false and changes nothing.
bool Take(std::vector<RecordedCard>& from, RecordedCard card) {
    const auto it = std::find(from.begin(), from.end(), card);
    if (it == from.end()) return false;
    from.erase(it);
    return true;
}
} // namespace

std::optional<MatchTimeline> MatchTimeline::From(const Root::MatchRecord& record, std::string& error) {
    MatchTimeline t;
    t._trump = record.trump;
    t._result = record.result;
    if (!record.deck.empty()) t._trumpCard = record.deck.front();

    std::vector<RecordedCard> deck = record.deck;
    std::array<std::vector<RecordedCard>, 2> hands;
    std::vector<std::pair<RecordedCard, std::optional<RecordedCard>>> table;
    std::vector<RecordedCard> pile;
    int attacker = record.firstAttacker;
    std::optional<RoundView> open;    // the round being played
    std::optional<RoundView> closing; // the round that ended, while its refill comes

    const auto places = [&] {
        std::map<RecordedCard, Place> p;
        for (RecordedCard c : deck)
            p[c] = Place::Deck;
        for (RecordedCard c : hands[0])
            p[c] = Place::PlayerHand;
        for (RecordedCard c : hands[1])
            p[c] = Place::SoldierHand;
        for (const auto& [a, d] : table) {
            p[a] = Place::Table;
            if (d) p[*d] = Place::Table;
        }
        for (RecordedCard c : pile)
            p[c] = Place::Pile;
        return p;
    };
    // Has to run once the refill is over and before the next attack moves a card, so that
    // deckAfter and placesAfter show the state between two rounds.
    const auto finishClosing = [&] {
        if (!closing) return;
        closing->deckAfter = int(deck.size());
        closing->placesAfter = places();
        t._rounds.push_back(*closing);
        closing.reset();
    };

    int index = 0;
    for (const MatchEvent& e : record.events) {
        ++index;
        const auto fail = [&](const std::string& why) {
            error = "entry " + std::to_string(index) + ": " + why;
            return std::nullopt;
        };
        switch (e.kind) {
        case MatchEvent::Kind::Deal:
            if (!Take(deck, e.card)) return fail(Root::ToString(e.card) + " is not in the deck");
            hands[std::size_t(e.seat)].push_back(e.card);
            // The deals before the first attack find no closing round, so the opening hands do not
            // count as drawn.
            if (closing) ++closing->drawn[std::size_t(e.seat)];
            break;
        case MatchEvent::Kind::Attack:
            finishClosing();
            if (!open) {
                open.emplace();
                open->attacker = attacker;
                // Copied before the attacking card leaves its hand, so the view still holds that
                // card.
                open->hands = hands;
            }
            if (!Take(hands[std::size_t(e.seat)], e.card)) return fail(Root::ToString(e.card) + " is not in that hand");
            table.push_back({e.card, std::nullopt});
            break;
        case MatchEvent::Kind::Cover: {
            // Only an attack without a cover matches, so covering the same card twice is refused.
            const auto it = std::find_if(table.begin(), table.end(),
                                         [&e](const auto& p) { return p.first == e.covering && !p.second; });
            if (!open || it == table.end()) return fail(Root::ToString(e.covering) + " is no open attack");
            if (!Take(hands[std::size_t(e.seat)], e.card)) return fail(Root::ToString(e.card) + " is not in that hand");
            it->second = e.card;
            break;
        }
        case MatchEvent::Kind::Take:
        case MatchEvent::Kind::Beaten: {
            if (!open) return fail("no round is on the table");
            open->table = table;
            const bool beaten = e.kind == MatchEvent::Kind::Beaten;
            std::vector<RecordedCard>& to = beaten ? pile : hands[std::size_t(e.seat)];
            for (const auto& [a, d] : table) {
                to.push_back(a);
                if (d) to.push_back(*d);
            }
            if (!beaten) open->taker = e.seat;
            open->beaten = beaten;
            table.clear();
            if (beaten) attacker = 1 - attacker; // the defender of a beaten round attacks next
            closing = std::move(open);
            // A moved-from optional still holds a value: without the reset the next attack would
            // join this round instead of opening its own.
            open.reset();
            break;
        }
        }
    }
    // No attack follows the last finished round, so it is stored here.
    finishClosing();
    if (open) { // the match ended in the middle of this round
        open->table = table;
        open->endedTheMatch = true;
        open->deckAfter = int(deck.size());
        open->placesAfter = places();
        t._rounds.push_back(*open);
    } else if (!t._rounds.empty() && record.result >= 0) {
        t._rounds.back().endedTheMatch = true;
    }
    return t;
}

} // namespace Vorlo::Review
