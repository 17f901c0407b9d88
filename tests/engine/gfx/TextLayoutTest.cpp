/*
 * Checks how text becomes lines and positioned glyph quads: breaking, measuring, aligning,
 * kerning, and the treatment of bad text and bad styles. Style builds the settings, the shared
 * layout turns them and a string into a LaidOutText, and the tests read its lines, quads and
 * sizes; LineTexts cuts the lines back out of the input's bytes. The glyphs come from the system's
 * fonts, so expected widths are mostly measured with the same layout or given a tolerance, not
 * written as fixed numbers. Font library, atlas and layout are one set used by all the tests.
 */
#include "engine/gfx/TextLayout.h"
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/TextRaster.h"
#include "engine/gfx/Utf8.h"
#include "tests/engine/gfx/TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

using test::LineTexts;
using test::SharedText;
using test::SystemText;

// Fields not set here keep their defaults; tests that need wrapping, a box or an alignment set
// them on the result.
TextStyle Style(const char* language, int pixelSize = 24) {
    TextStyle style;
    style.language = language;
    style.pixelSize = pixelSize;
    return style;
}

// Measures with the layout under test, so a box made from this width fits the text whatever font
// the system supplies.
float Width(std::string_view text, const char* language = "en", int pixelSize = 24) {
    return SharedText().layout.Layout(text, Style(language, pixelSize)).width;
}

// Counts pixels with any alpha at all, so the faint edges of smoothed glyphs count too.
int LitPixels(const Image& image) {
    int lit = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            lit += image.Pixel(x, y)[3] > 0;
    return lit;
}

// Every language the game ships in, with the letters that most often fall out of a font.
TEST(TextLayout, EveryLanguageLaysOutWithNoMissingGlyphsAndDraws) {
    const std::pair<const char*, const char*> lines[] = {
        {"en", "Take the cards and beat the trump!"},
        {"ru", "Возьми карты и побей козырем!"},
        {"uk", "Ґанок, їжак і є козир: бий!"},
        {"pl", "Zażółć gęślą jaźń, łap kartę."},
        {"de", "Große Bäume über schönen Höfen."},
        {"fr", "Le cœur de l'élève très ému : ça bat !"},
        {"es", "¡Niño! ¿Juegas otra vez mañana?"},
        {"pt", "As mãos põem o coração na ação."},
        {"it", "Perché è già così: più carte!"},
        {"zh", "拿起牌，用王牌打败对手！最后一局。"},
        {"ja", "カードを取って、切り札で勝とう！ひらがな漢字。"},
        {"ko", "카드를 가져가서 으뜸패로 이기세요!"},
    };
    SystemText& t = SharedText();
    for (const auto& [language, line] : lines) {
        const LaidOutText text = t.layout.Layout(line, Style(language));
        EXPECT_EQ(text.missingGlyphs, 0) << language;
        ASSERT_EQ(text.lines.size(), 1u) << language;
        // Spaces get no quad. Counting decoded code points and not bytes matters because a
        // Cyrillic letter takes two bytes and a Chinese character three.
        std::size_t visible = 0;
        for (char32_t cp : DecodeUtf8(line))
            visible += cp != U' ';
        EXPECT_EQ(text.quads.size(), visible) << language;

        // The 8 extra pixels leave a margin of 4 on each side. The text spans -height to 0 in its
        // own coordinates, so moving it up by 4 + height puts it at 4 to 4 + height in the image.
        Image image(int(text.width) + 8, int(text.height) + 8);
        DrawText(image, text, t.atlas, 4, 4 + text.height); // the box of height 0 sits on the text's top
        // An average of more than 8 lit pixels per character catches glyphs that have a quad but
        // draw nothing.
        EXPECT_GT(LitPixels(image), int(visible) * 8) << language;
        // Nothing falls outside the measured size.
        for (const GlyphQuad& q : text.quads) {
            // Ink may reach a little past a glyph's advance on either side, hence the slack of 2
            // and 3 pixels.
            EXPECT_GE(q.x0, -2.0f) << language;
            EXPECT_LE(q.x1, text.width + 3.0f) << language;
            EXPECT_LE(q.y1, 0.5f) << language; // top-aligned in a box of height 0: the text hangs below y = 0
            EXPECT_GE(q.y0, -text.height - 0.5f) << language;
        }
    }
}

