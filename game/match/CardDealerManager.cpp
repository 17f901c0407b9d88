/*
 * Drives a match along two paths that share the same flags. One is a chain of state changes:
 * OnStart begins it, and a state hands over by awaiting SetState inside its Enter(). The other is
 * the per-frame update, which tests for the match end, takes the player's input and puts a raised
 * or held card back when something interrupts. _currentState and _isTranlate tell the second path
 * what the first is doing, while _selectedCard and CardInHand record what the player has raised or
 * holds. OnCreate has to build the states before OnStart asks for one.
 */
#include "game/match/CardDealerManager.h"

#include "engine/core/Log.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/match/BeatedState.h"
#include "game/match/BeginState.h"
#include "game/match/EnemyCardGiveState.h"
#include "game/match/EnemyCardSortState.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/GameTable.h"
#include "game/match/ManualCardGiveState.h"
#include "game/match/PlayerCardGiveState.h"
#include "game/match/PlayerCardSortState.h"
#include "game/match/PlayerTakeCardsState.h"
#include "game/match/PlayerTurnState.h"
#include "game/match/WinCondition.h"
#include "game/screens/WinManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/MatchHints.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"
#include "game/table/CardShaker.h"
#include "game/table/GamepadInput.h"
#include "game/table/KnifeLight.h"

#include <algorithm>
#include <cassert>

