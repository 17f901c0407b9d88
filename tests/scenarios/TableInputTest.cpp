// The table input as a player meets it: a position is laid out by hand in the real gameplay scene, and the
// pointer and the mouse buttons are fed through the engine's input, frame by frame. Where to point comes
// from the camera (TablePlayer's screen queries), as a person's eye would find it.
#include "tests/support/MatchFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Layers.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/autoplay/TablePlayer.h"
#include "game/camera/CameraController.h"
#include "game/input/PadMenuFocus.h"
#include "game/input/PadPrompts.h"
#include "game/input/PadTableFocus.h"
#include "game/match/BeatedState.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/PlayerTakeCardsState.h"
#include "game/match/PlayerTurnState.h"
#include "game/props/Lamp.h"
#include "game/props/LightSwitcher.h"
#include "game/props/MedicamentsBuff.h"
#include "game/props/Meds.h"
#include "game/screens/GameMenuManager.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"
#include "game/table/GamepadInput.h"
#include "game/table/KnifeLight.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using engine::Vector2;
using engine::Vector3;
using testing_support::MatchFixture;
using CT = CardTypes;
using MT = MastTypes;

class TableInput : public MatchFixture {
protected:
    // The controller with the camera at its play pose and the hand anchors where the opening hangs them; the
    // deck keeps a few cards so that nothing ends the match.
    void Prepare() {
        Load();
        ActivateController();
        PlacePlayView();
        FillDeck(3);
        GameRules::Toose = MT::SPADE;
        eye = std::make_unique<Vorlo::Bot::TablePlayer>(*eng, *dealer, 1);
    }
    // The player's turn, entered as the state machine enters it; returns once the hand has been laid out,
    // or with the state that followed at once (a covered defence hands over by itself).
    const State* PlayersTurn(bool attacking) {
        GameRules::PlayerAttack = attacking;
        for (CardHandler* c : dealer->PlayerHandle.CardsInHand)
            c->SetLayer(MatchLayers::Card()); // as the deal puts them there: where the pointer picks
        dealer->StartTask(dealer->SetState(dealer->GetState<PlayerTurnState>()));
        for (int i = 0; i < 600 && dealer->IsTranslating(); ++i)
            Frames(1);
        for (int i = 0; i < 30; ++i) { // the hand's moves and the table's slides settle
            Frames(1);
            if (!dealer->IsCurrent<PlayerTurnState>()) return dealer->CurrentState();
        }
        return dealer->CurrentState();
    }

    void Point(Vector2 at) { eng->GetInput().FeedPointer(at); }
    void Left(bool down) { eng->GetInput().FeedMouseButton(engine::MouseButton::Left, down); }
    Vector2 PickPoint(const CardHandler* card) {
        const std::optional<Vector2> at = eye->PickPoint(*card);
        EXPECT_TRUE(at) << "no visible part of the card";
        return at.value_or(Vector2(0, 0));
    }
    Vector2 ScreenOf(const Vector3& world) {
        const Vector3 s = dealer->_camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Points at a hand card until it has lifted, then presses there: the card is held from the next frame.
    void PickUp(CardHandler* card) {
        Point(PickPoint(card));
        for (int i = 0; i < 60 && (dealer->SelectedCard() != card || card->IsSelectRunning()); ++i)
            Frames(1);
        ASSERT_EQ(dealer->SelectedCard(), card);
        Left(true);
        Frames(1);
        ASSERT_EQ(dealer->CardInHand, card);
    }
    // Moves the held card to a screen point over a few frames, as a hand would.
    void DragTo(Vector2 to) {
        const Vector2 from = eng->GetInput().PointerPosition();
        for (int i = 1; i <= 8; ++i) {
            Point(from + (to - from) * (float(i) / 8.0f));
            Frames(1);
        }
    }
    bool InHand(const CardHandler* card) const {
        const auto& hand = dealer->PlayerHandle.CardsInHand;
        return std::find(hand.begin(), hand.end(), card) != hand.end();
    }
    // Rests the pointer on the knife for a frame and clicks.
    void ClickKnife(bool rest = true) {
        const std::optional<Vector2> at = eye->KnifePoint();
        ASSERT_TRUE(at);
        Point(*at);
        if (rest) Frames(1);
        Left(true);
        Frames(1);
        Left(false);
        Frames(1);
    }

    std::unique_ptr<Vorlo::Bot::TablePlayer> eye; // only its screen queries: where a person would point
};

// A quick click: the pointer reaches the knife and the button goes down in the same frame. The knife answers
// only once the pointer has rested on it for a frame, so the click waits for that; it counts then if the
// pointer is still on the knife, and nothing happens if it has moved on.
TEST_F(TableInput, AQuickClickOnTheKnifeCountsOnceThePointerHasRestedOnIt) {
    for (const bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "the pointer stays on the knife" : "the pointer moves on before the rest is over");
        Prepare();
        GivePlayer({{CT::SIX, MT::HEART}, {CT::NINE, MT::CLUB}});
        GiveEnemy({{CT::SEVEN, MT::DIAMOND}, {CT::EIGHT, MT::DIAMOND}});
        GameRules::PlayerAttack = true;
        Attack(CT::SEVEN, MT::HEART); // the player's attack, not yet answered
        Point(eye->RestPoint());      // away from the knife for the whole turn so far
        PlayersTurn(true);

        const std::optional<Vector2> knife = eye->KnifePoint();
        ASSERT_TRUE(knife);
        Point(*knife);
        Left(true);
        Frames(1);
        EXPECT_FALSE(dealer->IsTranslating()) << "no rest yet: the click waits";
        Left(false);
        if (!stays) Point(eye->RestPoint());
        Frames(1);
        EXPECT_EQ(dealer->IsTranslating(), stays);
        Frames(3);
        EXPECT_EQ(dealer->IsCurrent<EnemyTurnState>(), stays);
        EXPECT_EQ(dealer->IsCurrent<PlayerTurnState>(), !stays);
    }
}

