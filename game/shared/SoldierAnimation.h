#pragma once
// The names the match uses on the opponent soldier's animation controller, in one place.
namespace Vorlo::Root::Durak {

struct SoldierAnimation final {
    static constexpr const char* PLAYER_TURN = "PlayerTurn";          // bool: the soldier waits for the player
    static constexpr const char* ENEMY_TURN = "EnemyTurn";            // bool: the soldier's own turn
    static constexpr const char* IS_DEAD = "IsDead";                  // trigger: the story ending of a won match
    static constexpr const char* LAY_CARD = "root|Soldier_Kart 0";    // lays a card on the table
    static constexpr const char* SWEEP_TABLE = "root|Soldier_Kart2";  // sweeps the table into his hand
    static constexpr const char* BEATEN_PILE = "root|Soldier_Kart3";  // the round goes to the pile
    static constexpr const char* KNIFE_TAP = "root|Soldier_1_knif_2"; // answers the player's knife
};

} // namespace Vorlo::Root::Durak
