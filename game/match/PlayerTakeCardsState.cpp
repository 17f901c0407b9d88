#include "game/match/PlayerTakeCardsState.h"

#include "engine/core/SceneObject.h"
#include "game/audio/MatchSound.h"
#include "game/match/CardDealerManager.h"
#include "game/match/CardFaces.h"
#include "game/match/GameTable.h"
#include "game/match/ManualCardGiveState.h"
#include "game/settings/MatchPace.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchLayers.h"
#include "game/table/CardHandler.h"

namespace Vorlo::Root::Durak {

engine::Task PlayerTakeCardsState::Enter() {
    CardDealerManager& d = _dealer;
    GameTable& table = *d._gameTable;
    MatchSound::PlayCard();
    d.Record.Add({MatchEvent::Kind::Take, MatchRecord::PLAYER, {}, {}});
    // One card a frame, in the order laid. Each card leaves the table's list as it joins the hand, so it is
    // never in two places; the attack and defence lists are emptied with the table below.
    while (!table.CardsOnTable.empty()) {
        CardHandler* card = table.CardsOnTable.front();
        table.CardsOnTable.erase(table.CardsOnTable.begin());
        d.PlayerHandle.CardsInHand.push_back(card);
        d.SeenCards.takenByPlayer.push_back(FaceOf(card)); // the soldier saw what the player took
        card->AttachedCard->IsBeated = false;
        card->IsOnTable = false;
        card->SetLayer(MatchLayers::Card());
        co_await engine::NextFrame();
    }
    GameRules::PlayerAttack = false;
    if (d.HintEnabled) table.TakeAllCardsHint();
    table.ResetAllTable();
    co_await engine::Seconds(Paced(0.1f));
    co_await d.SetState(d.GetState<ManualCardGiveState>());
}

engine::Task PlayerTakeCardsState::Exit() {
    co_await engine::NextFrame();
}

} // namespace Vorlo::Root::Durak
