// The tags over the cards in play: one over the printed index of every card on the table and of the trump
// under the deck, naming its rank and suit as the face prints them, a cover's tag clear of its attack's,
// and none once the table is cleared or the deck is gone.
#include "tests/support/MatchFixture.h"

#include "content/scenes/MatchRig.h"
#include "content/scenes/TableHud.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/TableCardTags.h"
#include "game/match/GameTable.h"
#include "game/shared/GameRules.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using Vorlo::Hud::TableCardTags;

class TableCardTagsScenario : public testing_support::MatchFixture {
protected:
    TableCardTags& Tags() {
        auto* tags = scene().FindFirst<TableCardTags>();
        EXPECT_NE(tags, nullptr);
        return *tags;
    }
    // The tags that show, in order.
    std::vector<const TableCardTags::Tag*> Shown() {
        std::vector<const TableCardTags::Tag*> shown;
        for (const TableCardTags::Tag& tag : Tags().tags)
            if (tag.rect->Object().ActiveInHierarchy()) shown.push_back(&tag);
        return shown;
    }
    // Where a tag's middle is on the screen, in pixels.
    engine::Vector2 OnScreen(const TableCardTags::Tag& tag) {
        return tag.rect->AnchoredPosition() * Tags().canvas->ScaleFactor();
    }
    // Where a card's printed index is on the screen: the upper one, or the lower one.
    engine::Vector2 IndexOnScreen(const CardHandler& card, bool lower) {
        // The face's picture runs from corner 2 (its top-left) to corner 3 (its top-right) and down to 1.
        const auto c = card.cardSprite->WorldCorners();
        const engine::Vector2 at = lower ? engine::Vector2(1, 1) - Tags().indexOnFace : Tags().indexOnFace;
        const engine::Vector3 s =
            dealer->_camera->WorldToScreenPoint(c[2] + (c[3] - c[2]) * at.x + (c[1] - c[2]) * at.y);
        return {s.x, s.y};
    }
};

TEST(TableCardTagLabel, NamesTheRankAsTheFacePrintsItAndTheSuitsSign) {
    struct Case {
        CardTypes rank;
        MastTypes suit;
        const char* label;
    };
    const Case cases[] = {{CardTypes::SIX, MastTypes::SPADE, "6\u2660"},
                          {CardTypes::TEN, MastTypes::CLUB, "10\u2663"},
                          {CardTypes::QUEEN, MastTypes::DIAMOND, "Q\u2666"},
                          {CardTypes::ACE, MastTypes::HEART, "A\u2665"}};
    for (const Case& c : cases) {
        CardHandler card;
        card.AttachedCard = std::make_shared<Card>(c.rank, c.suit, nullptr);
        EXPECT_EQ(TableCardTags::Label(card), c.label);
    }
}

TEST_F(TableCardTagsScenario, EachCardInPlayAndTheTrumpCarryTheirTagOverTheirIndex) {
    Load();
    ActivateController();
    PlacePlayView();
    FillDeck(3);
    GameRules::Toose = MastTypes::HEART;
    GameRules::PlayerAttack = true;
    CardHandler* attack = MakeCard(CardTypes::SIX, MastTypes::DIAMOND);
    CardHandler* other = MakeCard(CardTypes::SIX, MastTypes::SPADE);
    CardHandler* cover = MakeCard(CardTypes::QUEEN, MastTypes::DIAMOND);
    CardHandler* trump = dealer->CardInColoda.First().second;
    for (CardHandler* card : {attack, other, cover, trump}) // a card-sized face: the stand-ins' cards have none
        card->SetFaceSprite(
            content::PlainCardFace(card->AttachedCard->Identifier->cardType, card->AttachedCard->Identifier->mastType));
    table->AddCard(attack, true, nullptr, nullptr);
    table->AddCard(other, true, nullptr, nullptr);
    Frames(30);                                    // the row has spread
    table->AddCard(cover, false, nullptr, attack); // the soldier covers the six
    Frames(90);                                    // his card's one-second move is over
    Tags().Refresh();

    const std::vector<const CardHandler*> cards{attack, other, cover, trump};
    const std::vector<const TableCardTags::Tag*> shown = Shown();
    ASSERT_EQ(shown.size(), cards.size());
    const engine::Vector2 screen = eng->ScreenSize();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(TableCardTags::Label(*cards[i]));
        EXPECT_EQ(shown[i]->text->GetText(), TableCardTags::Label(*cards[i]));
        const engine::Vector2 at = OnScreen(*shown[i]);
        EXPECT_LT(glm::distance(at, IndexOnScreen(*cards[i], cards[i] == cover || cards[i] == trump)), 0.5f)
            << "over the index a cover leaves in view; the cover's over its lower one";
        EXPECT_TRUE(at.x > 0 && at.x < screen.x && at.y > 0 && at.y < screen.y);
    }
    EXPECT_EQ(shown[0]->text->color, Tags().redInk);
    EXPECT_EQ(shown[1]->text->color, Tags().blackInk);
    // No two tags overlap, a cover's and its attack's above all.
    const float scale = Tags().canvas->ScaleFactor();
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const engine::Vector2 d = glm::abs(OnScreen(*shown[i]) - OnScreen(*shown[j]));
            EXPECT_TRUE(d.x >= content::TableHudLayout::TAG_WIDTH * scale ||
                        d.y >= content::TableHudLayout::TAG_HEIGHT * scale)
                << shown[i]->text->GetText() << " and " << shown[j]->text->GetText() << ": " << d.x << ", " << d.y;
        }

    table->ResetAllTable();
    Tags().Refresh();
    ASSERT_EQ(Shown().size(), 1u) << "the trump's alone";
    EXPECT_EQ(Shown()[0]->text->GetText(), TableCardTags::Label(*trump));

    while (dealer->CardInColoda.Count() > 0)
        dealer->RemoveCardFromColoda(dealer->CardInColoda.First().first);
    Tags().Refresh();
    EXPECT_TRUE(Shown().empty()) << "the trump has been dealt";
}

} // namespace
