#include "game/match/GameTable.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/audio/MatchSound.h"
#include "game/match/CardDealerManager.h"
#include "game/settings/MatchPace.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchHints.h"
#include "game/shared/MatchLayers.h"
#include "game/table/CardHandler.h"

#include <algorithm>

namespace Vorlo::Root::Durak {

using engine::Vector3;

namespace {
const Card& RecordOf(const CardHandler* card) {
    return *card->AttachedCard;
}
} // namespace

void GameTable::Validate(engine::Validation& v) const {
    v.Require(_dealer, "_dealer");
    v.Require(_playerObject, "_playerObject");
}

void GameTable::OnCreate() {
    _random = engine::Rng();
    // Face the player: forward straight up, top edge along the player's forward; then follow 65% of the
    // player's sideways offset so the row of attack cards sits in front of the seat.
    engine::Transform& t = GetTransform();
    t.SetRotation(engine::LookRotation(engine::Axis::Up, _playerObject->GetTransform().Forward()));
    const float x = t.InverseTransformPoint(_playerObject->GetTransform().Position()).x;
    t.SetPosition(t.Position() + t.Right() * (PLAYER_SIDE_SHIFT * x));
}

int GameTable::DeckCount() const {
    return int(_dealer->CardInColoda.Count());
}

CardHandler* GameTable::CoveredBy(CardHandler* defendingCard) const {
    for (const auto& [defence, attack] : beatedCards)
        if (defence == defendingCard) return attack;
    return nullptr;
}

// ---- the rules ----

MoveRefusal GameTable::BeatRefusal(CardHandler* attackingCard, CardHandler* defendingCard) {
    const CardIdentifier& attack = *RecordOf(attackingCard).Identifier;
    const CardIdentifier& defence = *RecordOf(defendingCard).Identifier;
    const MastTypes trump = GameRules::Toose;
    if (defence.mastType == trump && attack.mastType != trump) return MoveRefusal::None;
    if (defence.mastType != attack.mastType) return MoveRefusal::NotSameSuit;
    return defence.cardType > attack.cardType ? MoveRefusal::None : MoveRefusal::TooLow;
}

bool GameTable::IsCanBeBeated(CardHandler* attackingCard, CardHandler* defendingCard) {
    return BeatRefusal(attackingCard, defendingCard) == MoveRefusal::None;
}

bool GameTable::CheckCardBool(CardHandler* attackingCard, CardHandler* defendingCard) const {
    return IsCanBeBeated(attackingCard, defendingCard);
}

bool GameTable::IsCardBetter(const Card& card1, const Card& card2) {
    return card1.GetCardValue() > card2.GetCardValue();
}

MoveRefusal GameTable::AttackRefusal(CardHandler* card, bool isPlayer) const {
    if (AttackingCards.size() > MAX_ATTACK_CARDS - 1) return MoveRefusal::TableFull;
    if (AttackingCards.empty()) return MoveRefusal::None;
    // The player must be able to answer every open attack and the new one.
    if (!isPlayer && int(_dealer->PlayerHandle.CardsInHand.size()) < OpenAttacks() + 1)
        return MoveRefusal::DefenderOutOfCards;
    const CardTypes rank = RecordOf(card).Identifier->cardType;
    const auto sameRank = [rank](CardHandler* c) { return RecordOf(c).Identifier->cardType == rank; };
    const bool onTable = std::any_of(AttackingCards.begin(), AttackingCards.end(), sameRank) ||
                         std::any_of(DefendingCards.begin(), DefendingCards.end(), sameRank);
    return onTable ? MoveRefusal::None : MoveRefusal::RankNotOnTable;
}

bool GameTable::IsCanBeAddedToAttack(CardHandler* card, bool isPlayer) const {
    return AttackRefusal(card, isPlayer) == MoveRefusal::None;
}

bool GameTable::DefenderOutOfCards() const {
    return int(_dealer->EnemyHandle.CardsInHand.size()) < OpenAttacks() + 1;
}

MoveRefusal GameTable::PlayerAttackRefusal(CardHandler* card) const {
    if (AttackingCards.size() > MAX_ATTACK_CARDS - 1) return MoveRefusal::TableFull;
    if (DefenderOutOfCards()) return MoveRefusal::DefenderOutOfCards;
    return AttackRefusal(card, true);
}

bool GameTable::IsCanBeAddedToDefense(CardHandler* card, CardHandler*& beatedCard) const {
    beatedCard = nullptr;
    if (AttackingCards.size() == DefendingCards.size()) return false;
    for (std::size_t i = DefendingCards.size(); i < AttackingCards.size(); ++i) {
        if (IsCanBeBeated(AttackingCards[i], card)) {
            beatedCard = AttackingCards[i];
            return true;
        }
    }
    return false;
}

bool GameTable::CanAddAnyCard(const std::vector<CardHandler*>& cards) const {
    // With an empty deck the opponent's own hand is examined, whatever the caller passed.
    const std::vector<CardHandler*>& examined = DeckCount() != 0 ? cards : _dealer->EnemyHandle.CardsInHand;
    return std::any_of(examined.begin(), examined.end(),
                       [this](CardHandler* c) { return IsCanBeAddedToAttack(c, false); });
}

bool GameTable::IsAllCardsBeated() const {
    return std::all_of(AttackingCards.begin(), AttackingCards.end(),
                       [](CardHandler* c) { return RecordOf(c).IsBeated; });
}

// ---- laying ----

bool GameTable::IsPlayableByPlayer(CardHandler* card) const {
    if (GameRules::PlayerAttack) return PlayerAttackRefusal(card) == MoveRefusal::None;
    // The player may cover the open attacks in any order; a covered one is marked beaten.
    return std::any_of(AttackingCards.begin(), AttackingCards.end(), [card](CardHandler* attack) {
        return !RecordOf(attack).IsBeated && IsCanBeBeated(attack, card);
    });
}

MoveRefusal GameTable::CheckTable(CardHandler* card, bool isPlayer, const Callback& callback) {
    if (AttackingCards.size() > MAX_ATTACK_CARDS - 1) return MoveRefusal::TableFull;
    if (isPlayer) {
        if (GameRules::PlayerAttack) {
            const MoveRefusal refusal = PlayerAttackRefusal(card);
            if (refusal == MoveRefusal::None) AddCard(card, true, callback, nullptr);
            return refusal;
        }
        if (DefenderOutOfCards()) return MoveRefusal::DefenderOutOfCards;
        CardHandler* beatedCard = nullptr;
        if (!IsCanBeAddedToDefense(card, beatedCard)) // says why the first open attack is not beaten
            return OpenAttacks() > 0 ? BeatRefusal(AttackingCards[DefendingCards.size()], card)
                                     : MoveRefusal::RankNotOnTable;
        AddCard(card, true, callback, beatedCard);
        return MoveRefusal::None;
    }
    if (GameRules::PlayerAttack) return MoveRefusal::None;
    AddCard(card, false, callback, nullptr);
    return MoveRefusal::None;
}

bool GameTable::CheckCard(CardHandler* attackingCard, CardHandler* defendingCard, const Callback& callback) {
    if (!IsCanBeBeated(attackingCard, defendingCard)) return false;
    AddCard(defendingCard, true, callback, attackingCard);
    return true;
}

void GameTable::AddCard(CardHandler* card, bool isPlayer, const Callback& callback, CardHandler* beatedCard) {
    if (isPlayer) {
        card->IsSelected = false;
        card->CheckSelected = false;
    }
    const bool attack = isPlayer == GameRules::PlayerAttack;
    if (attack) {
        card->SetLayer(MatchLayers::CanBeatCard());
        card->SetFaceOrder(42);
        card->SetBackOrder(39);
        AttackingCards.push_back(card);
        beatedCard = nullptr;
    } else {
        if (beatedCard) beatedCard->SetLayer(MatchLayers::Default());
        card->SetFaceOrder(43);
        card->SetBackOrder(39);
        DefendingCards.push_back(card);
        beatedCards.emplace_back(card, beatedCard);
    }
    StartTask(SetCardToTable(card, attack, beatedCard, isPlayer));
    card->IsOnTable = true;
    CardsOnTable.push_back(card);
    if (callback) callback(card, isPlayer);
}

Vector3 GameTable::PredictPosition(const Vector3& startPosition, float offsetX,
                                   engine::Transform& cardTransform) const {
    // The new card lies flat, its top edge away from the player.
    cardTransform.SetRotation(engine::LookRotation(engine::Axis::Up, _playerObject->GetTransform().Forward()));
    return startPosition + GetTransform().Right() * offsetX;
}

engine::Task GameTable::SetCardToTable(CardHandler* card, bool isAttacking, CardHandler* beatedCard, bool isPlayer) {
    const float duration = Paced(isPlayer ? PLAYER_LAY_TIME : ENEMY_LAY_TIME);
    engine::KillTweensOf(&card->GetTransform());
    engine::KillTweensOf(&card->Visual());
    card->Visual().SetLocalPosition(Vector3(0, 0, 0));
    MatchSound::PlayCard();

    if (isAttacking) {
        // Re-space the whole row: ROW_SPACING apart along the table's right axis, the first card farthest
        // right, the row's middle half a spacing right of the table; defences travel with their attacks.
        const int n = int(AttackingCards.size());
        const Vector3 right = GetTransform().Right();
        const Vector3 start = GetTransform().Position() + right * (float(n) * ROW_SPACING * 0.5f);
        for (int i = 0; i < n; ++i) {
            CardHandler* attack = AttackingCards[std::size_t(i)];
            const Vector3 target = PredictPosition(start, -float(i) * ROW_SPACING, card->GetTransform());
            engine::DOMove(attack->GetTransform(), target, duration);
            for (engine::Transform* child : attack->Visual().Children())
                child->SetLocalPosition(Vector3(0, 0, 0));
            if (!attack->AttachedCard->IsBeated) continue;
            const Vector3 forward = attack->GetTransform().Forward();
            const Vector3 up = attack->GetTransform().Up();
            for (const auto& [defence, covered] : beatedCards) {
                if (covered && covered->AttachedCard == attack->AttachedCard)
                    engine::DOMove(defence->GetTransform(),
                                   target + forward * DEFENCE_LIFT - up * DEFENCE_TOWARDS_PLAYER, duration);
            }
        }
    } else {
        if (!beatedCard) co_return; // recorded, but it stays where it was
        engine::Transform& covered = beatedCard->GetTransform();
        const Vector3 target =
            covered.Position() + covered.Forward() * DEFENCE_LIFT - covered.Up() * DEFENCE_TOWARDS_PLAYER;
        StartTask(card->DoMoveCard(target, PLAYER_LAY_TIME));
        engine::DORotate(card->GetTransform(), covered.EulerAngles(), GetEngine().GetTime().DeltaTime());
        beatedCard->AttachedCard->IsBeated = true;
    }
    co_await engine::NextFrame();
}

engine::Task GameTable::SortCards() {
    co_await engine::NextFrame();
}

// ---- the opponent's defence ----

GameTable::DefencePlan GameTable::TryDefendTable(const std::vector<CardHandler*>& cards) {
    std::vector<CardHandler*> candidates = cards;
    DefencePlan plan;
    for (std::size_t a = DefendingCards.size(); a < AttackingCards.size(); ++a) {
        CardHandler* attack = AttackingCards[a];
        // One pass over the candidates: a removal skips the candidate that moves into its place, and a card
        // replaced by a cheaper one is lost to the later attacks.
        for (std::size_t j = 0; j < candidates.size(); ++j) {
            CardHandler* candidate = candidates[j];
            if (!IsCanBeBeated(attack, candidate) || !IsNotVeryWaste(attack, candidate)) continue;
            auto entry = std::find_if(plan.begin(), plan.end(), [attack](const auto& e) { return e.first == attack; });
            if (entry == plan.end()) {
                plan.emplace_back(attack, candidate);
                candidates.erase(candidates.begin() + std::ptrdiff_t(j));
            } else if (!IsCardBetter(RecordOf(candidate), RecordOf(entry->second))) {
                entry->second = candidate;
                candidates.erase(candidates.begin() + std::ptrdiff_t(j));
            }
        }
    }
    return plan;
}

std::pair<bool, GameTable::DefencePlan> GameTable::AllCardsCanBeDefended(const std::vector<CardHandler*>& cards) {
    const int open = OpenAttacks();
    DefencePlan plan = TryDefendTable(cards);
    const bool all = int(plan.size()) == open;
    return {all, std::move(plan)};
}

bool GameTable::IsNotVeryWaste(CardHandler* attackCard, CardHandler* cardDefend) {
    if (DeckCount() > 0) {
        // A trump attack early in the match is rarely worth covering.
        if (DeckCount() > 15 && RecordOf(attackCard).Identifier->mastType == GameRules::Toose) return Draw() >= 80;
        if (DeckCount() > 10) {
            int c = 0;
            if (RecordOf(attackCard).GetCardValue() >= 10)
                for (std::size_t i = 0; i < AttackingCards.size(); ++i)
                    c += Draw() < 50 ? 1 : 0;
            if (c * 2 >= int(AttackingCards.size())) return false;
        }
    }
    if (DeckCount() <= 0) return true; // with an empty deck the opponent spends freely
    const int handPlayer = int(_dealer->PlayerHandle.CardsInHand.size());
    const int handEnemy = int(_dealer->EnemyHandle.CardsInHand.size());
    int chance = 100;
    if (handEnemy < handPlayer)
        chance = 50;
    else if (handEnemy - handPlayer > 2)
        chance = 20;
    return TryToCalculateDifference(cardDefend, attackCard, chance);
}

bool GameTable::TryToCalculateDifference(CardHandler* cardDefend, CardHandler* attackCard, int chance) {
    if (Draw() >= chance) return true;
    int d = RecordOf(cardDefend).GetCardValue() - RecordOf(attackCard).GetCardValue();
    const int handEnemy = int(_dealer->EnemyHandle.CardsInHand.size());
    if (DeckCount() > 20) {
        if (handEnemy > 9) d -= 1;
    } else {
        d -= 1;
    }
    return !(DeckCount() > 2 && d >= BIG_CARD_VALUE_DIFFERENCE && handEnemy < 12);
}

void GameTable::BeatAllCards(const DefencePlan& defendedCards, const Callback& callback) {
    for (const auto& [attack, defence] : defendedCards)
        AddCard(defence, false, callback, attack);
}

// ---- clearing ----

void GameTable::ResetAllBeatedCards() {
    for (CardHandler* c : AttackingCards)
        c->AttachedCard->IsCanBeBeated = false;
}

void GameTable::ResetAllTable() {
    for (CardHandler* c : CardsOnTable)
        if (c->AttachedCard) c->AttachedCard->IsBeated = false;
    AttackingCards.clear();
    DefendingCards.clear();
    beatedCards.clear();
    CardsOnTable.clear();
}

void GameTable::TakeAllCardsHint() {
    if (_beatedOrTakeCount++ != 0) return;
    RaiseHint("hint.ten");
    RaiseHint("hint.eleven");
}

} // namespace Vorlo::Root::Durak
