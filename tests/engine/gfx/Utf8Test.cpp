#include "engine/gfx/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

// Ill-formed input follows the "maximal subpart" practice: one U+FFFD for each piece that could not
// start or continue a sequence, and decoding picks up again at the first byte that broke it.
TEST(Utf8, DecodesWellFormedTextAndReplacesEachIllFormedPieceOnce) {
    const char32_t R = REPLACEMENT_CHARACTER;
    const DecodeCase cases[] = {
        {"ascii", "Durak", U"Durak"},
        {"two three four bytes", "ґ直😀", U"ґ直😀"},
        {"lone continuation",
         "a\x80"
         "b",
         {U'a', R, U'b'}},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"cut off at the end", "ok\xE2\x82", {U'o', U'k', R}},
        {"cut off before ascii", "\xE2\x82(x", {R, U'(', U'x'}},
        {"four byte cut by a lead", "\xF0\x9F\x98\xC3\xA9", {R, U'é'}},
        {"nul inside", std::string("a\0b", 3), {U'a', 0, U'b'}},
        {"empty", "", U""},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(Utf8, EncodingRoundTripsAndRefusesSurrogates) {
    std::string out;
    for (char32_t cp : std::u32string(U"aé€😀"))
        AppendUtf8(out, cp);
    EXPECT_EQ(out, "aé€😀");
    std::string bad;
    AppendUtf8(bad, 0xD800);
    AppendUtf8(bad, 0x110000);
    EXPECT_EQ(DecodeUtf8(bad), std::u32string(2, REPLACEMENT_CHARACTER));
}

} // namespace
} // namespace engine
