/*
 * Puts one card through lifting, returning, sliding, fading and layer changes, and checks the pose
 * and flags it ends in. The fixture places the card at home and writes the same position into its
 * remembered hand pose, so the tests know where it belongs. Movement runs over frames: flags are
 * read straight after a call, while a finished pose is checked only once the engine has been
 * stepped.
 */
#include "tests/support/MatchFixture.h"

#include "engine/gfx/SpriteRenderer.h"
#include "game/shared/MatchLayers.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;

class CardObject : public MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController();
        card = MakeCard(CardTypes::TEN, MastTypes::CLUB);
        card->SetLayer(MatchLayers::Card());
        home = engine::Vector3(0.2f, 1.0f, 0.3f);
        card->GetTransform().SetPosition(home);
        card->Visual().SetLocalPosition({0, 0, 0});
        // Deselecting brings the card back to these three values; the order 53 is read back
        // through FaceOrder once the return ends.
        card->OldPositionInHand = home;
        card->OldRotationInHand = engine::EulerToQuaternion({-30.0f, 0.0f, 5.0f});
        card->OldOrder = 53;
    }
    CardHandler* card{nullptr};
    engine::Vector3 home;
};

TEST_F(CardObject, ALiftStartsOnceAndRaisesTheVisualHolder) {
    card->Select();
    EXPECT_TRUE(card->IsSelected); // at once, while lifting
    EXPECT_TRUE(card->IsSelectRunning());
    Frames(2);
    card->Select(); // a second select while lifting starts nothing
    eng->StepSeconds(0.25);
    EXPECT_FALSE(card->IsSelectRunning());
    // The end of the lift is measured from the card's own transform along its own up axis, so the
    // expected point also holds for a tilted card.
    const engine::Vector3 lifted =
        card->GetTransform().Position() + card->GetTransform().Up() * CardHandler::LIFT_HEIGHT;
    EXPECT_NEAR(glm::distance(card->Visual().Position(), lifted), 0.0f, 1e-5f);
    card->Select(); // selected: nothing
    EXPECT_FALSE(card->IsSelectRunning());
}

TEST_F(CardObject, DeselectingALiftingCardReturnsItToItsHomePose) {
    card->Deselect(); // neither selected nor lifting
    EXPECT_FALSE(card->IsDeselectRunning());
    EXPECT_FALSE(card->IsMoving);

    // A rotation unlike the remembered (-30, 0, 5) means the last check passes only if the return
    // restores the rotation too.
    card->GetTransform().SetEulerAngles({10.0f, 20.0f, 30.0f});
    card->Select();
    Frames(3);
    card->Deselect();
    EXPECT_FALSE(card->IsSelectRunning());
    EXPECT_TRUE(card->IsDeselectRunning());
    EXPECT_TRUE(card->IsMoving);
    card->Select(); // ignored while returning
    EXPECT_FALSE(card->IsSelectRunning());
    eng->StepSeconds(0.3);
    EXPECT_FALSE(card->IsSelected);
    EXPECT_FALSE(card->IsMoving);
    EXPECT_EQ(card->FaceOrder(), 53);
    EXPECT_NEAR(glm::distance(card->GetTransform().Position(), home), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(card->Visual().Position(), home), 0.0f, 1e-5f);
    EXPECT_TRUE(engine::SameRotation(card->GetTransform().Rotation(), card->OldRotationInHand, 1e-3f));
}

TEST_F(CardObject, StoppingTheLiftLeavesItSelectedWhereItStands) {
    card->Select();
    Frames(4);
    // Taken just before the stop: ten frames later the holder must still be here, neither carried
    // to the top nor dropped back.
    const engine::Vector3 where = card->Visual().Position();
    card->StopSelectCoroutine();
    Frames(10);
    EXPECT_TRUE(card->IsSelected);
    EXPECT_FALSE(card->IsSelectRunning());
    EXPECT_NEAR(glm::distance(card->Visual().Position(), where), 0.0f, 1e-6f);
}

TEST_F(CardObject, ASelectedCardTouchingTheDeckDropsBack) {
    int dropped = 0;
    auto listening = card->OnMouseExitAction.Subscribe([&dropped] { ++dropped; });
    card->GetTransform().SetPosition(dealer->colodaPosition->Position());
    Frames(3);
    EXPECT_EQ(dropped, 0); // not selected
    // Set directly instead of through Select, so that no lift moves the card while it lies on the
    // deck.
    card->IsSelected = true;
    Frames(3);
    EXPECT_GT(dropped, 0);
    const int before = dropped;
    card->GetTransform().SetPosition(home);
    Frames(3);
    EXPECT_EQ(dropped, before);
}

TEST_F(CardObject, SlidingTakesItsOwnTimeAndFadesRunToTheirTints) {
    const engine::Vector3 target(0.0f, 0.8f, 0.5f);
    dealer->StartTask(card->DoMoveCard(target, 3.0f));
    eng->StepSeconds(0.17);
    EXPECT_NEAR(glm::distance(card->GetTransform().Position(), target), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(card->Visual().Position(), target), 0.0f, 1e-5f);

    card->FadeToRed();
    eng->StepSeconds(0.12);
    EXPECT_EQ(card->FaceTint(), card->redColor);
    card->FadeToNaturalColor();
    eng->StepSeconds(0.52);
    EXPECT_EQ(card->FaceTint(), engine::Color::White());
}

TEST_F(CardObject, OnlyCardsAPointerRayLooksForKeepTheirVolumeOn) {
    EXPECT_TRUE(card->VolumeEnabled());
    card->SetLayer(MatchLayers::CanBeatCard());
    EXPECT_TRUE(card->VolumeEnabled());
    // The card enters the loop with its volume on, so Default has to switch it off; Ui then has to
    // leave it off.
    for (int layer : {MatchLayers::Default(), MatchLayers::Ui()}) {
        card->SetLayer(layer);
        EXPECT_FALSE(card->VolumeEnabled());
        EXPECT_EQ(card->Object().Layer(), layer);
    }
}

} // namespace
