/*
 * Folds the state into one running value in a fixed order: the flags first, then either the match
 * or the scene's name. Each byte is mixed into the result of those before it, so order counts as
 * much as content. Adding, dropping or moving an Add call therefore changes the numbers, and they
 * can no longer be compared with ones taken before.
 */
#include "game/match/MatchStateHash.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/match/Card.h"
#include "game/match/CardDealerManager.h"
#include "game/match/CardLedger.h"
#include "game/shared/GameRules.h"
#include "game/shared/PlayerConfig.h"

#include <string_view>
#include <typeinfo>

namespace Vorlo::Root::Durak {
namespace {

// 64-bit FNV-1a: small, and enough to tell two runs apart.
class Fnv1a final {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            // FNV-1a mixes the byte in first and multiplies second; the unsigned product wraps
            // modulo 2^64 by design.
            _value ^= std::uint8_t(c);
            _value *= 0x100000001b3ull;
        }
    }
    void Add(std::int64_t number) {
        // Every number takes eight bytes whatever its size, so 1 then 23 cannot read the same as
        // 12 then 3. The bytes go in as they lie in memory, so the result depends on the machine's
        // byte order.
        for (int i = 0; i < 8; ++i)
            Add(std::string_view(reinterpret_cast<const char*>(&number) + i, 1));
    }
    [[nodiscard]] std::uint64_t Value() const { return _value; }

private:
    std::uint64_t _value{0xcbf29ce484222325ull};
};

void AddFlags(Fnv1a& hash) {
    // A flag is known only by its position in this list, so the order is part of the result.
    for (const bool flag :
         {GameRules::PlayerFirst, GameRules::PlayerAttack, GameRules::IsBeated, GameRules::WasBeated,
          PlayerConfig::CameraBubble, PlayerConfig::CameraControl, PlayerConfig::BlockOutline,
          PlayerConfig::BlockInteraction, PlayerConfig::GamePaused, PlayerConfig::HintShows, PlayerConfig::BlockPlayer,
          PlayerConfig::EnableBlockerInteraction, PlayerConfig::ArtilleryShock, PlayerConfig::FirstBlockEnded})
        hash.Add(flag ? 1 : 0);
    hash.Add(std::int64_t(GameRules::Toose));
}

void AddMatch(Fnv1a& hash, const CardDealerManager& dealer) {
    const auto& cards = dealer.ActiveCards.Entries();
    hash.Add(std::int64_t(cards.size()));
    CardLedger::ForEachPlaced(dealer, [&](const CardHandler* card, int place) {
        hash.Add(place);
        // The walk hands over only the card object, so its rank and suit are found by searching
        // the active cards for it.
        for (const auto& [identifier, handler] : cards)
            if (handler == card) {
                hash.Add(std::int64_t(identifier->cardType));
                hash.Add(std::int64_t(identifier->mastType));
                // Ends the callback for this card only, skipping the -1 below.
                return;
            }
        hash.Add(-1); // listed but never created: the ledger's fault, and still a difference
    });
    // The state's type by name: the same in every run of one build, unlike its address.
    hash.Add(dealer.CurrentState() ? std::string_view(typeid(*dealer.CurrentState()).name()) : "none");
    hash.Add(dealer.IsGameEnded() ? 1 : 0);
}

} // namespace

std::uint64_t MatchStateHash::Of(engine::Engine& engine) {
    Fnv1a hash;
    AddFlags(hash);
    engine::Scene& scene = engine.Scenes().ActiveScene();
    if (const CardDealerManager* dealer = scene.FindFirst<CardDealerManager>())
        AddMatch(hash, *dealer);
    else
        hash.Add(scene.Name());
    return hash.Value();
}

} // namespace Vorlo::Root::Durak
