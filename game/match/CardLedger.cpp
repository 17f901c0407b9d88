/*
 * Walks the match's card lists and tallies where each card is listed. One template, VisitPlaced,
 * does the walking and hands each listed card with a place index to a callback, so every public
 * method sees the same places in the same order. Check compares the visits with the created cards
 * in ActiveCards, Counts totals them per place, Describe turns those totals into text, and
 * ForEachPlaced passes the walk on to callers. The dealer is taken as const throughout, and no
 * method depends on an earlier call.
 */
#include "game/match/CardLedger.h"

#include "game/match/BeatedState.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/match/PlayerCardGiveState.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vorlo::Root::Durak {

namespace {

// The position of a name here is the place index used in VisitPlaced, so the two must be changed
// together. A missing name would leave a null pointer at the end of the array.
constexpr std::array<const char*, CardLedger::PLACES> PLACE_NAMES = {"deck",  "player", "player (dealt)",
                                                                     "enemy", "table",  "pile"};

// Calls visit(card, place index) for every card listed in a place, in the order of PLACE_NAMES.
template <class Visit> void VisitPlaced(const CardDealerManager& dealer, Visit&& visit) {
    for (const auto& entry : dealer.CardInColoda.Entries())
        visit(entry.second, 0);
    for (CardHandler* c : dealer.PlayerHandle.CardsInHand)
        visit(c, 1);
    for (CardHandler* c : dealer.GetState<PlayerCardGiveState>()->DealtCards())
        visit(c, 2);
    for (CardHandler* c : dealer.EnemyHandle.CardsInHand)
        visit(c, 3);
    for (CardHandler* c : dealer._gameTable->CardsOnTable)
        visit(c, 4);
    for (CardHandler* c : dealer.GetState<BeatedState>()->beatedCards)
        visit(c, 5);
}

} // namespace

std::string CardLedger::Check(const CardDealerManager& dealer) {
    // Cheap while all is well (it runs every frame); the names of the places only when something is wrong.
    const auto& all = dealer.ActiveCards.Entries();
    // Each created card's index, found by its address in a sorted list; both lists kept from call to call.
    static thread_local std::vector<std::pair<const CardHandler*, std::size_t>> byAddress;
    // A flat table with one row of six counters per created card: card 2 seen on the table (place
    // 4) is counted at 2 * 6 + 4 = 16.
    static thread_local std::vector<std::uint8_t> seen;
    byAddress.clear();
    for (std::size_t i = 0; i < all.size(); ++i)
        byAddress.emplace_back(all[i].second, i);
    // Pairs sort by address, then by index, so the search below, which asks for index 0, lands on
    // the lowest index stored for an address.
    std::sort(byAddress.begin(), byAddress.end());
    seen.assign(all.size() * PLACE_NAMES.size(), 0);
    int strays = 0;
    VisitPlaced(dealer, [&](const CardHandler* c, std::size_t place) {
        // The first created card at this address, as a search from the front would find it.
        const auto at = std::lower_bound(byAddress.begin(), byAddress.end(), std::pair{c, std::size_t(0)});
        if (at != byAddress.end() && at->first == c)
            ++seen[at->second * PLACE_NAMES.size() + place];
        else
            ++strays;
    });

    std::string problems;
    if (!all.empty() && dealer.cardStorageShuffle) {
        // The smaller of the two limits, with a negative maximum read as 0: 52 stored cards and a
        // maximum of 36 give 36.
        const std::size_t laid =
            std::min(dealer.cardStorageShuffle->Cards.size(), std::size_t(std::max(dealer.MaxCardsInColoda, 0)));
        if (all.size() != laid) problems += fmt::format("{} cards were created for a deck of {}; ", all.size(), laid);
    }
    if (strays > 0) problems += fmt::format("{} listed cards were never created; ", strays);
    for (std::size_t i = 0; i < all.size(); ++i) {
        int count = 0;
        for (std::size_t p = 0; p < PLACE_NAMES.size(); ++p)
            count += seen[i * PLACE_NAMES.size() + p];
        // 0 means the card is listed nowhere and prints empty brackets; 2 or more also covers a
        // card listed twice in the same place, whose name is then repeated.
        if (count == 1) continue;
        std::string where;
        for (std::size_t p = 0; p < PLACE_NAMES.size(); ++p)
            for (int k = 0; k < seen[i * PLACE_NAMES.size() + p]; ++k)
                where += fmt::format("{}{}", where.empty() ? "" : ", ", PLACE_NAMES[p]);
        problems += fmt::format("card #{} is in {} places [{}]; ", i, count, where);
    }
    return problems;
}

// Counts listings, not distinct cards: a card listed in two places adds to both.
std::array<int, CardLedger::PLACES> CardLedger::Counts(const CardDealerManager& dealer) {
    std::array<int, PLACE_NAMES.size()> counts{};
    VisitPlaced(dealer, [&counts](const CardHandler*, std::size_t place) { ++counts[place]; });
    return counts;
}

std::string CardLedger::Describe(const CardDealerManager& dealer) {
    const std::array<int, PLACE_NAMES.size()> counts = Counts(dealer);
    std::string text;
    for (std::size_t p = 0; p < PLACE_NAMES.size(); ++p)
        text += fmt::format("{}{} {}", p ? ", " : "", PLACE_NAMES[p], counts[p]);
    return text;
}

void CardLedger::ForEachPlaced(const CardDealerManager& dealer,
                               const std::function<void(const CardHandler* card, int place)>& visit) {
    VisitPlaced(dealer, [&visit](const CardHandler* c, std::size_t place) { visit(c, int(place)); });
}

} // namespace Vorlo::Root::Durak
