/*
 * Runs a match as a small state machine over Attack, Defence and Over. Play asks the side to move
 * for a decision on its own view and hands it to ApplyAttack or ApplyDefence, which check the
 * whole move before touching the position. Cards leave a hand through Lay, EndRound sends them to
 * the pile or to the defender and refills, and CheckEnd runs after each change that can empty a
 * hand. Card choices are positions in the hand as it stood when the view was made.
 */
#include "game/opponents/HeadlessMatch.h"

#include <algorithm>

namespace Vorlo::Opponents {

namespace {
// Removes one matching card and accepts its absence: Lay calls this on the known cards too, where
// a card the other side never saw is not listed.
void Remove(std::vector<CardFace>& cards, CardFace card) {
    const auto it = std::find(cards.begin(), cards.end(), card);
    if (it != cards.end()) cards.erase(it);
}

// Sorts a copy so that repeats become neighbours: 2, 0, 2 becomes 0, 2, 2 and is refused. Without
// this one card could be laid twice in a move.
bool Distinct(const std::vector<std::size_t>& positions) {
    std::vector<std::size_t> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}
} // namespace

// The record must begin before Refill, which already notes the first deals. An empty deck leaves
// trump at its default, and CheckEnd then ends the match at once as a draw.
HeadlessMatch::HeadlessMatch(std::vector<CardFace> cards, int firstAttacker, int limit, Root::MatchRecord* log)
    : deck(std::move(cards)), attacker(firstAttacker), handLimit(limit), record(log) {
    if (!deck.empty()) trump = deck.front().suit;
    if (record) {
        std::vector<Root::RecordedCard> laidOut;
        for (CardFace c : deck)
            laidOut.push_back({c.rank, c.suit});
        record->Begin(trump, laidOut, firstAttacker);
    }
    Refill();
    CheckEnd();
}

void HeadlessMatch::Note(Root::MatchEvent::Kind kind, int seat, CardFace card, CardFace covering) {
    if (record) record->Add({kind, seat, {card.rank, card.suit}, {covering.rank, covering.suit}});
}

// Copies the position as one seat may see it. Of the other hand it passes the count and the known
// cards, never the hand itself.
PublicView HeadlessMatch::ViewFor(int seat) const {
    PublicView v;
    v.trump = trump;
    if (!deck.empty()) v.trumpCard = deck.front();
    v.deckCount = int(deck.size());
    v.hand = hands[std::size_t(seat)];
    v.otherHandCount = int(hands[std::size_t(1 - seat)].size());
    v.otherKnown = known[std::size_t(1 - seat)];
    v.attacks = attacks;
    v.defences = defences;
    v.pile = pile;
    v.attacking = attacker == seat;
    v.playerSeat = seat == 0;
    v.handLimit = handLimit;
    return v;
}

// The caller still has to add the card to attacks or defences; laid keeps both kinds together for
// the end of the round.
void HeadlessMatch::Lay(int seat, CardFace card) {
    Remove(hands[std::size_t(seat)], card);
    Remove(known[std::size_t(seat)], card);
    laid.push_back(card);
}

bool HeadlessMatch::ApplyAttack(const std::vector<std::size_t>& cards) {
    if (phase != Phase::Attack) return false;
    std::vector<CardFace>& hand = hands[std::size_t(attacker)];
    const int defender = 1 - attacker;
    if (cards.empty()) {
        if (attacks.empty()) return false; // a side that holds cards must open
        ++decisions;
        EndRound(true);
        return true;
    }
    if (!Distinct(cards)) return false;
    // Every card must be allowed at the moment it is laid, after the ones before it.
    std::vector<CardFace> joined = attacks;
    // Tests against a growing copy, so a later card may depend on an earlier one of the same move
    // while a refusal leaves the real table as it was.
    for (std::size_t p : cards) {
        if (p >= hand.size()) return false;
        if (!MayJoinAttack(hand[p], joined, defences, int(hands[std::size_t(defender)].size()))) return false;
        joined.push_back(hand[p]);
    }
    ++decisions;
    // Faces are copied first because Lay erases from the hand and shifts it: from A, B, C with
    // positions 0 and 1, laying A would leave C at position 1.
    std::vector<CardFace> faces;
    for (std::size_t p : cards)
        faces.push_back(hand[p]);
    for (CardFace card : faces) {
        Lay(attacker, card);
        attacks.push_back(card);
        Note(Root::MatchEvent::Kind::Attack, attacker, card);
        CheckEnd();
        // An attacker who lays the last card on an empty deck ends the match here, so the phase
        // must not go on to Defence.
        if (phase == Phase::Over) return true;
    }
    phase = Phase::Defence;
    return true;
}

// No value means the defender takes the table; a list must cover the open attacks in full, as a
// partial cover is refused.
bool HeadlessMatch::ApplyDefence(const std::optional<std::vector<std::size_t>>& covers) {
    if (phase != Phase::Defence) return false;
    const int defender = 1 - attacker;
    std::vector<CardFace>& hand = hands[std::size_t(defender)];
    if (!covers) {
        ++decisions;
        EndRound(false);
        return true;
    }
    // With 3 attacks and 1 defence there are 2 open: covers[0] is checked against attacks[1] and
    // covers[1] against attacks[2].
    const std::size_t open = attacks.size() - defences.size();
    if (covers->size() != open || !Distinct(*covers)) return false;
    for (std::size_t i = 0; i < open; ++i) {
        const std::size_t p = (*covers)[i];
        if (p >= hand.size() || !Beats(attacks[defences.size() + i], hand[p], trump)) return false;
    }
    ++decisions;
    std::vector<CardFace> faces;
    for (std::size_t p : *covers)
        faces.push_back(hand[p]);
    for (CardFace card : faces) {
        Lay(defender, card);
        // Noted before the push, while defences.size() is still the index of the attack this card
        // covers.
        Note(Root::MatchEvent::Kind::Cover, defender, card, attacks[defences.size()]);
        defences.push_back(card);
        CheckEnd();
        if (phase == Phase::Over) return true;
    }
    phase = Phase::Attack;
    return true;
}

// Order matters here: Refill reads attacker to decide who draws first, so the attack passes on
// only afterwards. After a take the attacker stays the same.
void HeadlessMatch::EndRound(bool beaten) {
    const int defender = 1 - attacker;
    Note(beaten ? Root::MatchEvent::Kind::Beaten : Root::MatchEvent::Kind::Take, beaten ? 0 : defender);
    if (beaten) {
        pile.insert(pile.end(), laid.begin(), laid.end());
    } else {
        std::vector<CardFace>& hand = hands[std::size_t(defender)];
        hand.insert(hand.end(), laid.begin(), laid.end());
        // The other side saw these cards on the table, so they are remembered as known until Lay
        // removes them.
        std::vector<CardFace>& seen = known[std::size_t(defender)];
        seen.insert(seen.end(), laid.begin(), laid.end());
    }
    laid.clear();
    attacks.clear();
    defences.clear();
    Refill();
    if (beaten) attacker = defender;
    phase = Phase::Attack;
    CheckEnd();
}

// PlanRefill works out the steps from counts alone; the cards themselves come off the back of the
// deck, and the deck check keeps a step from drawing past its end.
void HeadlessMatch::Refill() {
    const RefillPlan plan =
        PlanRefill(int(deck.size()), int(hands[0].size()), int(hands[1].size()), attacker == 0, handLimit);
    for (const RefillStep& step : plan.steps) {
        const std::size_t seat = step.player ? 0 : 1;
        for (int i = 0; i < step.count && !deck.empty(); ++i) {
            hands[seat].push_back(deck.back());
            Note(Root::MatchEvent::Kind::Deal, int(seat), deck.back());
            if (deck.size() == 1) known[seat].push_back(deck.back()); // everyone saw who drew the trump card
            deck.pop_back();
        }
    }
}

// Does nothing once the phase is Over, so the first result stands. With the deck empty, hands of 0
// and 4 cards give seat 0 the win, and 0 and 0 give DRAW.
void HeadlessMatch::CheckEnd() {
    if (phase == Phase::Over || !deck.empty()) return;
    const bool out0 = hands[0].empty(), out1 = hands[1].empty();
    if (!out0 && !out1) return;
    winner = out0 && out1 ? DRAW : out0 ? 0 : 1;
    phase = Phase::Over;
    if (record) record->result = winner;
}

// The limit is tested before a decision is asked for: with a limit of 100, a match that ends on
// its hundredth decision still returns true. Decisions made before the call count too.
bool HeadlessMatch::Play(Opponent& first, Opponent& second, int maxDecisions, std::string& error) {
    while (phase != Phase::Over) {
        if (decisions >= maxDecisions) {
            error = "the match ran past " + std::to_string(maxDecisions) + " decisions";
            return false;
        }
        const int seat = ToMove();
        Opponent& side = seat == 0 ? first : second;
        const PublicView view = ViewFor(seat);
        if (phase == Phase::Attack) {
            if (!ApplyAttack(side.Attack(view))) {
                error = "seat " + std::to_string(seat) + " made an attack the rules refuse";
                return false;
            }
        } else if (!ApplyDefence(side.Defend(view))) {
            error = "seat " + std::to_string(seat) + " made a defence the rules refuse";
            return false;
        }
    }
    return true;
}

} // namespace Vorlo::Opponents
