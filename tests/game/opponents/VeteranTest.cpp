// The veteran decides from public information alone: deals that differ only in cards it cannot see give the
// same decisions, and its samples agree with everything it has seen.
#include "game/opponents/Veteran.h"
#include "game/opponents/HeadlessMatch.h"
#include "game/opponents/SimpleOpponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

using namespace Vorlo::Opponents;

// A match played some way in by random sides (they take often, so cards become known), stopped when seat 1
// is to move; none when the match ended first.
std::optional<HeadlessMatch> MidMatch(std::uint64_t seed, int decisions) {
    std::vector<CardFace> deck = FullDeck(CardTypes::SIX);
    std::mt19937_64 random(seed);
    std::shuffle(deck.begin(), deck.end(), random);
    HeadlessMatch m(deck, 1);
    RandomOpponent side(seed);
    while (m.phase != HeadlessMatch::Phase::Over) {
        if (m.Decisions() >= decisions && m.ToMove() == 1) return m;
        const PublicView v = m.ViewFor(m.ToMove());
        if (m.phase == HeadlessMatch::Phase::Attack)
            m.ApplyAttack(side.Attack(v));
        else
            m.ApplyDefence(side.Defend(v));
    }
    return std::nullopt;
}

bool SameView(const PublicView& a, const PublicView& b) {
    return a.trump == b.trump && a.trumpCard == b.trumpCard && a.deckCount == b.deckCount && a.hand == b.hand &&
           a.otherHandCount == b.otherHandCount && a.otherKnown == b.otherKnown && a.attacks == b.attacks &&
           a.defences == b.defences && a.pile == b.pile && a.attacking == b.attacking && a.playerSeat == b.playerSeat;
}

// The hidden cards of seat 1's view shuffled: the other hand and the deck (below its trump card) exchange
// their cards at random, the cards seat 0 is known to hold staying where they are.
HeadlessMatch Rehidden(HeadlessMatch m, std::uint64_t seed) {
    std::vector<CardFace> hidden;
    std::vector<CardFace> knownCards = m.known[0];
    std::vector<CardFace>& other = m.hands[0];
    std::vector<CardFace> keep;
    for (CardFace c : other)
        (std::find(knownCards.begin(), knownCards.end(), c) != knownCards.end() ? keep : hidden).push_back(c);
    hidden.insert(hidden.end(), m.deck.begin() + (m.deck.empty() ? 0 : 1), m.deck.end());
    std::mt19937_64 random(seed);
    std::shuffle(hidden.begin(), hidden.end(), random);
    const std::size_t inHand = other.size() - keep.size();
    other = keep;
    other.insert(other.end(), hidden.begin(), hidden.begin() + std::ptrdiff_t(inHand));
    if (!m.deck.empty()) {
        m.deck.resize(1);
        m.deck.insert(m.deck.end(), hidden.begin() + std::ptrdiff_t(inHand), hidden.end());
    }
    return m;
}

TEST(Veteran, DecidesTheSameForDealsThatDifferOnlyInCardsItCannotSee) {
    int compared = 0, hiddenDiffered = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        for (int decisions : {2, 9, 20}) {
            const std::optional<HeadlessMatch> a = MidMatch(seed, decisions);
            if (!a) continue;
            const HeadlessMatch b = Rehidden(*a, seed + 100);
            hiddenDiffered += a->hands[0] != b.hands[0] || a->deck != b.deck;
            const PublicView va = a->ViewFor(1), vb = b.ViewFor(1);
            ASSERT_TRUE(SameView(va, vb)) << "the view must not show the hidden cards";
            Veteran first(seed, 12), second(seed, 12);
            if (a->phase == HeadlessMatch::Phase::Attack)
                EXPECT_EQ(first.Attack(va), second.Attack(vb)) << "seed " << seed << ", " << decisions;
            else
                EXPECT_EQ(first.Defend(va), second.Defend(vb)) << "seed " << seed << ", " << decisions;
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
    EXPECT_GT(hiddenDiffered, 30) << "the pairs must really differ in their hidden cards";
}

TEST(Veteran, ItsSamplesAgreeWithEverythingItHasSeen) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const std::optional<HeadlessMatch> m = MidMatch(seed, 12);
        if (!m) continue;
        const PublicView view = m->ViewFor(1);
        engine::Rng random(seed);
        const HeadlessMatch sample = Veteran::Sample(view, random);
        EXPECT_TRUE(SameView(sample.ViewFor(1), view)) << "seed " << seed;
        for (CardFace c : view.otherKnown)
            EXPECT_NE(std::find(sample.hands[0].begin(), sample.hands[0].end(), c), sample.hands[0].end());
        std::multiset<CardFace> all(sample.deck.begin(), sample.deck.end());
        for (const auto* place : {&sample.hands[0], &sample.hands[1], &sample.attacks, &sample.defences, &sample.pile})
            all.insert(place->begin(), place->end());
        EXPECT_EQ(std::set<CardFace>(all.begin(), all.end()).size(), 36u) << "every card once, seed " << seed;
        EXPECT_EQ(all.size(), 36u);
    }
}

TEST(Veteran, CoversWhenTakingWouldLoseAndEndsTheMatchWhenItCan) {
    // Deck empty; the veteran (seat 1) holds 10♥ and A♠, the other side 7♣ and 8♣ and attacks with 7♣.
    // Covering with A♠ wins (nothing can be added, the veteran opens with its last card and is out); taking
    // loses (the other side lays 8♣, its last card).
    HeadlessMatch m;
    m.trump = MastTypes::SPADE;
    m.hands[0] = {{CardTypes::SEVEN, MastTypes::CLUB}, {CardTypes::EIGHT, MastTypes::CLUB}};
    m.hands[1] = {{CardTypes::TEN, MastTypes::HEART}, {CardTypes::ACE, MastTypes::SPADE}};
    m.attacker = 0;
    ASSERT_TRUE(m.ApplyAttack({0}));
    Veteran veteran(1, 16);
    const auto defence = veteran.Defend(m.ViewFor(1));
    ASSERT_TRUE(defence.has_value()) << "taking 7♣ would leave it three cards against one";
    EXPECT_EQ(*defence, (std::vector<std::size_t>{1})) << "only the trump covers a club";
}

} // namespace
