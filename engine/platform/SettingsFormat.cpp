#include "engine/platform/SettingsFormat.h"

#include <fmt/format.h>

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace engine {
namespace {

using nlohmann::json;

constexpr std::size_t NO_MEMBER = std::size_t(-1);

// The JSON number grammar, exactly: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view t) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        return i > start;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

// Whether the parser would refuse the number as out of range: it reads numbers with strtod and refuses
// an infinite result. Read here in the C locale, as the parser does whatever the process's locale is.
bool Overflows(std::string_view token) {
    static const locale_t C_LOCALE = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string copy(token);
    return std::isinf(strtod_l(copy.c_str(), nullptr, C_LOCALE));
}

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The parser gives up on the whole text at the first number out of range. To cost only that number's entry,
// such numbers are replaced by 0 before parsing, and the entries that held them (counted by position: the
// n-th member of the file's object) are noted. One pass over the text, strings skipped as JSON has them;
// text that is not JSON is left as it is, for the parser to refuse.
std::optional<std::string> MaskOverflowingNumbers(std::string_view text, std::vector<std::size_t>& members) {
    std::string out;
    std::size_t copied = 0; // text before this is in `out`
    std::size_t memberCount = 0;
    int depth = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && IsNumberChar(text[end]))
                ++end;
            const std::string_view token = text.substr(i, end - i);
            if (IsJsonNumber(token) && Overflows(token)) {
                out.append(text.substr(copied, i - copied));
                out += '0';
                copied = end;
                if (depth >= 1 && memberCount > 0 && (members.empty() || members.back() != memberCount - 1))
                    members.push_back(memberCount - 1);
            }
            i = end;
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && depth > 0)
            --depth;
        else if (c == ':' && depth == 1)
            ++memberCount; // every member of the file's object has exactly one colon at this level
        ++i;
    }
    if (copied == 0) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

