#include "tests/engine/ui/UiTestSupport.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace engine::ui::test {
namespace {

class TextTest : public UiTest {};

// The rect's width is the wrapping width, and the layout is made at the screen's pixel size.
TEST_F(TextTest, WrapsAtItsRectAndLaysOutAtScreenPixels) {
    RectTransform* rect = MakeRect("Label", {0, 0}, {300, 200});
    Text* text = rect->Object().AddComponent<Text>();
    text->SetFontSize(24);
    text->SetText("Take the cards and beat the trump card with a higher one");

    const LaidOutText& narrow = text->Layout();
    EXPECT_GT(narrow.lines.size(), 1u);
    EXPECT_LE(narrow.width, 300.0f);
    const std::size_t narrowLines = narrow.lines.size();

    rect->SetSizeDelta({2000, 200});
    EXPECT_EQ(text->Layout().lines.size(), 1u); // a wider rect lays it out again, on one line
    const float oneLineWidth = text->Layout().width;

    nullBackend->SetScreenSize({3840, 2160}); // twice the pixels: twice the glyph size, the same lines
    EXPECT_EQ(text->CurrentStyle().pixelSize, 48);
    EXPECT_NEAR(text->Layout().width / text->PixelScale(), oneLineWidth, oneLineWidth * 0.05f);

    rect->SetSizeDelta({300, 200});
    text->SetWrap(false);
    EXPECT_EQ(text->Layout().lines.size(), 1u);
    text->SetWrap(true);
    EXPECT_EQ(text->Layout().lines.size(), narrowLines);
}

TEST_F(TextTest, FollowsTheUiLanguageUnlessItHasItsOwn) {
    Text* text = MakeRect("Label", {0, 0}, {300, 200})->Object().AddComponent<Text>();
    ui().SetLanguage("ja");
    EXPECT_EQ(text->CurrentStyle().language, "ja");
    text->SetLanguage("ko");
    EXPECT_EQ(text->CurrentStyle().language, "ko");
    text->SetBold(true);
    EXPECT_EQ(text->CurrentStyle().weight, FontWeight::Bold);
}

// Best fit: a caption too long for its button is set smaller until it fits (wrapped when wrapping is on,
// and never by splitting a word), no smaller than the least size; one that fits keeps its size.
TEST_F(TextTest, BestFitShrinksALongCaptionIntoItsRectAndLeavesAShortOneAlone) {
    struct Case {
        const char* text;
        bool wrap;
        bool shrinks;
    } const cases[] = {
        {"Start", false, false},
        {"Spiel beginnen", false, true},                              // one line, wider than the box
        {"Zurück zum Hauptmenü und die Partie aufgeben", true, true}, // wrapped, more lines than fit
        {"Verteidigungsmöglichkeiten", true, true},                   // one word: shrunk rather than split
    };
    for (const Case& c : cases) {
        RectTransform* rect = MakeRect("Caption", {0, 0}, {200, 60});
        Text* text = rect->Object().AddComponent<Text>();
        text->SetFontSize(34);
        text->SetWrap(c.wrap);
        text->SetText(c.text);
        text->SetBestFit(true, 12);
        const LaidOutText& laid = text->Layout();
        EXPECT_LE(laid.width, 200.5f) << c.text;
        EXPECT_LE(laid.height, 60.5f) << c.text;
        EXPECT_EQ(laid.splitWords, 0) << c.text;
        EXPECT_EQ(text->LaidOutPixelSize() < 34, c.shrinks) << c.text;
        EXPECT_EQ(text->CurrentStyle().pixelSize, 34) << "the asked size stays the largest";
    }

    // At the least size the text shows as it comes out, however long; and a text sized for its whole keeps
    // that size while it is typed out.
    RectTransform* rect = MakeRect("Narrow", {0, 0}, {60, 40});
    Text* narrow = rect->Object().AddComponent<Text>();
    narrow->SetFontSize(30);
    narrow->SetText("Verteidigungsmöglichkeiten");
    narrow->SetBestFit(true, 14);
    EXPECT_EQ(narrow->LaidOutPixelSize(), 14);
    narrow->SetText("Ve");
    EXPECT_EQ(narrow->LaidOutPixelSize(), 30);
    narrow->SetSizingText("Verteidigungsmöglichkeiten");
    EXPECT_EQ(narrow->LaidOutPixelSize(), 14);
}

} // namespace
} // namespace engine::ui::test