// The knife lights while the pointer rests on it and a click would end the turn: over an open attack, not
// with an empty table, not while the pause menu is open, and no more once the turn has passed.
TEST_F(TableInput, TheKnifeLightsUnderThePointerOnlyWhileAClickWouldEndTheTurn) {
    withArt = true; // the light is the dugout knife's own
    Prepare();
    GivePlayer({{CT::SIX, MT::HEART}, {CT::NINE, MT::CLUB}});
    GiveEnemy({{CT::SEVEN, MT::DIAMOND}, {CT::EIGHT, MT::DIAMOND}});
    PlayersTurn(true); // nothing on the table yet
    KnifeLight& light = *dealer->_knifeLight;
    const engine::MeshRenderer& knife = *light.knifeRenderer;
    const std::optional<Vector2> onKnife = eye->KnifePoint();
    ASSERT_TRUE(onKnife);
    const auto shown = [&] { return light.IsLit() && knife.materials.size() == 2; }; // the rim drawn over it

    Point(*onKnife);
    Frames(2);
    EXPECT_FALSE(light.IsLit()) << "an empty table: the knife would end nothing";

    GameRules::PlayerAttack = true;
    Attack(CT::SIX, MT::CLUB);
    Frames(1);
    EXPECT_TRUE(shown());
    eng->StepSeconds(KnifeLight::FADE_TIME + 0.05);
    EXPECT_EQ(knife.GetMaterial()->GetColor(engine::MaterialProperties::EMISSION_COLOR), light.glow);

    Point(eye->RestPoint());
    Frames(1);
    EXPECT_FALSE(light.IsLit());
    EXPECT_EQ(knife.materials.size(), 1u);

    Point(*onKnife);
    PlayerConfig::GamePaused = true;
    Frames(2);
    EXPECT_FALSE(light.IsLit()) << "the pause menu is open";
    PlayerConfig::GamePaused = false;
    Frames(1);
    ASSERT_TRUE(shown());

    Left(true); // the click ends the attack: the light goes out with the turn
    Frames(1);
    Left(false);
    EXPECT_TRUE(dealer->IsTranslating());
    EXPECT_FALSE(light.IsLit());
    eng->StepSeconds(KnifeLight::FADE_TIME + 0.05);
    EXPECT_EQ(knife.GetMaterial()->GetColor(engine::MaterialProperties::EMISSION_COLOR).r, 0.0f);
}

// The knife's outcomes: whose turn, whether every attack is covered, and an empty table.
struct KnifeCase {
    const char* name;
    bool attacking;
    int attacks;  // on the table
    bool covered; // every attack covered
    bool click;   // the knife is clicked
    int expected; // 0 the player's turn stays, 1 the opponent's turn, 2 the beaten pile, 3 the player takes
};

class KnifeOutcomes : public TableInput, public ::testing::WithParamInterface<KnifeCase> {};