namespace Vorlo {

using namespace Root::Durak;
using Root::MainEventBus;

void CardDealerManager::Validate(engine::Validation& v) const {
    v.Require(_camera, "_camera");
    v.Require(cameraPrediction, "cameraPrediction");
    v.Require(playerTurnCameraPrediction, "playerTurnCameraPrediction");
    v.Require(playerObject, "playerObject");
    v.Require(inactivePlayerObject, "inactivePlayerObject");
    v.Require(enemyObject, "enemyObject");
    v.Require(cardPrefab, "cardPrefab");
    v.Require(cardStorageShuffle, "cardStorageShuffle");
    v.Require(colodaPosition, "colodaPosition");
    v.Require(table, "table");
    v.Require(_gameTable, "_gameTable");
    v.Require(droppedColoda, "droppedColoda");
    v.Require(StartScreen, "StartScreen");
    v.Require(KnifeObject, "KnifeObject");
    v.Require(enemyAnimator, "enemyAnimator");
    v.Require(WinManagerHandler, "WinManagerHandler");
    if (cardLimitInHand <= 0) v.Fail("cardLimitInHand (must be at least 1)");
    if (MaxCardsInColoda <= 0) v.Fail("MaxCardsInColoda (must be at least 1)");
    // The layout picks a back with Next(1, 3) - 1, which is index 0 or 1, so a shorter list would
    // be read past its end.
    if (BackgroundSprites.size() < 2) v.Fail("BackgroundSprites (needs two card backs)");
}

// ---- lifecycle ----

CardDealerManager::CardDealerManager() = default;
// Defined here, where WinCondition is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
CardDealerManager::~CardDealerManager() = default;

void CardDealerManager::OnCreate() {
    StartScreen->alpha = 1.0f;
    _cardShaker = &CardShaker::GetInstance();
    _cardShaker->SetSettings(startPower, shakePower, restoreTime);
    WinConditions = std::make_unique<WinCondition>();
    PlayerHandle = Player();
    EnemyHandle = Enemy();
    HintEnabled = Assets::Game::Scripts::Localization::UserSettings::Current().HintOn();

    States.clear();
    _statesByTypeId.clear();
    AddState<PlayerTurnState>();
    AddState<BeginState>();
    AddState<PlayerCardGiveState>();
    AddState<EnemyCardGiveState>();
    AddState<EnemyTurnState>();
    AddState<PlayerCardSortState>();
    AddState<EnemyCardSortState>();
    AddState<BeatedState>();
    AddState<PlayerTakeCardsState>();
    AddState<ManualCardGiveState>(); // draws who attacks first
}

void CardDealerManager::OnActivate() {
    _gameEndedSubscription = MainEventBus::GameEnded.Subscribe([this] { EndGame(); });
    _artillerySubscription = MainEventBus::ArtilleryEvent.Subscribe([this] { PutCardBack(); });
}

void CardDealerManager::OnDeactivate() {
    _gameEndedSubscription.Reset();
    _artillerySubscription.Reset();
}

void CardDealerManager::OnStart() {
    StartTask(SetState(GetState<BeginState>()));
}

void CardDealerManager::OnUpdate() {
    _knifeAnswers = false; // the table input sets it again while a click on the knife would end the turn
    FrameUpdate();
    // Reached on every return path of FrameUpdate, so a paused or ended match, which skips the
    // table input, shows the knife unlit.
    if (_knifeLight) _knifeLight->SetLit(_knifeAnswers);
}

// The per-frame work: the hand's tremor, interruptions that drop a held card, the match-end test, the
// player's moves (the table input, CardDealerManagerInput.cpp, between the end test and the shock test),
// the first-turn hints and the lamp.
void CardDealerManager::FrameUpdate() {
    if (PlayerConfig::HintShows) PutCardBack();
    for (CardHandler* card : PlayerHandle.CardsInHand)
        _cardShaker->ShakeCard(*card);
    if (_isGameEnded) return;
    if (PlayerConfig::GamePaused) {
        PutCardBack();
        DropKnifeRest();
        return;
    }
    // _isTranlate stays true until the new state's Enter() finishes, so the match end is not
    // judged while that state is still at work.
    if (_currentState && !IsCurrent<BeginState>() && !IsCurrent<ManualCardGiveState>() &&
        !IsCurrent<EnemyTurnState>() && !_isTranlate)
        WinConditions->Update(*this);
    if (!PlayerConfig::BlockPlayer) PlayerTurnStateUpdate();
    if (PlayerConfig::ArtilleryShock) PutCardBack();
    if (IsCurrent<PlayerTurnState>() && HintEnabled) {
        if (GameRules::PlayerAttack) {
            // The count rises in each frame of an attacking turn with hints on, so it is 0 only in
            // the first; HintAttackWas also stops a repeat. Defence has its own pair, so each role
            // brings its hints once.
            if (_playerHintAttackCount++ == 0 && !HintAttackWas) {
                HintAttackWas = true;
                RaiseHint("hint.seven");
                StartTask(EndFirstHintBlocker());
            }
        } else if (_playerHintDefendCount++ == 0 && !HintDefendWas) {
            HintDefendWas = true;
            RaiseHint("hint.eight");
            RaiseHint("hint.nine");
            StartTask(EndFirstHintBlocker());
        }
    }
    LampOutlineUpdate();
}

// Started as a separate task, so the frame update goes on while this waits for the hints to close.
engine::Task CardDealerManager::EndFirstHintBlocker() {
    co_await engine::Until([] { return !PlayerConfig::HintShows; });
    PlayerConfig::FirstBlockEnded = true;
}

// ---- the state machine ----

engine::Task CardDealerManager::SetState(State* state) {
    // A refused request returns normally, so a state awaiting its hand-over resumes as if the
    // change were done.
    if (_isGameEnded || !CanTranslate) co_return;
    // In the opening, BeginState takes serial 1, the refill 2 and, if the player begins, the
    // player's turn 3. When that turn's Enter() finishes, 3 matches and the flag clears. If the
    // player then starts change 4, the still unwinding 2 and 1 no longer match and leave the flag
    // set.
    const std::uint64_t change = ++_lastChange;
    _isTranlate = true;
    if (_currentState)
        co_await _currentState->Exit();
    else
        co_await engine::NextFrame();
    PreviousState = _currentState;
    // Set before Enter(), because Enter() may itself await SetState, which must then find this
    // state current to run its Exit(). During the old state's Exit(), IsCurrent still names the
    // old state.
    _currentState = state;
    co_await state->Enter();
    // Nested changes finish innermost first, the innermost being the last started: it clears the flag.
    if (change == _lastChange) _isTranlate = false;
}

// ---- cards ----

CardHandler* CardDealerManager::InstantiateCard(const std::shared_ptr<Card>& card, float yPosition) {
    engine::SceneObject* object = engine::Instantiate(cardPrefab, colodaPosition);
    CardHandler* handler = object ? object->GetComponent<CardHandler>() : nullptr;
    assert(handler && "the card template builds an object with a CardHandler");
    // The template's own rotation is the one its builder gave the root; it is kept as a world rotation.
    engine::Transform& t = object->GetTransform();
    const engine::Quaternion templateRotation = t.LocalRotation();
    t.SetPosition(colodaPosition->Position() + engine::Vector3(0.0f, yPosition, 0.0f));
    t.SetRotation(templateRotation);

    handler->AttachedCard = card;
    handler->SetLayer(object->Layer());                            // in the deck: no ray looks for it
    handler->SetTint(engine::Color(255.0f, 255.0f, 255.0f, 1.0f)); // above 1 shows as plain white
    handler->SetBackOrder(1);
    handler->SetFaceSprite(card->CardSprite);
    _cardSubscriptions.push_back(handler->OnMouseExitAction.Subscribe([this] { ResetCardInHand(); }));
    // Both maps are keyed by the identifier's address. RemoveCardFromColoda later takes the card
    // out of CardInColoda alone; ActiveCards keeps it.
    ActiveCards.Add(card->Identifier.get(), handler);
    CardInColoda.Add(card->Identifier.get(), handler);
    return handler;
}

// Needed after the trump exchange: with the trump at position 5, card 0 was laid at k = 0 with its
// old picture, and the swap at k = 5 changes only the record, so its card object has to be given
// the new sprite.
void CardDealerManager::UpdateSpritesInColoda() {
    for (const auto& [key, handler] : CardInColoda.Entries())
        handler->SetFaceSprite(handler->AttachedCard->CardSprite);
}

void CardDealerManager::RemoveCardFromColoda(const CardIdentifier* card) {
    CardInColoda.Remove(card);
}

std::vector<CardHandler*>& CardDealerManager::TakeCardsFromTable() {
    return _gameTable->CardsOnTable;
}

// Only raises the flag: a change already under way runs on, but its next SetState returns at once
// and FrameUpdate stops after the tremor.
void CardDealerManager::EndGame() {
    _isGameEnded = true;
}

bool CardDealerManager::IsCardsMoving() const {
    return std::any_of(PlayerHandle.CardsInHand.begin(), PlayerHandle.CardsInHand.end(),
                       [](const CardHandler* c) { return c->IsSelected; });
}

void CardDealerManager::CardAddedToTable(CardHandler* card, bool fromPlayer) {
    if (!fromPlayer) return;
    card->FadeToNaturalColor();
    CardAddedToTableByPlayer(card);
}

// Both pointers are cleared before the card leaves the hand, so a later PutCardBack cannot pull a
// played card back. The sort's Enter() is run directly, not through SetState, so the current state
// does not change.
void CardDealerManager::CardAddedToTableByPlayer(CardHandler* card) {
    _selectedCard = nullptr;
    CardInHand = nullptr;
    std::vector<CardHandler*>& hand = PlayerHandle.CardsInHand;
    hand.erase(std::remove(hand.begin(), hand.end(), card), hand.end());
    StartTask(GetState<PlayerCardSortState>()->Enter());
}

// ---- the operations of the table input ----

bool CardDealerManager::MayPlayerAct() const {
    return IsCurrent<PlayerTurnState>() && !_isTranlate && !PlayerTranslate && !PlayerConfig::ArtilleryShock &&
           !PlayerConfig::BlockInteraction;
}

void CardDealerManager::SelectCard(CardHandler* card) {
    const auto& hand = PlayerHandle.CardsInHand;
    if (!MayPlayerAct() || std::find(hand.begin(), hand.end(), card) == hand.end() || IsSorting || CardInHand) return;
    card->Select();
    _selectedCard = card;
}

void CardDealerManager::DeselectCard(CardHandler* card) {
    if (CardInHand) return;
    card->Deselect();
    _selectedCard = nullptr;
}

void CardDealerManager::ResetCardInHand() {
    if (!CardInHand) return;
    // With no card held the cancel button has nothing to put back; a release would hide it, a drop does not.
    if (GamepadInput* gamepad = GamepadInput::Instance(); gamepad && gamepad->cancelButton)
        gamepad->cancelButton->SetActive(false);
    StartTask(GetState<PlayerCardSortState>()->Enter());
    CardInHand->FadeToNaturalColor();
    CardInHand->CheckSelected = true;
    // Cleared before DeselectCard, which returns early while CardInHand is set and would leave the
    // card selected.
    CardInHand = nullptr;
    if (_selectedCard) DeselectCard(_selectedCard);
}

// Runs in each frame a hint shows, so it must do nothing when no card is raised or held; both
// steps test for that.
void CardDealerManager::PutCardBack() {
    if (_selectedCard) DeselectCard(_selectedCard); // does nothing while a card is held; the drop-back lowers it
    ResetCardInHand();
}

} // namespace Vorlo
