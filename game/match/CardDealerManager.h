#pragma once
// The match controller: owns the card objects, the two hands, the deck and one instance of each of the ten
// match states, and runs exactly one of the six "current" states at a time through SetState.
//
// State changes: SetState runs the old state's Exit() to completion, then the new state's Enter(). A state
// hands over by awaiting SetState(successor) inside its own Enter(), so changes nest, and the whole chain
// stays in flight until a state's Enter() finishes without handing over; only the player's turn does that.
// The player's moves then start fresh changes from the per-frame input. _isTranlate is true from the start
// of a change until the new state's Enter() has finished; CanTranslate false drops change requests (not
// queued); once the match has ended every change finishes at once. A change that finishes clears
// _isTranlate only if no other change started after it: an old chain still unwinding (the refill waits a
// frame after its hand-over) must not clear the flag of a change the player started in that frame.
//
//   first frame -> BeginState -> ManualCardGiveState -> PlayerTurnState | EnemyTurnState
//   PlayerTurnState --input--> EnemyTurnState | BeatedState | PlayerTakeCardsState
//   EnemyTurnState -> PlayerTurnState | ManualCardGiveState | BeatedState
//   PlayerTakeCardsState, BeatedState -> ManualCardGiveState
// The four hand states (PlayerCardGiveState, PlayerCardSortState, EnemyCardGiveState, EnemyCardSortState)
// never become current: the others run them as sub-steps.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/physics/Physics.h"
#include "game/match/Card.h"
#include "game/match/CardMap.h"
#include "game/match/Enemy.h"
#include "game/match/Player.h"
#include "game/match/State.h"
#include "game/opponents/PublicView.h"
#include "game/shared/MatchRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class Animator;
namespace ui {
class CanvasGroup;
}
class Collider;
class Sprite;
} // namespace engine

namespace Vorlo::Root::Durak {
class GameTable;
class WinCondition;
class WinManager;
class CardHandler;
class CardShaker;
class KnifeLight;
class LampSwitch;
} // namespace Vorlo::Root::Durak

namespace Vorlo {

class CardDealerManager final : public engine::Component {
public:
    using MatchRecord = Root::MatchRecord;
    using State = Root::Durak::State;
    using CardHandler = Root::Durak::CardHandler;

    static constexpr float HOVER_DISTANCE = 50.0f; // how far along the pointer ray the hover pick finds hand cards
    static constexpr float DRAG_DISTANCE = 5.0f;   // a held card follows the pointer only where it meets the
                                                   // table this near to the camera; farther it drops back

    CardDealerManager();
    ~CardDealerManager() override;

    // ---- set by the scene builder; the code reads them and never sets them ----
    engine::Camera* _camera{nullptr};                             // pointer rays are cast from it
    engine::SceneObject* cameraPrediction{nullptr};               // the pose the camera rig follows
    engine::SceneObject* playerTurnCameraPrediction{nullptr};     // the play pose; frame of the hand anchors
    engine::SceneObject* playerObject{nullptr};                   // hand anchor during the player's turn
    engine::SceneObject* inactivePlayerObject{nullptr};           // hand anchor otherwise
    engine::SceneObject* enemyObject{nullptr};                    // the opponent's hand anchor
    engine::Prefab cardPrefab;                                    // builds one card object tree
    std::shared_ptr<Root::Durak::CardStorage> cardStorageShuffle; // the deck asset, shuffled in place
    engine::Transform* colodaPosition{nullptr};                   // the deck spot; new card objects are its children
    int cardLimitInHand{0};                                       // each hand is refilled to this many cards
    engine::Collider* table{nullptr};                             // the table top a held card is dragged over
    Root::Durak::GameTable* _gameTable{nullptr};                  // the table rules
    engine::SceneObject* droppedColoda{nullptr};                  // the beaten pile's spot
    engine::ui::CanvasGroup* StartScreen{nullptr};                // full-screen cover, faded out by the opening
    int MaxCardsInColoda{0};                                      // how many cards of the deck asset are laid out
    std::vector<std::shared_ptr<const engine::Sprite>> BackgroundSprites; // card backs; the first two are used
    float startPower{0.05f};                                              // the card shaker's resting power
    float shakePower{0.001f};                                             // its power at the start of the match
    float restoreTime{30.0f};                                             // its decay time constant, seconds
    engine::SceneObject* KnifeObject{nullptr};               // hidden when the player wins with the story on
    engine::Animator* enemyAnimator{nullptr};                // the opponent soldier
    Root::Durak::LampSwitch* _lightSwitcherManager{nullptr}; // the lamp's switch (LightSwitcher)
    Root::Durak::KnifeLight* _knifeLight{nullptr};           // lit while a click on the knife would end the turn
    Root::Durak::WinManager* WinManagerHandler{nullptr};     // the result screen

