#include "tests/engine/ui/UiTestSupport.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace engine::ui::test {
namespace {

class TextTest : public UiTest {};

// The rect's width is the wrapping width, and the layout is made at the screen's pixel size.
TEST_F(TextTest, WrapsAtItsRectAndLaysOutAtScreenPixels) {
    RectTransform* rect = MakeRect("Label", { 0, 0 }, { 300, 200 });
    Text* text = rect->Object().AddComponent<Text>();
    text->SetFontSize(24);
    text->SetText("Take the cards and beat the trump card with a higher one");

    const LaidOutText& narrow = text->Layout();
    EXPECT_GT(narrow.lines.size(), 1u);
    EXPECT_LE(narrow.width, 300.0f);
    const std::size_t narrowLines = narrow.lines.size();

    rect->SetSizeDelta({ 2000, 200 });
    EXPECT_EQ(text->Layout().lines.size(), 1u); // a wider rect lays it out again, on one line
    const float oneLineWidth = text->Layout().width;

    nullBackend->SetScreenSize({ 3840, 2160 }); // twice the pixels: twice the glyph size, the same lines
    EXPECT_EQ(text->CurrentStyle().pixelSize, 48);
    EXPECT_NEAR(text->Layout().width / text->PixelScale(), oneLineWidth, oneLineWidth * 0.05f);

    rect->SetSizeDelta({ 300, 200 });
    text->SetWrap(false);
    EXPECT_EQ(text->Layout().lines.size(), 1u);
    text->SetWrap(true);
    EXPECT_EQ(text->Layout().lines.size(), narrowLines);
}

TEST_F(TextTest, FollowsTheUiLanguageUnlessItHasItsOwn) {
    Text* text = MakeRect("Label", { 0, 0 }, { 300, 200 })->Object().AddComponent<Text>();
    ui().SetLanguage("ja");
    EXPECT_EQ(text->CurrentStyle().language, "ja");
    text->SetLanguage("ko");
    EXPECT_EQ(text->CurrentStyle().language, "ko");
    text->SetBold(true);
    EXPECT_EQ(text->CurrentStyle().weight, FontWeight::Bold);
}

} // namespace
} // namespace engine::ui::test