TEST_P(KnifeOutcomes, TheKnifeEndsThePlayersPartOfTheTurn) {
    const KnifeCase& c = GetParam();
    Prepare();
    GivePlayer({{CT::SIX, MT::CLUB}, {CT::NINE, MT::CLUB}, {CT::ACE, MT::HEART}});
    GiveEnemy({{CT::SIX, MT::DIAMOND}, {CT::EIGHT, MT::DIAMOND}, {CT::ACE, MT::DIAMOND}});
    GameRules::PlayerAttack = c.attacking;
    for (int i = 0; i < c.attacks; ++i) {
        CardHandler* attack = Attack(CardTypes(int(CT::SEVEN) + i), MT::HEART);
        if (c.covered) Defend(attack, CT::KING, MT::HEART);
    }
    Point(eye->RestPoint());
    const State* next = PlayersTurn(c.attacking);
    if (next == dealer->GetState<PlayerTurnState>() && c.click) {
        ClickKnife();
        for (int i = 0; i < 5 && dealer->IsCurrent<PlayerTurnState>(); ++i)
            Frames(1);
        next = dealer->CurrentState();
    }
    const State* expected[] = {dealer->GetState<PlayerTurnState>(), dealer->GetState<EnemyTurnState>(),
                               dealer->GetState<BeatedState>(), dealer->GetState<PlayerTakeCardsState>()};
    EXPECT_EQ(next, expected[c.expected]) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnifeOutcomes,
    ::testing::Values(KnifeCase{"attack open: the opponent answers", true, 1, false, true, 1},
                      KnifeCase{"attack covered: to the beaten pile", true, 1, true, true, 2},
                      KnifeCase{"defence open: the player takes", false, 2, false, true, 3},
                      KnifeCase{"defence covered: the opponent goes on without a click", false, 1, true, false, 1},
                      KnifeCase{"empty table: nothing happens", true, 0, false, true, 0}),
    [](const ::testing::TestParamInfo<KnifeCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(TableInput, ACoverOverACardItCannotBeatIsRefusedAndTheCardIsBackInTheHandNextFrame) {
    Prepare();
    GivePlayer({{CT::SIX, MT::HEART}, {CT::JACK, MT::HEART}, {CT::NINE, MT::CLUB}});
    GiveEnemy({{CT::SIX, MT::DIAMOND}});
    GameRules::PlayerAttack = false;
    CardHandler* attack = Attack(CT::TEN, MT::HEART); // the opponent's attack
    PlayersTurn(false);
    CardHandler* low = dealer->PlayerHandle.CardsInHand[0]; // the six of hearts cannot beat the ten
    ASSERT_EQ(low->AttachedCard->Identifier->cardType, CT::SIX);

    PickUp(low);
    DragTo(ScreenOf(attack->GetTransform().Position()));
    Left(false);
    Frames(1);
    EXPECT_TRUE(table->DefendingCards.empty());
    EXPECT_EQ(dealer->CardInHand, low) << "a refused card stays held for the frame of the release";
    Frames(1);
    EXPECT_EQ(dealer->CardInHand, nullptr);
    EXPECT_TRUE(InHand(low));
    EXPECT_TRUE(low->CheckSelected);
    Point(eye->RestPoint());
    Frames(30);
    EXPECT_LT(glm::distance(low->GetTransform().Position(), low->OldPositionInHand), 1e-3f);

    // The jack of hearts beats it: the cover is laid and leaves the hand.
    CardHandler* jack = nullptr;
    for (CardHandler* c : dealer->PlayerHandle.CardsInHand)
        if (c->AttachedCard->Identifier->cardType == CT::JACK) jack = c;
    ASSERT_NE(jack, nullptr);
    PickUp(jack);
    DragTo(ScreenOf(attack->GetTransform().Position()));
    Left(false);
    Frames(1);
    ASSERT_EQ(table->DefendingCards.size(), 1u);
    EXPECT_EQ(table->DefendingCards.front(), jack);
    EXPECT_FALSE(InHand(jack));
    EXPECT_EQ(dealer->CardInHand, nullptr);
}

TEST_F(TableInput, AHeldCardDropsBackAtOnceOffTheTableOrBeyondReach) {
    Prepare();
    GivePlayer({{CT::SIX, MT::HEART}, {CT::SEVEN, MT::CLUB}, {CT::NINE, MT::CLUB}});
    GiveEnemy({{CT::SIX, MT::DIAMOND}});
    PlayersTurn(true);
    CardHandler* card = dealer->PlayerHandle.CardsInHand[1];
    const Vector3 tableMiddle = table->GetTransform().Position();

    PickUp(card);
    DragTo(ScreenOf(tableMiddle));
    EXPECT_EQ(dealer->CardInHand, card) << "over the table within reach the card follows the pointer";
    EXPECT_LT(glm::distance(card->GetTransform().Position(), tableMiddle), 0.05f);
    Point(eye->RestPoint()); // above the table: the ray meets the wall, not the table top
    Frames(1);
    EXPECT_EQ(dealer->CardInHand, nullptr);
    EXPECT_TRUE(InHand(card));
    Left(false);
    Frames(30);

    // The camera backs away until the table top lies more than 5 units along the ray.
    PickUp(card);
    engine::Transform& rig = dealer->cameraPrediction->GetTransform();
    rig.SetPosition(rig.Position() - rig.Forward() * 6.0f);
    const Vector2 far = ScreenOf(tableMiddle);
    const engine::Ray ray{dealer->_camera->GetTransform().Position(), dealer->_camera->ScreenPointToRay(far).direction};
    ASSERT_TRUE(dealer->table->Raycast(ray, 100.0f)) << "the table is still under the pointer";
    Point(far);
    Frames(1);
    EXPECT_EQ(dealer->CardInHand, nullptr);
    EXPECT_TRUE(InHand(card));
    Left(false);
}

TEST_F(TableInput, ThePauseDropsAHeldCardAndPicksNothingWhileTheHandTrembles) {
    Prepare();
    GivePlayer({{CT::SIX, MT::HEART}, {CT::SEVEN, MT::CLUB}, {CT::NINE, MT::CLUB}});
    GiveEnemy({{CT::SIX, MT::DIAMOND}});
    PlayersTurn(true);
    CardHandler* card = dealer->PlayerHandle.CardsInHand[1];
    PickUp(card);
    DragTo(ScreenOf(table->GetTransform().Position()));
    ASSERT_EQ(dealer->CardInHand, card);

    PlayerConfig::GamePaused = true;
    Frames(1);
    EXPECT_EQ(dealer->CardInHand, nullptr);
    EXPECT_TRUE(InHand(card));
    Left(false);
    Frames(30); // the card is back in its place
    CardHandler* other = dealer->PlayerHandle.CardsInHand[0];
    Point(PickPoint(other));
    std::vector<float> tremor;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_EQ(dealer->SelectedCard(), nullptr) << "nothing is picked while paused";
        const Vector3 d = other->cardSprite->GetTransform().Position() - other->Visual().Position();
        tremor.push_back(glm::dot(d, other->cardSprite->GetTransform().Up()));
    }
    EXPECT_NE(tremor.front(), tremor.back()) << "the hand trembles while paused";
    PlayerConfig::GamePaused = false;
    Frames(15);
    EXPECT_EQ(dealer->SelectedCard(), other) << "after the pause the card under the pointer lifts";
}

TEST_F(TableInput, CancelPutsAHeldCardBackOnceAndTheCancelPlateShowsOnlyWhileACardIsHeld) {
    Prepare();
    GivePlayer({{CT::SIX, MT::HEART}, {CT::SEVEN, MT::CLUB}, {CT::NINE, MT::CLUB}});
    GiveEnemy({{CT::SIX, MT::DIAMOND}});
    PlayersTurn(true);
    GamepadInput* gamepad = GamepadInput::Instance();
    ASSERT_TRUE(gamepad && gamepad->cancelButton);
    EXPECT_FALSE(gamepad->cancelButton->ActiveSelf());

    eng->GetInput().FeedMouseButton(engine::MouseButton::Right, true); // no card held: nothing to cancel
    Frames(1);
    eng->GetInput().FeedMouseButton(engine::MouseButton::Right, false);
    Frames(1);

    CardHandler* card = dealer->PlayerHandle.CardsInHand[1];
    PickUp(card);
    DragTo(ScreenOf(table->GetTransform().Position()));
    EXPECT_TRUE(gamepad->cancelButton->ActiveSelf());
    const int before = nullBackend->Recorder().CountPlayed("出牌");
    eng->GetInput().FeedMouseButton(engine::MouseButton::Right, true);
    Frames(3);
    EXPECT_EQ(nullBackend->Recorder().CountPlayed("出牌") - before, 1);
    EXPECT_EQ(dealer->CardInHand, nullptr);
    EXPECT_TRUE(InHand(card));
    EXPECT_FALSE(gamepad->cancelButton->ActiveSelf()) << "nothing is held any more";
    eng->GetInput().FeedMouseButton(engine::MouseButton::Right, false);
    Left(false);
    Frames(2);
    EXPECT_TRUE(table->CardsOnTable.empty()) << "the release after a cancel lays nothing";
}

// A quick right-click (pressed and released between the same two frames, as a tool's synthetic click is)
// puts the held card back as a slow one does.
TEST_F(TableInput, AQuickRightClickPutsAHeldCardBack) {
    Prepare();
    GivePlayer({{CT::SIX, MT::HEART}, {CT::SEVEN, MT::CLUB}, {CT::NINE, MT::CLUB}});
    GiveEnemy({{CT::SIX, MT::DIAMOND}});
    PlayersTurn(true);
    CardHandler* card = dealer->PlayerHandle.CardsInHand[1];
    PickUp(card);
    DragTo(ScreenOf(table->GetTransform().Position()));
    ASSERT_EQ(dealer->CardInHand, card);
    const int before = nullBackend->Recorder().CountPlayed("出牌");
    eng->GetInput().FeedMouseButton(engine::MouseButton::Right, true);
    eng->GetInput().FeedMouseButton(engine::MouseButton::Right, false);
    Frames(1);
    EXPECT_EQ(dealer->CardInHand, nullptr);
    EXPECT_TRUE(InHand(card));
    EXPECT_EQ(nullBackend->Recorder().CountPlayed("出牌") - before, 1);
    Left(false);
    Frames(2);
    EXPECT_TRUE(table->CardsOnTable.empty()) << "the release after a cancel lays nothing";
}

TEST_F(TableInput, UnderSeveralCardsTheOneDrawnOnTopLiftsAndOnATieTheRaisedOneStays) {
    Prepare();
    // A full hand: the fan is at its widest and neighbouring cards overlap by almost half.
    GivePlayer({{CT::SIX, MT::HEART},
                {CT::SEVEN, MT::HEART},
                {CT::EIGHT, MT::HEART},
                {CT::NINE, MT::HEART},
                {CT::TEN, MT::HEART},
                {CT::JACK, MT::HEART},
                {CT::QUEEN, MT::HEART},
                {CT::KING, MT::HEART},
                {CT::ACE, MT::HEART},
                {CT::SIX, MT::CLUB},
                {CT::SEVEN, MT::CLUB},
                {CT::EIGHT, MT::CLUB}});
    GiveEnemy({{CT::SIX, MT::DIAMOND}});
    PlayersTurn(true);

    // A point of the screen over two neighbouring cards, found by casting rays as the hover pick does.
    const engine::Physics& physics = eng->GetPhysics();
    const std::uint32_t cards = engine::Layers::MaskOf(MatchLayers::Card());
    const Vector3 eyePosition = dealer->_camera->GetTransform().Position();
    std::optional<Vector2> overlap;
    CardHandler* top = nullptr;
    CardHandler* under = nullptr;
    const Vector2 screen = eng->ScreenSize();
    for (float y = 0; y < screen.y * 0.5f && !overlap; y += 6) // the hand lies in the lower half
        for (float x = 0; x < screen.x && !overlap; x += 6) {
            const engine::Ray ray{eyePosition, dealer->_camera->ScreenPointToRay({x, y}).direction};
            const auto hits = physics.RaycastAll(ray, 50.0f, cards);
            if (hits.size() != 2) continue;
            auto* a = hits[0].Object().GetComponent<CardHandler>();
            auto* b = hits[1].Object().GetComponent<CardHandler>();
            if (a->OldOrder == b->OldOrder) continue;
            overlap = Vector2(x, y);
            top = a->OldOrder > b->OldOrder ? a : b;
            under = top == a ? b : a;
        }
    ASSERT_TRUE(overlap) << "no two hand cards overlap on the screen";
    Point(*overlap);
    Frames(20);
    EXPECT_EQ(dealer->SelectedCard(), top);
    EXPECT_TRUE(top->IsSelected);
    EXPECT_FALSE(under->IsSelected);

    // With equal draw orders the card that is raised stays raised, whichever of the two comes first.
    Point(eye->RestPoint());
    Frames(20);
    Point(PickPoint(under));
    Frames(20);
    ASSERT_EQ(dealer->SelectedCard(), under);
    const int order = top->OldOrder;
    top->OldOrder = under->OldOrder;
    Point(*overlap);
    Frames(5);
    EXPECT_EQ(dealer->SelectedCard(), under);
    top->OldOrder = order;
    Frames(5);
    EXPECT_EQ(dealer->SelectedCard(), top) << "a higher order takes over again";
}

} // namespace

