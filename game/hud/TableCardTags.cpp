#include "game/hud/TableCardTags.h"

#include "engine/core/SceneObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/MatchIndicatorTexts.h"
#include "game/match/Card.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/table/CardHandler.h"

#include <string>

namespace Vorlo::Hud {

namespace {

using Root::Durak::CardHandler;
using Root::Durak::CardTypes;
using Root::Durak::MastTypes;

} // namespace

std::string TableCardTags::Label(const CardHandler& card) {
    if (!card.AttachedCard || !card.AttachedCard->Identifier) return {};
    const auto& id = *card.AttachedCard->Identifier;
    return std::string(Root::Durak::RankLabel(id.cardType)) + Root::Durak::SuitSign(id.mastType);
}

void TableCardTags::Refresh() {
    if (!dealer || !dealer->_gameTable || !dealer->_camera || !canvas || dealer->IsGameEnded()) {
        Hide(0);
        return;
    }
    _shown.resize(tags.size(), nullptr);
    std::size_t used = 0;
    const Root::Durak::GameTable& table = *dealer->_gameTable;
    for (const CardHandler* card : table.CardsOnTable) {
        if (!card || used >= tags.size()) continue;
        if (Place(used, *card, table.CoveredBy(const_cast<CardHandler*>(card)) != nullptr)) ++used;
    }
    // The trump lies at the bottom of the deck, its first entry, for as long as the deck holds a card.
    if (dealer->CardInColoda.Count() > 0 && used < tags.size()) {
        const CardHandler* trump = dealer->CardInColoda.First().second;
        if (trump && Place(used, *trump, true)) ++used; // its lower index is the end out from under the deck
    }
    Hide(used);
}

bool TableCardTags::Place(std::size_t i, const CardHandler& card, bool lower) {
    Tag& tag = tags[i];
    if (!tag.rect || !card.cardSprite) return false;
    // The corners of the quad, in its own frame: bottom-left, bottom-right, top-right, top-left. The face's
    // picture is seen from the quad's back, so its top-left corner is the quad's top-right (2) and its
    // top-right the quad's top-left (3).
    const auto corners = card.cardSprite->WorldCorners();
    // The lower index is the upper one turned about the face's middle.
    const engine::Vector2 at = lower ? engine::Vector2(1.0f, 1.0f) - indexOnFace : indexOnFace;
    const engine::Vector3 index = corners[2] + (corners[3] - corners[2]) * at.x + (corners[1] - corners[2]) * at.y;
    const engine::Vector3 screen = dealer->_camera->WorldToScreenPoint(index);
    if (screen.z <= 0.0f) {
        tag.rect->Object().SetActive(false);
        return false;
    }
    const float scale = canvas->ScaleFactor();
    tag.rect->SetAnchoredPosition(engine::Vector2(screen.x, screen.y) / (scale > 0.0f ? scale : 1.0f));
    if (_shown[i] != &card && tag.text) {
        tag.text->SetText(Label(card));
        const MastTypes suit = card.AttachedCard && card.AttachedCard->Identifier
                                   ? card.AttachedCard->Identifier->mastType
                                   : MastTypes::SPADE;
        tag.text->color = suit == MastTypes::HEART || suit == MastTypes::DIAMOND ? redInk : blackInk;
    }
    _shown[i] = &card;
    tag.rect->Object().SetActive(true);
    return true;
}

void TableCardTags::Hide(std::size_t from) {
    for (std::size_t i = from; i < tags.size(); ++i) {
        if (tags[i].rect) tags[i].rect->Object().SetActive(false);
        if (i < _shown.size()) _shown[i] = nullptr;
    }
}

void TableCardTags::OnDeactivate() {
    Hide(0);
}

} // namespace Vorlo::Hud
