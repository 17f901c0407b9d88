/*
 * Checks how a language tag and a weight become a chain of font faces, and how that chain picks
 * the face for a character. The tests go from tag to chain to primary face or resolved glyph, and
 * on to atlas pixels where the drawn shape itself matters. Those that need real faces reach them
 * through SharedText() and expect families of DejaVu Sans and Noto Sans CJK, so these must be
 * available to it. The last test instead builds its own library over an empty directory.
 */
#include "engine/gfx/FontLibrary.h"
#include "engine/core/Log.h"
#include "engine/gfx/GlyphAtlas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/TextLayout.h"
#include "engine/gfx/TextRaster.h"
#include "tests/engine/gfx/TextTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace engine {
namespace {

using test::SharedText;
using test::SystemText;

TEST(FontLibrary, NormalisesLanguageTags) {
    // Case, separator, region and encoding suffix drop out, except for Chinese, where they choose
    // the script. An explicit script outranks the region: zh-HK gives zh-hk, but zh-Hans-HK gives
    // zh-hans. An empty tag falls back to English.
    const std::pair<const char*, const char*> cases[] = {
        {"en", "en"},
        {"RU", "ru"},
        {"uk-UA", "uk"},
        {"pt_BR.UTF-8", "pt"},
        {"", "en"},
        {"zh", "zh-hans"},
        {"zh-CN", "zh-hans"},
        {"zh_TW", "zh-hant"},
        {"zh-Hant-TW", "zh-hant"},
        {"zh-Hans-HK", "zh-hans"},
        {"zh-HK", "zh-hk"},
        {"ja-JP", "ja"},
        {"ko_KR", "ko"},
    };
    for (const auto& [tag, expected] : cases)
        EXPECT_EQ(FontLibrary::NormaliseLanguage(tag), expected) << tag;
}

// The regional CJK face follows the language, and so does the face that draws a Han character shared by
// the three languages: 直 must come out in the Chinese, Japanese or Korean form.
TEST(FontLibrary, CjkFaceFollowsTheLanguageTag) {
    FontLibrary& fonts = SharedText().fonts;
    const std::pair<const char*, const char*> cases[] = {
        {"zh", "Noto Sans CJK SC"},    {"ja", "Noto Sans CJK JP"}, {"ko", "Noto Sans CJK KR"},
        {"zh-TW", "Noto Sans CJK TC"}, {"en", "DejaVu Sans"},      {"ru", "DejaVu Sans"},
        {"uk", "DejaVu Sans"},
    };
    for (const auto& [tag, family] : cases) {
        const FontChainId chain = fonts.Chain(tag, FontWeight::Regular);
        const FontFace* primary = fonts.PrimaryFace(chain);
        // PrimaryFace returns null when the chain has no face, so this must stop the test before
        // the pointer is used.
        ASSERT_NE(primary, nullptr) << tag;
        EXPECT_EQ(primary->Family(), family) << tag;
        EXPECT_EQ(fonts.PreferredFamilies(chain).front(), family) << tag;
    }
    // Latin text that meets a Han character takes it from a CJK face; CJK text takes it from its own.
    for (const char* tag : {"zh", "ja", "ko"}) {
        const FontChainId chain = fonts.Chain(tag, FontWeight::Regular);
        const GlyphRef han = fonts.Resolve(chain, U'直');
        ASSERT_FALSE(han.Missing()) << tag;
        // Compares addresses, not family names: the glyph must come from the very face object that
        // leads the chain.
        EXPECT_EQ(&fonts.Face(han.face), fonts.PrimaryFace(chain)) << tag;
    }
    const GlyphRef inLatin = fonts.Resolve(fonts.Chain("en", FontWeight::Regular), U'直');
    ASSERT_FALSE(inLatin.Missing());
    EXPECT_NE(fonts.Face(inLatin.face).Family().find("CJK"), std::string::npos);
}

TEST(FontLibrary, RegionalFormsOfAHanCharacterDrawDifferently) {
    SystemText& t = SharedText();
    // Reads the glyph's texels row by row out of its atlas page. The size is not part of the
    // result, but bitmaps with different texel counts still compare unequal.
    const auto bitmap = [&](const char* tag) {
        const GlyphRef ref = t.fonts.Resolve(t.fonts.Chain(tag, FontWeight::Regular), U'直');
        const AtlasGlyph g = t.atlas.Glyph(ref, 48);
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < g.rect.height; ++y)
            for (int x = 0; x < g.rect.width; ++x)
                pixels.push_back(t.atlas.Page(g.page).At(g.rect.x + x, g.rect.y + y));
        return pixels;
    };
    const auto zh = bitmap("zh"), ja = bitmap("ja");
    // If just one bitmap were empty, the inequality below would hold without showing that two
    // forms were drawn.
    ASSERT_FALSE(zh.empty());
    EXPECT_NE(zh, ja);
}