// A card dropped and refused through the pointer tells why, as the table's rules answer it: a cover of the
// wrong suit, a cover too low, an attack of a rank not on the table.
TEST_F(TableInput, ADroppedCardTheTableRefusesSaysWhy) {
    Prepare();
    std::vector<MoveRefusal> heard;
    engine::Subscription listen = MoveRefusalEvents::Refused.Subscribe([&](MoveRefusal r) { heard.push_back(r); });
    GivePlayer({{CT::SIX, MT::HEART}, {CT::NINE, MT::CLUB}, {CT::EIGHT, MT::DIAMOND}});
    GiveEnemy({{CT::SIX, MT::DIAMOND}, {CT::SEVEN, MT::DIAMOND}});
    GameRules::PlayerAttack = false;
    CardHandler* attack = Attack(CT::TEN, MT::HEART); // trumps are spades
    PlayersTurn(false);
    const auto drop = [&](CT rank, Vector2 at) {
        CardHandler* card = nullptr;
        for (CardHandler* c : dealer->PlayerHandle.CardsInHand)
            if (c->AttachedCard->Identifier->cardType == rank) card = c;
        ASSERT_NE(card, nullptr);
        PickUp(card);
        DragTo(at);
        Left(false);
        Frames(2);
        Point(eye->RestPoint());
        Frames(30);
    };
    drop(CT::SIX, ScreenOf(attack->GetTransform().Position()));
    drop(CT::NINE, ScreenOf(attack->GetTransform().Position()));
    EXPECT_EQ(heard, (std::vector<MoveRefusal>{MoveRefusal::TooLow, MoveRefusal::NotSameSuit}));
    EXPECT_TRUE(table->DefendingCards.empty());

    // Attacking over a covered seven: an eight is not on the table.
    table->ResetAllTable();
    heard.clear();
    GameRules::PlayerAttack = true;
    CardHandler* seven = Attack(CT::SEVEN, MT::CLUB);
    Defend(seven, CT::JACK, MT::CLUB);
    PlayersTurn(true);
    drop(CT::EIGHT, ScreenOf(table->GetTransform().Position()));
    EXPECT_EQ(heard, (std::vector<MoveRefusal>{MoveRefusal::RankNotOnTable}));
    EXPECT_EQ(table->AttackingCards.size(), 1u);
}

