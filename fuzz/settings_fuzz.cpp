// libFuzzer target: the settings file's text, as the settings store reads and writes it. Whatever the
// bytes, parsing returns (no crash, no runaway recursion or time), and when they load:
//   - the values are an object, nothing nested deeper than MAX_NESTING;
//   - the text written for them is never larger than a load accepts (nor than a small limit that makes the
//     writer leave entries out), and loads back to the same values with nothing left out, so a save can
//     never cost the next start its settings.
#include "engine/platform/SettingsFormat.h"
#include "engine/platform/SettingsStore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}

// Levels of arrays and objects, the value itself included, without recursion.
int Depth(const nlohmann::json& root) {
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        const auto [value, depth] = stack.back();
        stack.pop_back();
        if (!value->is_structured()) continue;
        deepest = std::max(deepest, depth);
        for (const auto& child : *value)
            stack.push_back({&child, depth + 1});
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The store never parses more than this: larger files are refused before.
    if (size > engine::SettingsStore::MAX_FILE_BYTES) return -1;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ParsedSettings parsed = engine::ParseSettings(text);
    if (!parsed.ok) {
        Require(!parsed.error.empty(), "a refused file must say why");
        return 0;
    }
    Require(parsed.values.is_object(), "loaded settings are an object");
    Require(Depth(parsed.values) <= engine::MAX_NESTING, "nothing nested deeper than the limit is kept");
    for (const engine::LeftOut& gone : parsed.leftOut)
        Require(!parsed.values.contains(gone.key), "an entry left out is gone");
    static_cast<void>(engine::DescribeLeftOut(parsed.leftOut));

    // At the store's own limit, and at a small one that makes the writer leave entries out.
    for (const std::size_t limit : {engine::SettingsStore::MAX_FILE_BYTES, std::size_t(160)}) {
        nlohmann::json values = parsed.values;
        const engine::FormattedSettings written = engine::FormatSettings(values, limit);
        Require(written.text.size() <= limit, "a save fits what a load accepts");
        for (const engine::LeftOut& gone : written.leftOut)
            Require(!values.contains(gone.key), "an entry left out of a save is gone from memory too");
        const engine::ParsedSettings reread = engine::ParseSettings(written.text);
        Require(reread.ok, "what was written loads");
        Require(reread.leftOut.empty(), "what was written loads whole");
        Require(reread.values == values, "what was written loads back to the same values");
    }
    return 0;
}
