#pragma once
// A match as it was played, card by card: the deck as the opening laid it, who attacked first, every card
// dealt, laid as an attack, laid as a cover, every take and every beaten round, and the result. The match
// writes it as it goes; the review rebuilds the match from it. As text it is one entry per line:
//
//   durak-match 1
//   trump SPADE
//   deck SIX-HEART ACE-SPADE ...        (bottom card first: the turned-up trump card, dealt last)
//   first 1                             (the seat that attacked first: 0 the player, 1 the soldier)
//   deal 0 SIX-HEART                    (a card from the deck into seat 0's hand)
//   attack 1 SEVEN-CLUB
//   cover 0 NINE-CLUB SEVEN-CLUB        (the cover, then the attack it covers)
//   take 1 | beaten
//   result 0                            (the seat that won, or 2: nobody is the fool)
#include "game/shared/CardTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorlo::Root {

struct RecordedCard final {
    Durak::CardTypes rank{Durak::CardTypes::SIX};
    Durak::MastTypes suit{Durak::MastTypes::HEART};
    auto operator<=>(const RecordedCard&) const = default;
};

struct MatchEvent final {
    enum class Kind { Deal, Attack, Cover, Take, Beaten };
    Kind kind{Kind::Deal};
    int seat{0};           // who dealt to, laid or took (0 the player, 1 the soldier); unused for Beaten
    RecordedCard card;     // Deal, Attack, Cover
    RecordedCard covering; // Cover: the attack card it covers
    auto operator<=>(const MatchEvent&) const = default;
};

struct MatchRecord final {
    static constexpr int PLAYER = 0;
    static constexpr int SOLDIER = 1;
    static constexpr int DRAW = 2;
    static constexpr std::size_t MAX_TEXT_BYTES = 1 << 20; // far beyond a real match: larger is not ours

    Durak::MastTypes trump{Durak::MastTypes::HEART};
    std::vector<RecordedCard> deck; // as laid out, bottom first
    int firstAttacker{0};
    std::vector<MatchEvent> events;
    int result{-1}; // the seat that won, DRAW, or -1 while the match runs

    void Begin(Durak::MastTypes trumpSuit, std::vector<RecordedCard> laidOut, int first);
    void Add(MatchEvent event) { events.push_back(event); }
    [[nodiscard]] bool Begun() const { return !deck.empty(); }

    [[nodiscard]] std::string ToText() const;
    // The record in text; none (and error says which line and why) for text that is not a whole record.
    [[nodiscard]] static std::optional<MatchRecord> FromText(std::string_view text, std::string& error);
};

// The match the review shows: the last one that ended in this run, or one read from a file.
struct LastMatch final {
    static inline std::optional<MatchRecord> Record;
};

[[nodiscard]] std::string ToString(RecordedCard card); // "SIX-HEART"
[[nodiscard]] std::optional<RecordedCard> CardFromString(std::string_view text);

} // namespace Vorlo::Root