// Builds the document from the parser's events, as the library's own builder does, except that containers
// nested deeper than MAX_NESTING are skipped (counted, never built) and entries are left out by rule.
class BoundedBuilder final {
public:
    explicit BoundedBuilder(const std::vector<std::size_t>& overflowing) : _overflowing(overflowing) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(json::number_integer_t value) { return Put(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Put(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Put(value); }
    bool string(json::string_t& value) { return Put(std::move(value)); }
    bool binary(json::binary_t& value) { return Put(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& name) {
        if (_skipped > 0) return true;
        if (_stack.size() == 1) BeginMember(name);
        _key = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        _failed = true;
        return false;
    }

    [[nodiscard]] bool Failed() const { return _failed; }
    [[nodiscard]] json& Root() { return _root; }

    // Erases the entries left out from the finished object and lists them in the order of the file.
    std::vector<LeftOut> RemoveLeftOut() {
        std::vector<std::pair<std::size_t, LeftOut>> ordered;
        for (auto& [key, drop] : _drops) {
            _root.erase(key);
            ordered.push_back({drop.first, {key, drop.second}});
        }
        std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<LeftOut> leftOut;
        for (auto& [order, drop] : ordered)
            leftOut.push_back(std::move(drop));
        return leftOut;
    }

private:
    void BeginMember(const std::string& name) {
        ++_member;
        _memberKey = name;
        _drops.erase(name); // a repeated key replaces the earlier entry, and its fate with it
        while (_nextOverflow < _overflowing.size() && _overflowing[_nextOverflow] < _member)
            ++_nextOverflow;
        if (_nextOverflow < _overflowing.size() && _overflowing[_nextOverflow] == _member)
            Drop("holds a number out of range");
    }
    void Drop(const char* reason) {
        if (_member == NO_MEMBER) return;
        _drops.try_emplace(_memberKey, _member, reason);
    }
    json* Place(json&& value) {
        if (_stack.empty()) {
            _root = std::move(value);
            return &_root;
        }
        json& parent = *_stack.back();
        if (parent.is_object()) return &(parent[_key] = std::move(value));
        parent.push_back(std::move(value));
        return &parent.back();
    }
    template <class T> bool Put(T&& value) {
        if (_skipped == 0) Place(json(std::forward<T>(value)));
        return true;
    }
    bool Open(json&& container) {
        if (_skipped > 0 || _stack.size() >= std::size_t(MAX_NESTING)) {
            if (_skipped++ == 0) Drop(TOO_DEEP);
            return true;
        }
        _stack.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        if (_skipped > 0)
            --_skipped;
        else if (!_stack.empty())
            _stack.pop_back();
        return true;
    }

    static constexpr const char* TOO_DEEP = "nested deeper than 16 levels";
    static_assert(MAX_NESTING == 16, "TOO_DEEP names the limit");

    const std::vector<std::size_t>& _overflowing; // members holding a number out of range, ascending
    std::size_t _nextOverflow{0};
    json _root;
    std::vector<json*> _stack;      // the containers being filled, outermost first (pointers stay valid: a
                                    // container only grows while none of its children is open)
    std::size_t _skipped{0};        // levels of containers being skipped
    std::string _key;               // the key of the next value in the innermost object
    std::size_t _member{NO_MEMBER}; // index of the current member of the file's object
    std::string _memberKey;
    std::map<std::string, std::pair<std::size_t, const char*>> _drops; // key -> (member index, reason)
    bool _failed{false};
};

std::string Dump(const json& value, int indent) {
    // Keys come from code, but a value may hold text no parser accepted as UTF-8 (a binary value): replace
    // it rather than throw.
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

} // namespace

ParsedSettings ParseSettings(std::string_view text) {
    ParsedSettings result;
    if (text.empty()) {
        result.error = "is empty";
        return result;
    }
    std::vector<std::size_t> overflowing;
    const std::optional<std::string> masked = MaskOverflowingNumbers(text, overflowing);
    const std::string_view input = masked ? std::string_view(*masked) : text;
    BoundedBuilder builder(overflowing);
    bool parsed = false;
    try {
        parsed = json::sax_parse(input.data(), input.data() + input.size(), &builder);
    } catch (const json::exception&) {
        parsed = false; // the library's limits (an object larger than memory allows); a damaged file all the same
    }
    if (!parsed || builder.Failed()) {
        result.error = "is not valid JSON (truncated or damaged)";
        return result;
    }
    if (!builder.Root().is_object()) {
        result.error = "does not hold a JSON object";
        return result;
    }
    result.leftOut = builder.RemoveLeftOut();
    result.values = std::move(builder.Root());
    result.ok = true;
    return result;
}

FormattedSettings FormatSettings(json& values, std::size_t maxBytes) {
    FormattedSettings result;
    result.text = Dump(values, 2) + "\n";
    if (result.text.size() <= maxBytes) return result;
    // Indenting costs a few bytes per level on every line: a file that was fine compact must stay readable.
    result.text = Dump(values, -1) + "\n";
    if (result.text.size() <= maxBytes) return result;

    struct Sized {
        std::string key;
        std::size_t bytes;
    };
    std::vector<Sized> entries;
    for (auto it = values.begin(); it != values.end(); ++it)
        entries.push_back({it.key(), Dump(json(it.key()), -1).size() + 1 + Dump(it.value(), -1).size() + 1});
    std::stable_sort(entries.begin(), entries.end(), [](const Sized& a, const Sized& b) { return a.bytes > b.bytes; });
    const std::string reason = fmt::format("too large to save in {} bytes", maxBytes);
    std::size_t total = result.text.size();
    for (const Sized& entry : entries) {
        if (total <= maxBytes) break;
        values.erase(entry.key);
        result.leftOut.push_back({entry.key, reason});
        total -= std::min(total, entry.bytes);
    }
    result.text = Dump(values, -1) + "\n";
    // The sizes above count one comma per entry; should that be off by one, the next largest goes too.
    for (std::size_t next = result.leftOut.size(); result.text.size() > maxBytes && next < entries.size(); ++next) {
        values.erase(entries[next].key);
        result.leftOut.push_back({entries[next].key, reason});
        result.text = Dump(values, -1) + "\n";
    }
    return result;
}

std::string DescribeLeftOut(const std::vector<LeftOut>& leftOut) {
    constexpr std::size_t NAMED = 5;      // entries named in full
    constexpr std::size_t KEY_BYTES = 40; // of each key, quoted and escaped to ASCII
    std::string text = fmt::format("{} {} left out: ", leftOut.size(), leftOut.size() == 1 ? "entry" : "entries");
    for (std::size_t i = 0; i < leftOut.size() && i < NAMED; ++i) {
        std::string key = json(leftOut[i].key).dump(-1, ' ', true, json::error_handler_t::replace);
        if (key.size() > KEY_BYTES) key = key.substr(0, KEY_BYTES - 4) + "...\"";
        text += fmt::format("{}{} ({})", i ? ", " : "", key, leftOut[i].reason);
    }
    if (leftOut.size() > NAMED) text += fmt::format(", and {} more", leftOut.size() - NAMED);
    return text;
}

} // namespace engine
