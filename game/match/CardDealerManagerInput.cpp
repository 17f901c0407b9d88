// The table input: the part of the controller's per-frame update that reads the pointer. The player points
// at a hand card to raise it, holds the left button to pick it up and drag it over the table top, and
// releases it to attack or to cover the attack card under the pointer; the knife ends the player's part
// of the turn. Every ray starts at the camera's position and runs along the pointer ray's direction.
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/audio/MatchSound.h"
#include "game/match/BeatedState.h"
#include "game/match/CardDealerManager.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/GameTable.h"
#include "game/match/PlayerCardSortState.h"
#include "game/match/PlayerTakeCardsState.h"
#include "game/shared/GameRules.h"
#include "game/shared/LampSwitch.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"
#include "game/table/GamepadInput.h"

#include <algorithm>
#include <optional>

namespace Vorlo {

using namespace Root::Durak;

namespace {

constexpr int HELD_FACE_ORDER = 49;    // under the hand's cards (50 and up), over the table's
constexpr float HELD_ROLL = -60.0f;    // the held card turns a little towards the player's right hand
constexpr float HELD_TURN_RATE = 0.3f; // of the way to that pose each frame

engine::Ray PointerRay(const engine::Camera& camera) {
    const engine::Vector2 pointer = engine::Engine::Current().GetInput().PointerPosition();
    const engine::Ray through = camera.ScreenPointToRay(pointer);
    return engine::Ray{camera.GetTransform().Position(), through.direction};
}

std::optional<engine::RaycastHit> CastPointer(const engine::Camera& camera, int layer) {
    return engine::Engine::Current().GetPhysics().Raycast(PointerRay(camera), engine::RAY_UNLIMITED,
                                                          engine::Layers::MaskOf(layer));
}

const engine::Input& PlayerInput() {
    return engine::Engine::Current().GetInput();
}

void ShowCancelButton(bool show) {
    GamepadInput* gamepad = GamepadInput::Instance();
    if (gamepad && gamepad->cancelButton) gamepad->cancelButton->SetActive(show);
}

CardHandler* CardOf(const engine::RaycastHit& hit) {
    return hit.Object().GetComponent<CardHandler>();
}

// A card dropped on the table and refused: whoever explains refusals hears why.
void ReportRefusal(MoveRefusal refusal) {
    if (refusal != MoveRefusal::None) MoveRefusalEvents::Refused.Raise(refusal);
}

} // namespace

void CardDealerManager::PlayerTurnStateUpdate() {
    if (!MayPlayerAct()) {
        DropKnifeRest();
        return;
    }
    const bool knifeClick = TakeKnifeClick();
    CheckCardsUpdate();
    _pointerOnKnife = false;
    if (!PlayerConfig::BlockOutline) KnifeOutlineUpdate();

    // End of the player's part of the turn. A change started sets _isTranlate, so nothing else ends it in this
    // frame.
    if (CanEndTurn()) {
        const bool attacking = GameRules::PlayerAttack;
        const bool covered = _gameTable->IsAllCardsBeated();
        if (!attacking && covered) { // the opponent may add more cards or end the round; no click needed
            StartTask(SetState(GetState<EnemyTurnState>()));
        } else if (knifeClick && attacking && covered) { // the covered round goes to the beaten pile
            StartTask(SetState(GetState<BeatedState>()));
        } else if (knifeClick && attacking) { // the opponent has to answer
            StartTask(SetState(GetState<EnemyTurnState>()));
        } else if (knifeClick) { // the player takes the table
            if (HintEnabled) _gameTable->TakeAllCardsHint();
            StartTask(SetState(GetState<PlayerTakeCardsState>()));
        }
    }
    // The knife lights while the pointer rests on it and a click would end the turn.
    _knifeAnswers = _pointerOnKnife && KnifeEndsTurn();

    GamepadInput* gamepad = GamepadInput::Instance();
    if (gamepad && gamepad->CancelHeld() && CardInHand) {
        MatchSound::PlayCard();
        ResetCardInHand();
    }

    const engine::Input& input = PlayerInput();
    if (_selectedCard && _selectedCard->IsSelected) {
        if (input.GetMouseButtonUp(engine::MouseButton::Left)) {
            ShowCancelButton(false);
            if (!CardInHand) return;
            const auto laid = [this](CardHandler* card, bool fromPlayer) { CardAddedToTable(card, fromPlayer); };
            if (GameRules::PlayerAttack) {
                ReportRefusal(_gameTable->CheckTable(CardInHand, true, laid));
                return;
            }
            const std::optional<engine::RaycastHit> under = CastPointer(*_camera, MatchLayers::CanBeatCard());
            if (!under) return;
            if (CardHandler* attack = CardOf(*under))
                if (!_gameTable->CheckCard(attack, CardInHand, laid))
                    ReportRefusal(GameTable::BeatRefusal(attack, CardInHand));
            // A refused card stays held for this frame; the next frame finds the button up and drops it back.
            return;
        }
        if (input.GetMouseButton(engine::MouseButton::Left) && !_selectedCard->IsDeselectRunning() &&
            !_selectedCard->IsMoving && !PlayerConfig::BlockInteraction) {
            ShowCancelButton(true);
            CardInHand = _selectedCard;
            CardInHand->CheckSelected = false;
            // Runs again each time the last layout has settled, for as long as the button is held.
            if (!IsSorting && PlayerHandle.CardsInHand.size() > 1)
                StartTask(GetState<PlayerCardSortState>()->Enter(CardInHand));
            const std::optional<engine::RaycastHit> onTable = table->Raycast(PointerRay(*_camera), DRAG_DISTANCE);
            if (onTable) {
                CardInHand->StopSelectCoroutine();
                engine::Transform& t = CardInHand->GetTransform();
                t.SetPosition(onTable->point);
                CardInHand->Visual().SetPosition(t.Position());
                CardInHand->SetFaceOrder(HELD_FACE_ORDER);
                const engine::Vector3 facing = engine::QuaternionToEuler(engine::LookRotation(onTable->normal));
                const engine::Quaternion target = engine::EulerToQuaternion({facing.x, facing.y, HELD_ROLL});
                t.SetRotation(glm::slerp(t.Rotation(), target, HELD_TURN_RATE));
                return;
            }
        }
    }
    // No card raised, the button neither released nor held, the card busy or the table missed.
    ResetCardInHand();
}

void CardDealerManager::CheckCardsUpdate() {
    engine::Ray ray = PointerRay(*_camera);
    GetEngine().GetPhysics().RaycastAll(ray, HOVER_DISTANCE, engine::Layers::MaskOf(MatchLayers::Card()), gObjInRay);
    if (!gObjInRay.empty()) SortArrayByOrder(gObjInRay);
    lastCard = gObjInRay.empty() ? nullptr : CardOf(gObjInRay.back());
    if (lastCard && !lastCard->IsDeselectRunning()) {
        if (_selectedCard && _selectedCard != lastCard) DeselectCard(_selectedCard);
        SelectCard(lastCard);
    } else if (_selectedCard) {
        DeselectCard(_selectedCard);
    }
}

// Moves the hit of the top card to the end. A card keeps its place as the top one until a card with a
// higher draw order comes under the pointer, so that the card raised under a resting pointer stays raised.
void CardDealerManager::SortArrayByOrder(std::vector<engine::RaycastHit>& hits) {
    if (hits.empty()) return;
    const auto holds = [this](const engine::RaycastHit& h) { return CardOf(h) == maxCard; };
    if (!maxCard || std::none_of(hits.begin(), hits.end(), holds)) {
        maxCard = CardOf(hits.front());
        maxCardHit = hits.front();
    }
    for (const engine::RaycastHit& hit : hits) {
        CardHandler* card = CardOf(hit);
        if (card && maxCard && card->OldOrder > maxCard->OldOrder) {
            maxCard = card;
            maxCardHit = hit;
        }
    }
    maxCardIndex = 0;
    for (std::size_t i = 0; i < hits.size(); ++i)
        if (holds(hits[i])) maxCardIndex = int(i);
    if (hits.back() == maxCardHit) return;
    hits[std::size_t(maxCardIndex)] = hits.back();
    hits.back() = maxCardHit;
}

bool CardDealerManager::CanEndTurn() const {
    return MayPlayerAct() && !IsCardsMoving() && !_gameTable->CardsOnTable.empty();
}

bool CardDealerManager::KnifeEndsTurn() const {
    return CanEndTurn() && (GameRules::PlayerAttack || !_gameTable->IsAllCardsBeated());
}

bool CardDealerManager::TakeKnifeClick() {
    const bool clicked = IsKnifeHitted();
    const bool waited = _knifeClickWaits && CastPointer(*_camera, MatchLayers::Knife()).has_value();
    _knifeClickWaits = false;
    if (!clicked && !waited) return false;
    if (!_isKnifeOutlineActive && !_isLampOutlineActive) {
        _knifeClickWaits = clicked; // too soon: it waits a frame for the rest
        return false;
    }
    _isKnifeOutlineActive = false; // the click uses the rest up; the pointer still on the knife takes it again
    _isLampOutlineActive = false;
    return true;
}

void CardDealerManager::DropKnifeRest() {
    _isKnifeOutlineActive = false;
    _isLampOutlineActive = false;
    _knifeClickWaits = false;
}

bool CardDealerManager::IsKnifeHitted() {
    if (PlayerConfig::BlockInteraction || !PlayerInput().GetMouseButtonDown(engine::MouseButton::Left)) return false;
    return CastPointer(*_camera, MatchLayers::Knife()).has_value();
}

void CardDealerManager::KnifeOutlineUpdate() {
    _pointerOnKnife = CastPointer(*_camera, MatchLayers::Knife()).has_value();
    if (_pointerOnKnife) _isKnifeOutlineActive = true;
}

bool CardDealerManager::IsLampHitted() {
    if (!PlayerInput().GetMouseButtonDown(engine::MouseButton::Left) || PlayerConfig::BlockInteraction) return false;
    return CastPointer(*_camera, MatchLayers::Lamp()).has_value();
}

void CardDealerManager::LampOutlineUpdate() {
    if (!_lightSwitcherManager) return;
    _lightSwitcherManager->IncreaseTimer();
    if (IsLampHitted()) _lightSwitcherManager->LightTrigger();
}

} // namespace Vorlo
