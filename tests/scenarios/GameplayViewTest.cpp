// The gameplay scene as the player sees it: the match wired to the dugout, the soldier and the card pictures,
// and from the play pose a view in which the soldier's face, his cards, the table's cards, the deck with its
// trump, the pile and the knife all show, at every aspect from 5:4 to 21:9 the knife, the pot, the lantern, the
// deck and the whole hand are on the screen, the fanned hand reads along the bottom of the screen, no card of
// the hand dips into the table, and every card of a full hand can be picked up without touching the knife.
#include "tests/support/MatchFixture.h"
#include "tests/support/MatchStandIns.h"

#include "content/scenes/SampleSceneArt.h"
#include "content/textures/CardArt.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioManager.h"
#include "game/autoplay/TablePlayer.h"
#include "game/match/EnemyCardSortState.h"
#include "game/match/PlayerCardSortState.h"
#include "game/match/PlayerTurnState.h"
#include "game/props/Lamp.h"
#include "game/props/Meds.h"
#include "game/render/PixelizeEffect.h"
#include "game/shared/CardRow.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/SoldierAnimation.h"
#include "game/soldier/SoldierPoseDriver.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

using namespace Vorlo::Root::Durak;
using engine::Vector2;
using engine::Vector3;
using CT = CardTypes;
using MT = MastTypes;

constexpr int BLOCK_ROWS = 144;     // the pixelated screen's rows
constexpr float MIN_INDEX_ROWS = 8; // the top third of a hand card (its corner index), in those rows

class GameplayView : public testing_support::MatchFixture {
protected:
    GameplayView() { withArt = true; } // the match in the dugout, with the soldier and the card pictures
    // The camera at its play pose and the hand anchors where the opening hangs them, without an opening.
    void Prepare() {
        Load();
        ActivateController();
        PlacePlayView();
        FillDeck(3);
        GameRules::Toose = MT::SPADE;
    }
    // Deals `count` cards into the hand and lays it out around the anchor of the player's turn or the other.
    void LayHand(int count, bool playersTurn) {
        for (int i = 0; i < count; ++i) {
            const CardTypes rank = CardTypes(1 + i % 13);
            const MastTypes suit = MastTypes(i % 4);
            CardHandler* card = MakeCard(rank, suit);
            card->SetFaceSprite(content::CardFaceSprite(rank, suit)); // the quad the hand shows
            dealer->PlayerHandle.CardsInHand.push_back(card);
        }
        for (CardHandler* c : dealer->PlayerHandle.CardsInHand)
            c->SetLayer(MatchLayers::Card());
        dealer->IsPlayerTurn = playersTurn;
        dealer->StartTask(dealer->GetState<PlayerCardSortState>()->Enter());
        Frames(20); // the 0.1 s moves settle
    }
    [[nodiscard]] Vector3 Screen(const Vector3& world) const { return dealer->_camera->WorldToScreenPoint(world); }
    [[nodiscard]] bool OnScreen(const Vector3& world, float margin = 0.0f) const {
        const Vector3 s = Screen(world);
        const Vector2 size = eng->ScreenSize();
        return s.z > 0 && s.x >= margin * size.x && s.x <= (1 - margin) * size.x && s.y >= margin * size.y &&
               s.y <= (1 - margin) * size.y;
    }
    [[nodiscard]] float BlockRows(float pixels) const { return pixels * float(BLOCK_ROWS) / eng->ScreenSize().y; }
    [[nodiscard]] const engine::Collider& Knife() const {
        return *dealer->KnifeObject->GetComponent<engine::BoxCollider>();
    }
};

