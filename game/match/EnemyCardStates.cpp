/*
 * Moves the opponent's cards into a row along an anchor object, either while dealing from the deck
 * or when the row is laid out again. Both states hand each card's slot offset to MoveIntoRow,
 * which stores the resting pose on the card and starts the tween towards it. Dealing waits for
 * each of these calls in turn, while the new layout starts them all and then waits once. Both also
 * clear IsPlayerTurn and call DescribeRow after the hand has its new contents, because it reads
 * the hand as it stands.
 */
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/audio/MatchSound.h"
#include "game/match/CardDealerManager.h"
#include "game/match/CardFaces.h"
#include "game/match/EnemyCardGiveState.h"
#include "game/match/EnemyCardSortState.h"
#include "game/match/EnemyHandLayout.h"
#include "game/settings/MatchPace.h"
#include "game/shared/CardRow.h"
#include "game/shared/MatchHints.h"
#include "game/shared/MatchLayers.h"
#include "game/table/CardHandler.h"

#include <algorithm>

namespace Vorlo::Root::Durak {

using engine::Vector3;

engine::Task MoveIntoRow(CardHandler* card, Vector3 target, float offsetX, engine::Transform* targetTransform,
                         bool setOrders) {
    // The resting pose is stored before the tween runs, so it holds the slot and not a point on
    // the way there.
    card->OldRotationInHand = targetTransform->Rotation();
    const Vector3 right = targetTransform->Right();
    const Vector3 up = card->OldRotationInHand * engine::Axis::Up;
    const Vector3 forward = card->OldRotationInHand * engine::Axis::Forward;
    if (setOrders) {
        card->SetFaceOrder(EnemyHandLayout::FACE_ORDER);
        card->SetBackOrder(EnemyHandLayout::BACK_ORDER);
    }
    // The offset runs along the anchor's own axes, so the row follows however the anchor is
    // turned. Slot 0 has no sideways offset.
    const Vector3 position =
        target + right * offsetX - up * EnemyHandLayout::LOWERING - forward * EnemyHandLayout::BACK_SHIFT;
    card->OldPositionInHand = position;
    engine::Transform& t = card->GetTransform();
    engine::Sequence move;
    move.Append(engine::DORotateQuaternion(t, targetTransform->Rotation(), Paced(EnemyHandLayout::MOVE_TIME)));
    // Joined, not appended: the card turns and travels at the same time, over the same duration.
    move.Join(engine::DOMove(t, position, Paced(EnemyHandLayout::MOVE_TIME)));
    move.Handle().SetEase(engine::Ease::InQuad);
    // Waits for one frame, not for the tween, so a caller that awaits this goes on while the card
    // is still moving.
    co_await engine::NextFrame();
}

namespace {

// Tells the anchor's holder (the soldier's hands) which cards the row now holds and how it lies.
void DescribeRow(const CardDealerManager& d) {
    // An anchor without a CardRow is allowed; the cards are still moved.
    auto* row = d.enemyObject->GetComponent<CardRow>();
    if (!row) return;
    row->first = EnemyHandLayout::FirstCentre();
    row->step = EnemyHandLayout::Step();
    std::vector<engine::SceneObject*> cards;
    cards.reserve(d.EnemyHandle.CardsInHand.size());
    for (CardHandler* card : d.EnemyHandle.CardsInHand)
        cards.push_back(&card->Object());
    row->Lay(cards);
}

} // namespace

// ---- dealing ----

engine::Task EnemyCardGiveState::Enter(float needCardToRefill) {
    CardDealerManager& d = _dealer;
    d.IsPlayerTurn = false;
    engine::Transform& anchor = d.enemyObject->GetTransform();
    // A copy, because cards leave the deck inside the loop and that would disturb iteration over
    // the live list.
    const auto snapshot = d.CardInColoda.Entries();
    const Vector3 start = anchor.Position();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        // The count is a float and is tested before each card: 2.5 deals three cards (2.5, 1.5,
        // 0.5), zero or less deals none. A deck that runs out ends the loop early.
        if (needCardToRefill <= 0.0f) break;
        CardHandler* card = it->second;
        card->SetLayer(MatchLayers::Default());
        // No wait may come between this and the push into the hand, or a frame could pass with the
        // card listed in neither.
        d.RemoveCardFromColoda(it->first);
        d.Record.Add({MatchEvent::Kind::Deal, 1, RecordedOf(card), {}});
        std::vector<CardHandler*>& hand = d.EnemyHandle.CardsInHand;
        hand.push_back(card);
        // The new card is last, so with five cards already held it gets index 5 and goes five
        // spacings along. The earlier cards are not moved here.
        const int i = int(std::find(hand.begin(), hand.end(), card) - hand.begin());
        needCardToRefill -= 1.0f;
        card->GetTransform().SetRotation(anchor.Rotation());
        MatchSound::PlayCard();
        DescribeRow(d);
        co_await CardMoveForce(card, start, float(i) * EnemyHandLayout::SPACING, &anchor);
    }
}

engine::Task EnemyCardGiveState::Exit() {
    co_await engine::NextFrame();
}

engine::Task EnemyCardGiveState::CardMoveForce(CardHandler* card, Vector3 target, float offsetX,
                                               engine::Transform* targetTransform) {
    co_await MoveIntoRow(card, target, offsetX, targetTransform, true);
}

// ---- layout ----

engine::Task EnemyCardSortState::Enter() {
    CardDealerManager& d = _dealer;
    const std::vector<CardHandler*>& hand = d.EnemyHandle.CardsInHand;
    // The first count to pass is 16. Either branch leaves the counter at 1, so a listener that
    // arrives later gets no hint from this object.
    if (int(hand.size()) > MISTAKE_HAND_SIZE && _mistakeCount == 0) {
        // Raised at most once, and only if the hint display listens at that moment.
        if (MainEventBus::AddHint.ListenerCount() > 0) {
            RaiseHint("???");
            ++_mistakeCount;
        } else {
            _mistakeCount = 1;
        }
    }
    d.IsPlayerTurn = false;
    DescribeRow(d);
    if (!hand.empty()) {
        engine::Transform& anchor = d.enemyObject->GetTransform();
        const Vector3 start = anchor.Position();
        for (CardHandler* card : hand) {
            const int i = int(std::find(hand.begin(), hand.end(), card) - hand.begin());
            card->GetTransform().SetRotation(anchor.Rotation());
            // Started without waiting, so the whole row moves together instead of one card a
            // frame.
            d.StartTask(CardMoveForce(card, start, float(i) * EnemyHandLayout::SPACING, &anchor));
        }
    }
    // Slightly longer than a single move, so the cards have arrived when the state ends. An empty
    // hand waits just as long.
    co_await engine::Seconds(Paced(EnemyHandLayout::SETTLE_TIME));
}

engine::Task EnemyCardSortState::Exit() {
    co_await engine::NextFrame();
}

// Passing false leaves the draw orders as they are; only dealing sets them.
engine::Task EnemyCardSortState::CardMoveForce(CardHandler* card, Vector3 target, float offsetX,
                                               engine::Transform* targetTransform) {
    co_await MoveIntoRow(card, target, offsetX, targetTransform, false);
}

} // namespace Vorlo::Root::Durak
