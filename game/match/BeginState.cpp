#include "game/match/BeginState.h"

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/match/CardDealerManager.h"
#include "game/match/ManualCardGiveState.h"
#include "game/settings/MatchPace.h"
#include "game/settings/UserSettings.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchHints.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"

#include <algorithm>

namespace Vorlo::Root::Durak {

using Assets::Game::Scripts::Localization::UserSettings;
using engine::Vector3;

void BeginState::ShuffleCards(std::vector<std::shared_ptr<Card>>& cards) {
    engine::Rng random;
    const int n = int(cards.size());
    if (n <= 1) return;
    for (int i = n - 1; i >= 1; --i) {
        const int j = random.Next(0, n);
        std::swap(cards[std::size_t(i)], cards[std::size_t(j)]);
    }
}

void BeginState::PlaceHandAnchors(CardDealerManager& dealer) {
    const engine::Transform& play = dealer.playerTurnCameraPrediction->GetTransform();
    const Vector3 p = play.Position(), f = play.Forward(), u = play.Up();
    dealer.playerObject->GetTransform().SetPosition(p + 0.47f * f - 0.11f * u);
    dealer.inactivePlayerObject->GetTransform().SetRotation(dealer.playerObject->GetTransform().Rotation());
    dealer.inactivePlayerObject->GetTransform().SetPosition(p + 0.5f * f - 0.2f * u);
}

void BeginState::LayOutDeck(int trumpPosition, engine::Rng& random) {
    CardDealerManager& d = _dealer;
    std::vector<std::shared_ptr<Card>>& cards = d.cardStorageShuffle->Cards;
    const int laid = std::min(int(cards.size()), d.MaxCardsInColoda);
    // The records outlive the match, and one that ended with covered attacks on the table leaves them
    // marked. Clear every record before the layout: the exchange below copies the trump card's marks onto
    // the first card after that card was laid, so clearing each card as it is laid would let them through.
    for (const std::shared_ptr<Card>& card : cards) {
        card->IsCanBeBeated = false;
        card->IsBeated = false;
    }
    for (int k = 0; k < laid; ++k) {
        if (k == trumpPosition) {
            // Exchange the contents of the first card and the trump card: the bottom card of the deck shows it.
            Card temporary;
            temporary.SwitchCard(*cards[0]);
            cards[0]->SwitchCard(*cards[std::size_t(trumpPosition)]);
            cards[std::size_t(trumpPosition)]->SwitchCard(temporary);
            GameRules::Toose = cards[0]->Identifier->mastType;
        }
        Vector3YPosition += CARD_HEIGHT_STEP;
        cardHandler = d.InstantiateCard(cards[std::size_t(k)], Vector3YPosition);
        if (k == trumpPosition) {
            // The bottom card turns crosswise and sticks out from under the deck; it is dealt last.
            CardHandler* trump = d.CardInColoda.First().second;
            engine::Transform& t = trump->GetTransform();
            t.SetPosition(t.Position() + cardHandler->GetTransform().Up() * TRUMP_SHIFT);
            t.SetEulerAngles(Vector3(-90.0f, 0.0f, 110.0f));
            trump->SetBackOrder(-1);
        }
        d.UpdateSpritesInColoda();
        const int r = random.Next(1, 3);
        cardHandler->SetBackSprite(d.BackgroundSprites[std::size_t(r - 1)]);
        cardHandler->CheckSelected = false;
    }
}

engine::Task BeginState::Enter() {
    CardDealerManager& d = _dealer;
    co_await engine::EndOfFrame();

    // With hints the camera starts at its overview pose and swings in later; without, it starts at play.
    if (!UserSettings::Current().HintOn()) {
        engine::Transform& rig = d.cameraPrediction->GetTransform();
        const engine::Transform& play = d.playerTurnCameraPrediction->GetTransform();
        rig.SetPositionAndRotation(play.Position(), play.Rotation());
    }
    co_await engine::EndOfFrame();

    engine::ui::CanvasGroup* cover = d.StartScreen;
    engine::To([cover] { return cover->alpha; }, [cover](float a) { cover->alpha = a; }, 0.0f, FADE_IN_TIME, cover,
               &cover->Object())
        .SetUnscaled();
    cover->interactable = false;
    cover->blocksRaycasts = false;

    engine::Rng random;
    std::vector<std::shared_ptr<Card>>& cards = d.cardStorageShuffle->Cards;
    ShuffleCards(cards);
    // The trump position is drawn among the cards actually laid (a deck asset shorter than MaxCardsInColoda
    // would otherwise leave the match without a trump card).
    const int laid = std::min(int(cards.size()), d.MaxCardsInColoda);
    const int p = random.Next(0, laid - 1);

    LayOutDeck(p, random);
    PlaceHandAnchors(d);

    if (d.HintEnabled) {
        PlayerConfig::FirstBlockEnded = false;
        for (const char* key : {"hint.first", "hint.fourteen", "hint.fifteen", "hint.sixteen", "hint.seventeen",
                                "hint.eighteen", "hint.twentyone", "hint.nineteen", "hint.twenty"})
            RaiseHint(key);
        PlayerConfig::EnableBlockerInteraction = false; // closing these hints does not give input back
        co_await engine::While([] { return PlayerConfig::GamePaused; });
        co_await engine::Seconds(Paced(0.1f));
        co_await engine::Until([] { return !PlayerConfig::HintShows; });
        co_await CameraToTurn();
        for (const char* key : {"hint.second", "hint.third", "hint.fourth", "hint.fifth"})
            RaiseHint(key);
        co_await engine::Until([] { return !PlayerConfig::HintShows; });
        PlayerConfig::EnableBlockerInteraction = true;
    }
    co_await engine::Seconds(Paced(WAIT_BEFORE_DEAL));
    co_await d.SetState(d.GetState<ManualCardGiveState>());
}

engine::Task BeginState::Exit() {
    co_await engine::NextFrame();
}

engine::Task BeginState::CameraToTurn() {
    engine::Transform& rig = _dealer.cameraPrediction->GetTransform();
    const engine::Transform& play = _dealer.playerTurnCameraPrediction->GetTransform();
    engine::DORotateQuaternion(rig, play.Rotation(), Paced(CAMERA_SWING_TIME)).SetEase(engine::Ease::InOutQuint);
    co_await engine::DOMove(rig, play.Position(), Paced(CAMERA_SWING_TIME))
        .SetEase(engine::Ease::InOutQuint)
        .Completion();
}

} // namespace Vorlo::Root::Durak