TEST_F(GameplayView, TheMatchPlaysInTheDugoutWithTheSoldierAndTheCardPictures) {
    Load();
    const auto parentNamed = [](const engine::Transform& t, const char* name) {
        for (const engine::Transform* p = t.Parent(); p; p = p->Parent())
            if (p->Object().Name() == name) return true;
        return false;
    };
    // The dugout's table, spots and knife.
    EXPECT_EQ(dealer->table->Object().Name(), "TableTop");
    EXPECT_TRUE(parentNamed(dealer->table->GetTransform(), "Dugout"));
    EXPECT_EQ(dealer->colodaPosition->Object().Name(), "DeckSpot");
    EXPECT_EQ(dealer->droppedColoda->Name(), "BeatenPileSpot");
    EXPECT_EQ(dealer->KnifeObject->Name(), "Knife");
    EXPECT_EQ(dealer->KnifeObject->Layer(), MatchLayers::Knife());
    // The soldier: his Animator knows the match's names, and the match's row of his cards is in his hands.
    auto* pose = dealer->enemyAnimator->Object().GetComponent<Vorlo::SoldierPoseDriver>();
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(&dealer->enemyObject->GetTransform(), pose->joints.cardRow);
    for (const char* move : {SoldierAnimation::LAY_CARD, SoldierAnimation::SWEEP_TABLE, SoldierAnimation::BEATEN_PILE,
                             SoldierAnimation::KNIFE_TAP})
        EXPECT_NE(dealer->enemyAnimator->FindState(move), nullptr) << move;
    // Every face and both backs are the generated pictures at a real card's size, never the missing checker.
    ASSERT_EQ(dealer->cardStorageShuffle->Cards.size(), 36u);
    for (const auto& card : dealer->cardStorageShuffle->Cards) {
        const engine::Sprite& s = *card->CardSprite;
        ASSERT_NE(s.texture, nullptr);
        EXPECT_FALSE(s.texture->IsFallback());
        EXPECT_EQ(s.name, content::CardFaceResource(card->Identifier->cardType, card->Identifier->mastType));
        EXPECT_NEAR(s.Size().x, 0.063f, 1e-5f);
        EXPECT_NEAR(s.Size().y, 0.088f, 1e-5f);
    }
    ASSERT_GE(dealer->BackgroundSprites.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(dealer->BackgroundSprites[std::size_t(i)]->name, content::CardBackResource(i));
        EXPECT_FALSE(dealer->BackgroundSprites[std::size_t(i)]->texture->IsFallback());
    }
    // A card object takes the lamp's light, face and back; the pixelation is on.
    ActivateController();
    CardHandler* card = MakeCard(CT::ACE, MT::SPADE);
    ASSERT_NE(card->cardSprite->material, nullptr);
    EXPECT_EQ(card->cardSprite->material->shader, engine::ShaderNames::SPRITE_LIT);
    EXPECT_EQ(card->backgroundSprite->material, card->cardSprite->material);
    auto* pixelize = scene().FindFirst<PixelizeEffect>();
    ASSERT_NE(pixelize, nullptr);
    EXPECT_NE(pixelize->Feature(), nullptr);
}

// The soldier's knock on the table, when he answers the player's knife, is heard as the knife: its event
// raises the knife sound, which plays a second later, on the knock.
TEST_F(GameplayView, TheSoldiersKnockSoundsTheKnife) {
    Load();
    ActivateController();
    engine::NullMixer& mixer = nullBackend->Recorder();
    dealer->enemyAnimator->Play(SoldierAnimation::KNIFE_TAP);
    Frames(30);
    EXPECT_EQ(mixer.CountPlayed(SoundEffects::KNIFE), 0) << "not before the knock";
    Frames(60);
    EXPECT_EQ(mixer.CountPlayed(SoundEffects::KNIFE), 1);
}

// The match's tests play on stand-ins for the dugout: what their pointer rays meet, the dugout must have in
// the same place, or a rule that passes there fails in the game.
TEST_F(GameplayView, TheStandInsOfTheMatchTestsStandWhereTheDugoutsPiecesStand) {
    Load();
    const content::MatchStage standIns = testing_support::BuildMatchStandIns(scene());
    const auto sameBox = [](const engine::Collider& art, const engine::Collider& standIn, const char* what) {
        const engine::WorldBox a = art.GetWorldBox(), b = standIn.GetWorldBox();
        EXPECT_LT(glm::distance(a.center, b.center), 1e-3f) << what;
        for (int axis = 0; axis < 3; ++axis) {
            // The same edge along the same line, whichever way the axis points.
            EXPECT_GT(std::abs(glm::dot(a.axes[axis], b.axes[axis])), 0.9999f) << what << " axis " << axis;
            EXPECT_NEAR(a.halfExtents[axis], b.halfExtents[axis], 1e-3f) << what << " axis " << axis;
        }
    };
    sameBox(*dealer->table, *standIns.tableTop, "the table top");
    sameBox(*dealer->KnifeObject->GetComponent<engine::BoxCollider>(),
            *standIns.knife->GetComponent<engine::BoxCollider>(), "the knife");
    EXPECT_EQ(standIns.knife->Layer(), dealer->KnifeObject->Layer());
    engine::SceneObject& lamp = scene().FindFirst<Lamp>()->Object(); // the props the rig outlines: the art's
    engine::SceneObject& pot = scene().FindFirst<Meds>()->Object();
    for (const auto& [a, b, what] :
         {std::tuple{&lamp, standIns.lamp, "the lamp"}, std::tuple{&pot, standIns.medicaments, "the pot"}}) {
        sameBox(*a->GetComponent<engine::BoxCollider>(), *b->GetComponent<engine::BoxCollider>(), what);
        EXPECT_EQ(a->Layer(), b->Layer()) << what;
    }
    const auto* lampBody = lamp.GetComponent<engine::Rigidbody>();
    EXPECT_NEAR(lampBody->RopeLength(), standIns.lampBody->RopeLength(), 1e-4f);
    EXPECT_LT(glm::distance(lampBody->RopeAnchorWorld(), standIns.lampBody->RopeAnchorWorld()), 1e-4f);
    const auto samePose = [](const engine::Transform& art, const engine::Transform& standIn, float within,
                             const char* what) {
        EXPECT_LT(glm::distance(art.Position(), standIn.Position()), within) << what;
        EXPECT_TRUE(engine::SameRotation(art.Rotation(), standIn.Rotation())) << what;
    };
    samePose(*dealer->colodaPosition, *standIns.deckSpot, 1e-5f, "the deck");
    samePose(dealer->droppedColoda->GetTransform(), *standIns.beatenPileSpot, 1e-5f, "the beaten pile");
    samePose(dealer->enemyObject->GetTransform(), *standIns.enemyCardRow, 0.01f, "the soldier's card row");
    for (const char* move : {SoldierAnimation::LAY_CARD, SoldierAnimation::SWEEP_TABLE, SoldierAnimation::BEATEN_PILE,
                             SoldierAnimation::KNIFE_TAP})
        EXPECT_NE(standIns.enemyAnimator->FindState(move), nullptr) << move;
}

