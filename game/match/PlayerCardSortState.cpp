/*
 * Both Enter overloads choose the anchor, work out the fan's width and start, and launch one
 * CardMoveForce per card without awaiting it, so all cards move together. A fixed pause then
 * stands in for waiting on the moves, with IsSorting raised from the first step to the end of the
 * pause. The isConstant argument separates the two: true stores each card's slot as its home pose,
 * false leaves the stored position alone. The draw order is stored either way.
 */
#include "game/match/PlayerCardSortState.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/match/CardDealerManager.h"
#include "game/match/HandLayout.h"
#include "game/settings/MatchPace.h"
#include "game/table/CardHandler.h"

#include <algorithm>

namespace Vorlo::Root::Durak {

using engine::Vector3;

engine::SceneObject* PlayerCardSortState::Anchor() const {
    // Read anew on each Enter, so IsPlayerTurn must be set before the sort that should use the new
    // anchor.
    return _dealer.IsPlayerTurn ? _dealer.playerObject : _dealer.inactivePlayerObject;
}

engine::Task PlayerCardSortState::Enter() {
    CardDealerManager& d = _dealer;
    d.IsSorting = true;
    _center = Anchor();
    engine::Transform& anchor = _center->GetTransform();

    const std::vector<CardHandler*> previous = d.PlayerHandle.CardsInHand;
    std::vector<CardHandler*> sorted = previous;
    // Stable: equal values keep their order, so two plain cards of one rank never swap.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CardHandler* a, const CardHandler* b) {
        return a->AttachedCard->GetCardValue() < b->AttachedCard->GetCardValue();
    });
    d.PlayerHandle.CardsInHand = sorted;

    const int n = int(sorted.size());
    if (n > 0) {
        // Six cards give width 0.36, a start at +0.15 and steps of 0.06, ending at -0.15. From 8
        // cards on the width stays at 0.45 and the steps shrink: 10 cards lie 0.045 apart.
        const float width = HandLayout::Width(n);
        const Vector3 start = anchor.Position() + anchor.Right() * HandLayout::StartShift(width);
        // Moves start in the old order, while each card's slot index comes from the sorted list.
        for (CardHandler* card : previous) {
            card->CheckSelected = true;
            const int i = int(std::find(sorted.begin(), sorted.end(), card) - sorted.begin());
            // A lone card is reset even while held, because CardMoveForce builds its tilt from the
            // card's own angles; with more cards it uses the anchor's.
            if (n < 2 || card != d.CardInHand) card->GetTransform().SetRotation(anchor.Rotation());
            _sortCoroutine =
                d.StartTask(CardMoveForce(card, i, start, HandLayout::OffsetX(i, n, width), &anchor, float(n), true));
        }
    }
    // As long as MOVE_TIME and paced the same way, so the cards have had time to arrive when the
    // caller goes on. An empty hand waits too.
    co_await engine::Seconds(Paced(HandLayout::SETTLE_TIME));
    d.IsSorting = false;
}

engine::Task PlayerCardSortState::Enter(CardHandler* excludeCard) {
    CardDealerManager& d = _dealer;
    d.IsSorting = true;
    _center = Anchor();
    engine::Transform& anchor = _center->GetTransform();

    std::vector<CardHandler*> laid;
    // Cards are compared by AttachedCard, not by object, and a null excludeCard leaves none out.
    // The rest are numbered without a gap: excluding one of 6 lays a fan of 5, 0.30 wide.
    for (CardHandler* card : d.PlayerHandle.CardsInHand)
        if (!excludeCard || card->AttachedCard != excludeCard->AttachedCard) laid.push_back(card);

    const int n = int(laid.size());
    if (n > 0) {
        const float width = HandLayout::Width(n);
        const Vector3 start = anchor.Position() + anchor.Right() * HandLayout::StartShift(width);
        for (int i = 0; i < n; ++i) {
            CardHandler* card = laid[std::size_t(i)];
            card->CheckSelected = true;
            card->GetTransform().SetRotation(anchor.Rotation());
            _sortCoroutine =
                d.StartTask(CardMoveForce(card, i, start, HandLayout::OffsetX(i, n, width), &anchor, float(n), false));
        }
    }
    co_await engine::Seconds(Paced(HandLayout::SETTLE_TIME));
    d.IsSorting = false;
}

engine::Task PlayerCardSortState::Exit() {
    co_await engine::NextFrame();
}

engine::Task PlayerCardSortState::CardMoveForce(CardHandler* card, int cardId, Vector3 target, float offsetX,
                                                engine::Transform* targetTransform, float totalCardsCount,
                                                bool isConstant) {
    const int n = int(totalCardsCount);
    engine::Transform& t = card->GetTransform();
    engine::Quaternion slot = card->OldRotationInHand;
    float depth = HandLayout::LONE_CARD_DEPTH;
    if (n > 1) {
        // Taken from the anchor rather than the card, so repeated sorts do not add the -30 pitch
        // again and again.
        const Vector3 e = targetTransform->LocalEulerAngles();
        const Vector3 angles(HandLayout::SignedPitch(e.x) + HandLayout::PITCH, e.y, e.z + HandLayout::Roll(cardId, n));
        slot = engine::EulerToQuaternion(angles);
        if (isConstant) card->OldRotationInHand = slot;
        depth = HandLayout::Depth(cardId, n);
    } else {
        // Relies on both Enter overloads having just turned the card to the anchor's rotation. The
        // result becomes the home rotation whatever isConstant says.
        const Vector3 e = t.LocalEulerAngles();
        card->OldRotationInHand =
            engine::EulerToQuaternion(Vector3(HandLayout::SignedPitch(e.x) + HandLayout::PITCH, e.y, e.z));
        slot = card->OldRotationInHand;
    }
    // The up axis comes from the home rotation, so in a layout around a dragged card it can differ
    // from the slot's new tilt.
    const Vector3 up = card->OldRotationInHand * engine::Axis::Up;
    const Vector3 position = target + targetTransform->Right() * offsetX - up * (depth + HandLayout::BASE_LOWERING);
    card->SetFaceOrder(cardId + HandLayout::ORDER_BASE);
    card->OldOrder = cardId + HandLayout::ORDER_BASE;
    if (isConstant) card->OldPositionInHand = position;

    // The card held by the pointer keeps its rotation.
    if (n <= 1)
        t.SetRotation(card->OldRotationInHand);
    else if (card != _dealer.CardInHand)
        t.SetRotation(isConstant ? card->OldRotationInHand : slot);

    // Only the position is eased; the rotation has already been set at once. The task ends a frame
    // later without waiting for the move, which the pause in Enter covers.
    engine::DOMove(t, position, Paced(HandLayout::MOVE_TIME)).SetEase(engine::Ease::InQuad);
    co_await engine::NextFrame();
}

} // namespace Vorlo::Root::Durak
