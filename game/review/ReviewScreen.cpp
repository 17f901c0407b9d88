/*
 * Shows one round of a finished match at a time in text lines and rows of card slots. On creation
 * the last match's record is rebuilt into a timeline and handed to Show, which starts at the first
 * round; buttons and keys then go through Step, and every change of round ends in ShowRound, which
 * redraws the whole screen from that round's view. While _timeline is set, _round is a valid index
 * into its rounds; otherwise it is -1 and the empty note shows.
 */
#include "game/review/ReviewScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/LocalizationManager.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorlo::Review {

using Root::RecordedCard;
using Root::Durak::CardTypes;
using Root::Durak::MastTypes;
using Root::Durak::RankLabel;
using Root::Durak::SuitSign;

// Falls back to the English text when there is no localisation manager, or when the lookup gives
// an empty string or the key itself.
std::string ReviewText(const char* key, const char* english) {
    const auto* localisation = Assets::Game::Scripts::Localization::LocalizationManager::GetInstance();
    std::string text = localisation ? localisation->GetTextFromCurrentLanguage(key) : std::string();
    return text.empty() || text == key ? english : text;
}

namespace {
// The pattern comes from a translation and is known only at run time, so fmt checks it here and
// throws on a mismatch. "Round {} of {}" with 3 and 12 gives "Round 3 of 12".
std::string Fill(const std::string& pattern, auto... args) {
    try {
        return fmt::format(fmt::runtime(pattern), args...);
    } catch (const fmt::format_error&) {
        return pattern; // a translation with a broken placeholder shows as it stands
    }
}

std::string SuitName(MastTypes suit) {
    switch (suit) {
    case MastTypes::HEART:
        return ReviewText("hud.suit.hearts", "hearts");
    case MastTypes::DIAMOND:
        return ReviewText("hud.suit.diamonds", "diamonds");
    case MastTypes::CLUB:
        return ReviewText("hud.suit.clubs", "clubs");
    case MastTypes::SPADE:
        return ReviewText("hud.suit.spades", "spades");
    }
    return "";
}
} // namespace

// OnCreate and ShowRound use these pointers without a null check, so the scene builder has to set
// them all.
void ReviewScreen::Validate(engine::Validation& v) const {
    for (auto* t : {roundLine, attackerLine, outcomeLine, refillLine, emptyNote})
        v.Require(t, "a review text");
    v.Require(previousButton, "previousButton");
    v.Require(nextButton, "nextButton");
    v.Require(backButton, "backButton");
}

void ReviewScreen::OnCreate() {
    _clicks.push_back(previousButton->onClick.Subscribe([this] { Step(-1); }));
    _clicks.push_back(nextButton->onClick.Subscribe([this] { Step(1); }));
    _clicks.push_back(backButton->onClick.Subscribe([this] { Back(); }));
    std::string error;
    // _owned keeps the timeline alive, because Show stores only a pointer to it. With no record it
    // stays empty and nothing is logged; a refused record leaves it empty too, but with a warning.
    if (Root::LastMatch::Record) _owned = MatchTimeline::From(*Root::LastMatch::Record, error);
    if (!error.empty()) engine::Log::Warning("review: the match cannot be shown: {}", error);
    Show(_owned ? &*_owned : nullptr);
}

void ReviewScreen::OnUpdate() {
    const engine::Input& input = GetEngine().GetInput();
    // The arrow and its letter share one condition, so pressing both in a frame still moves one
    // round.
    if (input.GetKeyDown(engine::Key::LeftArrow) || input.GetKeyDown(engine::Key::A)) Step(-1);
    if (input.GetKeyDown(engine::Key::RightArrow) || input.GetKeyDown(engine::Key::D)) Step(1);
    if (input.GetKeyDown(engine::Key::Escape)) Back();
}

// Keeps the pointer, not a copy: the timeline must outlive its use here. One without rounds is
// treated like null, so that round 0 exists whenever _timeline is set.
void ReviewScreen::Show(const MatchTimeline* timeline) {
    _timeline = timeline && !timeline->Rounds().empty() ? timeline : nullptr;
    _round = _timeline ? 0 : -1;
    ShowRound();
}

void ReviewScreen::Step(int delta) {
    if (!_timeline) return;
    // With 12 rounds, a step of 1 from index 11 clamps 12 back to 11 and nothing is redrawn. The
    // check above matters here: with no rounds the upper bound would be -1, below the lower one,
    // which std::clamp does not allow.
    const int next = std::clamp(_round + delta, 0, Rounds() - 1);
    if (next == _round) return;
    _round = next;
    ShowRound();
}

void ReviewScreen::Back() {
    // The button and Escape can both ask to leave; only the first request changes the scene.
    if (_leaving) return;
    _leaving = true;
    if (Root::GameStart* start = Root::GameStart::GetInstance()) start->ChangeScene(Root::Scenes::MENU);
}

void ReviewScreen::Paint(CardSlot& slot, RecordedCard card) {
    const bool red = card.suit == MastTypes::HEART || card.suit == MastTypes::DIAMOND;
    slot.label->SetText(std::string(RankLabel(card.rank)) + "\n" + SuitSign(card.suit));
    slot.label->color = red ? redSuit : blackSuit;
    if (slot.pip) {
        slot.pip->SetText(SuitSign(card.suit));
        slot.pip->color = slot.label->color;
    }
}