// The box width is given as a text and not as a number, so a case holds for any font: "one two"
// with a nudge of -1 is a box one pixel too narrow for both words.
struct WrapCase {
    const char* name;
    const char* language;
    std::string text;
    std::string fitting; // the box is as wide as this text; empty: 0 (no wrapping)
    float nudge;         // added to that width
    // The expected lines leave out the spaces and line ends swallowed at a break.
    std::vector<std::string> lines;
};

TEST(TextLayout, WrapsAtWordsAndBetweenIdeographs) {
    // Two rules move a break back. In a box for three characters, 。 may not start a line, so 牌
    // goes down with it: 拿起 / 牌。打 / 败. In a box for four, 「 may not end a line, so it goes down to
    // 切り札. Also note that an empty string has no lines at all, while two newlines make three empty
    // ones.
    const WrapCase cases[] = {
        {"exact fit keeps two words", "en", "one two three", "one two", 0, {"one two", "three"}},
        {"one pixel short", "en", "one two three", "one two", -1, {"one", "two", "three"}},
        {"word longer than the line is split", "en", "hi abcdefghij", "abcde", 0, {"hi", "abcde", "fghij"}},
        {"trailing spaces hang", "en", "one   two   ", "one", 0, {"one", "two"}},
        {"spaces at a break vanish", "en", "one          two", "one  ", 0, {"one", "two"}},
        {"leading spaces are kept", "en", "  one", "", 0, {"  one"}},
        {"newlines and CRLF", "en", "one\r\ntwo\nthree", "", 0, {"one", "two", "three"}},
        {"only newlines", "en", "\n\n", "", 0, {"", "", ""}},
        {"empty string", "en", "", "", 0, {}},
        {"CJK breaks anywhere", "zh", "拿起牌打败王牌", "拿起牌", 0, {"拿起牌", "打败王", "牌"}},
        {"no line starts with 。", "zh", "拿起牌。打败", "拿起牌", 0, {"拿起", "牌。打", "败"}},
        {"no line ends with 「", "ja", "勝とう「切り札", "勝とう「", 0, {"勝とう", "「切り札"}},
        {"kana with Latin", "ja", "カードDurak", "カード", 0, {"カード", "Durak"}},
        {"Korean breaks at spaces", "ko", "카드를 가져가서", "카드를 가", 0, {"카드를", "가져가서"}},
        {"long Cyrillic word", "ru", "козырь", "козы", 0, {"козы", "рь"}},
    };
    SystemText& t = SharedText();
    for (const WrapCase& c : cases) {
        TextStyle style = Style(c.language);
        style.wrap = true;
        // Width 0 means no limit even with wrap on, so those cases break at newlines alone.
        style.boxWidth = c.fitting.empty() ? 0.0f : Width(c.fitting, c.language) + c.nudge;
        const LaidOutText text = t.layout.Layout(c.text, style);
        EXPECT_EQ(LineTexts(c.text, text), c.lines) << c.name;
        EXPECT_EQ(text.missingGlyphs, 0) << c.name;
        for (const TextLine& line : text.lines) {
            // Hanging spaces are not part of a line's width, so a line followed by many spaces
            // still fits; 0.01 covers float rounding.
            EXPECT_TRUE(style.boxWidth == 0 || line.width <= style.boxWidth + 0.01f) << c.name << ": " << line.width;
        }
    }
}

