/*
 * Chooses a move by trying each candidate in many imagined matches. Attack and Defend list the
 * moves, cheapest first; Search draws deals that fit the view through Sample, applies each move to
 * its own copy, lets PlayOut finish the match with one simple policy for both sides, and adds up
 * the scores. The best total wins and a tie goes to the earlier move, so the order in which moves
 * are listed is part of the decision. The random generator carries over from one search to the
 * next.
 */
#include "game/opponents/Veteran.h"

#include "game/opponents/SimpleOpponents.h"

#include <algorithm>
#include <set>

namespace Vorlo::Opponents {

namespace {
constexpr CardTypes LOWEST_RANK = CardTypes::SIX; // the deck of the game: SIX to ACE in four suits

using Clock = std::chrono::steady_clock;

// ---- the playout policy: cheap and sensible, the same for both sides ----

std::optional<std::size_t> LowestWhere(const std::vector<CardFace>& hand, MastTypes trump, auto&& ok) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < hand.size(); ++i)
        if (ok(hand[i]) && (!best || ValueOf(hand[i], trump) < ValueOf(hand[*best], trump))) best = i;
    return best;
}

void PolicyAttack(HeadlessMatch& m) {
    const std::vector<CardFace>& hand = m.hands[std::size_t(m.attacker)];
    const int defenderHand = int(m.hands[std::size_t(1 - m.attacker)].size());
    const bool deckLeft = !m.deck.empty();
    std::optional<std::size_t> card;
    if (m.attacks.empty()) {
        // Trumps are held back for the opening unless the hand has nothing else.
        card = LowestWhere(hand, m.trump, [&m](CardFace c) { return c.suit != m.trump; });
        if (!card) card = LowestWhere(hand, m.trump, [](CardFace) { return true; });
    } else {
        // While the deck holds cards it adds nothing above a TEN and no trump: those win later rounds.
        card = LowestWhere(hand, m.trump, [&](CardFace c) {
            if (deckLeft && (c.suit == m.trump || c.rank > CardTypes::TEN)) return false;
            return MayJoinAttack(c, m.attacks, m.defences, defenderHand);
        });
    }
    std::vector<std::size_t> move;
    if (card) move.push_back(*card);
    m.ApplyAttack(move);
}

void PolicyDefend(HeadlessMatch& m) {
    const int defender = 1 - m.attacker;
    std::vector<CardFace>& hand = m.hands[std::size_t(defender)];
    std::vector<bool> used(hand.size(), false);
    std::vector<std::size_t> covers;
    for (std::size_t a = m.defences.size(); a < m.attacks.size(); ++a) {
        std::optional<std::size_t> best;
        for (std::size_t p = 0; p < hand.size(); ++p) {
            if (used[p] || !Beats(m.attacks[a], hand[p], m.trump)) continue;
            // Taking the cheapest card here never costs a full cover: a dearer card that beats
            // this attack also beats any later attack the cheaper one could have covered.
            if (!best || ValueOf(hand[p], m.trump) < ValueOf(hand[*best], m.trump)) best = p;
        }
        if (!best) {
            // The defence is applied once, as a whole, so covers already picked for earlier
            // attacks are dropped when one attack cannot be met.
            m.ApplyDefence(std::nullopt);
            return;
        }
        used[*best] = true;
        covers.push_back(*best);
    }
    m.ApplyDefence(covers);
}

// Every full cover of the open attacks, as positions in hand; at most limit of them, cheapest-first search.
void Covers(const PublicView& v, std::size_t attack, std::vector<bool>& used, std::vector<std::size_t>& current,
            std::vector<std::vector<std::size_t>>& out, std::size_t limit) {
    // Depth first, one level per open attack, with used and current restored after each branch.
    // The limit keeps the first covers found, which need not be the cheapest in total. With no
    // open attack the result is one empty cover.
    if (out.size() >= limit) return;
    if (attack == v.attacks.size()) {
        out.push_back(current);
        return;
    }
    std::vector<std::size_t> order;
    for (std::size_t p = 0; p < v.hand.size(); ++p)
        if (!used[p] && Beats(v.attacks[attack], v.hand[p], v.trump)) order.push_back(p);
    std::sort(order.begin(), order.end(),
              [&v](std::size_t a, std::size_t b) { return ValueOf(v.hand[a], v.trump) < ValueOf(v.hand[b], v.trump); });
    for (std::size_t p : order) {
        used[p] = true;
        current.push_back(p);
        Covers(v, attack + 1, used, current, out, limit);
        current.pop_back();
        used[p] = false;
    }
}

