/*
 * Turns a played match into text and back. ToText writes the settings first and then the events in
 * the order they were added; FromText splits each line into words, picks the entry by its first
 * word and word count, and fills a fresh record. Cards go through the same ToString and
 * CardFromString names both ways, so what is written can be read again. A failure gives no record
 * at all, only the error text.
 */
#include "game/shared/MatchRecord.h"

#include <charconv>
#include <sstream>

namespace Vorlo::Root {

namespace {
constexpr std::string_view HEADER = "durak-match 1";

// Runs of spaces count as one separator, so no empty words come out. The words are views into the
// line, so the text behind it must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number from 0 to highest: "1" passes, while "1x", "-1" and an empty
// word give none.
std::optional<int> Seat(std::string_view text, int highest) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > highest) return std::nullopt;
    return value;
}
} // namespace

std::string ToString(RecordedCard card) {
    return std::string(Durak::ToString(card.rank)) + "-" + Durak::ToString(card.suit);
}

// Splits at the first dash and finds each half by comparing it with the name of every rank and
// suit in turn. "SIX-HEART" needs both halves to match exactly, including case.
std::optional<RecordedCard> CardFromString(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    RecordedCard card;
    bool rank = false, suit = false;
    for (int r = int(Durak::CardTypes::TWO); r <= int(Durak::CardTypes::ACE); ++r)
        if (text.substr(0, dash) == Durak::ToString(Durak::CardTypes(r))) card.rank = Durak::CardTypes(r), rank = true;
    for (int s = 0; s < 4; ++s)
        if (text.substr(dash + 1) == Durak::ToString(Durak::MastTypes(s))) card.suit = Durak::MastTypes(s), suit = true;
    if (!rank || !suit) return std::nullopt;
    return card;
}

// Drops the events and the result of an earlier match, so one record can be used again.
void MatchRecord::Begin(Durak::MastTypes trumpSuit, std::vector<RecordedCard> laidOut, int first) {
    trump = trumpSuit;
    deck = std::move(laidOut);
    firstAttacker = first;
    events.clear();
    result = -1;
}

std::string MatchRecord::ToText() const {
    std::string text = std::string(HEADER) + "\ntrump " + Durak::ToString(trump) + "\ndeck";
    for (RecordedCard c : deck)
        text += " " + ToString(c);
    text += "\nfirst " + std::to_string(firstAttacker) + "\n";
    // Events carry no time or number of their own; the order of the lines is all that keeps the
    // course of the match.
    for (const MatchEvent& e : events) {
        const std::string seat = std::to_string(e.seat);
        switch (e.kind) {
        case MatchEvent::Kind::Deal:
            text += "deal " + seat + " " + ToString(e.card) + "\n";
            break;
        case MatchEvent::Kind::Attack:
            text += "attack " + seat + " " + ToString(e.card) + "\n";
            break;
        case MatchEvent::Kind::Cover:
            text += "cover " + seat + " " + ToString(e.card) + " " + ToString(e.covering) + "\n";
            break;
        case MatchEvent::Kind::Take:
            text += "take " + seat + "\n";
            break;
        case MatchEvent::Kind::Beaten:
            text += "beaten\n";
            break;
        }
    }
    // A match still running has -1 here and gets no result line; FromText accepts that and leaves
    // the result at -1.
    if (result >= 0) text += "result " + std::to_string(result) + "\n";
    return text;
}

std::optional<MatchRecord> MatchRecord::FromText(std::string_view text, std::string& error) {
    // Checked before any parsing, so an oversized text costs no work.
    if (text.size() > MAX_TEXT_BYTES) {
        error = "larger than a match record can be";
        return std::nullopt;
    }
    MatchRecord record;
    bool header = false, hasTrump = false, hasFirst = false;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a line break runs to the end of the text; pos then lands past the
        // end and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank lines count too, so the number in an error matches what a text editor shows.
        ++number;
        // With Windows line endings the carriage return would otherwise stick to the last word and
        // spoil its match.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (!header) {
            // The whole line is compared, so an extra space or another number after the name is
            // refused. Blank lines before it are allowed.
            if (line != HEADER) return fail("not a match record (it begins with \"" + std::string(HEADER) + "\")");
            header = true;
            continue;
        }
        const std::string_view key = w[0];
        // An index past the end of the line gives none instead of reading outside the words.
        const auto card = [&](std::size_t i) { return i < w.size() ? CardFromString(w[i]) : std::nullopt; };
        if (key == "trump" && w.size() == 2) {
            // Borrows the card parser to read a lone suit: "SPADE" is tried as "SIX-SPADE" and
            // only the suit is kept.
            std::optional<RecordedCard> probe = CardFromString(std::string("SIX-") + std::string(w[1]));
            if (!probe) return fail("no suit is named " + std::string(w[1]));
            record.trump = probe->suit;
            hasTrump = true;
        } else if (key == "deck") {
            // A deck line without cards passes here and is caught by the final check for an empty
            // deck.
            for (std::size_t i = 1; i < w.size(); ++i) {
                const std::optional<RecordedCard> c = card(i);
                if (!c) return fail("no card is named " + std::string(w[i]));
                record.deck.push_back(*c);
            }
        } else if (key == "first" && w.size() == 2 && Seat(w[1], 1)) {
            // The condition has already read the seat once, so the optional holds a value here. A
            // bad seat or card fails its condition instead and falls through to the "cannot read"
            // error.
            record.firstAttacker = *Seat(w[1], 1);
            hasFirst = true;
        } else if ((key == "deal" || key == "attack") && w.size() == 3 && Seat(w[1], 1) && card(2)) {
            record.events.push_back(
                {key == "deal" ? MatchEvent::Kind::Deal : MatchEvent::Kind::Attack, *Seat(w[1], 1), *card(2), {}});
        } else if (key == "cover" && w.size() == 4 && Seat(w[1], 1) && card(2) && card(3)) {
            record.events.push_back({MatchEvent::Kind::Cover, *Seat(w[1], 1), *card(2), *card(3)});
        } else if (key == "take" && w.size() == 2 && Seat(w[1], 1)) {
            record.events.push_back({MatchEvent::Kind::Take, *Seat(w[1], 1), {}, {}});
        } else if (key == "beaten" && w.size() == 1) {
            record.events.push_back({MatchEvent::Kind::Beaten, 0, {}, {}});
        } else if (key == "result" && w.size() == 2 && Seat(w[1], 2)) {
            // The highest value is 2 here, not 1, because a result may also be DRAW.
            record.result = *Seat(w[1], 2);
        } else {
            return fail("cannot read \"" + std::string(line.substr(0, 60)) + "\"");
        }
    }
    // Checked only at the end because the entries after the header may come in any order. The
    // error names the first one lacking.
    if (!header || !hasTrump || !hasFirst || record.deck.empty()) {
        error = "the record lacks its " + std::string(!header     ? "first line"
                                                      : !hasTrump ? "trump"
                                                      : !hasFirst ? "first attacker"
                                                                  : "deck");
        return std::nullopt;
    }
    return record;
}

} // namespace Vorlo::Root
