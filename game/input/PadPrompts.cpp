#include "game/input/PadPrompts.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/MatchIndicatorTexts.h"
#include "game/input/PadTableFocus.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/match/TableSight.h"
#include "game/shared/GameRules.h"
#include "game/shared/PlayerConfig.h"

namespace Vorlo::Pad {

using engine::Vector2;
using Root::Durak::PlayerConfig;

void PadPrompts::Validate(engine::Validation& v) const {
    v.Require(dealer, "dealer");
    v.Require(focus, "focus");
    v.Require(canvas, "canvas");
    v.Require(knifeBadge, "knifeBadge");
    v.Require(actionBadge, "actionBadge");
}

bool PadPrompts::KnifeShown() const {
    return knifeBadge->Object().ActiveSelf();
}

bool PadPrompts::ActionShown() const {
    return actionBadge->Object().ActiveSelf();
}

void PadPrompts::Place(engine::ui::RectTransform& badge, bool show, Vector2 at) {
    if (badge.Object().ActiveSelf() != show) badge.Object().SetActive(show);
    if (!show) return;
    const float scale = canvas->ScaleFactor();
    badge.SetAnchoredPosition(at / (scale > 0.0f ? scale : 1.0f) + offset);
}

void PadPrompts::OnUpdate() {
    // Nothing to prompt without a pad, over a hint or the pause menu, or once the match is over.
    const bool quiet = GetEngine().GetInput().Gamepad().kind == engine::GamepadKind::None || PlayerConfig::HintShows ||
                       PlayerConfig::GamePaused || PlayerConfig::BlockOutline || dealer->IsGameEnded();
    const Root::Durak::TableSight sight(GetEngine(), *dealer);
    // The right shoulder ends the turn once the raised card has come home (the focus waits for it), so its
    // badge asks only what the knife asks of the table, not of the hand.
    const Root::Durak::GameTable* table = dealer->_gameTable;
    const bool ends = table && dealer->MayPlayerAct() && !dealer->CardInHand && !table->CardsOnTable.empty() &&
                      (Root::Durak::GameRules::PlayerAttack || !table->IsAllCardsBeated());
    std::optional<Vector2> knife;
    if (!quiet && ends) knife = sight.KnifePoint();
    Place(*knifeBadge, knife.has_value(), knife.value_or(Vector2(0.0f)));
    if (knife && knifeText) {
        namespace Texts = Hud::MatchIndicatorTexts;
        const Texts::Line& does = !Root::Durak::GameRules::PlayerAttack ? Texts::YOU_TAKE
                                  : table->IsAllCardsBeated()           ? Texts::BEATEN
                                                                        : Texts::SOLDIERS_MOVE;
        std::string line = Texts::Localised(does);
        if (knifeText->GetText() != line) knifeText->SetText(std::move(line));
    }

    // A's badge by the focus, unless the focus is on the knife, whose own badge says it already.
    const std::optional<PadTableFocus::Target> focused = focus->Focused();
    const bool onKnife = focused && focused->kind == PadTableFocus::Kind::Knife && knife;
    const bool action = !quiet && focus->HasPointer() && focused && !onKnife && !focus->Clicking();
    Place(*actionBadge, action, GetEngine().GetInput().PointerPosition());
}

} // namespace Vorlo::Pad