// After the real opening and deal (hints off), at the player's first turn.
TEST_F(GameplayView, FromThePlayPoseTheSoldierTheTableTheTrumpAndAReadableHandAllShow) {
    Load();
    StartMatch();
    for (int i = 0; i < 3000 && !(dealer->IsCurrent<PlayerTurnState>() && !dealer->IsTranslating()); ++i)
        Frames(1);
    Frames(30);
    ASSERT_TRUE(dealer->IsCurrent<PlayerTurnState>());
    ASSERT_EQ(dealer->PlayerHandle.CardsInHand.size(), 6u);

    const auto* pose = dealer->enemyAnimator->Object().GetComponent<Vorlo::SoldierPoseDriver>();
    const Vector3 head = pose->joints.head->Position();
    EXPECT_TRUE(OnScreen(head + Vector3(0, 0.08f, 0), 0.02f)) << "the soldier's face";
    EXPECT_GT(Screen(head).y, 0.7f * eng->ScreenSize().y) << "his face in the upper part of the view";
    for (CardHandler* c : dealer->EnemyHandle.CardsInHand)
        EXPECT_TRUE(OnScreen(c->GetTransform().Position(), 0.02f)) << "his cards";
    const CardHandler* trump = dealer->CardInColoda.First().second;
    EXPECT_TRUE(OnScreen(trump->GetTransform().Position(), 0.02f)) << "the trump";
    EXPECT_TRUE(OnScreen(dealer->colodaPosition->Position(), 0.02f)) << "the deck";
    EXPECT_TRUE(OnScreen(dealer->droppedColoda->GetTransform().Position(), 0.02f)) << "the beaten pile";
    EXPECT_TRUE(OnScreen(Knife().GetWorldBox().center)) << "the knife";

    // The hand: each card's corner index (its top third) on the screen and tall enough to read in blocks, and
    // every card below the table's row of cards, so that the hand never hides the cards in play.
    float handTop = 0.0f;
    for (const CardHandler* c : dealer->PlayerHandle.CardsInHand) {
        const auto corners = c->cardSprite->WorldCorners(); // bottom-left, bottom-right, top-right, top-left
        const Vector3 topLeft = corners[3], indexFoot = corners[3] + (corners[0] - corners[3]) / 3.0f;
        EXPECT_TRUE(OnScreen(topLeft) && OnScreen(indexFoot)) << c->AttachedCard->Identifier->ToString();
        EXPECT_GE(BlockRows(Screen(topLeft).y - Screen(indexFoot).y), MIN_INDEX_ROWS)
            << c->AttachedCard->Identifier->ToString();
        for (const Vector3& corner : corners)
            handTop = std::max(handTop, Screen(corner).y);
    }
    const Vector3 rowNearEdge = dealer->_gameTable->GetTransform().Position() - Vector3(0, 0, 0.044f + 0.03f);
    EXPECT_GT(Screen(rowNearEdge).y, handTop) << "the nearest defence card shows above the hand";
}

