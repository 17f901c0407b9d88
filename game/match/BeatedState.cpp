#include "game/match/BeatedState.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/audio/MatchSound.h"
#include "game/match/CardDealerManager.h"
#include "game/match/CardFaces.h"
#include "game/match/GameTable.h"
#include "game/match/ManualCardGiveState.h"
#include "game/match/PlayerCardSortState.h"
#include "game/settings/MatchPace.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/SoldierAnimation.h"
#include "game/table/CardHandler.h"

namespace Vorlo::Root::Durak {

engine::Task BeatedState::Enter() {
    CardDealerManager& d = _dealer;
    GameTable& table = *d._gameTable;
    engine::Animator& soldier = *d.enemyAnimator;

    const bool playerEndedAttack = soldier.GetBool(SoldierAnimation::PLAYER_TURN);
    d.IsPlayerTurn = false;
    d.StartTask(d.GetState<PlayerCardSortState>()->Enter()); // back to the inactive layout, alongside
    if (playerEndedAttack) {
        soldier.Play(SoldierAnimation::KNIFE_TAP);
        co_await engine::Seconds(Paced(KNIFE_ANSWER_TIME));
    }

    MatchSound::PlayCard();
    d.Record.Add({MatchEvent::Kind::Beaten, 0, {}, {}});
    soldier.Play(SoldierAnimation::BEATEN_PILE);
    // This round's cards join the pile and leave the table's list together, so a card is never in both;
    // their records' marks are cleared with the table below.
    const std::vector<CardHandler*> round = table.CardsOnTable;
    table.CardsOnTable.clear();
    for (CardHandler* card : round) {
        beatedCards.push_back(card);
        card->CheckSelected = false;
        card->IsOnTable = false;
    }
    offsetY = 0.0f;
    co_await engine::Seconds(Paced(0.2f));

    const engine::Transform& pile = d.droppedColoda->GetTransform();
    for (CardHandler* card : beatedCards) {
        engine::KillTweensOf(&card->GetTransform());
        offsetY += PILE_STEP;
        engine::DOMove(card->GetTransform(), pile.Position() + pile.Forward() * offsetY, Paced(PILE_FLIGHT_TIME))
            .SetEase(engine::Ease::InQuart);
        for (engine::Transform* child : card->GetTransform().Children())
            child->SetPosition(card->GetTransform().Position());
    }
    co_await engine::Seconds(Paced(0.2f));

    for (CardHandler* card : beatedCards) {
        card->SetLayer(MatchLayers::Ui()); // out of reach of the pointer's rays
        card->SetFaceOrder(layerOrder - 1);
        card->SetBackOrder(layerOrder);
        ++layerOrder;
        card->GetTransform().SetRotation(pile.Rotation());
    }

    if (d.HintEnabled) table.TakeAllCardsHint();
    for (CardHandler* card : round)
        card->AttachedCard->IsBeated = false;
    table.ResetAllTable();
    for (CardHandler* card : round) {
        d.SeenCards.pile.push_back(FaceOf(card)); // face up for a moment, as it went
        card->AttachedCard.reset();               // beaten cards no longer carry a card
    }

    if (!GameRules::PlayerAttack) { // the player defended: the player attacks next
        GameRules::WasBeated = true;
        soldier.SetBool(SoldierAnimation::PLAYER_TURN, true);
        soldier.SetBool(SoldierAnimation::ENEMY_TURN, false);
    } else {
        soldier.SetBool(SoldierAnimation::PLAYER_TURN, false);
        soldier.SetBool(SoldierAnimation::ENEMY_TURN, true);
    }
    co_await engine::Seconds(Paced(TURN_ANIMATION_TIME));

    GameRules::IsBeated = true;
    co_await d.SetState(d.GetState<ManualCardGiveState>());
}

engine::Task BeatedState::Exit() {
    co_await engine::NextFrame();
}

} // namespace Vorlo::Root::Durak