// A game controller plays the same table: the d-pad moves the focus along the hand (the focused card rises
// as under the pointer), A lifts it and A again lays it on the table, B puts a lifted card back, and the
// right shoulder ends the turn with the knife; the table takes a controller's move by the same rules.
TEST_F(TableInput, AControllerLiftsLaysCancelsAndEndsTheTurn) {
    Prepare();
    auto* pad = scene().FindFirst<Vorlo::Pad::PadTableFocus>();
    ASSERT_NE(pad, nullptr);
    const auto press = [&](engine::GamepadButton button) {
        eng->GetInput().FeedGamepadButton(button, true);
        Frames(1);
        eng->GetInput().FeedGamepadButton(button, false);
        Frames(40); // the focused card rises (after coming home, if it was put back), the held one follows
    };
    GivePlayer({{CT::SIX, MT::HEART}, {CT::NINE, MT::CLUB}, {CT::TEN, MT::DIAMOND}});
    GiveEnemy({{CT::SEVEN, MT::DIAMOND}, {CT::EIGHT, MT::DIAMOND}});
    PlayersTurn(true);
    press(engine::GamepadButton::DpadRight);
    ASSERT_TRUE(pad->HasPointer());
    ASSERT_EQ(pad->Targets()[std::size_t(pad->FocusIndex())].kind, Vorlo::Pad::PadTableFocus::Kind::HandCard);
    CardHandler* focused = pad->Targets()[std::size_t(pad->FocusIndex())].card;
    EXPECT_EQ(dealer->SelectedCard(), focused) << "the focused card rises";

    // A lifts, B puts it back: nothing is laid and the card is home.
    press(engine::GamepadButton::South);
    EXPECT_EQ(dealer->CardInHand, focused);
    press(engine::GamepadButton::East);
    EXPECT_EQ(dealer->CardInHand, nullptr);
    EXPECT_TRUE(table->CardsOnTable.empty());
    EXPECT_TRUE(InHand(focused));

    // A lifts and A lays it as the attack.
    press(engine::GamepadButton::South);
    ASSERT_EQ(dealer->CardInHand, focused);
    press(engine::GamepadButton::South);
    ASSERT_EQ(table->AttackingCards.size(), 1u);
    EXPECT_EQ(table->AttackingCards.front(), focused);
    EXPECT_FALSE(InHand(focused));

    // The right shoulder: the knife hands the attack to the soldier.
    press(engine::GamepadButton::RightShoulder);
    EXPECT_TRUE(dealer->IsCurrent<EnemyTurnState>());

    // A mouse move takes the pointer back.
    Point({10, 10});
    Frames(2);
    EXPECT_FALSE(pad->HasPointer());
}

