/*
 * Keeps the lists of the current round and is where both sides' cards enter it. A move is first
 * tested by the refusal functions, which pass plain card faces to the shared Opponents rules.
 * AddCard then updates the lists and the match record, starts the slide as a separate task and
 * calls back so that the card's holder can drop it. For the opponent's defence the open attacks
 * are matched against a hand and returned as a plan, which changes nothing until it is laid.
 * ResetAllTable must close the round before a new one starts.
 */
#include "game/match/GameTable.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/audio/MatchSound.h"
#include "game/match/CardDealerManager.h"
#include "game/match/CardFaces.h"
#include "game/opponents/SoldierLogic.h"
#include "game/settings/MatchPace.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchHints.h"
#include "game/shared/MatchLayers.h"
#include "game/table/CardHandler.h"

#include <algorithm>
#include <limits>

namespace Vorlo::Root::Durak {

using engine::Vector3;

namespace {
// The card must have a record attached; there is no null test here.
const Card& RecordOf(const CardHandler* card) {
    return *card->AttachedCard;
}
} // namespace

// Both pointers are used without a null test elsewhere, _playerObject as early as OnCreate.
void GameTable::Validate(engine::Validation& v) const {
    v.Require(_dealer, "_dealer");
    v.Require(_playerObject, "_playerObject");
}

void GameTable::OnCreate() {
    // Replaces the generator, so a reseed made before OnCreate is lost.
    _random = engine::Rng();
    // Face the player: forward straight up, top edge along the player's forward; then follow 65% of the
    // player's sideways offset so the row of attack cards sits in front of the seat.
    engine::Transform& t = GetTransform();
    t.SetRotation(engine::LookRotation(engine::Axis::Up, _playerObject->GetTransform().Forward()));
    // Measured after the rotation, because x is the offset along the table's new right axis. At
    // unit scale, a seat 0.2 to the right moves the table 0.65 * 0.2 = 0.13.
    const float x = t.InverseTransformPoint(_playerObject->GetTransform().Position()).x;
    t.SetPosition(t.Position() + t.Right() * (PLAYER_SIDE_SHIFT * x));
}

int GameTable::DeckCount() const {
    return int(_dealer->CardInColoda.Count());
}

// Null has two meanings: the card is not a defence on this table, or it was laid as one without an
// attack to cover.
CardHandler* GameTable::CoveredBy(CardHandler* defendingCard) const {
    for (const auto& [defence, attack] : beatedCards)
        if (defence == defendingCard) return attack;
    return nullptr;
}

// ---- the rules ----

MoveRefusal GameTable::BeatRefusal(CardHandler* attackingCard, CardHandler* defendingCard) {
    return Opponents::BeatRefusal(FaceOf(attackingCard), FaceOf(defendingCard), GameRules::Toose);
}

bool GameTable::IsCanBeBeated(CardHandler* attackingCard, CardHandler* defendingCard) {
    return Opponents::Beats(FaceOf(attackingCard), FaceOf(defendingCard), GameRules::Toose);
}

bool GameTable::CheckCardBool(CardHandler* attackingCard, CardHandler* defendingCard) const {
    return IsCanBeBeated(attackingCard, defendingCard);
}

MoveRefusal GameTable::AttackRefusal(CardHandler* card, bool isPlayer) const {
    // The player's own limit (the opponent must answer every open attack) is checked when the card is laid.
    const int defenderHand = isPlayer ? std::numeric_limits<int>::max() : int(_dealer->PlayerHandle.CardsInHand.size());
    return Opponents::JoinRefusal(FaceOf(card), FacesOf(AttackingCards), FacesOf(DefendingCards), defenderHand);
}

bool GameTable::IsCanBeAddedToAttack(CardHandler* card, bool isPlayer) const {
    return AttackRefusal(card, isPlayer) == MoveRefusal::None;
}

bool GameTable::DefenderOutOfCards() const {
    // With two open attacks the opponent needs three cards for one more to be allowed: a hand of
    // two gives 2 < 3 and is refused, a hand of three is not.
    return int(_dealer->EnemyHandle.CardsInHand.size()) < OpenAttacks() + 1;
}

MoveRefusal GameTable::PlayerAttackRefusal(CardHandler* card) const {
    // Four attacks leave room for a fifth; five are refused. The order of these tests decides
    // which reason is reported when several apply.
    if (AttackingCards.size() > MAX_ATTACK_CARDS - 1) return MoveRefusal::TableFull;
    if (DefenderOutOfCards()) return MoveRefusal::DefenderOutOfCards;
    return AttackRefusal(card, true);
}

bool GameTable::IsCanBeAddedToDefense(CardHandler* card, CardHandler*& beatedCard) const {
    // Cleared first, so the caller never keeps an old pointer when the answer is false.
    beatedCard = nullptr;
    if (AttackingCards.size() == DefendingCards.size()) return false;
    // With three attacks and one defence this looks at positions 1 and 2 and takes the first
    // attack the card beats, in the order laid, even if it beats both.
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
    // An empty hand gives false, so the opponent then has nothing to add.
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
        // Goes by the mark on each attack's record rather than by its place in the row, which is
        // what allows covering in any order.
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
    // Covers by the opponent do not come through here but go to AddCard with their attack. In this
    // case None is returned although nothing is laid and the callback is not called.
    if (GameRules::PlayerAttack) return MoveRefusal::None;
    // For the opponent only the row's size and whose attack it is have been tested, so the caller
    // must have chosen a card whose rank may join.
    AddCard(card, false, callback, nullptr);
    return MoveRefusal::None;
}

bool GameTable::CheckCard(CardHandler* attackingCard, CardHandler* defendingCard, const Callback& callback) {
    // Only the beat rule is tested; the caller picks the attack and must pass one that is still
    // open.
    if (!IsCanBeBeated(attackingCard, defendingCard)) return false;
    AddCard(defendingCard, true, callback, attackingCard);
    return true;
}

void GameTable::AddCard(CardHandler* card, bool isPlayer, const Callback& callback, CardHandler* beatedCard) {
    if (isPlayer) {
        card->IsSelected = false;
        card->CheckSelected = false;
    }
    // A card is an attack when the side laying it is the side attacking: the player while
    // PlayerAttack is true, the opponent while it is false.
    const bool attack = isPlayer == GameRules::PlayerAttack;
    if (attack) {
        card->SetLayer(MatchLayers::CanBeatCard());
        card->SetFaceOrder(42);
        card->SetBackOrder(39);
        AttackingCards.push_back(card);
        beatedCard = nullptr;
    } else {
        // A covered attack leaves the CanBeatCard layer it was given when laid. The cover's face
        // order of 43 puts it in front of the attack's 42.
        if (beatedCard) beatedCard->SetLayer(MatchLayers::Default());
        card->SetFaceOrder(43);
        card->SetBackOrder(39);
        DefendingCards.push_back(card);
        // Added even when beatedCard is null, so this list stays as long as DefendingCards;
        // readers must expect a null attack. Such a card gets no entry in the match record.
        beatedCards.emplace_back(card, beatedCard);
    }
    const int seat = isPlayer ? MatchRecord::PLAYER : MatchRecord::SOLDIER;
    if (attack)
        _dealer->Record.Add({MatchEvent::Kind::Attack, seat, RecordedOf(card), {}});
    else if (beatedCard)
        _dealer->Record.Add({MatchEvent::Kind::Cover, seat, RecordedOf(card), RecordedOf(beatedCard)});
    // Must follow the list updates, because the slide takes the row's length and places from
    // AttackingCards, the new card included.
    StartTask(SetCardToTable(card, attack, beatedCard, isPlayer));
    card->IsOnTable = true;
    CardsOnTable.push_back(card);
    // Called last, when the card is already in the table's lists, so it is not missing from both
    // table and hand at any point.
    if (callback) callback(card, isPlayer);
}

// Besides computing the place it turns cardTransform at once, without a tween. Only the place is
// returned; moving the card there is left to the caller.
Vector3 GameTable::PredictPosition(const Vector3& startPosition, float offsetX,
                                   engine::Transform& cardTransform) const {
    // The new card lies flat, its top edge away from the player.
    cardTransform.SetRotation(engine::LookRotation(engine::Axis::Up, _playerObject->GetTransform().Forward()));
    return startPosition + GetTransform().Right() * offsetX;
}

engine::Task GameTable::SetCardToTable(CardHandler* card, bool isAttacking, CardHandler* beatedCard, bool isPlayer) {
    const float duration = Paced(isPlayer ? PLAYER_LAY_TIME : ENEMY_LAY_TIME);
    // Stops movements still running, which would otherwise pull the card away from its new target.
    // A stopped tween can leave the visual off centre, so its local position is set back to zero.
    engine::KillTweensOf(&card->GetTransform());
    engine::KillTweensOf(&card->Visual());
    card->Visual().SetLocalPosition(Vector3(0, 0, 0));
    MatchSound::PlayCard();

    if (isAttacking) {
        // Re-space the whole row: ROW_SPACING apart along the table's right axis, the first card farthest
        // right, the row's middle half a spacing right of the table; defences travel with their attacks.
        const int n = int(AttackingCards.size());
        const Vector3 right = GetTransform().Right();
        // For three cards the start is 3 * 0.085 * 0.5 = 0.1275 to the right, and the cards land
        // at 0.1275, 0.0425 and -0.0425.
        const Vector3 start = GetTransform().Position() + right * (float(n) * ROW_SPACING * 0.5f);
        for (int i = 0; i < n; ++i) {
            CardHandler* attack = AttackingCards[std::size_t(i)];
            // The transform passed is that of the new card, not of attack, so each pass gives the
            // new card the same rotation and the older cards keep theirs.
            const Vector3 target = PredictPosition(start, -float(i) * ROW_SPACING, card->GetTransform());
            engine::DOMove(attack->GetTransform(), target, duration);
            for (engine::Transform* child : attack->Visual().Children())
                child->SetLocalPosition(Vector3(0, 0, 0));
            if (!attack->AttachedCard->IsBeated) continue;
            // The cover's goal is built from target, not from the attack's position, since the
            // attack is only starting to move there. Both use the same duration and so arrive
            // together.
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
        // A cover takes PLAYER_LAY_TIME whichever side lays it; duration above serves only the
        // attack row. The turn lasts about one frame, so the card is aligned almost at once.
        StartTask(card->DoMoveCard(target, PLAYER_LAY_TIME));
        engine::DORotate(card->GetTransform(), covered.EulerAngles(), GetEngine().GetTime().DeltaTime());
        // The mark is set by this task and not by AddCard. IsAllCardsBeated and IsPlayableByPlayer
        // read it, so they see the cover only once the task has reached this line.
        beatedCard->AttachedCard->IsBeated = true;
    }
    co_await engine::NextFrame();
}

engine::Task GameTable::SortCards() {
    co_await engine::NextFrame();
}

// ---- the opponent's defence ----

GameTable::DefencePlan GameTable::TryDefendTable(const std::vector<CardHandler*>& cards) {
    // The open attacks are the tail of the row: with three attacks and one defence, the last two.
    // There must not be more defences than attacks, or the range would be invalid.
    const std::vector<CardHandler*> open(AttackingCards.begin() + std::ptrdiff_t(DefendingCards.size()),
                                         AttackingCards.end());
    Opponents::SoldierLogic::DefenceFacts facts;
    facts.deck = DeckCount();
    facts.ownHand = int(_dealer->EnemyHandle.CardsInHand.size());
    facts.otherHand = int(_dealer->PlayerHandle.CardsInHand.size());
    facts.attacks = int(AttackingCards.size());
    facts.trump = GameRules::Toose;
    DefencePlan plan;
    // The plan comes back as positions in open and cards, so both must keep their order until the
    // pairs are built. It may hold fewer pairs than there are open attacks.
    for (const auto& [attack, defence] :
         Opponents::SoldierLogic::PlanDefence(FacesOf(open), FacesOf(cards), facts, _random))
        plan.emplace_back(open[attack], cards[defence]);
    return plan;
}

std::pair<bool, GameTable::DefencePlan> GameTable::AllCardsCanBeDefended(const std::vector<CardHandler*>& cards) {
    const int open = OpenAttacks();
    DefencePlan plan = TryDefendTable(cards);
    // With no open attack an empty plan also counts as complete. The size is compared before the
    // plan is moved into the result.
    const bool all = int(plan.size()) == open;
    return {all, std::move(plan)};
}

void GameTable::BeatAllCards(const DefencePlan& defendedCards, const Callback& callback) {
    // Lays the whole plan at once without pauses. A plan pair holds the attack first, while
    // beatedCards holds the defence first.
    for (const auto& [attack, defence] : defendedCards)
        AddCard(defence, false, callback, attack);
}

// ---- clearing ----

void GameTable::ResetAllBeatedCards() {
    // Touches only this mark: the lists and IsBeated stay as they are until ResetAllTable.
    for (CardHandler* c : AttackingCards)
        c->AttachedCard->IsCanBeBeated = false;
}

void GameTable::ResetAllTable() {
    // Runs before the lists are emptied because it needs them to find the records. The mark lives
    // in the card's record and outlasts the round, so a card laid again would otherwise count as
    // covered.
    for (CardHandler* c : CardsOnTable)
        if (c->AttachedCard) c->AttachedCard->IsBeated = false;
    AttackingCards.clear();
    DefendingCards.clear();
    beatedCards.clear();
    CardsOnTable.clear();
}

void GameTable::TakeAllCardsHint() {
    // Each call is counted, also those that raise nothing. Whether hints are switched on is for
    // the caller to test.
    if (_beatedOrTakeCount++ != 0) return;
    RaiseHint("hint.ten");
    RaiseHint("hint.eleven");
}

} // namespace Vorlo::Root::Durak
