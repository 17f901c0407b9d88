/*
 * Plays the opponent's turn as one coroutine: Enter waits for the player's hand to be sorted,
 * plays the turn animation, then defends, attacks or ends the round according to
 * GameRules::PlayerAttack and the table. The deciding code works on plain card faces and answers
 * with positions, which are turned back into card pointers through the same list, so that list
 * must not change in between. Cards are laid through GameTable, whose callback takes them out of
 * the opponent's hand. Each branch of Enter finishes by handing control to another state.
 */
#include "game/match/EnemyTurnState.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/audio/MatchSound.h"
#include "game/match/BeatedState.h"
#include "game/match/CardDealerManager.h"
#include "game/match/CardFaces.h"
#include "game/match/EnemyCardSortState.h"
#include "game/match/GameTable.h"
#include "game/match/ManualCardGiveState.h"
#include "game/match/PlayerCardSortState.h"
#include "game/match/PlayerTurnState.h"
#include "game/match/WinCondition.h"
#include "game/opponents/Veteran.h"
#include "game/settings/MatchPace.h"
#include "game/settings/UserSettings.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchHints.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/SoldierAnimation.h"
#include "game/table/CardHandler.h"

#include <algorithm>
#include <set>

namespace Vorlo::Root::Durak {

namespace {
namespace Logic = Opponents::SoldierLogic;

// Keeps the order of positions, not of cards: positions {2, 0} give the third card and then the
// first. Each position must be below cards.size(), and must have been computed from a list in this
// same order.
std::vector<CardHandler*> Pick(const std::vector<CardHandler*>& cards, const Logic::Indices& positions) {
    std::vector<CardHandler*> picked;
    for (std::size_t i : positions)
        picked.push_back(cards[i]);
    return picked;
}

// Runs parallel to hand: may[i] answers for hand[i]. Passing false asks for the opponent's side,
// so the size of the player's hand is the limit that counts.
std::vector<bool> MayJoin(const GameTable& table, const std::vector<CardHandler*>& hand) {
    std::vector<bool> may(hand.size());
    for (std::size_t i = 0; i < hand.size(); ++i)
        may[i] = table.IsCanBeAddedToAttack(hand[i], false);
    return may;
}
} // namespace

EnemyTurnState::EnemyTurnState(CardDealerManager& dealer)
    : State(dealer), _veteranOn(Assets::Game::Scripts::Localization::UserSettings::Current().VeteranOn()) {}
// Defined here because the header only forward-declares Veteran, and unique_ptr needs the complete
// type to delete it.
EnemyTurnState::~EnemyTurnState() = default;

// The first call takes one draw from random as the veteran's seed, so reseeding random fixes his
// play only if it happens before that call.
Opponents::Veteran* EnemyTurnState::Veteran() {
    if (!_veteranOn) return nullptr;
    if (!_veteran) _veteran = std::make_unique<Opponents::Veteran>(std::uint64_t(random.Next()));
    return _veteran.get();
}

// Goes by the recorded covers rather than by counts, so covers laid out of order are handled: of
// attacks A, B and C with only B covered, it returns A and C.
std::vector<CardHandler*> EnemyTurnState::OpenAttacks(const GameTable& table) {
    std::vector<CardHandler*> open;
    for (CardHandler* attack : table.AttackingCards) {
        const bool covered = std::any_of(table.beatedCards.begin(), table.beatedCards.end(),
                                         [attack](const auto& e) { return e.second == attack; });
        if (!covered) open.push_back(attack);
    }
    return open;
}

Opponents::PublicView EnemyTurnState::PublicViewOfTable(const GameTable& table) const {
    const CardDealerManager& d = _dealer;
    Opponents::PublicView v;
    v.trump = GameRules::Toose;
    v.deckCount = int(d.CardInColoda.Count());
    if (v.deckCount > 0) v.trumpCard = FaceOf(d.CardInColoda.First().second); // turned up under the deck
    v.hand = FacesOf(d.EnemyHandle.CardsInHand);
    v.otherHandCount = int(d.PlayerHandle.CardsInHand.size());
    // The covered attacks with their covers first, then the open ones, as the view pairs them.
    for (const auto& [defence, attack] : table.beatedCards) {
        // A defence recorded without an attack is skipped, which keeps attacks[k] and defences[k]
        // a pair; attacks beyond the end of defences are the open ones.
        if (!attack) continue;
        v.attacks.push_back(FaceOf(attack));
        v.defences.push_back(FaceOf(defence));
    }
    for (CardHandler* attack : OpenAttacks(table))
        v.attacks.push_back(FaceOf(attack));
    v.pile = d.SeenCards.pile;
    // A card the player took is still his unless it has been seen since: on the table, in the pile, or back
    // in the soldier's hand.
    std::set<Opponents::CardFace> since(v.pile.begin(), v.pile.end());
    since.insert(v.hand.begin(), v.hand.end());
    since.insert(v.attacks.begin(), v.attacks.end());
    since.insert(v.defences.begin(), v.defences.end());
    std::set<Opponents::CardFace> known;
    // The insert into known drops repeats, so a card the player has taken twice is listed once.
    for (Opponents::CardFace c : d.SeenCards.takenByPlayer)
        if (!since.count(c) && known.insert(c).second) v.otherKnown.push_back(c);
    v.attacking = !GameRules::PlayerAttack;
    v.playerSeat = false;
    v.handLimit = d.cardLimitInHand;
    return v;
}

std::pair<bool, GameTable::DefencePlan> EnemyTurnState::VeteranDefence(GameTable& table) {
    const std::vector<CardHandler*> open = OpenAttacks(table);
    // Has the same order as the hand in the view, so the positions in covers fit it directly;
    // covers[i] likewise belongs to open[i], because the view appends the open attacks in this
    // order.
    const std::vector<CardHandler*> hand = _dealer.EnemyHandle.CardsInHand;
    const std::optional<std::vector<std::size_t>> covers = Veteran()->Defend(PublicViewOfTable(table));
    GameTable::DefencePlan plan;
    // No answer, or one that does not match the number of open attacks, counts as unable to
    // defend, and the caller then takes the table.
    if (!covers || covers->size() != open.size()) return {false, plan};
    for (std::size_t i = 0; i < open.size(); ++i)
        plan.emplace_back(open[i], hand[(*covers)[i]]);
    return {true, plan};
}

engine::Task EnemyTurnState::Enter() {
    CardDealerManager& d = _dealer;
    GameTable& table = *d._gameTable;
    d.IsPlayerTurn = false;
    co_await d.GetState<PlayerCardSortState>()->Enter();

    // The counter advances even with hints off, so this hint can appear only on the first entry.
    // The defence counter below is tested after HintEnabled and therefore counts only entries with
    // hints on.
    if (_entryCount++ == 0 && d.HintEnabled && !d.HintAttackWas) {
        d.HintAttackWas = true;
        RaiseHint("hint.seven");
    }

    // Coming back from this same state skips the animation. Otherwise ENEMY_TURN is raised, held
    // for the paced time and lowered again; if it is already up, it is only lowered, without a
    // wait.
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

// Asks only what the table's rules permit. The attack filter may still reject every such card, so
// AttackTable has to cope with an empty choice even after this returned true.
bool EnemyTurnState::CanWeAttackMore(GameTable& table) const {
    return table.CanAddAnyCard(_dealer.EnemyHandle.CardsInHand);
}

std::vector<CardHandler*> EnemyTurnState::FilterAttackCandidates(GameTable& table) {
    CardDealerManager& d = _dealer;
    const std::vector<CardHandler*> hand = d.EnemyHandle.CardsInHand; // a snapshot
    // The filter draws from random, so a second call on an unchanged table may give a different
    // answer.
    return Pick(hand, Logic::FilterAttackCandidates(FacesOf(hand), MayJoin(table, hand), int(d.CardInColoda.Count()),
                                                    int(d.PlayerHandle.CardsInHand.size()), GameRules::Toose, random));
}

engine::Task EnemyTurnState::AttackTable(GameTable& table) {
    CardDealerManager& d = _dealer;
    if (Opponents::Veteran* veteran = Veteran()) {
        // The veteran chooses the cards himself; they are laid as the soldier lays his.
        const std::vector<CardHandler*> hand = d.EnemyHandle.CardsInHand;
        const std::vector<CardHandler*> chosen = Pick(hand, veteran->Attack(PublicViewOfTable(table)));
        co_await engine::NextFrame();
        // With nothing chosen, a table that holds attacks means the attack is over and the round
        // goes to BeatedState; an empty table is just left as it is.
        if (chosen.empty()) {
            if (!table.AttackingCards.empty()) co_await d.SetState(d.GetState<BeatedState>());
            co_return;
        }
        co_await LayAttack(table, chosen, false); // his cards are chosen by the rules already
        co_return;
    }
    std::vector<CardHandler*> candidates = FilterAttackCandidates(table);
    co_await engine::NextFrame();

    if (candidates.empty() && table.AttackingCards.empty()) {
        // The opponent must open: among the first cards of its hand that may be laid, at most five.
        const std::vector<CardHandler*>& hand = d.EnemyHandle.CardsInHand;
        candidates = Pick(hand, Logic::OpeningCandidates(MayJoin(table, hand), int(d.PlayerHandle.CardsInHand.size()),
                                                         int(table.AttackingCards.size())));
    }
    if (candidates.empty()) {
        if (!table.AttackingCards.empty()) co_await d.SetState(d.GetState<BeatedState>());
        co_return;
    }

    // While the deck can still refill the hand the low cards go first; after that the choice
    // starts from the high ones.
    const std::vector<CardHandler*> group =
        d.CardInColoda.Count() >= 1 ? GetSmallestCards(candidates) : GetHighestCards(candidates);
    co_await LayAttack(table, group, true);
}

engine::Task EnemyTurnState::LayAttack(GameTable& table, std::vector<CardHandler*> group, bool soldiersCut) {
    CardDealerManager& d = _dealer;
    co_await engine::Seconds(Paced(BEFORE_ATTACK_TIME));

    for (std::size_t j = 0; j < group.size(); ++j) {
        // Example with a pair on an empty table against a hand of two: the first card needs 0 + 0
        // - 0 + 1 = 1 and is laid; the second needs 1 + 1 - 0 + 1 = 3, so the loop stops.
        const int needed = int(j) + int(table.AttackingCards.size()) - int(table.DefendingCards.size()) + 1;
        if (soldiersCut && int(d.PlayerHandle.CardsInHand.size()) < needed) break;
        table.CheckTable(group[j], false, [this](CardHandler* c, bool b) { RemoveCardFromHandle(c, b); });
        d.enemyAnimator->Play(SoldierAnimation::LAY_CARD);
        // Started, not awaited, so the sorting runs during the pause below. The callback has
        // already taken the card out of the hand, so both the sorting and the win check see the
        // hand without it.
        d.StartTask(d.GetState<EnemyCardSortState>()->Enter());
        d.WinConditions->Update(d);
        co_await engine::Seconds(Paced(AFTER_CARD_TIME));
    }
}

std::vector<CardHandler*> EnemyTurnState::GetSmallestCards(const std::vector<CardHandler*>& cards) const {
    const std::vector<Opponents::CardFace> faces = FacesOf(cards);
    // The faces and cards share one order, so the positions chosen among faces are valid for
    // cards. The group is then cut in place.
    std::vector<CardHandler*> group = Pick(cards, Logic::GroupOf(Logic::SmallestCard(faces, GameRules::Toose), faces));
    GetRandomStackOfCards(group);
    return group;
}

std::vector<CardHandler*> EnemyTurnState::GetHighestCards(const std::vector<CardHandler*>& cards) const {
    const std::vector<Opponents::CardFace> faces = FacesOf(cards);
    std::vector<CardHandler*> group = Pick(cards, Logic::GroupOf(Logic::HighestCard(faces, GameRules::Toose), faces));
    GetRandomStackOfCards(group);
    return group;
}

void EnemyTurnState::GetRandomStackOfCards(std::vector<CardHandler*>& cards) {
    const int n = int(cards.size());
    // A group of fewer than two cards makes no draw and leaves the shared generator where it was.
    const int r = n >= 2 ? engine::SharedRandom::Range(0, 101) : 0;
    // Cards are dropped from the end, so those that GroupOf put first stay.
    cards.resize(std::size_t(Logic::KeptOfGroup(n, r)));
}

engine::Task EnemyTurnState::CheckTableForCardsDefend(GameTable& table) {
    CardDealerManager& d = _dealer;
    // The veteran's plan makes no draw from the table's generator; only the soldier's plan does.
    // Both list the attack first and its cover second.
    auto [all, plan] = Veteran() ? VeteranDefence(table) : table.AllCardsCanBeDefended(d.EnemyHandle.CardsInHand);
    if (all) {
        for (const auto& [attack, defence] : plan) {
            d.enemyAnimator->Play(SoldierAnimation::LAY_CARD);
            // Goes straight to AddCard because the plan already names the attack to cover.
            // CheckTable would lay nothing for the opponent while the player attacks. The beat
            // rule is not tested again here.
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
    d.Record.Add({MatchEvent::Kind::Take, MatchRecord::SOLDIER, {}, {}});
    d.enemyAnimator->Play(SoldierAnimation::SWEEP_TABLE);
    // One card per frame, in the order laid; each leaves the table's list as it joins the hand.
    while (!table.CardsOnTable.empty()) {
        CardHandler* card = table.CardsOnTable.front();
        // Removing the front card is what ends the loop, and it keeps the card from being in both
        // the table's list and the hand during the frame wait.
        table.CardsOnTable.erase(table.CardsOnTable.begin());
        d.EnemyHandle.CardsInHand.push_back(card);
        card->IsOnTable = false;
        // Must be cleared here: ResetAllTable below clears this mark by walking CardsOnTable,
        // which is empty by then.
        card->AttachedCard->IsBeated = false;
        card->CheckSelected = false;
        co_await engine::EndOfFrame();
    }
    // Raises no hint, since the call at the start has already used up the first request; it only
    // advances the count that TakeHintRequests reports.
    if (d.HintEnabled) table.TakeAllCardsHint();
    // The attack, defence and cover lists still point at the taken cards until this call empties
    // them.
    table.ResetAllTable();
    co_await engine::Seconds(Paced(AFTER_TAKE_TIME));
    // Undoes what AddCard set: laid cards have their face (42 or 43) above their back (39), and
    // attacks may still be on the CanBeatCard layer. The whole hand is set, not just the new
    // cards.
    for (CardHandler* card : d.EnemyHandle.CardsInHand) {
        card->SetLayer(MatchLayers::Default());
        card->SetFaceOrder(41);
        card->SetBackOrder(45); // the back shows
    }
    // Awaited, unlike after laying a card, so the next state starts only when this sorting has
    // finished.
    co_await d.GetState<EnemyCardSortState>()->Enter();
}

// The table calls this for each card laid, with b telling whether the player laid it; only the
// opponent's cards leave this hand. A card that is not in the hand changes nothing.
void EnemyTurnState::RemoveCardFromHandle(CardHandler* cardHandler, bool b) {
    if (b) return;
    std::vector<CardHandler*>& hand = _dealer.EnemyHandle.CardsInHand;
    hand.erase(std::remove(hand.begin(), hand.end(), cardHandler), hand.end());
}

} // namespace Vorlo::Root::Durak