// Every prop the mouse can click, the controller reaches: the pot from the focus's row at once, the lamp once
// the right stick has turned the view up to it; the focused prop shows the outline a press shows, and A uses
// it as a click does.
TEST_F(TableInput, AControllerReachesThePotAndLooksUpToTheLamp) {
    Prepare();
    auto* pad = scene().FindFirst<Vorlo::Pad::PadTableFocus>();
    auto* view = scene().FindFirst<CameraController>();
    auto* lamp = scene().FindFirst<Lamp>();
    auto* pot = scene().FindFirst<Meds>();
    auto* switcher = scene().FindFirst<Vorlo::Assets::Game::Scripts::Durak::LightSwitcher>();
    auto* medicaments = scene().FindFirst<Vorlo::MedicamentsBuff>();
    ASSERT_TRUE(pad && view && lamp && pot && switcher && medicaments);
    using Kind = Vorlo::Pad::PadTableFocus::Kind;
    const auto press = [&](engine::GamepadButton button) {
        eng->GetInput().FeedGamepadButton(button, true);
        Frames(1);
        eng->GetInput().FeedGamepadButton(button, false);
        Frames(3);
    };
    const auto has = [&](Kind kind) {
        const auto& t = pad->Targets();
        return std::any_of(t.begin(), t.end(), [&](const auto& target) { return target.kind == kind; });
    };
    // Steps right until the focus stands on `kind`; false if it never does.
    const auto focusOn = [&](Kind kind) {
        for (int i = 0; i < 12; ++i) {
            if (pad->Focused() && pad->Focused()->kind == kind) return true;
            press(engine::GamepadButton::DpadRight);
        }
        return pad->Focused() && pad->Focused()->kind == kind;
    };
    GivePlayer({{CT::SIX, MT::HEART}, {CT::NINE, MT::CLUB}});
    GiveEnemy({{CT::SEVEN, MT::DIAMOND}});
    PlayersTurn(true);

    // The pot, along the row after the hand and the knife: outlined while focused, taken with A.
    press(engine::GamepadButton::DpadRight);
    EXPECT_FALSE(has(Kind::Lamp)) << "the lamp hangs above the view";
    ASSERT_TRUE(focusOn(Kind::Pot));
    EXPECT_TRUE(pot->isShowingOutline);
    EXPECT_FALSE(lamp->isShowingOutline);
    press(engine::GamepadButton::South);
    Frames(70); // the medicaments take effect a second after the click
    EXPECT_TRUE(medicaments->Used());
    EXPECT_FALSE(has(Kind::Pot)) << "used: the pot answers no more";
    EXPECT_FALSE(pot->isShowingOutline);

    // The right stick up: the lamp comes into view and joins the focus; A switches it.
    eng->GetInput().FeedGamepadAxis(engine::GamepadAxis::RightY, 1.0f);
    for (int i = 0; i < 240 && !has(Kind::Lamp); ++i)
        Frames(1);
    eng->GetInput().FeedGamepadAxis(engine::GamepadAxis::RightY, 0.0f);
    Frames(30);
    ASSERT_TRUE(has(Kind::Lamp)) << "looked up by " << view->LookShown().y << " degrees";
    ASSERT_TRUE(focusOn(Kind::Lamp));
    EXPECT_TRUE(lamp->isShowingOutline);
    ASSERT_EQ(switcher->Switches(), 0);
    press(engine::GamepadButton::South);
    EXPECT_EQ(switcher->Switches(), 1);
    // Looking back down to the table takes the lamp out of the focus, and its outline with it.
    eng->GetInput().FeedGamepadAxis(engine::GamepadAxis::RightY, -1.0f);
    for (int i = 0; i < 240 && has(Kind::Lamp); ++i)
        Frames(1);
    eng->GetInput().FeedGamepadAxis(engine::GamepadAxis::RightY, 0.0f);
    EXPECT_FALSE(has(Kind::Lamp));
    EXPECT_FALSE(lamp->isShowingOutline);
}

