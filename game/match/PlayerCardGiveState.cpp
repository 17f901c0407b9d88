/*
 * Dealing makes two passes over _dealtCards: the first fills it from the deck, the second empties
 * it from the front into the hand list, so cards arrive in the order they left. Each flight is
 * awaited, and a full sort then gives the card its proper slot. The pose worked out here is
 * therefore a landing place, replaced as soon as the card is down.
 */
#include "game/match/PlayerCardGiveState.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/audio/MatchSound.h"
#include "game/match/CardDealerManager.h"
#include "game/match/CardFaces.h"
#include "game/match/HandLayout.h"
#include "game/match/PlayerCardSortState.h"
#include "game/settings/MatchPace.h"
#include "game/shared/MatchLayers.h"
#include "game/table/CardHandler.h"

#include <algorithm>

namespace Vorlo::Root::Durak {

using engine::Vector3;

engine::Task PlayerCardGiveState::Enter(float needCardToRefill) {
    CardDealerManager& d = _dealer;
    PlayerCardSortState* sort = d.GetState<PlayerCardSortState>();
    // Runs before the count is looked at, so a call for 0 cards still re-lays the hand.
    co_await sort->Enter();

    _center = d.IsPlayerTurn ? d.playerObject : d.inactivePlayerObject;
    engine::Transform& anchor = _center->GetTransform();

    // Deal from the end of the deck's order: the trump card, first in the deck, is the last one dealt.
    const auto snapshot = d.CardInColoda.Entries();
    _dealtCards.clear();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        // Zero or less deals nothing. With 3 wanted and 2 in the deck, both are dealt and the loop
        // ends by itself.
        if (needCardToRefill <= 0.0f) break;
        CardHandler* card = it->second;
        card->SetLayer(MatchLayers::Card());
        d.RemoveCardFromColoda(it->first);
        d.Record.Add({MatchEvent::Kind::Deal, 0, RecordedOf(card), {}});
        _dealtCards.push_back(card);
        needCardToRefill -= 1.0f;
        co_await engine::NextFrame();
    }

    // The fan's width and start are fixed from the hand as it was before the deal.
    const float width = HandLayout::Width(int(d.PlayerHandle.CardsInHand.size()));
    // With 4 cards held the width is 0.24 and the start lies 0.09 to the right of the anchor. An
    // empty hand gives width 0, a start 0.03 to the left and no offset between cards.
    const Vector3 start = anchor.Position() + anchor.Right() * HandLayout::StartShift(width);
    while (!_dealtCards.empty()) {
        CardHandler* card = _dealtCards.front();
        _dealtCards.erase(_dealtCards.begin());
        std::vector<CardHandler*>& hand = d.PlayerHandle.CardsInHand;
        hand.push_back(card);
        // The card was just appended, so this is n - 1, and n is at least 1 for the division in
        // OffsetX.
        const int i = int(std::find(hand.begin(), hand.end(), card) - hand.begin());
        const int n = int(hand.size());
        // CardMoveForce adds pitch and roll to the card's own angles, so they must first match the
        // anchor's or the old tilt would be added in.
        card->GetTransform().SetRotation(anchor.Rotation());
        MatchSound::PlayCard();
        co_await CardMoveForce(card, i, start, HandLayout::OffsetX(i, n, width), &anchor);
        co_await sort->Enter(); // the new card joins the sorted fan before the next one flies in
    }
}

engine::Task PlayerCardGiveState::Exit() {
    co_await engine::NextFrame();
}

engine::Task PlayerCardGiveState::CardMoveForce(CardHandler* card, int cardId, Vector3 target, float offsetX,
                                                engine::Transform* targetTransform) {
    const int n = int(_dealer.PlayerHandle.CardsInHand.size());
    engine::Transform& t = card->GetTransform();
    const Vector3 e = t.LocalEulerAngles();
    // A pitch read as 350 becomes -10 and then -40. The last of 5 cards (index 4, middle 2) gets a
    // roll of 10 * sin(72°), about 9.5 degrees.
    const Vector3 angles(HandLayout::SignedPitch(e.x) + HandLayout::PITCH, e.y, e.z + HandLayout::Roll(cardId, n));
    const float depth = HandLayout::Depth(cardId, n);
    card->OldRotationInHand = engine::EulerToQuaternion(angles);
    const Vector3 up = card->OldRotationInHand * engine::Axis::Up;
    const Vector3 position = target + targetTransform->Right() * offsetX - up * (depth + HandLayout::BASE_LOWERING);
    card->SetFaceOrder(cardId + HandLayout::ORDER_BASE);
    card->OldOrder = cardId + HandLayout::ORDER_BASE;

    engine::Sequence flight;
    flight.Append(engine::DORotate(t, angles, Paced(HandLayout::MOVE_TIME)));
    flight.Join(engine::DOMove(t, position, Paced(HandLayout::MOVE_TIME)));
    flight.Handle().SetEase(engine::Ease::InQuad);
    // Waiting for the whole flight keeps the caller from sorting while the card is still in the
    // air.
    co_await flight.Handle().Completion();
}

} // namespace Vorlo::Root::Durak
