/*
 * Remembers the two style options the cards were last given and compares each options change with
 * them, so that new faces are fetched only when one of the two differs.
 */
#include "game/options/CardFaceRestyle.h"

#include "game/match/Card.h"
#include "game/match/CardDealerManager.h"
#include "game/settings/UserSettings.h"
#include "game/table/CardHandler.h"

namespace Vorlo::Options {

using Assets::Game::Scripts::Localization::PlayerOptions;
using Assets::Game::Scripts::Localization::UserSettings;

void CardFaceRestyle::Validate(engine::Validation& v) const {
    v.Require(dealer, "dealer");
    v.Require(bool(faces), "faces");
}

void CardFaceRestyle::OnCreate() {
    // The starting style is only recorded, with no restyle: the first change is measured against
    // the options in force at creation.
    const PlayerOptions& options = UserSettings::Current().Options();
    _fourColour = options.fourColourDeck;
    _highContrast = options.highContrastCards;
    _optionsChanged = UserSettings::OptionsChanged.Subscribe([this](const PlayerOptions& o) {
        if (o.fourColourDeck == _fourColour && o.highContrastCards == _highContrast) return;
        _fourColour = o.fourColourDeck;
        _highContrast = o.highContrastCards;
        Restyle();
    });
}

void CardFaceRestyle::Restyle() {
    // The dealer and the face function are checked again because Restyle is public and an options
    // change can also call it.
    if (!dealer || !faces) return;
    if (dealer->cardStorageShuffle)
        for (const std::shared_ptr<Root::Durak::Card>& card : dealer->cardStorageShuffle->Cards)
            card->CardSprite = faces(card->Identifier->cardType, card->Identifier->mastType);
    for (const auto& [key, handler] : dealer->ActiveCards.Entries()) {
        if (!handler || !handler->AttachedCard) continue;
        const Root::Durak::CardIdentifier& id = *handler->AttachedCard->Identifier;
        // The record takes the new face first and the card object then shows that same sprite, so
        // the two agree.
        handler->AttachedCard->CardSprite = faces(id.cardType, id.mastType);
        handler->SetFaceSprite(handler->AttachedCard->CardSprite);
    }
}

} // namespace Vorlo::Options