double Score(int winner, int seat) {
    if (winner == seat) return 1.0;
    // A playout that names no winner counts as half, so it speaks neither for nor against the
    // move.
    if (winner == HeadlessMatch::DRAW || winner == HeadlessMatch::NONE) return 0.5;
    return 0.0;
}
} // namespace

void Veteran::PlayOut(HeadlessMatch& m) {
    // The cap on decisions bounds the time of a playout and can leave the match unfinished.
    while (m.phase != HeadlessMatch::Phase::Over && m.Decisions() < ROLLOUT_DECISIONS) {
        if (m.phase == HeadlessMatch::Phase::Attack)
            PolicyAttack(m);
        else
            PolicyDefend(m);
    }
}

HeadlessMatch Veteran::Sample(const PublicView& v, engine::Rng& random) {
    std::set<CardFace> seen(v.hand.begin(), v.hand.end());
    seen.insert(v.attacks.begin(), v.attacks.end());
    seen.insert(v.defences.begin(), v.defences.end());
    seen.insert(v.pile.begin(), v.pile.end());
    seen.insert(v.otherKnown.begin(), v.otherKnown.end());
    if (v.trumpCard) seen.insert(*v.trumpCard);
    std::vector<CardFace> unseen;
    for (CardFace c : FullDeck(LOWEST_RANK))
        if (!seen.count(c)) unseen.push_back(c);
    // Next excludes its upper bound, so position i - 1 may be swapped with itself; an even shuffle
    // needs that.
    for (std::size_t i = unseen.size(); i > 1; --i)
        std::swap(unseen[i - 1], unseen[std::size_t(random.Next(0, int(i)))]);

    HeadlessMatch m;
    const int self = v.playerSeat ? 0 : 1;
    const int other = 1 - self;
    m.trump = v.trump;
    m.handLimit = v.handLimit;
    m.hands[std::size_t(self)] = v.hand;
    m.known[std::size_t(other)] = v.otherKnown;
    std::vector<CardFace>& otherHand = m.hands[std::size_t(other)];
    // The cards known to be in the other hand are fixed in each deal; only the rest of that hand
    // is guessed from the shuffled unseen cards.
    otherHand = v.otherKnown;
    std::size_t next = 0;
    while (int(otherHand.size()) < v.otherHandCount && next < unseen.size())
        otherHand.push_back(unseen[next++]);
    if (v.trumpCard) {
        // Cards are dealt from the end of the deck, so the trump card goes in first to be drawn
        // last.
        m.deck.push_back(*v.trumpCard);
        while (int(m.deck.size()) < v.deckCount && next < unseen.size())
            m.deck.push_back(unseen[next++]);
    }
    m.attacks = v.attacks;
    m.defences = v.defences;
    // Rebuilds the order of laying as each attack followed by its cover: attacks A, B, C with
    // covers x, y give A, x, B, y, C.
    for (std::size_t i = 0; i < v.attacks.size(); ++i) {
        m.laid.push_back(v.attacks[i]);
        if (i < v.defences.size()) m.laid.push_back(v.defences[i]);
    }
    m.pile = v.pile;
    m.attacker = v.attacking ? self : other;
    m.phase = v.attacking ? HeadlessMatch::Phase::Attack : HeadlessMatch::Phase::Defence;
    return m;
}