// The eight corners of a box.
std::array<Vector3, 8> Corners(const engine::WorldBox& box) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[std::size_t(i)] = box.center + box.axes[0] * box.halfExtents.x * (i & 1 ? 1.0f : -1.0f) +
                                  box.axes[1] * box.halfExtents.y * (i & 2 ? 1.0f : -1.0f) +
                                  box.axes[2] * box.halfExtents.z * (i & 4 ? 1.0f : -1.0f);
    return corners;
}

// A drawn mesh's local bounds, placed in the world.
engine::WorldBox MeshBox(const engine::MeshRenderer& r) {
    const Vector3 lo = r.mesh->BoundsMin(), hi = r.mesh->BoundsMax();
    return engine::WorldBox::FromMatrix(r.GetTransform().LocalToWorldMatrix(), (lo + hi) * 0.5f, hi - lo);
}

// From 5:4 to 21:9 everything the player plays with stays whole on the screen at his first turn: the knife
// (the only way to end a turn), the pot of medicaments, the storm lantern, the deck with its trump and every
// card of his hand. The view is framed at 16:9; a narrower screen keeps its width and a wider one its height.
TEST_F(GameplayView, AtEveryAspectTheKnifeThePotTheLanternTheDeckAndTheWholeHandAreOnScreen) {
    const Vector2 screens[] = {{1280, 1024}, {1024, 768}, {800, 600}, {1280, 720}, {1920, 1080}, {2560, 1080}};
    for (const Vector2& size : screens) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        nullBackend->SetScreenSize(size);
        Load();
        StartMatch();
        for (int i = 0; i < 3000 && !(dealer->IsCurrent<PlayerTurnState>() && !dealer->IsTranslating()); ++i)
            Frames(1);
        Frames(30);
        ASSERT_TRUE(dealer->IsCurrent<PlayerTurnState>());
        const auto whole = [&](const auto& points, const char* what) {
            for (const Vector3& p : points)
                EXPECT_TRUE(OnScreen(p, 0.005f)) << what << " at " << Screen(p).x << ", " << Screen(p).y;
        };
        whole(Corners(Knife().GetWorldBox()), "the knife");
        engine::SceneObject* pot = scene().FindObject("Medicaments");
        ASSERT_NE(pot, nullptr);
        whole(Corners(pot->GetComponent<engine::BoxCollider>()->GetWorldBox()), "the pot");
        engine::SceneObject* lantern = scene().FindObject("OilLamp");
        ASSERT_NE(lantern, nullptr);
        whole(Corners(MeshBox(*lantern->GetComponent<engine::MeshRenderer>())), "the lantern");
        ASSERT_FALSE(dealer->CardInColoda.Entries().empty());
        for (const auto& [id, card] : dealer->CardInColoda.Entries())
            whole(card->cardSprite->WorldCorners(), "the deck");
        ASSERT_EQ(dealer->PlayerHandle.CardsInHand.size(), 6u);
        for (const CardHandler* card : dealer->PlayerHandle.CardsInHand)
            whole(card->cardSprite->WorldCorners(), "the hand");
    }
}

// Over the table's top no card of the hand lies below it, whatever its size and whichever anchor it hangs at.
TEST_F(GameplayView, TheHandNeverDipsIntoTheTable) {
    for (const int count : {1, 2, 6, 10, 18})
        for (const bool playersTurn : {true, false}) {
            SCOPED_TRACE(testing::Message() << count << " cards, " << (playersTurn ? "the player's turn" : "waiting"));
            Prepare();
            LayHand(count, playersTurn);
            const engine::WorldBox slab = dealer->table->GetWorldBox();
            const float surface = slab.center.y + slab.halfExtents.y;

            for (const CardHandler* c : dealer->PlayerHandle.CardsInHand) {
                const auto corners = c->cardSprite->WorldCorners();
                for (int i = 0; i <= 4; ++i)
                    for (int j = 0; j <= 4; ++j) {
                        const float u = float(i) / 4.0f, v = float(j) / 4.0f;
                        const Vector3 bottom = corners[0] + (corners[1] - corners[0]) * u;
                        const Vector3 point = bottom + (corners[3] - corners[0]) * v;
                        const Vector3 local = point - slab.center;
                        const bool overTable =
                            std::abs(local.x) <= slab.halfExtents.x && std::abs(local.z) <= slab.halfExtents.z;
                        if (overTable) {
                            ASSERT_GT(point.y, surface) << c->AttachedCard->Identifier->ToString();
                        }
                    }
            }
        }
}