TEST(TextLayout, MeasuresEmptyTextAndLineSpacing) {
    SystemText& t = SharedText();
    const LaidOutText empty = t.layout.Layout("", Style("en"));
    EXPECT_EQ(empty.width, 0.0f);
    // Empty text has no height either, not that of one blank line.
    EXPECT_EQ(empty.height, 0.0f);
    EXPECT_TRUE(empty.quads.empty());

    const LaidOutText one = t.layout.Layout("Durak", Style("en"));
    TextStyle doubled = Style("en");
    doubled.lineSpacing = 2.0f;
    const LaidOutText two = t.layout.Layout("Durak\nDurak", Style("en"));
    const LaidOutText spaced = t.layout.Layout("Durak\nDurak", doubled);
    // A second line adds one advance, not another full line height, and the width is that of the
    // widest line, here the same word.
    EXPECT_FLOAT_EQ(two.height, one.height + two.lineAdvance);
    EXPECT_FLOAT_EQ(two.width, one.width);
    EXPECT_FLOAT_EQ(spaced.lineAdvance, 2.0f * two.lineAdvance);
    // With y up the first baseline is the higher one, so the difference is positive. The tolerance
    // of a pixel leaves room for rounding the positions.
    EXPECT_NEAR(spaced.lines[0].baseline - spaced.lines[1].baseline, spaced.lineAdvance, 1.0f);
    EXPECT_GT(two.lineAdvance, 24.0f);
}

struct AlignCase {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
};

// Each line's glyphs sit where the alignment puts them, inside the box; the box is 300 x 200 with the
// origin at its bottom-left and y up.
TEST(TextLayout, AlignsLinesInTheBox) {
    // Six of the nine pairs: each horizontal value comes twice and each vertical one at least
    // once.
    const AlignCase cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top},
        {HorizontalAlignment::Centre, VerticalAlignment::Middle},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom},
        {HorizontalAlignment::Right, VerticalAlignment::Top},
        {HorizontalAlignment::Left, VerticalAlignment::Bottom},
        {HorizontalAlignment::Centre, VerticalAlignment::Top},
    };
    SystemText& t = SharedText();
    // The lines differ in length so that centring and right alignment shift them by different
    // amounts, and the spaces at the end would push the second line left if they were counted.
    const std::string input = "Beat it\nthe trump card   ";
    for (const AlignCase& c : cases) {
        TextStyle style = Style("en");
        style.boxWidth = 300;
        style.boxHeight = 200;
        style.horizontal = c.horizontal;
        style.vertical = c.vertical;
        const LaidOutText text = t.layout.Layout(input, style);
        const std::string name = std::to_string(int(c.horizontal)) + "/" + std::to_string(int(c.vertical));
        ASSERT_EQ(text.lines.size(), 2u) << name;

        for (int i = 0; i < 2; ++i) {
            // Starts inverted, so the first quad of the line replaces both values; a line without
            // quads would fail the checks below.
            float left = 1e9f, right = -1e9f;
            for (const GlyphQuad& q : text.quads)
                if (q.line == i) left = std::min(left, q.x0), right = std::max(right, q.x1);
            const float width = text.lines[std::size_t(i)].width;
            switch (c.horizontal) {
            case HorizontalAlignment::Left:
                EXPECT_NEAR(left, 0.0f, 3.0f) << name;
                break;
            case HorizontalAlignment::Centre:
                EXPECT_NEAR((left + right) / 2.0f, 150.0f, 3.0f) << name;
                break;
            case HorizontalAlignment::Right:
                EXPECT_NEAR(right, 300.0f, 3.0f) << name;
                break; // trailing spaces ignored
            }
            // The quads' extent and the measured width differ by the room at a glyph's sides,
            // hence 4 pixels of slack.
            EXPECT_NEAR(right - left, width, 4.0f) << name;
        }
        float top = -1e9f, bottom = 1e9f;
        for (const GlyphQuad& q : text.quads)
            top = std::max(top, q.y1), bottom = std::min(bottom, q.y0);
        // The block runs from the first line's ascender down by the measured height, not from the
        // ink, which depends on the letters used. In the 200 high box its middle must therefore be
        // at 100.
        const float blockTop = text.lines[0].baseline + text.ascender;
        const float blockBottom = blockTop - text.height;
        switch (c.vertical) {
        case VerticalAlignment::Top:
            EXPECT_NEAR(blockTop, 200.0f, 1.0f) << name;
            break;
        case VerticalAlignment::Middle:
            EXPECT_NEAR((blockTop + blockBottom) / 2.0f, 100.0f, 1.0f) << name;
            break;
        case VerticalAlignment::Bottom:
            EXPECT_NEAR(blockBottom, 0.0f, 1.0f) << name;
            break;
        }
        // The ink itself must stay within 0 to 200 as well, with half a pixel for smoothed edges.
        EXPECT_LE(top, 200.5f) << name;
        EXPECT_GE(bottom, -0.5f) << name;
        EXPECT_GT(text.lines[0].baseline, text.lines[1].baseline) << name;
    }
}

