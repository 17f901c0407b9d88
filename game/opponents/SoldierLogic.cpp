/*
 * Turns a hand and the table counts into positions of cards to lay or cover with, keeping no state
 * between calls. The attack functions work as a chain: filter the hand, pick one card, widen it to
 * its rank, then cut the group by a draw and by what the other side can answer. PlanDefence runs
 * the waste checks on the cards that beat an attack. Each draw advances the caller's generator, so
 * moving a condition across a draw changes later decisions for the same seed.
 */
#include "game/opponents/SoldierLogic.h"

#include <algorithm>

namespace Vorlo::Opponents::SoldierLogic {

namespace {
int Draw(engine::Rng& random) {
    return random.Next(0, 101); // 0 to 100 inclusive
}

// The value check applies only when the draw falls below chance: at 100 just a draw of 100 skips
// it, at 20 the draws 20 to 100 do. Ranks alone differ by at most 12, so only a trump on a plain
// card can reach the limit.
bool TryToCalculateDifference(CardFace defence, CardFace attack, int chance, const DefenceFacts& f,
                              engine::Rng& random) {
    if (Draw(random) >= chance) return true;
    int d = ValueOf(defence, f.trump) - ValueOf(attack, f.trump);
    if (f.deck > 20) {
        if (f.ownHand > 9) d -= 1;
    } else {
        // With 10 cards in the deck and a small hand, a trump worth 20 on a plain card worth 5
        // gives 15 - 1 = 14 and is refused; a trump worth 19 gives 13 and passes.
        d -= 1;
    }
    return !(f.deck > 2 && d >= BIG_CARD_VALUE_DIFFERENCE && f.ownHand < 12);
}
} // namespace

Indices FilterAttackCandidates(const std::vector<CardFace>& hand, const std::vector<bool>& mayJoin, int deck,
                               int otherHand, MastTypes trump, engine::Rng& random) {
    Indices candidates;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (otherHand == 0) continue;
        if (!mayJoin[i]) continue;
        const CardFace card = hand[i];
        const int value = ValueOf(card, trump);
        const bool isTrump = card.suit == trump;
        if (isTrump && value <= LOW_TRUMP_MAX_VALUE) {
            // Both draws are made before either is tested, so a low trump uses two whatever the
            // outcome. A deck of 9 or more never fails against a; an empty one passes only when a
            // is 0.
            const int a = random.Next(0, 10);
            const int b = random.Next(0, 101);
            if (b < 10 || deck < a) continue;
        } else if (isTrump) {
            // QUEEN to ACE of trumps only at the very end, when one side is down to its last cards.
            const bool endGame = deck == 0 && (hand.size() < 3 || otherHand <= 2);
            if (!endGame) continue;
        } else if (value >= HIGH_CARD_VALUE) {
            if (random.Next(0, 101) < 30) continue;
        }
        candidates.push_back(i);
    }
    return candidates;
}

Indices OpeningCandidates(const std::vector<bool>& mayJoin, int otherHand, int tableAttacks) {
    Indices candidates;
    for (std::size_t i = 0; i < mayJoin.size(); ++i) {
        if (otherHand == 0) break;
        if (!mayJoin[i]) continue;
        if (int(candidates.size()) + tableAttacks > 4) break;
        candidates.push_back(i);
    }
    return candidates;
}

std::size_t SmallestCard(const std::vector<CardFace>& cards, MastTypes trump) {
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (ValueOf(cards[i], trump) < ValueOf(cards[chosen], trump)) chosen = i;
    return chosen;
}

// Picks the cheapest plain card worth 10 or more: of a JACK and an ACE, the JACK. With no such
// card the loop replaces nothing and position 0 stands.
std::size_t HighestCard(const std::vector<CardFace>& cards, MastTypes trump) {
    const auto highPlain = [trump](CardFace c) { return c.suit != trump && ValueOf(c, trump) >= HIGH_CARD_VALUE; };
    const auto first = std::find_if(cards.begin(), cards.end(), highPlain);
    std::size_t chosen = first != cards.end() ? std::size_t(first - cards.begin()) : 0;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (highPlain(cards[i]) && ValueOf(cards[i], trump) < ValueOf(cards[chosen], trump)) chosen = i;
    return chosen;
}