TEST(FontLibrary, BoldChainUsesTheBoldFiles) {
    FontLibrary& fonts = SharedText().fonts;
    for (const char* tag : {"en", "ja"}) {
        const FontFace* regular = fonts.PrimaryFace(fonts.Chain(tag, FontWeight::Regular));
        const FontFace* bold = fonts.PrimaryFace(fonts.Chain(tag, FontWeight::Bold));
        ASSERT_TRUE(regular && bold) << tag;
        EXPECT_EQ(regular->Family(), bold->Family()) << tag;
        EXPECT_NE(regular->Path(), bold->Path()) << tag;
        EXPECT_NE(bold->Path().find("Bold"), std::string::npos) << bold->Path();
        // The weight must come from a real bold file, not from a regular face thickened by the
        // library.
        EXPECT_FALSE(bold->SyntheticBold()) << tag;
    }
}

// With no font installed, text still lays out and draws, as boxes, and the problem is logged once.
TEST(FontLibrary, NoFontsAtAllDrawsBoxesAndWarnsOnce) {
    // The process id keeps test processes running side by side from sharing, and then deleting,
    // the same directory.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("durak-no-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    // Declared outside the block so that it outlives the library, atlas and layout: the count at
    // the end covers their whole life, both languages and the drawing included.
    LogCapture log;
    {
        FontLibrary fonts(FontLibrary::Options{{empty.string()}});
        GlyphAtlas atlas(fonts);
        TextLayout layout(fonts, atlas);
        TextStyle style;
        style.pixelSize = 20;
        const LaidOutText en = layout.Layout("Durak ok", style);
        style.language = "ja";
        const LaidOutText ja = layout.Layout("カード", style);

        EXPECT_EQ(fonts.PrimaryFace(fonts.Chain("en", FontWeight::Regular)), nullptr);
        // The space is not counted as missing and gets no quad: "Durak ok" has eight characters,
        // so 5 + 2 = 7 boxes. The Japanese word has three characters and no space.
        EXPECT_EQ(en.missingGlyphs, 7);
        EXPECT_EQ(ja.missingGlyphs, 3);
        ASSERT_EQ(en.quads.size(), 7u);
        for (const GlyphQuad& q : en.quads)
            EXPECT_TRUE(q.missing);
        EXPECT_GT(en.width, 0.0f);
        EXPECT_GT(en.height, 0.0f);

        Image image(200, 40);
        DrawText(image, en, atlas, 0, 40);
        int lit = 0;
        // Counts pixels with any alpha. The comparison binds tighter than +=, so each pixel adds 0
        // or 1; more than 50 shows that the boxes really reached the image.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                lit += image.Pixel(x, y)[3] > 0;
        EXPECT_GT(lit, 50);
    }
    std::filesystem::remove_all(empty);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // front() on an empty list is undefined, so the failure message falls back to an empty string
    // when nothing was logged.
    EXPECT_TRUE(log.Contains("no font found")) << (log.Entries().empty() ? "" : log.Entries().front().text);
}

} // namespace
} // namespace engine