TEST(TextLayout, KerningPullsPairsTogether) {
    SystemText& t = SharedText();
    TextStyle plain = Style("en", 48);
    plain.kerning = false;
    const float kerned = t.layout.Layout("AV", Style("en", 48)).width;
    const float unkerned = t.layout.Layout("AV", plain).width;
    // Without kerning a pair is as wide as its two letters measured alone, which gives the base to
    // compare with.
    EXPECT_FLOAT_EQ(unkerned, Width("A", "en", 48) + Width("V", "en", 48));
    // A and V slope alike and are a common kerning pair; at 48 pixels the pull is large enough to
    // ask for more than a whole pixel.
    EXPECT_LT(kerned, unkerned - 1.0f);
}

TEST(TextLayout, InvalidUtf8DrawsReplacementCharacters) {
    SystemText& t = SharedText();
    // The literal is split after \xFF because a hex escape takes in every hex digit that follows,
    // and "cd" would be read as part of it.
    const std::string bad = "ab\xC3(\xFF"
                            "cd\xED\xA0\x80\xE2\x82";
    const LaidOutText text = t.layout.Layout(bad, Style("en"));
    std::u32string drawn;
    for (const GlyphQuad& q : text.quads)
        drawn.push_back(q.codePoint);
    const char32_t R = REPLACEMENT_CHARACTER;
    // C3 lacks its second byte and becomes one mark while the bracket after it is kept; FF is one
    // mark. ED A0 80 encodes a surrogate and gives three, one per byte; E2 82 is a valid start cut
    // off by the end and gives one.
    EXPECT_EQ(drawn, (std::u32string{U'a', U'b', R, U'(', R, U'c', U'd', R, R, R, R}));
    // The replacement character is a glyph the font has, so bad bytes do not count as missing
    // glyphs.
    EXPECT_EQ(text.missingGlyphs, 0);
    ASSERT_EQ(text.lines.size(), 1u);
    // The line still covers all the input bytes, the invalid ones included.
    EXPECT_EQ(text.lines[0].byteEnd, bad.size());
}

TEST(TextLayout, CharactersNoFontHasAreCountedAndBoxed) {
    SystemText& t = SharedText();
    // U+10FFFD is a private-use code point no installed font draws; the zero-width joiner draws nothing.
    std::string input = "a";
    AppendUtf8(input, 0x10FFFD);
    AppendUtf8(input, 0x200D);
    input += "b";
    const LaidOutText text = t.layout.Layout(input, Style("en"));
    EXPECT_EQ(text.missingGlyphs, 1);
    // Quads for a, the box and b. The joiner adds neither a quad nor a missing glyph, so index 1
    // is the box.
    ASSERT_EQ(text.quads.size(), 3u);
    EXPECT_TRUE(text.quads[1].missing);
    EXPECT_FALSE(text.quads[0].missing || text.quads[2].missing);
}

TEST(TextLayout, BadStyleIsReportedAndRepaired) {
    SystemText& t = SharedText();
    LogCapture log;
    TextStyle style = Style("en", -5);
    // Left as it is, NaN would spread through the line advance into the height, which is why the
    // height is checked for being finite.
    style.lineSpacing = std::numeric_limits<float>::quiet_NaN();
    style.boxWidth = -10;
    style.wrap = true;
    const LaidOutText text = t.layout.Layout("one two\nthree", style);
    // With wrap on and a negative width, "one two" stays whole: the width counts as no limit.
    // Otherwise there would be three lines or more.
    EXPECT_EQ(text.lines.size(), 2u);
    EXPECT_TRUE(std::isfinite(text.height) && text.height > 0.0f);
    // At least one, so the test holds whether the bad fields are reported together or one by one.
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
}

} // namespace
} // namespace engine
