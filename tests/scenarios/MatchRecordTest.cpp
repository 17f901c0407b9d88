// The match as the game plays it, recorded card by card: the review's timeline rebuilt from the record puts
// every card where the table had it after every round and its refill, and the record names the result.
#include "tests/support/MatchDriver.h"
#include "tests/support/MatchFixture.h"

#include "game/match/CardLedger.h"
#include "game/match/ManualCardGiveState.h"
#include "game/match/WinCondition.h"
#include "game/review/MatchTimeline.h"
#include "game/shared/MatchRecord.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorlo;
using Review::Place;
using testing_support::MatchDriver;
using testing_support::MatchFixture;

class MatchRecordAtTable : public MatchFixture {
protected:
    MatchRecordAtTable() { withShelling = true; }

    // Every card with a face, by place; the beaten pile only counted (its cards carry no card any more).
    struct Snapshot {
        std::map<Root::RecordedCard, Place> faces;
        int pile{0};
    };
    Snapshot Take() const {
        Snapshot s;
        // The ledger's places: deck, player, player (dealt), enemy, table, pile.
        const Place places[] = {Place::Deck,        Place::PlayerHand, Place::PlayerHand,
                                Place::SoldierHand, Place::Table,      Place::Pile};
        Root::Durak::CardLedger::ForEachPlaced(*dealer, [&](const Root::Durak::CardHandler* c, int place) {
            if (places[place] == Place::Pile || !c->AttachedCard) {
                ++s.pile;
                return;
            }
            const auto& id = *c->AttachedCard->Identifier;
            s.faces[{id.cardType, id.mastType}] = places[place];
        });
        return s;
    }
};

TEST_F(MatchRecordAtTable, TheTimelineOfARecordedMatchPutsEveryCardWhereTheTableHadIt) {
    for (std::uint64_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::SetGlobalSeed(seed);
        Load();
        StartMatch();
        MatchDriver driver(*dealer, seed);
        std::vector<Snapshot> afterRounds;
        bool refilling = false;
        for (int frame = 0; frame < 60 * 60 * 20 && !dealer->IsGameEnded(); ++frame) {
            eng->Step();
            driver.Update();
            // A refill hands over to a turn: the round before it and the refill are over.
            const bool nowRefilling = dealer->IsCurrent<Root::Durak::ManualCardGiveState>();
            if (refilling && !nowRefilling) afterRounds.push_back(Take());
            refilling = nowRefilling;
        }
        ASSERT_TRUE(dealer->IsGameEnded());
        ASSERT_GE(afterRounds.size(), 2u);
        afterRounds.erase(afterRounds.begin()); // the opening deal comes before the first round
        const Snapshot last = Take();

        ASSERT_TRUE(Root::LastMatch::Record.has_value());
        const Root::MatchRecord& record = *Root::LastMatch::Record;
        EXPECT_EQ(record.deck.size(), 36u);
        const int expected =
            dealer->PlayerHandle.CardsInHand.empty()
                ? (dealer->EnemyHandle.CardsInHand.empty() ? Root::MatchRecord::DRAW : Root::MatchRecord::PLAYER)
                : Root::MatchRecord::SOLDIER;
        EXPECT_EQ(record.result, expected);

        std::string error;
        const auto text = Root::MatchRecord::FromText(record.ToText(), error);
        ASSERT_TRUE(text) << error;
        const auto timeline = Review::MatchTimeline::From(*text, error);
        ASSERT_TRUE(timeline) << error;
        const std::vector<Review::RoundView>& rounds = timeline->Rounds();
        ASSERT_GE(rounds.size(), afterRounds.size());
        const auto check = [](const Review::RoundView& round, const Snapshot& seen, std::size_t r) {
            int pile = 0;
            for (const auto& [card, place] : round.placesAfter) {
                if (place == Place::Pile) {
                    ++pile;
                    continue;
                }
                const auto it = seen.faces.find(card);
                ASSERT_NE(it, seen.faces.end()) << "round " << r + 1 << ": " << Root::ToString(card);
                EXPECT_EQ(it->second, place) << "round " << r + 1 << ": " << Root::ToString(card);
            }
            EXPECT_EQ(pile, seen.pile) << "round " << r + 1;
        };
        for (std::size_t r = 0; r < afterRounds.size(); ++r)
            check(rounds[r], afterRounds[r], r);
        check(rounds.back(), last, rounds.size() - 1);
        EXPECT_TRUE(rounds.back().endedTheMatch);
    }
}

} // namespace