    // ---- match data ----
    std::map<std::type_index, std::unique_ptr<State>> States; // the ten states, by type
    Root::Durak::CardMap<CardHandler*> ActiveCards;           // every card object of this match, by identity
    Root::Durak::CardMap<CardHandler*> CardInColoda;          // the deck, trump card first; dealt from the back
    bool HintDefendWas{false};                                // the first-defence hints were queued
    bool HintAttackWas{false};                                // the first-attack hint was queued
    State* PreviousState{nullptr};                            // current before the last change
    Root::Durak::Player PlayerHandle;
    Root::Durak::Enemy EnemyHandle;
    bool IsPlayerTurn{false};         // the player's hand states lay the hand around playerObject
    bool CanTranslate{true};          // state changes are allowed
    bool HintEnabled{false};          // tutorial hints are on for this match
    bool IsSorting{false};            // the player's hand is being re-laid
    CardHandler* CardInHand{nullptr}; // the card the player holds with the pointer
    std::unique_ptr<Root::Durak::WinCondition> WinConditions;
    bool PlayerTranslate{false};      // the player's turn holds the player back for a moment
    Opponents::TableMemory SeenCards; // the pile and the player's takes, as everyone at the table saw them
    MatchRecord Record;               // the match card by card, for the review

    // ---- the state machine ----
    engine::Task SetState(State* state);
    template <class T> [[nodiscard]] T* GetState() const {
        for (const auto& [type, state] : _statesByTypeId) // asked every frame: ten ids, no names compared
            if (type == engine::TypeIdOf<T>()) return static_cast<T*>(state);
        return static_cast<T*>(States.at(std::type_index(typeid(T))).get()); // throws for a state never added
    }
    [[nodiscard]] State* CurrentState() const { return _currentState; }
    template <class T> [[nodiscard]] bool IsCurrent() const { return _currentState == GetState<T>(); }
    [[nodiscard]] bool IsTranslating() const { return _isTranlate; }
    [[nodiscard]] bool IsGameEnded() const { return _isGameEnded; }

    // ---- cards ----
    CardHandler* InstantiateCard(const std::shared_ptr<Root::Durak::Card>& card, float yPosition);
    void UpdateSpritesInColoda();
    void RemoveCardFromColoda(const Root::Durak::CardIdentifier* card); // absent keys are ignored
    [[nodiscard]] std::vector<CardHandler*>& TakeCardsFromTable();      // the table's live list
    void EndGame();
    [[nodiscard]] bool IsCardsMoving() const;                  // any card of the player's hand is selected
    void CardAddedToTable(CardHandler* card, bool fromPlayer); // the table's callback for the player's cards
    void CardAddedToTableByPlayer(CardHandler* card);

    // ---- operations the table input and the card objects call ----
    // The player's turn takes the player's input now: it is the player's turn, no state change runs, the
    // turn does not hold the player back, no shelling shock shakes the dugout and clicks are not blocked.
    [[nodiscard]] bool MayPlayerAct() const;
    void SelectCard(CardHandler* card);   // lifts a hand card while the player may act
    void DeselectCard(CardHandler* card); // ignored while a card is held
    void ResetCardInHand();               // drops the held card back into the re-laid hand
    void PutCardBack();                   // a raised card goes down, a held one back into the hand
    engine::Task EndFirstHintBlocker();
    [[nodiscard]] CardHandler* SelectedCard() const { return _selectedCard; }

