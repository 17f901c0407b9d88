#include "game/localisation/LocalizationProcessor.h"

#include "engine/core/Log.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/TextMarkers.h"

#include <array>
#include <utility>

namespace Vorlo::Assets::Game::Scripts::Localization {

namespace {

// The languages of cells 1 to 12.
constexpr std::array<Language, 12> COLUMNS = {
    Language::Russian, Language::English, Language::Ukraine, Language::French, Language::Spanish,  Language::Portugese,
    Language::Germany, Language::Italian, Language::Chinese, Language::Korean, Language::Japanese, Language::Poland,
};

// Full-width and ideographic punctuation, with the space that lets a line of Chinese or Japanese wrap there.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> SPACED_PUNCTUATION = {{
    {"\u3002", "\u3002 "}, // 。
    {"\u3001", "\u3001 "}, // 、
    {"\uFF1A", "\uFF1A "}, // ：
    {"\uFF01", "\uFF01 "}, // ！
    {"\uFF08", " \uFF08"}, // （, the space before it
    {"\uFF09", "\uFF09 "}, // ）
}};

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Every cell of a row, split at each comma; empty cells are kept.
std::vector<std::string_view> Cells(std::string_view row, char separator) {
    std::vector<std::string_view> cells;
    for (std::size_t start = 0;;) {
        const std::size_t comma = row.find(separator, start);
        cells.push_back(row.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return cells;
        start = comma + 1;
    }
}

} // namespace

Language LocalizationProcessor::LanguageOfColumn(int position) {
    return position >= 1 && position <= int(COLUMNS.size()) ? COLUMNS[std::size_t(position - 1)] : Language::English;
}

std::vector<std::string> LocalizationProcessor::GetLines(std::string_view raw) {
    // 1. One line ending. 2. Doubled quotes, paired from the left.
    std::string text = ReplaceAll(ReplaceAll(raw, "\r\n", "\n"), "\"\"", TextMarkers::SPACED_QUOTE);

    // 3. The quoted runs, each a quote, the shortest run of at least one character, and a quote, found left to
    // right without overlap on the text as it stands now.
    std::vector<std::string> runs;
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 2);
        if (close == std::string::npos) break;
        runs.push_back(text.substr(open, close - open + 1));
        open = text.find('"', close + 1);
    }
    // 4. Each run unquoted, with its commas and line breaks as markers, wherever its exact text stands.
    for (const std::string& run : runs) {
        std::string inner = ReplaceAll(run, "\"", "");
        inner = ReplaceAll(ReplaceAll(inner, ",", TextMarkers::SPACED_COMMA), "\n", TextMarkers::NEWLINE);
        text = ReplaceAll(text, run, inner);
    }
    // 5. The spaces at full-width punctuation.
    for (const auto& [mark, spaced] : SPACED_PUNCTUATION)
        text = ReplaceAll(text, mark, spaced);

    // 6. Trimmed as a whole; 7. split into lines, empty ones dropped (a line of spaces stays).
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    std::vector<std::string> lines;
    for (std::size_t start = begin; start < end;) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos || stop > end) stop = end;
        if (stop > start) lines.emplace_back(text, start, stop - start);
        start = stop + 1;
    }
    return lines;
}

void LocalizationProcessor::ProcessData(std::string_view cvsRawData, int position, LanguageData& SO) const {
    ProcessLines(GetLines(cvsRawData), position, SO);
}

void LocalizationProcessor::ProcessLines(const std::vector<std::string>& lines, int position, LanguageData& SO) const {
    if (position < 1 || position >= CELLS) {
        engine::Log::Error("LocalizationProcessor: column {} holds no language (1 to {})", position, CELLS - 1);
        return;
    }
    std::vector<LanguageKeyValue> values;
    for (std::size_t row = 1; row < lines.size(); ++row) {
        const std::vector<std::string_view> cells = Cells(lines[row], _cellSeporator);
        if (int(cells.size()) <= position) continue; // too short: this language has no text for the key
        values.emplace_back(std::string(cells[_id]), std::string(cells[std::size_t(position)]));
    }
    SO.Values.emplace_back(LanguageOfColumn(position), std::move(values));
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
