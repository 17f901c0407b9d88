#pragma once
// Reads the localisation table: a comma-separated text of a header row and then one row per key, 13 cells
// each (the key, then a text per language in the column order below). Stateless.
//
// The table's rules, as the parse applies them (GetLines):
//   - rows end with "\n" or "\r\n"; blank rows and a line feed at the end are ignored; the first row that is
//     not blank is the header and is never read;
//   - a cell may stand in double quotes and then hold commas and line breaks; two double quotes in a row
//     stand for a quote character. The parse stores these as markers (TextMarkers.h): a quoted comma as
//     " [_comma_] ", a quoted line break as "[_newline_]", a doubled quote as " [_quote_] " (an empty quoted
//     cell, two quotes, is one too); the quotes themselves are dropped;
//   - after "。", "、", "：" and "！" and before "（" a space is put, and after "）", whatever follows, so a
//     line of Chinese or Japanese can wrap there;
//   - cells are taken as they stand, spaces and all.
// A row with fewer cells than a column needs has no text in that column's language, so the key shows.
#include "game/shared/Language.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vorlo::Assets::Game::Scripts::Localization {

struct LanguageData;

class LocalizationProcessor final {
public:
    static constexpr int CELLS = 13; // the key and twelve languages

    // The table's rows after unquoting, blank ones dropped; the first is the header.
    [[nodiscard]] static std::vector<std::string> GetLines(std::string_view text);
    // Appends to SO the cluster of the language in cell `position` (1 to 12), a row per key in table order;
    // another position is refused with an error.
    void ProcessData(std::string_view cvsRawData, int position, LanguageData& SO) const;
    // The same for rows GetLines has already made, so a caller taking several columns parses once.
    void ProcessLines(const std::vector<std::string>& lines, int position, LanguageData& SO) const;

    // The language of a text column, by the table's column order (1 Russian, 2 English, ... 12 Polish);
    // English for a number that is no text column.
    [[nodiscard]] static Language LanguageOfColumn(int position);

private:
    static constexpr int _id = 0;              // the key cell
    static constexpr char _cellSeporator = 44; // ','
};

} // namespace Vorlo::Assets::Game::Scripts::Localization