// The soldier holds the row the opponent's hand lays out: the layout tells his row's anchor which cards it
// holds, where they lie; and in the story ending, as he falls, his cards go down with him to the floor
// by his seat instead of hanging in the air over the table.
TEST_F(GameplayView, TheSoldierHoldsHisRowAndInTheStoryEndingItGoesDownWithHim) {
    Prepare();
    GiveEnemy({{CT::SIX, MT::HEART},
               {CT::SEVEN, MT::CLUB},
               {CT::NINE, MT::DIAMOND},
               {CT::JACK, MT::HEART},
               {CT::ACE, MT::SPADE}});
    dealer->StartTask(dealer->GetState<EnemyCardSortState>()->Enter());
    Frames(20);
    const engine::Transform& anchor = dealer->enemyObject->GetTransform();
    const auto* row = dealer->enemyObject->GetComponent<CardRow>();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->Count(), 5);
    const engine::WorldBox slab = dealer->table->GetWorldBox();
    const float surface = slab.center.y + slab.halfExtents.y;
    for (int i = 0; i < 5; ++i) {
        const Vector3 at = dealer->EnemyHandle.CardsInHand[std::size_t(i)]->GetTransform().Position();
        EXPECT_LT(glm::length(at - anchor.TransformPoint(row->Centre(i))), 1e-3f) << i;
        EXPECT_GT(at.y, surface + 0.05f) << "held up over the table";
    }

    dealer->enemyAnimator->SetTrigger(SoldierAnimation::IS_DEAD);
    Frames(60 * 4);
    const auto* pose = dealer->enemyAnimator->Object().GetComponent<Vorlo::SoldierPoseDriver>();
    ASSERT_TRUE(pose->IsDown());
    const Vector3 seat = pose->joints.root->Position();
    for (const CardHandler* card : dealer->EnemyHandle.CardsInHand) {
        const Vector3 at = card->GetTransform().Position();
        EXPECT_LT(at.y, seat.y + 0.03f) << "on the floor";
        EXPECT_GT(at.y, seat.y) << "not through it";
        EXPECT_LT(glm::length(Vector3(at.x - seat.x, 0, at.z - seat.z)), 0.8f) << "by his seat";
    }
}

// A card picked up jumps to the table behind it on the screen; there it must neither miss the table nor
// touch the knife, or it drops straight back into the hand.
TEST_F(GameplayView, EveryCardOfAFullHandCanBePickedUpAndHeldOverTheTable) {
    Prepare();
    GiveEnemy({{CT::SEVEN, MT::DIAMOND}, {CT::EIGHT, MT::DIAMOND}});
    GivePlayer({{CT::SIX, MT::HEART},
                {CT::SEVEN, MT::CLUB},
                {CT::NINE, MT::DIAMOND},
                {CT::JACK, MT::HEART},
                {CT::KING, MT::CLUB},
                {CT::ACE, MT::SPADE}});
    GameRules::PlayerAttack = true;
    for (CardHandler* c : dealer->PlayerHandle.CardsInHand)
        c->SetLayer(MatchLayers::Card());
    dealer->StartTask(dealer->SetState(dealer->GetState<PlayerTurnState>()));
    for (int i = 0; i < 600 && dealer->IsTranslating(); ++i)
        Frames(1);
    Frames(30);
    const Vorlo::Bot::TablePlayer eye(*eng, *dealer, 1);
    engine::Input& input = eng->GetInput();
    const std::vector<CardHandler*> hand = dealer->PlayerHandle.CardsInHand;
    for (CardHandler* card : hand) {
        SCOPED_TRACE(card->AttachedCard->Identifier->ToString());
        const std::optional<Vector2> at = eye.PickPoint(*card);
        ASSERT_TRUE(at) << "no visible part of the card";
        input.FeedPointer(*at);
        for (int i = 0; i < 60 && (dealer->SelectedCard() != card || card->IsSelectRunning()); ++i)
            Frames(1);
        ASSERT_EQ(dealer->SelectedCard(), card);
        input.FeedMouseButton(engine::MouseButton::Left, true);
        Frames(6); // several physics steps: a touch of the knife would have dropped it by now
        EXPECT_EQ(dealer->CardInHand, card);
        EXPECT_FALSE(engine::BoxesOverlap(card->Object().GetComponent<engine::BoxCollider>()->GetWorldBox(),
                                          Knife().GetWorldBox()));
        // Put it back ("Cancel") before letting go, so that nothing is laid.
        input.FeedMouseButton(engine::MouseButton::Right, true);
        Frames(1);
        input.FeedMouseButton(engine::MouseButton::Right, false);
        input.FeedMouseButton(engine::MouseButton::Left, false);
        input.FeedPointer(eye.RestPoint());
        Frames(30);
        ASSERT_EQ(dealer->CardInHand, nullptr);
    }
}

} // namespace
