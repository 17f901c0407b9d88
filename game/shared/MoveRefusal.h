#pragma once
// Why the table refused a card the player dropped on it, as the table's own rules answer it, and the event
// that tells whoever explains it to the player. The table input raises it; the match knows nothing of who
// listens, and raising it with no listener does nothing.
#include "engine/core/Event.h"

namespace Vorlo::Root::Durak {

enum class MoveRefusal {
    None,               // the card may be laid
    NotSameSuit,        // a cover of another suit that is not a trump
    TooLow,             // a cover of the attack's suit (or a trump on a trump) that is not higher
    RankNotOnTable,     // an attack card whose rank is not on the table
    TableFull,          // five attack cards already lie on the table
    DefenderOutOfCards, // the defender has no card left to answer one more attack
};

struct MoveRefusalEvents final {
    static inline engine::Event<MoveRefusal> Refused; // a card the player dropped went back to the hand
};

// The localisation key of the line that explains a refusal ("" for None).
[[nodiscard]] constexpr const char* RefusalTextKey(MoveRefusal refusal) {
    switch (refusal) {
    case MoveRefusal::None:
        return "";
    case MoveRefusal::NotSameSuit:
        return "refusal.suit";
    case MoveRefusal::TooLow:
        return "refusal.low";
    case MoveRefusal::RankNotOnTable:
        return "refusal.rank";
    case MoveRefusal::TableFull:
        return "refusal.full";
    case MoveRefusal::DefenderOutOfCards:
        return "refusal.nocards";
    }
    return "";
}

} // namespace Vorlo::Root::Durak
