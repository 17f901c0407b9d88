#include "game/match/EnemyTurnState.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/audio/MatchSound.h"
#include "game/match/BeatedState.h"
#include "game/match/CardDealerManager.h"
#include "game/match/EnemyCardSortState.h"
#include "game/match/GameTable.h"
#include "game/match/ManualCardGiveState.h"
#include "game/match/PlayerCardSortState.h"
#include "game/match/PlayerTurnState.h"
#include "game/match/WinCondition.h"
#include "game/settings/MatchPace.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchHints.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/SoldierAnimation.h"
#include "game/table/CardHandler.h"

#include <algorithm>

namespace Vorlo::Root::Durak {

namespace {
int ValueOf(const CardHandler* c) {
    return c->AttachedCard->GetCardValue();
}
bool IsTrump(const CardHandler* c) {
    return c->AttachedCard->Identifier->mastType == GameRules::Toose;
}
CardTypes RankOf(const CardHandler* c) {
    return c->AttachedCard->Identifier->cardType;
}

// The chosen card first, then every other card of its rank in list order.
std::vector<CardHandler*> GroupOf(CardHandler* chosen, const std::vector<CardHandler*>& cards) {
    std::vector<CardHandler*> group{chosen};
    for (CardHandler* c : cards)
        if (c != chosen && RankOf(c) == RankOf(chosen)) group.push_back(c);
    return group;
}
} // namespace

engine::Task EnemyTurnState::Enter() {
    CardDealerManager& d = _dealer;
    GameTable& table = *d._gameTable;
    d.IsPlayerTurn = false;
    co_await d.GetState<PlayerCardSortState>()->Enter();

    if (_entryCount++ == 0 && d.HintEnabled && !d.HintAttackWas) {
        d.HintAttackWas = true;
        RaiseHint("hint.seven");
    }

    if (d.PreviousState != this) {
        if (!d.enemyAnimator->GetBool(SoldierAnimation::ENEMY_TURN)) {
            d.enemyAnimator->SetBool(SoldierAnimation::ENEMY_TURN, true);
            d.enemyAnimator->SetBool(SoldierAnimation::PLAYER_TURN, false);
            co_await engine::Seconds(Paced(TURN_ANIMATION_TIME));
            d.enemyAnimator->SetBool(SoldierAnimation::ENEMY_TURN, false);
        } else {
            d.enemyAnimator->SetBool(SoldierAnimation::ENEMY_TURN, false);
        }
    }

    if (GameRules::PlayerAttack) {
        if (d.HintEnabled && _defendCount++ == 0 && !d.HintDefendWas) {
            d.HintDefendWas = true;
            RaiseHint("hint.eight");
            RaiseHint("hint.nine");
        }
        co_await CheckTableForCardsDefend(table);
    } else if (table.AttackingCards.empty() || CanWeAttackMore(table)) {
        co_await AttackTable(table);
        co_await d.SetState(d.GetState<PlayerTurnState>());
    } else {
        co_await d.SetState(d.GetState<BeatedState>());
    }
}

engine::Task EnemyTurnState::Exit() {
    co_await engine::NextFrame();
}

bool EnemyTurnState::CanWeAttackMore(GameTable& table) const {
    return table.CanAddAnyCard(_dealer.EnemyHandle.CardsInHand);
}

std::vector<CardHandler*> EnemyTurnState::FilterAttackCandidates(GameTable& table) {
    CardDealerManager& d = _dealer;
    const int deck = int(d.CardInColoda.Count());
    std::vector<CardHandler*> candidates;
    const std::vector<CardHandler*> hand = d.EnemyHandle.CardsInHand; // a snapshot
    for (CardHandler* card : hand) {
        if (d.PlayerHandle.CardsInHand.empty()) continue;
        if (!table.IsCanBeAddedToAttack(card, false)) continue;
        const int value = ValueOf(card);
        if (IsTrump(card) && value <= LOW_TRUMP_MAX_VALUE) {
            const int a = random.Next(0, 10);
            const int b = random.Next(0, 101);
            if (b < 10 || deck < a) continue;
        } else if (IsTrump(card)) {
            // QUEEN to ACE of trumps only at the very end, when one side is down to its last cards.
            const bool endGame =
                deck == 0 && (d.EnemyHandle.CardsInHand.size() < 3 || d.PlayerHandle.CardsInHand.size() <= 2);
            if (!endGame) continue;
        } else if (value >= HIGH_CARD_VALUE) {
            if (random.Next(0, 101) < 30) continue;
        }
        candidates.push_back(card);
    }
    return candidates;
}

engine::Task EnemyTurnState::AttackTable(GameTable& table) {
    CardDealerManager& d = _dealer;
    std::vector<CardHandler*> candidates = FilterAttackCandidates(table);
    co_await engine::NextFrame();

    if (candidates.empty() && table.AttackingCards.empty()) {
        // The opponent must open: among the first cards of its hand that may be laid, at most five.
        for (CardHandler* card : d.EnemyHandle.CardsInHand) {
            if (d.PlayerHandle.CardsInHand.empty()) break;
            if (!table.IsCanBeAddedToAttack(card, false)) continue;
            if (candidates.size() + table.AttackingCards.size() > 4) break;
            candidates.push_back(card);
        }
    }
    if (candidates.empty()) {
        if (!table.AttackingCards.empty()) co_await d.SetState(d.GetState<BeatedState>());
        co_return;
    }

    std::vector<CardHandler*> group =
        d.CardInColoda.Count() >= 1 ? GetSmallestCards(candidates) : GetHighestCards(candidates);
    co_await engine::Seconds(Paced(BEFORE_ATTACK_TIME));

    for (std::size_t j = 0; j < group.size(); ++j) {
        const int needed = int(j) + int(table.AttackingCards.size()) - int(table.DefendingCards.size()) + 1;
        if (int(d.PlayerHandle.CardsInHand.size()) < needed) break;
        table.CheckTable(group[j], false, [this](CardHandler* c, bool b) { RemoveCardFromHandle(c, b); });
        d.enemyAnimator->Play(SoldierAnimation::LAY_CARD);
        d.StartTask(d.GetState<EnemyCardSortState>()->Enter());
        d.WinConditions->Update(d);
        co_await engine::Seconds(Paced(AFTER_CARD_TIME));
    }
}

std::vector<CardHandler*> EnemyTurnState::GetSmallestCards(const std::vector<CardHandler*>& cards) const {
    CardHandler* chosen = cards.front();
    for (CardHandler* c : cards)
        if (ValueOf(c) < ValueOf(chosen)) chosen = c;
    std::vector<CardHandler*> group = GroupOf(chosen, cards);
    GetRandomStackOfCards(group);
    return group;
}

std::vector<CardHandler*> EnemyTurnState::GetHighestCards(const std::vector<CardHandler*>& cards) const {
    const auto highPlain = [](const CardHandler* c) { return !IsTrump(c) && ValueOf(c) >= HIGH_CARD_VALUE; };
    auto first = std::find_if(cards.begin(), cards.end(), highPlain);
    CardHandler* chosen = first != cards.end() ? *first : cards.front();
    for (CardHandler* c : cards)
        if (highPlain(c) && ValueOf(c) < ValueOf(chosen)) chosen = c;
    std::vector<CardHandler*> group = GroupOf(chosen, cards);
    GetRandomStackOfCards(group);
    return group;
}

void EnemyTurnState::GetRandomStackOfCards(std::vector<CardHandler*>& cards) {
    const int n = int(cards.size());
    const int r = n >= 2 ? engine::SharedRandom::Range(0, 101) : 0;
    int k = 0;
    if (n == 2)
        k = r >= 30 ? 1 : 0;
    else if (n >= 3)
        k = r < 30 ? 0 : r <= 89 ? (n + 1) / 2 - 1 : n - 1;
    if (n > 0) cards.resize(std::size_t(k + 1));
}

engine::Task EnemyTurnState::CheckTableForCardsDefend(GameTable& table) {
    CardDealerManager& d = _dealer;
    auto [all, plan] = table.AllCardsCanBeDefended(d.EnemyHandle.CardsInHand);
    if (all) {
        for (const auto& [attack, defence] : plan) {
            d.enemyAnimator->Play(SoldierAnimation::LAY_CARD);
            table.AddCard(
                defence, false, [this](CardHandler* c, bool b) { RemoveCardFromHandle(c, b); }, attack);
            d.StartTask(d.GetState<EnemyCardSortState>()->Enter());
            d.WinConditions->Update(d);
            co_await engine::Seconds(Paced(AFTER_CARD_TIME));
        }
        co_await d.SetState(d.GetState<PlayerTurnState>());
        co_return;
    }
    // It takes the whole table, also the attacks it could have covered, and lays no defence at all.
    table.ResetAllBeatedCards();
    co_await TakeAllUnBeatedCards(table);
    co_await d.SetState(d.GetState<ManualCardGiveState>());
}

engine::Task EnemyTurnState::TakeAllUnBeatedCards(GameTable& table) {
    CardDealerManager& d = _dealer;
    if (d.HintEnabled) table.TakeAllCardsHint();
    MatchSound::PlayCard();
    d.enemyAnimator->Play(SoldierAnimation::SWEEP_TABLE);
    // One card per frame, in the order laid; each leaves the table's list as it joins the hand.
    while (!table.CardsOnTable.empty()) {
        CardHandler* card = table.CardsOnTable.front();
        table.CardsOnTable.erase(table.CardsOnTable.begin());
        d.EnemyHandle.CardsInHand.push_back(card);
        card->IsOnTable = false;
        card->AttachedCard->IsBeated = false;
        card->CheckSelected = false;
        co_await engine::EndOfFrame();
    }
    if (d.HintEnabled) table.TakeAllCardsHint();
    table.ResetAllTable();
    co_await engine::Seconds(Paced(AFTER_TAKE_TIME));
    for (CardHandler* card : d.EnemyHandle.CardsInHand) {
        card->SetLayer(MatchLayers::Default());
        card->SetFaceOrder(41);
        card->SetBackOrder(45); // the back shows
    }
    co_await d.GetState<EnemyCardSortState>()->Enter();
}

void EnemyTurnState::RemoveCardFromHandle(CardHandler* cardHandler, bool b) {
    if (b) return;
    std::vector<CardHandler*>& hand = _dealer.EnemyHandle.CardsInHand;
    hand.erase(std::remove(hand.begin(), hand.end(), cardHandler), hand.end());
}

} // namespace Vorlo::Root::Durak