// Centres the cards around x 0 and keeps each slot's own y; slots without a card are hidden. Three
// cards at step 64 lie at -64, 0 and 64.
void ReviewScreen::Lay(std::vector<CardSlot>& slots, const std::vector<RecordedCard>& cards, float step, float width) {
    const std::size_t n = std::min(cards.size(), slots.size());
    // A row too long for the width closes up: at step 64 and width 1500, 24 cards span 1472 and
    // fit, while 25 would span 1536 and so get a step of 62.5. A single card has no gap to divide
    // by.
    if (n > 1) step = std::min(step, width / float(n - 1));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].rect->Object().SetActive(i < n);
        // Leaves before the arithmetic below, where n - 1 would wrap around for an empty row, n
        // being unsigned.
        if (i >= n) continue;
        const float x = (float(i) - float(n - 1) * 0.5f) * step;
        slots[i].rect->SetAnchoredPosition({x, slots[i].rect->AnchoredPosition().y});
        Paint(slots[i], cards[i]);
    }
}

void ReviewScreen::ShowRound() {
    emptyNote->Object().SetActive(!_timeline);
    previousButton->interactable = _timeline && _round > 0;
    nextButton->interactable = _timeline && _round + 1 < Rounds();
    if (!_timeline) {
        // Laying an empty list hides every slot of the row.
        for (auto* row : {&soldierHand, &playerHand, &attacks, &covers})
            Lay(*row, {}, 0, 0);
        for (auto* t : {roundLine, attackerLine, outcomeLine, refillLine})
            t->SetText("");
        return;
    }
    const RoundView& r = _timeline->Rounds()[std::size_t(_round)];
    roundLine->SetText(Fill(ReviewText("review.round", "Round {} of {}"), _round + 1, Rounds()) + "   \u00b7   " +
                       Fill(ReviewText("hud.trump", "Trump: {}"), SuitName(_timeline->Trump())));
    attackerLine->SetText(r.attacker == Root::MatchRecord::PLAYER
                              ? ReviewText("review.you.attack", "You attack")
                              : ReviewText("hud.soldier.attacks", "The soldier attacks"));
    // Stays empty when the match ended before the table was taken or beaten; the result then
    // stands alone, without the separating dot.
    std::string outcome;
    if (r.taker)
        outcome = *r.taker == Root::MatchRecord::PLAYER ? ReviewText("hud.you.take", "You take the cards")
                                                        : ReviewText("hud.soldier.takes", "The soldier takes");
    else if (r.beaten)
        outcome = ReviewText("hud.beaten", "Beaten: to the pile");
    if (r.endedTheMatch) {
        // Any result that is neither seat reads as a draw.
        const int result = _timeline->Result();
        const std::string end = result == Root::MatchRecord::PLAYER ? ReviewText("result.win", "You won")
                                : result == Root::MatchRecord::SOLDIER
                                    ? ReviewText("result.lose", "You are the fool")
                                    : ReviewText("result.draw", "Nobody is the fool");
        outcome = outcome.empty() ? end : outcome + "   \u00b7   " + end;
    }
    outcomeLine->SetText(outcome);
    const std::string deck = r.deckAfter == 0   ? ReviewText("hud.deck.empty", "Deck: empty")
                             : r.deckAfter == 1 ? ReviewText("hud.deck.one", "Deck: 1 card")
                                                : Fill(ReviewText("hud.deck.cards", "Deck: {} cards"), r.deckAfter);
    const bool drew = r.drawn[0] + r.drawn[1] > 0;
    refillLine->SetText(
        (drew ? Fill(ReviewText("review.refill", "Refill: you draw {}, the soldier draws {}"), r.drawn[0], r.drawn[1])
              : ReviewText("review.norefill", "Nobody draws")) +
        "   \u00b7   " + deck);

    Lay(soldierHand, r.hands[Root::MatchRecord::SOLDIER], handStep, handWidth);
    Lay(playerHand, r.hands[Root::MatchRecord::PLAYER], handStep, handWidth);
    std::vector<RecordedCard> attackCards;
    for (const auto& [a, d] : r.table)
        attackCards.push_back(a);
    // Five gaps hold six attacks at the full step; a seventh would narrow the step from 120 to
    // 100.
    Lay(attacks, attackCards, tableStep, tableStep * 5);
    // Covers are placed by their attack's index, not packed together, so an uncovered attack
    // leaves its cover slot hidden. This has to follow the laying of the attacks, whose new
    // positions it reads.
    for (std::size_t i = 0; i < covers.size(); ++i) {
        const bool shown = i < r.table.size() && r.table[i].second.has_value();
        covers[i].rect->Object().SetActive(shown);
        if (!shown) continue;
        covers[i].rect->SetAnchoredPosition(attacks[i].rect->AnchoredPosition() + coverShift);
        Paint(covers[i], *r.table[i].second);
    }
}

} // namespace Vorlo::Review