    // ---- the table input, run by the per-frame update (CardDealerManagerInput.cpp) ----
    // The knife answers a click once the pointer has rested on it in an earlier frame of the turn (a frame in
    // which the player may act). A click in the very frame the pointer reaches it waits for that rest: it
    // counts in the next frame if the pointer is still on the knife, and is forgotten otherwise. The knife
    // lights while the pointer rests on it and a click would end the turn.
    void PlayerTurnStateUpdate();                                 // the player's picks, drags, drops and knife
    void CheckCardsUpdate();                                      // raises the top hand card under the pointer
    void SortArrayByOrder(std::vector<engine::RaycastHit>& hits); // the top card's hit to the end, in place
    [[nodiscard]] bool IsKnifeHitted();                           // the left button went down on the knife
    [[nodiscard]] bool IsLampHitted();                            // the left button went down on the lamp
    void KnifeOutlineUpdate();                                    // marks that the pointer rests on the knife
    void LampOutlineUpdate();                                     // the lamp's clock, and a click switches it
    [[nodiscard]] bool KnifeEndsTurn() const; // a click on the knife would end the player's part of the turn now
    [[nodiscard]] bool KnifeLit() const { return _knifeAnswers; } // as the knife showed it this frame

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDeactivate() override;

private:
    template <class T> void AddState() {
        auto& slot = States[std::type_index(typeid(T))];
        slot = std::make_unique<T>(*this);
        std::erase_if(_statesByTypeId, [](const auto& entry) { return entry.first == engine::TypeIdOf<T>(); });
        _statesByTypeId.emplace_back(engine::TypeIdOf<T>(), slot.get());
    }
    void FrameUpdate();                    // everything OnUpdate does before it lights the knife
    [[nodiscard]] bool CanEndTurn() const; // the player may act, no hand card is raised, the table holds cards
    [[nodiscard]] bool TakeKnifeClick();   // this frame's knife click, if it counts (see PlayerTurnStateUpdate)
    void DropKnifeRest();                  // the rest and a waiting click end with the turn's input

    CardHandler* _selectedCard{nullptr};                            // the hand card raised under the pointer
    std::vector<std::pair<engine::TypeId, State*>> _statesByTypeId; // the states of States, found by GetState

    // ---- per-frame input bookkeeping (the table input) ----
    bool _isKnifeOutlineActive{false};         // the pointer has rested on the knife during this turn
    bool _isLampOutlineActive{false};          // cleared with the knife's; nothing sets it
    bool _knifeClickWaits{false};              // a click on the knife came before the rest; it counts next frame
    bool _pointerOnKnife{false};               // this frame: the pointer ray meets the knife (outlines not blocked)
    bool _knifeAnswers{false};                 // this frame: the knife shows that it will answer
    int _playerHintDefendCount{0};             // frames of the player's turns seen while defending, with hints on
    int _playerHintAttackCount{0};             // and while attacking
    std::vector<engine::RaycastHit> gObjInRay; // this frame's hits of the pointer ray on hand cards
    CardHandler* maxCard{nullptr};             // the top card under the pointer, kept from frame to frame
    engine::RaycastHit maxCardHit;
    int maxCardIndex{0};
    CardHandler* lastCard{nullptr}; // the card picked this frame
    State* _currentState{nullptr};  // none before the first change
    bool _isTranlate{false};        // a state change is in progress
    std::uint64_t _lastChange{0};   // the serial of the change started last
    Root::Durak::CardShaker* _cardShaker{nullptr};
    bool _isGameEnded{false}; // set by GameEnded: stops changes and the per-frame update

    engine::Subscription _gameEndedSubscription;
    engine::Subscription _artillerySubscription;
    std::vector<engine::Subscription> _cardSubscriptions; // the card objects' pointer callbacks
};

} // namespace Vorlo
