/*
 * Two plain players that decide from the view alone, plus the lowest-card defence. The random one
 * draws among the moves open to it, with the generator it was seeded with; the greedy one attacks
 * and covers with its cheapest card by ValueOf. Both lay one attack card at a time and keep no
 * memory of earlier rounds.
 */
#include "game/opponents/SimpleOpponents.h"

#include <algorithm>
#include <numeric>

namespace Vorlo::Opponents {

namespace {
// Each card is tested alone against the table as it is, so two positions from this list need not
// be allowed together.
std::vector<std::size_t> Joinable(const PublicView& v) {
    std::vector<std::size_t> may;
    for (std::size_t i = 0; i < v.hand.size(); ++i)
        if (MayJoinAttack(v.hand[i], v.attacks, v.defences, v.otherHandCount)) may.push_back(i);
    return may;
}

// A full cover of the open attacks from hand, trying the cards in the given order: the first assignment a
// depth-first search finds.
bool Cover(const PublicView& v, std::size_t attack, const std::vector<std::size_t>& order, std::vector<bool>& used,
           std::vector<std::size_t>& covers) {
    if (attack == v.attacks.size()) return true;
    for (std::size_t p : order) {
        if (used[p] || !Beats(v.attacks[attack], v.hand[p], v.trump)) continue;
        used[p] = true;
        covers.push_back(p);
        if (Cover(v, attack + 1, order, used, covers)) return true;
        // Undoes the choice when the remaining attacks cannot be covered. If a beats both attacks
        // and b just the first, a is tried first, fails to leave a cover for the second, and the
        // answer becomes b, a.
        covers.pop_back();
        used[p] = false;
    }
    return false;
}
} // namespace

// Ending the attack is one more choice beside the cards, offered once something lies on the table.
// With 3 joinable cards that makes 4 choices, and a pick of 3 ends the attack.
std::vector<std::size_t> RandomOpponent::Attack(const PublicView& view) {
    const std::vector<std::size_t> may = Joinable(view);
    const bool mayEnd = !view.attacks.empty();
    const int choices = int(may.size()) + (mayEnd ? 1 : 0);
    if (choices == 0) return {};
    const int pick = _random.Next(0, choices);
    if (pick == int(may.size())) return {}; // ends the attack
    return {may[std::size_t(pick)]};
}

std::optional<std::vector<std::size_t>> RandomOpponent::Defend(const PublicView& view) {
    std::vector<std::size_t> order(view.hand.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Shuffles the order from the back, so that Cover's first find varies between draws.
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[std::size_t(_random.Next(0, int(i)))]);
    std::vector<bool> used(view.hand.size(), false);
    std::vector<std::size_t> covers;
    const bool can = Cover(view, view.defences.size(), order, used, covers);
    // A defence that can be made is still given up when the draw is 0; when none can be made, no
    // draw is spent.
    if (!can || _random.Next(0, 2) == 0) return std::nullopt;
    return covers;
}

// Ends the attack just when no card may join. Cards of equal value are settled by the earlier
// place in the hand.
std::vector<std::size_t> GreedyOpponent::Attack(const PublicView& view) {
    const std::vector<std::size_t> may = Joinable(view);
    if (may.empty()) return {};
    const auto lower = [&view](std::size_t a, std::size_t b) {
        return ValueOf(view.hand[a], view.trump) < ValueOf(view.hand[b], view.trump);
    };
    return {*std::min_element(may.begin(), may.end(), lower)};
}

std::optional<std::vector<std::size_t>> GreedyOpponent::Defend(const PublicView& view) {
    return LowestCovers(view);
}

// Covers the open attacks in order, each with the cheapest unused card that beats it. A choice is
// not taken back, unlike in Cover, and one attack without a beating card makes the whole answer a
// take.
std::optional<std::vector<std::size_t>> LowestCovers(const PublicView& view) {
    std::vector<bool> used(view.hand.size(), false);
    std::vector<std::size_t> covers;
    for (std::size_t a = view.defences.size(); a < view.attacks.size(); ++a) {
        std::optional<std::size_t> best;
        for (std::size_t p = 0; p < view.hand.size(); ++p) {
            if (used[p] || !Beats(view.attacks[a], view.hand[p], view.trump)) continue;
            if (!best || ValueOf(view.hand[p], view.trump) < ValueOf(view.hand[*best], view.trump)) best = p;
        }
        if (!best) return std::nullopt;
        used[*best] = true;
        covers.push_back(*best);
    }
    return covers;
}

} // namespace Vorlo::Opponents