// The pad's buttons show where they act, only with a pad connected: A's badge over the focused card, the
// right shoulder's by the knife once a press on it would end the turn; a hint over the table hides both.
TEST_F(TableInput, ThePadsBadgesStandByTheFocusAndByTheKnife) {
    Prepare();
    auto* prompts = scene().FindFirst<Vorlo::Pad::PadPrompts>();
    ASSERT_NE(prompts, nullptr);
    const auto press = [&](engine::GamepadButton button) {
        eng->GetInput().FeedGamepadButton(button, true);
        Frames(1);
        eng->GetInput().FeedGamepadButton(button, false);
        Frames(40);
    };
    GivePlayer({{CT::SIX, MT::HEART}, {CT::NINE, MT::CLUB}, {CT::TEN, MT::DIAMOND}});
    GiveEnemy({{CT::SEVEN, MT::DIAMOND}, {CT::EIGHT, MT::DIAMOND}});
    PlayersTurn(true);
    press(engine::GamepadButton::DpadRight);
    EXPECT_FALSE(prompts->ActionShown()) << "no pad connected: no badge";
    eng->GetInput().SetGamepad({engine::GamepadKind::Xbox, "pad"}, true);
    Frames(2);
    EXPECT_TRUE(prompts->ActionShown());
    EXPECT_FALSE(prompts->KnifeShown()) << "an empty table: the knife ends nothing";

    press(engine::GamepadButton::South); // lift
    press(engine::GamepadButton::South); // lay
    ASSERT_EQ(table->AttackingCards.size(), 1u);
    Frames(20);
    EXPECT_TRUE(prompts->KnifeShown());
    EXPECT_TRUE(prompts->ActionShown()) << "the focus is back on the hand";

    PlayerConfig::HintShows = true;
    Frames(1);
    EXPECT_FALSE(prompts->KnifeShown());
    EXPECT_FALSE(prompts->ActionShown());
    PlayerConfig::HintShows = false;
    eng->GetInput().SetGamepad({engine::GamepadKind::None, ""}, false);
}

