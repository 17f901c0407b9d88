#pragma once
// Where every card object of a match is. Each card the opening created must be in exactly one of the deck,
// the player's hand (or on its way into it from the deck), the opponent's hand, the table and the beaten
// pile, and the opening creates as many cards as the deck lays out. The whole-match tests and the autoplay
// bot check this after every frame.
#include <array>
#include <functional>
#include <string>

namespace Vorlo {
class CardDealerManager;
}
namespace Vorlo::Root::Durak {
class CardHandler;
}

namespace Vorlo::Root::Durak {

class CardLedger final {
public:
    // Empty when every card is in exactly one place; otherwise what is wrong, in words.
    [[nodiscard]] static std::string Check(const CardDealerManager& dealer);
    static constexpr int PLACES = 6; // deck, player, player (dealt), enemy, table, pile

    // How many cards each place holds, in that order; a card going from one place to another changes it.
    [[nodiscard]] static std::array<int, PLACES> Counts(const CardDealerManager& dealer);
    // The same for messages: "deck 12, player 6, ...".
    [[nodiscard]] static std::string Describe(const CardDealerManager& dealer);
    // Every card listed in a place, place by place in the order above and in each place's own order.
    static void ForEachPlaced(const CardDealerManager& dealer,
                              const std::function<void(const CardHandler* card, int place)>& visit);
};

} // namespace Vorlo::Root::Durak
