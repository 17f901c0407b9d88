/*
 * Turns the state of the running match into a few lines of text and two fades. Each refresh first
 * compares the table and the current state with what the previous refresh stored, then writes the
 * lines that are out of date, then sets the alphas. The stored counts, state pointer and shown
 * values carry over from one refresh to the next, so the order of the three steps matters.
 */
#include "game/hud/MatchIndicator.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/match/BeatedState.h"
#include "game/match/CardDealerManager.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/GameTable.h"
#include "game/match/PlayerTakeCardsState.h"
#include "game/match/PlayerTurnState.h"
#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorlo::Hud {

namespace Texts = MatchIndicatorTexts;
using Root::Durak::GameRules;

void MatchIndicator::OnActivate() {
    if (actionText) _actionAlpha = actionText->color.a;
    // The handler only marks the lines; the next refresh that finds a dealer and a table rewrites
    // them.
    _languageChanged = Root::MainEventBus::LanguageChanged.Subscribe([this] { _linesStale = true; });
    _linesStale = true;
    Refresh();
}

void MatchIndicator::Refresh() {
    if (!dealer || !dealer->_gameTable) return;
    // Must run before WriteLines, so that an action noticed now gets its text before Fade shows it
    // at full strength.
    ReadSoldier();
    WriteLines();
    Fade();
}

void MatchIndicator::WriteLines() {
    // Taken into a local before clearing, so one language change forces every line below. It also
    // forces the first write, when a real value may equal the initial one, such as a deck count of
    // 0.
    const bool all = _linesStale;
    _linesStale = false;
    const Root::Durak::MastTypes trump = GameRules::Toose;
    if (all || trump != _shownTrump) {
        _shownTrump = trump;
        if (trumpSign) {
            trumpSign->SetText(Root::Durak::SuitSign(trump));
            const bool red = trump == Root::Durak::MastTypes::HEART || trump == Root::Durak::MastTypes::DIAMOND;
            trumpSign->color = red ? redSuit : blackSuit;
        }
        if (trumpText) trumpText->SetText(Texts::Filled(Texts::TRUMP, Texts::Localised(Texts::SuitName(trump))));
    }
    const std::size_t left = dealer->CardInColoda.Count();
    if (all || left != _shownDeck) {
        _shownDeck = left;
        if (deckText)
            deckText->SetText(left == 0   ? Texts::Localised(Texts::DECK_EMPTY)
                              : left == 1 ? Texts::Localised(Texts::DECK_ONE_CARD)
                                          : Texts::Filled(Texts::DECK_CARDS, left));
    }
    const Line& turn = TurnLine();
    // Compares addresses, not text: TurnLine returns references to the shared constants, so the
    // same line has the same address.
    if (all || &turn != _shownTurn) {
        _shownTurn = &turn;
        if (turnText) turnText->SetText(Texts::Localised(turn));
    }
    if ((all || !_actionWritten) && _action && actionText) actionText->SetText(Texts::Localised(*_action));
    _actionWritten = true;
}

const MatchIndicator::Line& MatchIndicator::TurnLine() const {
    if (!dealer->CurrentState()) return Texts::DEALING; // before the first state (the states may not exist yet)
    if (dealer->IsCurrent<Root::Durak::PlayerTurnState>())
        return GameRules::PlayerAttack ? Texts::YOUR_ATTACK : Texts::YOUR_DEFENCE;
    if (dealer->IsCurrent<Root::Durak::EnemyTurnState>()) return Texts::SOLDIERS_MOVE;
    if (dealer->IsCurrent<Root::Durak::PlayerTakeCardsState>()) return Texts::YOU_TAKE;
    if (dealer->IsCurrent<Root::Durak::BeatedState>()) return Texts::BEATEN;
    return Texts::DEALING; // the opening and every refill
}

// Where several tests pass in one look, the last ShowAction wins.
void MatchIndicator::ReadSoldier() {
    const Root::Durak::GameTable& table = *dealer->_gameTable;
    const Root::Durak::State* state = dealer->CurrentState();
    if (!state) return; // the match has not begun
    const bool soldiersTurn = state == dealer->GetState<Root::Durak::EnemyTurnState>();
    const std::size_t attacks = table.AttackingCards.size(), defences = table.DefendingCards.size(),
                      onTable = table.CardsOnTable.size();
    // With defences at 0, attacks going from 0 to 1 reads as an attack; going from 1 to 2 with one
    // defence down reads as adding.
    if (attacks > _attacks && !GameRules::PlayerAttack)
        ShowAction(defences > 0 ? Texts::SOLDIER_ADDS : Texts::SOLDIER_ATTACKS);
    if (defences > _defences && GameRules::PlayerAttack) ShowAction(Texts::SOLDIER_COVERS);
    if (onTable < _onTable && soldiersTurn && GameRules::PlayerAttack) ShowAction(Texts::SOLDIER_TAKES);
    // Requiring a changed state makes this fire once; otherwise each frame in that state would
    // restart the hold.
    if (state != _lastState && state == dealer->GetState<Root::Durak::BeatedState>() &&
        _lastState == dealer->GetState<Root::Durak::EnemyTurnState>())
        ShowAction(Texts::SOLDIER_PASSES);
    // Stored even when the rows shrink, so the next round's first card counts as growth again.
    _attacks = attacks, _defences = defences, _onTable = onTable;
    _lastState = state;
}

void MatchIndicator::ShowAction(const Line& line) {
    // Keeps a pointer, so the line must outlive the call, as the constants do.
    _action = &line;
    _actionWritten = false; // written with the other lines, in this frame
    _actionShownAt = GetEngine().GetTime().UnscaledTime();
}

void MatchIndicator::Fade() {
    const double now = GetEngine().GetTime().UnscaledTime();
    const float step = _lastRefresh < 0 ? 0.0f : float(now - _lastRefresh);
    _lastRefresh = now;
    if (actionText) {
        const float age = float(now - _actionShownAt);
        // At age 3.25 this gives (3 + 1 - 3.25) / 1 = 0.75 of the built alpha. The clamp holds it
        // at 1 up to age 3 and at 0 from age 4, and also before any action, when the age is huge.
        actionText->color.a = _actionAlpha * std::clamp((ACTION_HOLD + ACTION_FADE - age) / ACTION_FADE, 0.0f, 1.0f);
    }
    // Once the match is over the result screen speaks; the panel steps aside.
    if (group) {
        const float target = dealer->IsGameEnded() ? 0.0f : 1.0f;
        // A 0.1 second step changes alpha by 0.2; the min and max below stop a long frame from
        // overshooting the target.
        const float change = step / PANEL_FADE;
        group->alpha =
            group->alpha < target ? std::min(target, group->alpha + change) : std::max(target, group->alpha - change);
    }
}

} // namespace Vorlo::Hud
