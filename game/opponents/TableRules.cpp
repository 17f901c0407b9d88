/*
 * Judges single cards against the table and plans the dealing after a round, working on values and
 * counts alone. The yes-or-no questions are answered through the refusal functions, so a verdict
 * and its stated reason cannot drift apart. PlanRefill moves no cards: it tracks its own copies of
 * the counts and returns the steps for the caller to carry out in order.
 */
#include "game/opponents/TableRules.h"

#include <algorithm>

namespace Vorlo::Opponents {

// The lowest trump is worth 15 and a plain ACE 13, so comparing values ranks every trump above
// every plain card.
int ValueOf(CardFace card, MastTypes trump) {
    return int(card.rank) + (card.suit == trump ? TRUMP_BONUS : 0);
}

using Root::Durak::MoveRefusal;

MoveRefusal BeatRefusal(CardFace attack, CardFace defence, MastTypes trump) {
    if (defence.suit == trump && attack.suit != trump) return MoveRefusal::None;
    if (defence.suit != attack.suit) return MoveRefusal::NotSameSuit;
    return defence.rank > attack.rank ? MoveRefusal::None : MoveRefusal::TooLow;
}

bool Beats(CardFace attack, CardFace defence, MastTypes trump) {
    return BeatRefusal(attack, defence, trump) == MoveRefusal::None;
}

// The order of the tests decides which reason is given when several apply. With three attacks and
// two covers one attack is open, so the defender needs two cards for another to join.
MoveRefusal JoinRefusal(CardFace card, const std::vector<CardFace>& attacks, const std::vector<CardFace>& defences,
                        int defenderHand) {
    if (int(attacks.size()) > MAX_ATTACK_CARDS - 1) return MoveRefusal::TableFull;
    if (attacks.empty()) return MoveRefusal::None;
    const int open = int(attacks.size()) - int(defences.size());
    if (defenderHand < open + 1) return MoveRefusal::DefenderOutOfCards;
    const auto sameRank = [&card](CardFace c) { return c.rank == card.rank; };
    const bool onTable = std::any_of(attacks.begin(), attacks.end(), sameRank) ||
                         std::any_of(defences.begin(), defences.end(), sameRank);
    return onTable ? MoveRefusal::None : MoveRefusal::RankNotOnTable;
}

bool MayJoinAttack(CardFace card, const std::vector<CardFace>& attacks, const std::vector<CardFace>& defences,
                   int defenderHand) {
    return JoinRefusal(card, attacks, defences, defenderHand) == MoveRefusal::None;
}

std::vector<CardFace> FullDeck(CardTypes lowest) {
    std::vector<CardFace> deck;
    for (MastTypes suit : {MastTypes::HEART, MastTypes::DIAMOND, MastTypes::CLUB, MastTypes::SPADE})
        for (int r = int(lowest); r <= int(CardTypes::ACE); ++r)
            deck.push_back({CardTypes(r), suit});
    return deck;
}

std::string Name(CardFace card) {
    return std::string(Root::Durak::RankLabel(card.rank)) + Root::Durak::SuitSign(card.suit);
}

int Index(CardFace card) {
    return int(card.suit) * 13 + int(card.rank) - 1;
}

RefillPlan PlanRefill(int deck, int playerHand, int enemyHand, bool playerAttacks, int limit) {
    RefillPlan plan;
    // Each step deals what the deck still holds of its count; the counts below follow the deck as it goes.
    const auto draw = [&](bool player, int count) {
        // The step records the count asked for, which can exceed what the deck holds; whoever
        // carries it out must stop at an empty deck.
        plan.steps.push_back({player, count});
        const int dealt = std::min(count, deck);
        deck -= dealt;
        (player ? playerHand : enemyHand) += dealt;
    };
    if (deck < 1) return plan;

    // With 7 cards left the attacker gets 4 and the defender 3, where filling to a limit of 6
    // would give 6 and 1.
    if (playerHand == 0 && enemyHand == 0 && deck < CLOSING_SPLIT_BELOW) {
        const int total = deck;
        const int half = (total + 1) / 2;
        draw(playerAttacks, half);
        draw(!playerAttacks, total - half);
        return plan;
    }

    plan.enemyNeed = std::clamp(limit - enemyHand, 0, MAX_NEED);
    plan.playerNeed = std::clamp(limit - playerHand, 0, MAX_NEED);
    const int enemyNeed = plan.enemyNeed, playerNeed = plan.playerNeed;
    if (deck <= enemyNeed + playerNeed) {
        // The deck cannot fill both hands: the attacker takes its need first, the defender what is left.
        if (enemyNeed > 0 && playerNeed > 0) {
            draw(playerAttacks, playerAttacks ? playerNeed : enemyNeed);
            if (deck >= 1) draw(!playerAttacks, playerAttacks ? enemyNeed : playerNeed);
        }
        // Cards remain here only when one side needed nothing. If the player defends and is the
        // one in need, this adds an opponent step of 0 and the top-up below deals the player's
        // cards.
        if (deck >= 1) {
            if (enemyNeed < playerNeed && playerAttacks)
                draw(true, playerNeed);
            else
                draw(false, enemyNeed);
        }
    }

    if (deck < 1) return plan;
    const int attackerHand = playerAttacks ? playerHand : enemyHand;
    if (attackerHand < limit) draw(playerAttacks, limit - attackerHand);
    const int defenderHand = playerAttacks ? enemyHand : playerHand;
    if (defenderHand < limit) draw(!playerAttacks, limit - defenderHand);
    return plan;
}

} // namespace Vorlo::Opponents
