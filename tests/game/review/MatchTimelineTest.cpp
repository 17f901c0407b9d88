// The review's timeline rebuilt from a recorded match equals the match as played: every card's place after
// every round, whoever attacked and took, through the text of the record as well. Damaged records are refused.
#include "game/review/MatchTimeline.h"

#include "game/opponents/HeadlessMatch.h"
#include "game/opponents/SimpleOpponents.h"
#include "game/opponents/SoldierOpponent.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Vorlo;
using Opponents::CardFace;
using Opponents::HeadlessMatch;
using Review::Place;

// Plays whole matches between two automatic opponents while recording them, then checks that the
// timeline rebuilt from the record agrees with what was seen during play. Play() takes a snapshot
// of each card's place when a round ends and notes who attacked and who took; the first test
// compares these, round by round, with timelines made from the record and from its text read back.
// The second test feeds in damaged text and one impossible move and looks for the reason in the
// error.
std::map<Root::RecordedCard, Place> PlacesOf(const HeadlessMatch& m) {
    std::map<Root::RecordedCard, Place> p;
    const auto put = [&p](const std::vector<CardFace>& cards, Place place) {
        for (CardFace c : cards)
            p[{c.rank, c.suit}] = place;
    };
    put(m.deck, Place::Deck);
    put(m.hands[0], Place::PlayerHand);
    put(m.hands[1], Place::SoldierHand);
    put(m.attacks, Place::Table);
    put(m.defences, Place::Table);
    put(m.pile, Place::Pile);
    return p;
}

// The three lists run side by side, one entry per round, so index r means the same round in each.
// A taker without a value means that nobody took the cards.
struct Played {
    Root::MatchRecord record;
    std::vector<std::map<Root::RecordedCard, Place>> afterRounds; // snapshots as the match was played
    std::vector<int> attackers;
    std::vector<std::optional<int>> takers;
};

// The seed decides the shuffle, the seed % 2 argument and both opponents' choices, so a failing
// seed can be played again to the same end.
Played Play(std::uint64_t seed) {
    std::vector<CardFace> deck = Opponents::FullDeck(Root::Durak::CardTypes::SIX);
    std::mt19937_64 random(seed);
    std::shuffle(deck.begin(), deck.end(), random);
    Played p;
    HeadlessMatch m(deck, int(seed % 2), 6, &p.record);
    Opponents::SoldierOpponent soldier(seed);
    Opponents::RandomOpponent other(seed);
    while (m.phase != HeadlessMatch::Phase::Over) {
        // Read before the move, because applying it changes the table, the attacker and the phase.
        // An empty table here means this move opens a round.
        const bool opening = m.attacks.empty();
        const int attacker = m.attacker;
        const int seat = m.ToMove();
        // The two opponents are different types, so one is cast to their shared base to give the
        // conditional a common type.
        Opponents::Opponent& side = seat == 1 ? static_cast<Opponents::Opponent&>(soldier) : other;
        const Opponents::PublicView v = m.ViewFor(seat);
        const bool defending = m.phase == HeadlessMatch::Phase::Defence;
        std::optional<std::vector<std::size_t>> defence;
        // Left without a value when the defender gives up; that same empty value is passed on to
        // the match as the answer.
        if (defending) defence = side.Defend(v);
        const bool ok = defending ? m.ApplyDefence(defence) : m.ApplyAttack(side.Attack(v));
        EXPECT_TRUE(ok);
        // Opens the round's entries with no taker yet; a later move fills in the last slot if the
        // cards are taken.
        if (opening) {
            p.attackers.push_back(attacker);
            p.takers.emplace_back();
        }
        // Giving up counts as taking only if the move has also cleared the table.
        if (defending && !defence && m.attacks.empty()) p.takers.back() = seat;
        // A round ends when a table that had cards before the move has none after it. The match
        // can also finish with cards still lying there, so the end of the match takes a snapshot
        // too; the single condition keeps it to one per move.
        const bool roundOver = m.attacks.empty() && !opening;
        if (roundOver || m.phase == HeadlessMatch::Phase::Over) p.afterRounds.push_back(PlacesOf(m));
    }
    return p;
}

TEST(MatchTimeline, RebuiltFromTheRecordEveryCardIsWhereItWasAfterEveryRound) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played p = Play(seed);
        std::string error;
        const std::optional<Root::MatchRecord> reread = Root::MatchRecord::FromText(p.record.ToText(), error);
        ASSERT_TRUE(reread) << error;
        EXPECT_EQ(reread->events, p.record.events) << "the text keeps every entry";
        // The same checks run on the record as written and as read back, so a fault in the text
        // form shows apart from one in the timeline.
        for (const Root::MatchRecord* record : {&p.record, &*reread}) {
            const std::optional<Review::MatchTimeline> t = Review::MatchTimeline::From(*record, error);
            ASSERT_TRUE(t) << error;
            ASSERT_EQ(t->Rounds().size(), p.afterRounds.size());
            for (std::size_t r = 0; r < p.afterRounds.size(); ++r) {
                EXPECT_EQ(t->Rounds()[r].placesAfter, p.afterRounds[r]) << "round " << r + 1;
                EXPECT_EQ(t->Rounds()[r].attacker, p.attackers[r]) << "round " << r + 1;
                EXPECT_EQ(t->Rounds()[r].taker, p.takers[r]) << "round " << r + 1;
            }
            EXPECT_TRUE(t->Rounds().back().endedTheMatch);
            EXPECT_EQ(t->Result(), record->result);
        }
        // Nine ranks from six up in four suits make 36, so the snapshot itself has not lost a
        // card; two equally incomplete maps would otherwise compare as equal.
        ASSERT_EQ(p.afterRounds.front().size(), 36u);
    }
}

TEST(MatchTimeline, ADamagedRecordIsRefusedWithTheReason) {
    const Played p = Play(3);
    const std::string text = p.record.ToText();
    struct Case {
        const char* what;
        std::string text;
        // A piece of the expected message, not the whole, so the wording around it may change.
        const char* reason;
    } const cases[] = {
        {"another file", "hello\n", "not a match record"},
        {"a stray line", text + "shuffle twice\n", "cannot read"},
        {"an unknown card", "durak-match 1\ntrump SPADE\ndeck SIX-SPADE SEVEN-STARS\nfirst 0\n", "no card"},
        {"no deck", "durak-match 1\ntrump SPADE\nfirst 0\n", "deck"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Root::MatchRecord::FromText(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // A record that moves a card from where it is not: the timeline says which entry.
    Root::MatchRecord wrong = p.record;
    // The copy goes in at index 12, which is entry 13 counted from one, the number the error must
    // name.
    wrong.events.insert(wrong.events.begin() + 12, wrong.events[0]); // the first card dealt again
    std::string error;
    EXPECT_FALSE(Review::MatchTimeline::From(wrong, error));
    EXPECT_NE(error.find("entry 13"), std::string::npos) << error;
}

} // namespace
