#pragma once
// The soldier's decisions over plain card values: which of his cards he would attack with, which group he
// lays, how many of an equal-rank group, and how he covers an attack with the waste checks that keep him from
// spending strong cards too early. The match's opponent turn and table rules decide through these, and so
// does the headless soldier of the arena, so the soldier measured there is the one across the table.
//
// Every function reads only what the soldier may know (his hand, the table, the counts, the trump) and takes
// its random draws from the generator it is handed, in the order the match draws them.
#include "engine/core/Random.h"
#include "game/opponents/TableRules.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Vorlo::Opponents::SoldierLogic {

inline constexpr int LOW_TRUMP_MAX_VALUE = 24;       // a trump TWO to JACK
inline constexpr int HIGH_CARD_VALUE = 10;           // a plain JACK or higher, or any trump
inline constexpr int BIG_CARD_VALUE_DIFFERENCE = 14; // defence minus attack value that counts as waste

using Indices = std::vector<std::size_t>; // positions in the list the function was given

// The attack filter: the hand cards that may join (mayJoin, by position) and pass the random filter, in
// hand order. Draws a and b for a low trump, r for a plain JACK or higher.
[[nodiscard]] Indices FilterAttackCandidates(const std::vector<CardFace>& hand, const std::vector<bool>& mayJoin,
                                             int deck, int otherHand, MastTypes trump, engine::Rng& random);
// When he must open and the filter left nothing: the first cards that may be laid, at most five with the
// attack cards already on the table.
[[nodiscard]] Indices OpeningCandidates(const std::vector<bool>& mayJoin, int otherHand, int tableAttacks);
// The chosen card of a group (a position in cards, which holds at least one card).
[[nodiscard]] std::size_t SmallestCard(const std::vector<CardFace>& cards, MastTypes trump);
[[nodiscard]] std::size_t HighestCard(const std::vector<CardFace>& cards, MastTypes trump);
// The chosen card first, then every other card of its rank in list order.
[[nodiscard]] Indices GroupOf(std::size_t chosen, const std::vector<CardFace>& cards);
// How many cards of a group of n stay, for the shared draw r in 0..100 (drawn only when n >= 2).
[[nodiscard]] int KeptOfGroup(int n, int r);
// How many cards of a group of groupSize he lays: each needs the other side to hold one more card than the
// open attacks, and the round closes at five attack cards.
[[nodiscard]] int CardsLaid(int groupSize, int otherHand, int attacks, int defences);

// What the defence's waste checks read.
struct DefenceFacts final {
    int deck{0};
    int ownHand{0};
    int otherHand{0};
    int attacks{0}; // attack cards on the table, covered or not
    MastTypes trump{MastTypes::HEART};
};
using Plan = std::vector<std::pair<std::size_t, std::size_t>>; // (position in openAttacks, position in hand)
// The defence plan: one pass over the open attacks in order, each taking the hand cards that beat it and pass
// the waste checks, a cheaper one replacing the one chosen. Every open attack is covered only when the plan
// holds openAttacks.size() entries; otherwise he takes.
[[nodiscard]] Plan PlanDefence(const std::vector<CardFace>& openAttacks, const std::vector<CardFace>& hand,
                               const DefenceFacts& facts, engine::Rng& random);
// One waste check: false when covering attack with defence would waste it. Draws 0..100 from random.
[[nodiscard]] bool IsNotVeryWaste(CardFace attack, CardFace defence, const DefenceFacts& facts, engine::Rng& random);

} // namespace Vorlo::Opponents::SoldierLogic
