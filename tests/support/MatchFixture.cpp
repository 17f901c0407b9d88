/*
 * Takes a test from an empty engine to a match position it can drive. Load writes the user
 * settings, registers and loads a scene, then looks up the hint display, the controller, the
 * dealer and the table, so it has to come before the other helpers. From there a test either runs
 * the entry point or activates the controller with state changes locked and lays cards out itself.
 * The rules, the hand's tremor and the player's flags are shared by the whole process, which is
 * why they are reset on both sides of a test.
 */
#include "tests/support/MatchFixture.h"

#include "content/scenes/SampleScene.h"
#include "content/scenes/SampleSceneArt.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/match/BeginState.h"
#include "game/shared/GameRules.h"
#include "game/shared/Language.h"
#include "game/shared/PlayerConfig.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/table/CardHandler.h"
#include "game/table/CardShaker.h"
#include "game/tutorial/HintManager.h"
#include "tests/support/MatchStandIns.h"

namespace testing_support {

using namespace Vorlo::Root::Durak;

MatchFixture::MatchFixture() {
    // The rules' facts and the hand's tremor as at program start, the player's flags as the gameplay entry
    // sets them.
    GameRules::Reset();
    CardShaker::GetInstance().Reset();
    PlayerConfig::ResetForMatch();
}

MatchFixture::~MatchFixture() {
    // Whatever the test blocked, drew or calmed stays out of the next one.
    GameRules::Reset();
    CardShaker::GetInstance().Reset();
    PlayerConfig::ResetForMatch();
}

void MatchFixture::Load(content::SampleSceneSettings settings, bool hints, bool story) {
    userSettings.SetHintOn(hints);
    userSettings.SetStoryOn(story);
    userSettings.SetLanguageKey(int(Vorlo::Assets::Game::Scripts::Localization::Language::English));
    // A local copy lets the registered builder capture plain values and not the fixture.
    const bool art = withArt;
    // Overwrites whatever the caller put in settings.shelling; a test turns shelling on through
    // withShelling, before Load.
    settings.shelling = withShelling;
    if (!settings.deck)
        settings.deck = content::MakeDeck(content::SampleSceneSettings::LOWEST_RANK,
                                          art ? content::CardFaceSprite : content::PlainCardFace);
    eng->Scenes().Register("MatchFixture", [settings, art](engine::Scene& s) {
        if (art)
            content::BuildSampleScene(s, settings);
        else
            BuildStandInSampleScene(s, settings);
    });
    // A failed ASSERT returns from Load alone: the pointers not yet looked up keep their old
    // values and the calling test carries on.
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("MatchFixture"));
    hintManager = scene().FindFirst<Vorlo::HintManager>();
    ASSERT_NE(hintManager, nullptr);
    // Without hints the display has nothing to show, and a test of the match sets the blocks it needs by hand.
    if (!hints) hintManager->Object().SetActive(false);
    durakManager = scene().FindObject("DurakManager");
    ASSERT_NE(durakManager, nullptr);
    dealer = durakManager->GetComponent<Vorlo::CardDealerManager>();
    table = dealer->_gameTable;
}

// Gives up after 18000 passes, so a hint that never completes cannot hang the test. A pass that
// reads a hint runs two frames, the others one.
int MatchFixture::ReadHints(std::vector<std::string>* keys) {
    int read = 0, idle = 0;
    for (int frame = 0; frame < 60 * 60 * 5 && idle < 3; ++frame) {
        const Vorlo::HintManager::Hint* hint = hintManager->CurrentHint();
        // Three empty passes in a row end the loop; a gap of one or two between hints does not, as
        // the next hint sets idle back to 0.
        idle = hint || hintManager->Queued() > 0 ? 0 : idle + 1;
        if (hint && hintManager->TextComplete() && hintManager->MayMoveOn()) {
            if (keys) keys->push_back(hint->Text);
            ++read;
            eng->GetInput().FeedKey(engine::Key::Enter, true);
            Frames(1);
            // Released before the frame below, so the next hint meets a fresh press and not a key
            // still held.
            eng->GetInput().FeedKey(engine::Key::Enter, false);
        }
        Frames(1);
    }
    return read;
}

void MatchFixture::StartMatch() {
    scene().FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
}

void MatchFixture::ActivateController() {
    durakManager->SetActive(true);
    dealer->CanTranslate = false; // the first frame's change to the opening is dropped
    Frames(1);
    dealer->CanTranslate = true;
}

void MatchFixture::PlacePlayView() {
    const engine::Transform& play = dealer->playerTurnCameraPrediction->GetTransform();
    // The camera goes first, because the hand anchors are hung in front of it.
    dealer->cameraPrediction->GetTransform().SetPositionAndRotation(play.Position(), play.Rotation());
    Vorlo::Root::Durak::BeginState::PlaceHandAnchors(*dealer);
}

CardHandler* MatchFixture::MakeCard(CardTypes rank, MastTypes suit) {
    auto record = std::make_shared<Card>(rank, suit);
    records.push_back(record);
    CardHandler* card = dealer->InstantiateCard(record, 0.0f);
    // InstantiateCard puts the object into the deck map, which FillDeck relies on; left there, a
    // card placed in a hand or on the table would be in two places.
    dealer->RemoveCardFromColoda(record->Identifier.get());
    return card;
}

std::vector<CardHandler*> MatchFixture::MakeCards(std::initializer_list<RankSuit> cards) {
    std::vector<CardHandler*> made;
    for (const auto& [rank, suit] : cards)
        made.push_back(MakeCard(rank, suit));
    return made;
}

void MatchFixture::GivePlayer(std::initializer_list<RankSuit> cards) {
    for (CardHandler* c : MakeCards(cards))
        dealer->PlayerHandle.CardsInHand.push_back(c);
}

void MatchFixture::GiveEnemy(std::initializer_list<RankSuit> cards) {
    for (CardHandler* c : MakeCards(cards))
        dealer->EnemyHandle.CardsInHand.push_back(c);
}

void MatchFixture::FillDeck(int count) {
    for (int i = 0; i < count; ++i) {
        // Ranks run 1 to 13 and start over: i = 12 gives 13, i = 13 gives 1 again, so more than 13
        // cards means duplicates.
        auto record = std::make_shared<Card>(CardTypes(1 + i % 13), MastTypes::CLUB);
        records.push_back(record);
        dealer->InstantiateCard(record, 0.001f * float(i));
    }
}

CardHandler* MatchFixture::Attack(CardTypes rank, MastTypes suit) {
    CardHandler* card = MakeCard(rank, suit);
    // The side is read at the moment of the call, so set PlayerAttack before laying cards.
    table->AddCard(card, GameRules::PlayerAttack, nullptr, nullptr);
    return card;
}

CardHandler* MatchFixture::Defend(CardHandler* attack, CardTypes rank, MastTypes suit) {
    CardHandler* card = MakeCard(rank, suit);
    // The covering side is the one not attacking: with PlayerAttack true this passes false. The
    // last argument names the card being covered.
    table->AddCard(card, !GameRules::PlayerAttack, nullptr, attack);
    return card;
}

} // namespace testing_support