Indices GroupOf(std::size_t chosen, const std::vector<CardFace>& cards) {
    Indices group{chosen};
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (i != chosen && cards[i].rank == cards[chosen].rank) group.push_back(i);
    return group;
}

// A pair gives 1 for r below 30, else 2. Three cards give 1, 2 from r = 30 and 3 from r = 90; four
// give 1, 2 and 4.
int KeptOfGroup(int n, int r) {
    if (n <= 0) return 0;
    int k = 0;
    if (n == 2)
        k = r >= 30 ? 1 : 0;
    else if (n >= 3)
        k = r < 30 ? 0 : r <= 89 ? (n + 1) / 2 - 1 : n - 1;
    return k + 1;
}

int CardsLaid(int groupSize, int otherHand, int attacks, int defences) {
    int laid = 0;
    for (int j = 0; j < groupSize; ++j) {
        const int needed = j + attacks - defences + 1;
        if (otherHand < needed) break;
        if (attacks < MAX_ATTACK_CARDS) { // the table refuses a sixth attack card, the loop goes on
            ++attacks;
            ++laid;
        }
    }
    return laid;
}

bool IsNotVeryWaste(CardFace attack, CardFace defence, const DefenceFacts& f, engine::Rng& random) {
    if (f.deck > 0) {
        // A trump attack early in the match is rarely worth covering.
        if (f.deck > 15 && attack.suit == f.trump) return Draw(random) >= 80;
        if (f.deck > 10) {
            int c = 0;
            if (ValueOf(attack, f.trump) >= 10)
                for (int i = 0; i < f.attacks; ++i)
                    c += Draw(random) < 50 ? 1 : 0;
            // With three attacks down, two draws below 50 refuse the card (4 >= 3) and one does
            // not (2 >= 3). A cheaper attack makes no draws and leaves c at 0.
            if (c * 2 >= f.attacks) return false;
        }
    }
    if (f.deck <= 0) return true; // with an empty deck he spends freely
    int chance = 100;
    if (f.ownHand < f.otherHand)
        chance = 50;
    else if (f.ownHand - f.otherHand > 2)
        chance = 20;
    return TryToCalculateDifference(defence, attack, chance, f, random);
}

Plan PlanDefence(const std::vector<CardFace>& openAttacks, const std::vector<CardFace>& hand, const DefenceFacts& facts,
                 engine::Rng& random) {
    Indices candidates(hand.size());
    for (std::size_t i = 0; i < hand.size(); ++i)
        candidates[i] = i;
    Plan plan;
    for (std::size_t a = 0; a < openAttacks.size(); ++a) {
        const CardFace attack = openAttacks[a];
        // One pass over the candidates: a removal skips the candidate that moves into its place, and a card
        // replaced by a cheaper one is lost to the later attacks.
        for (std::size_t j = 0; j < candidates.size(); ++j) {
            const std::size_t candidate = candidates[j];
            // Beats is tested first, so a card that cannot cover uses no draw.
            if (!Beats(attack, hand[candidate], facts.trump) || !IsNotVeryWaste(attack, hand[candidate], facts, random))
                continue;
            auto entry = std::find_if(plan.begin(), plan.end(), [a](const auto& e) { return e.first == a; });
            if (entry == plan.end()) {
                plan.emplace_back(a, candidate);
                candidates.erase(candidates.begin() + std::ptrdiff_t(j));
            } else if (!(ValueOf(hand[candidate], facts.trump) > ValueOf(hand[entry->second], facts.trump))) {
                entry->second = candidate;
                candidates.erase(candidates.begin() + std::ptrdiff_t(j));
            }
        }
    }
    return plan;
}

} // namespace Vorlo::Opponents::SoldierLogic