// Covering the last attack with the pad hands the turn to the soldier by itself, as with the mouse: the
// focus does not come back to raise a hand card, which would hold the turn for as long as it stayed raised.
TEST_F(TableInput, AControllersLastCoverHandsTheTurnOnWithoutAPress) {
    Prepare();
    auto* pad = scene().FindFirst<Vorlo::Pad::PadTableFocus>();
    const auto press = [&](engine::GamepadButton button) {
        eng->GetInput().FeedGamepadButton(button, true);
        Frames(1);
        eng->GetInput().FeedGamepadButton(button, false);
        Frames(40);
    };
    GivePlayer({{CT::SIX, MT::HEART}, {CT::JACK, MT::HEART}, {CT::NINE, MT::CLUB}});
    GiveEnemy({{CT::SIX, MT::DIAMOND}});
    CardHandler* attack = Attack(CT::TEN, MT::HEART);
    PlayersTurn(false);
    // The focus to the jack of hearts, A, then A on the attack it covers.
    press(engine::GamepadButton::DpadRight); // wakes the focus
    for (int i = 0; i < 8; ++i) {
        int jack = -1;
        for (std::size_t t = 0; t < pad->Targets().size(); ++t)
            if (const CardHandler* c = pad->Targets()[t].card; c && c->AttachedCard->Identifier->cardType == CT::JACK)
                jack = int(t);
        if (jack < 0 || jack == pad->FocusIndex()) break;
        press(jack < pad->FocusIndex() ? engine::GamepadButton::DpadLeft : engine::GamepadButton::DpadRight);
    }
    ASSERT_TRUE(pad->Focused() && pad->Focused()->card &&
                pad->Focused()->card->AttachedCard->Identifier->cardType == CT::JACK);
    press(engine::GamepadButton::South);
    ASSERT_TRUE(pad->Holding());
    ASSERT_EQ(pad->Focused()->kind, Vorlo::Pad::PadTableFocus::Kind::CoverDrop);
    ASSERT_EQ(pad->Focused()->card, attack);
    press(engine::GamepadButton::South);
    EXPECT_EQ(table->DefendingCards.size(), 1u);
    for (int i = 0; i < 120 && dealer->IsCurrent<PlayerTurnState>(); ++i)
        Frames(1);
    EXPECT_FALSE(dealer->IsCurrent<PlayerTurnState>()) << "the covered round went on to the soldier";
    EXPECT_EQ(dealer->SelectedCard(), nullptr);
}

// The pause menu opened with Start over a table the pad is playing: the table's focus lets the pointer go,
// so the menu's focus keeps Resume lit and A resumes.
TEST_F(TableInput, OverThePauseMenuTheTablesFocusLeavesThePointerToTheMenus) {
    Prepare();
    auto* pause = scene().FindFirst<Vorlo::GameMenuManager>();
    ASSERT_TRUE(pause && pause->padFocus);
    const auto press = [&](engine::GamepadButton button, int settle) {
        eng->GetInput().FeedGamepadButton(button, true);
        Frames(1);
        eng->GetInput().FeedGamepadButton(button, false);
        Frames(settle);
    };
    GivePlayer({{CT::SIX, MT::HEART}, {CT::NINE, MT::CLUB}});
    GiveEnemy({{CT::SEVEN, MT::DIAMOND}});
    PlayersTurn(true);
    press(engine::GamepadButton::DpadRight, 40);
    ASSERT_NE(dealer->SelectedCard(), nullptr) << "the table's focus raised a card";
    press(engine::GamepadButton::Start, 1);
    for (int i = 0; i < 120 && (!pause->IsOpen() || pause->Animating()); ++i)
        Frames(1);
    Frames(30);
    EXPECT_TRUE(pause->padFocus->HasPointer());
    EXPECT_EQ(pause->padFocus->FocusIndex(), 0);
    press(engine::GamepadButton::South, 60);
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_FALSE(PlayerConfig::GamePaused);
}
