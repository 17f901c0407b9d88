/*
 * Plays the soldier's side by feeding what PublicView shows through the SoldierLogic functions and
 * returning positions in the hand. Attack and Defend keep nothing between calls except the state
 * of the three generators, which advance separately, so a draw for a defence does not shift those
 * of the attack filter.
 */
#include "game/opponents/SoldierOpponent.h"

#include "game/opponents/SoldierLogic.h"

#include <algorithm>

namespace Vorlo::Opponents {

namespace Logic = SoldierLogic;

std::vector<std::size_t> SoldierOpponent::Attack(const PublicView& v) {
    std::vector<bool> mayJoin(v.hand.size());
    for (std::size_t i = 0; i < v.hand.size(); ++i)
        mayJoin[i] = MayJoinAttack(v.hand[i], v.attacks, v.defences, v.otherHandCount);
    // With attack cards down and nothing that may join, the round goes to the pile.
    if (!v.attacks.empty() && std::none_of(mayJoin.begin(), mayJoin.end(), [](bool b) { return b; })) return {};

    Logic::Indices candidates =
        Logic::FilterAttackCandidates(v.hand, mayJoin, v.deckCount, v.otherHandCount, v.trump, _filter);
    // Only an opening falls back to unfiltered cards; once attack cards are down, an empty filter
    // result ends the attack.
    if (candidates.empty() && v.attacks.empty())
        candidates = Logic::OpeningCandidates(mayJoin, v.otherHandCount, int(v.attacks.size()));
    if (candidates.empty()) return {};

    std::vector<CardFace> faces;
    for (std::size_t i : candidates)
        faces.push_back(v.hand[i]);
    const std::size_t chosen =
        v.deckCount >= 1 ? Logic::SmallestCard(faces, v.trump) : Logic::HighestCard(faces, v.trump);
    const Logic::Indices group = Logic::GroupOf(chosen, faces);
    const int n = int(group.size());
    const int kept = Logic::KeptOfGroup(n, n >= 2 ? _group.Next(0, 101) : 0);
    const int laid = Logic::CardsLaid(kept, v.otherHandCount, int(v.attacks.size()), int(v.defences.size()));
    std::vector<std::size_t> cards;
    // Two mappings lead back to the hand: group holds positions in faces, which match those in
    // candidates. With candidates {1, 4, 5} and group {2, 0} the cards are 5 and 1.
    for (int j = 0; j < laid; ++j)
        cards.push_back(candidates[group[std::size_t(j)]]);
    return cards;
}

std::optional<std::vector<std::size_t>> SoldierOpponent::Defend(const PublicView& v) {
    const std::vector<CardFace> open(v.attacks.begin() + std::ptrdiff_t(v.defences.size()), v.attacks.end());
    Logic::DefenceFacts facts;
    facts.deck = v.deckCount;
    facts.ownHand = int(v.hand.size());
    facts.otherHand = v.otherHandCount;
    facts.attacks = int(v.attacks.size());
    facts.trump = v.trump;
    const Logic::Plan plan = Logic::PlanDefence(open, v.hand, facts, _waste);
    // The plan has at most one entry per open attack, so equal sizes mean that each is covered.
    if (plan.size() != open.size()) return std::nullopt; // he takes the whole table
    std::vector<std::size_t> covers(open.size());
    for (const auto& [attack, card] : plan)
        covers[attack] = card;
    return covers;
}

} // namespace Vorlo::Opponents