std::size_t Veteran::Search(const PublicView& view, const std::vector<Move>& moves, bool attack) {
    const auto start = Clock::now();
    std::vector<double> score(moves.size(), 0.0);
    const int self = view.playerSeat ? 0 : 1;
    int done = 0;
    if (moves.size() > 1) {
        for (; done < _samples; ++done) {
            // The clock is read only between deals and not before the first. A deal once begun is
            // tried with every move, which keeps the totals comparable.
            if (done > 0 && std::chrono::duration<double>(Clock::now() - start).count() > TIME_LIMIT) break;
            const HeadlessMatch sample = Sample(view, _random);
            // Every move is tried in the same deals, so that luck of the deal falls on all alike.
            for (std::size_t i = 0; i < moves.size(); ++i) {
                HeadlessMatch m = sample;
                const bool legal = attack
                                       ? m.ApplyAttack(moves[i].cards)
                                       : m.ApplyDefence(moves[i].take ? std::nullopt : std::optional(moves[i].cards));
                if (!legal) {
                    // Legal moves never total below 0, so a refused move cannot win against one.
                    // It is set again in each deal, not added up.
                    score[i] = -1e9;
                    continue;
                }
                PlayOut(m);
                score[i] += Score(m.Winner(), self);
            }
        }
    }
    _lastSamples = done;
    _slowest = std::max(_slowest, std::chrono::duration<double>(Clock::now() - start).count());
    // Callers must pass at least one move. A single move skips the sampling and comes back as
    // position 0.
    return std::size_t(std::max_element(score.begin(), score.end()) - score.begin());
}

std::vector<std::size_t> Veteran::Attack(const PublicView& v) {
    std::vector<Move> moves;
    // Listed first, so ending the attack wins a tie against adding a card.
    if (!v.attacks.empty()) moves.push_back({}); // end the attack
    std::set<CardFace> tried;
    // Candidates, cheapest first: each card that may join alone, and all that may join of its rank together.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < v.hand.size(); ++i)
        order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&v](std::size_t a, std::size_t b) {
        return ValueOf(v.hand[a], v.trump) < ValueOf(v.hand[b], v.trump);
    });
    std::set<CardTypes> ranks;
    for (std::size_t i : order) {
        if (!MayJoinAttack(v.hand[i], v.attacks, v.defences, v.otherHandCount)) continue;
        moves.push_back({{i}, false});
        // The group of a rank is built once, at its cheapest card; later cards of that rank add
        // just their single move.
        if (!ranks.insert(v.hand[i].rank).second) continue;
        std::vector<CardFace> joined = v.attacks;
        std::vector<std::size_t> group;
        for (std::size_t j : order) {
            if (v.hand[j].rank != v.hand[i].rank) continue;
            // Each card is tested against the table with the earlier ones already joined. On an
            // empty table with two cards in the defender's hand, a third SEVEN would need three,
            // so the group stops at two.
            if (!MayJoinAttack(v.hand[j], joined, v.defences, v.otherHandCount)) break;
            joined.push_back(v.hand[j]);
            group.push_back(j);
        }
        // A group of one would repeat the single move above.
        if (group.size() >= 2) moves.push_back({group, false});
    }
    if (moves.empty()) return {};
    return moves[Search(v, moves, true)].cards;
}

std::optional<std::vector<std::size_t>> Veteran::Defend(const PublicView& v) {
    std::vector<Move> moves;
    std::vector<bool> used(v.hand.size(), false);
    std::vector<std::size_t> current;
    std::vector<std::vector<std::size_t>> covers;
    Covers(v, v.defences.size(), used, current, covers, 4);
    // The cheapest cover in total first: ties in the search go to the first move.
    std::stable_sort(covers.begin(), covers.end(), [&v](const auto& a, const auto& b) {
        int sa = 0, sb = 0;
        for (std::size_t p : a)
            sa += ValueOf(v.hand[p], v.trump);
        for (std::size_t p : b)
            sb += ValueOf(v.hand[p], v.trump);
        return sa < sb;
    });
    for (const auto& c : covers)
        moves.push_back({c, false});
    // Taking is listed last, so a cover wins a tie against it. With no full cover it is the sole
    // move and no deals are sampled.
    moves.push_back({{}, true});
    const Move& chosen = moves[Search(v, moves, false)];
    if (chosen.take) return std::nullopt;
    return chosen.cards;
}

} // namespace Vorlo::Opponents
