/*
 * Rebuilds each round from per-frame snapshots of the table and judges it in the frame the table
 * is first seen empty. While cards lie there, AfterFrame collects cards and covers without
 * removing any, so the record outlives the table's own lists. When the table empties,
 * JudgeRoundEnd looks up where the recorded cards went and JudgeCovers tests each recorded pair.
 * The caller has to run it every frame of the match, and MatchEnded closes a round whose cards
 * stay on the table.
 */
#include "game/autoplay/RuleCheck.h"

#include "game/match/BeatedState.h"
#include "game/match/Card.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/shared/GameRules.h"
#include "game/table/CardHandler.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorlo::Bot {

using Root::Durak::GameRules;
using Root::Durak::GameTable;

namespace {

std::string Name(const RuleCheck::Face& f) {
    return fmt::format("{} of {}", Root::Durak::ToString(f.rank), Root::Durak::ToString(f.suit));
}

bool Contains(const std::vector<Root::Durak::CardHandler*>& list, const Root::Durak::CardHandler* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

} // namespace

// Ranks compare by enumerator value, so CardTypes must be declared in ascending order. The
// same-suit test comes first, so a trump on a trump still needs the higher rank, while a trump six
// beats a plain ace.
bool RuleCheck::Beats(Face cover, Face attack, MastTypes trump) {
    if (cover.suit == attack.suit) return int(cover.rank) > int(attack.rank);
    return cover.suit == trump;
}

const RuleCheck::TableCard* RuleCheck::Find(const CardHandler* card) const {
    for (const TableCard& c : _cards)
        if (c.card == card) return &c;
    return nullptr;
}

// The same lists come in every frame, so a known card is skipped and keeps the face and role it
// was first seen with. A card without its record is left out and tried again next frame.
void RuleCheck::Note(const CardHandler* card, bool attack) {
    if (!card || Find(card) || !card->AttachedCard) return;
    const Root::Durak::CardIdentifier& id = *card->AttachedCard->Identifier;
    _cards.push_back({card, {id.cardType, id.mastType}, attack});
}

std::vector<std::string> RuleCheck::AfterFrame(const CardDealerManager& dealer) {
    const GameTable& table = *dealer._gameTable;
    if (!table.CardsOnTable.empty()) {
        if (!_open) {
            _open = true;
            // Attacker and trump are fixed when the round opens; the judging after the table
            // empties uses these, whatever the game's flags say by then.
            _playerAttacks = GameRules::PlayerAttack;
            _trump = GameRules::Toose;
            _cards.clear();
            _covers.clear();
        }
        for (const CardHandler* c : table.AttackingCards)
            Note(c, true);
        for (const CardHandler* c : table.DefendingCards)
            Note(c, false);
        for (const auto& [defence, attack] : table.beatedCards) {
            const std::pair<const CardHandler*, const CardHandler*> cover{defence, attack};
            if (std::find(_covers.begin(), _covers.end(), cover) == _covers.end()) _covers.push_back(cover);
        }
        return {};
    }
    if (!_open) return {};
    _open = false;
    ++_roundsJudged;
    std::vector<std::string> broken = JudgeRoundEnd(dealer);
    for (std::string& b : JudgeCovers())
        broken.push_back(std::move(b));
    return broken;
}

// Only the covers are judged, since the cards reached neither pile nor hand. Closing the round
// keeps a table cleared later from being judged as a round's end, and _roundsJudged does not count
// it.
std::vector<std::string> RuleCheck::MatchEnded() {
    if (!_open) return {};
    _open = false;
    return JudgeCovers();
}

std::vector<std::string> RuleCheck::JudgeCovers() const {
    std::vector<std::string> broken;
    for (const auto& [defence, attack] : _covers) {
        const TableCard* d = Find(defence);
        const TableCard* a = Find(attack);
        if (!d || !a) {
            broken.push_back("a cover was recorded without its attack card on the table");
        } else if (!Beats(d->face, a->face, _trump)) {
            broken.push_back(fmt::format("the {} covered the {} without beating it (trump {})", Name(d->face),
                                         Name(a->face), Root::Durak::ToString(_trump)));
        }
    }
    return broken;
}

std::vector<std::string> RuleCheck::JudgeRoundEnd(const CardDealerManager& dealer) const {
    const std::vector<CardHandler*>& pile = dealer.GetState<Root::Durak::BeatedState>()->beatedCards;
    const std::vector<CardHandler*>& defender =
        _playerAttacks ? dealer.EnemyHandle.CardsInHand : dealer.PlayerHandle.CardsInHand;
    std::size_t inPile = 0, withDefender = 0;
    // The pile and the hand may hold cards from elsewhere, so only this round's recorded cards are
    // counted in them.
    for (const TableCard& c : _cards) {
        inPile += Contains(pile, c.card) ? 1 : 0;
        withDefender += Contains(defender, c.card) ? 1 : 0;
    }

    std::vector<std::string> broken;
    // Four cards all in the pile, two of them attacks with one covered, report one uncovered
    // attack. With three in the defender's hand and one in the pile, neither count is four, and
    // the split itself is reported.
    if (inPile == _cards.size()) {
        std::string uncovered;
        int count = 0;
        for (const TableCard& c : _cards) {
            if (!c.attack) continue;
            const bool covered =
                std::any_of(_covers.begin(), _covers.end(), [&c](const auto& cover) { return cover.second == c.card; });
            if (covered) continue;
            ++count;
            uncovered += fmt::format("{}{}", uncovered.empty() ? "" : ", ", Name(c.face));
        }
        if (count > 0)
            broken.push_back(fmt::format("a round went to the beaten pile with {} uncovered attack{} ({})", count,
                                         count == 1 ? "" : "s", uncovered));
    } else if (withDefender != _cards.size()) {
        broken.push_back(fmt::format("a round ended with {} of its {} cards in the defender's ({}) hand and {} in "
                                     "the beaten pile",
                                     withDefender, _cards.size(), _playerAttacks ? "soldier's" : "player's", inPile));
    }
    return broken;
}

} // namespace Vorlo::Bot
