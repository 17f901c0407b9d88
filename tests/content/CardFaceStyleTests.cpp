// The player's card styles: the four-colour deck prints each suit in its own ink, the high-contrast faces
// print pure inks on clean white stock, and each style has its own files beside the classic faces.
#include "content/textures/CardArt.h"

#include "content/AssetCatalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace content {
namespace {

using Vorlo::Root::Durak::CardTypes;
using Vorlo::Root::Durak::MastTypes;

// The mean colour of a small square around a point, 0..1.
engine::Color Mean(const engine::Image& image, int cx, int cy, int half = 2) {
    engine::Color sum{0, 0, 0, 0};
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x, ++n) {
            const std::uint8_t* p = image.Pixel(x, y);
            sum.r += p[0] / 255.0f, sum.g += p[1] / 255.0f, sum.b += p[2] / 255.0f;
        }
    return {sum.r / float(n), sum.g / float(n), sum.b / float(n), 1.0f};
}

float Distance(const engine::Color& a, const engine::Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

enum class Hue { Red, Green, Blue, Black };

Hue HueOf(const engine::Color& c) {
    if (std::max({c.r, c.g, c.b}) < 0.2f) return Hue::Black;
    if (c.r > c.g && c.r > c.b) return Hue::Red;
    return c.g > c.b ? Hue::Green : Hue::Blue;
}

// The big suit sign in the middle of a six is solid ink: its centre shows the suit's colour in each style.
TEST(CardFaceStyles, EachSuitPrintsInItsStylesInk) {
    struct Case {
        MastTypes suit;
        Hue classic, fourColour;
    };
    const Case cases[] = {
        {MastTypes::HEART, Hue::Red, Hue::Red},
        {MastTypes::DIAMOND, Hue::Red, Hue::Blue},
        {MastTypes::CLUB, Hue::Black, Hue::Green},
        {MastTypes::SPADE, Hue::Black, Hue::Black},
    };
    for (const Case& c : cases) {
        for (const CardFaceStyle style : CARD_FACE_STYLES) {
            SCOPED_TRACE(CardFaceResource(CardTypes::SIX, c.suit, style));
            const engine::Image face = MakeCardFace(CardTypes::SIX, c.suit, style);
            ASSERT_FALSE(face.Empty());
            const engine::Color centre = Mean(face, CARD_TEXTURE_WIDTH / 2, CARD_TEXTURE_HEIGHT / 2);
            EXPECT_EQ(HueOf(centre), style.fourColour ? c.fourColour : c.classic);
            // Worn stock takes ink a little unevenly; high-contrast stock takes it in full.
            EXPECT_LT(Distance(centre, SuitInk(c.suit, style)), style.highContrast ? 0.05f : 0.15f);
        }
    }
}

TEST(CardFaceStyles, HighContrastStockIsCleanWhiteAndTheClassicStaysCream) {
    for (const MastTypes suit : {MastTypes::HEART, MastTypes::SPADE}) {
        // Paper between the index and the centre sign, away from the worn rim.
        const engine::Color classic = Mean(MakeCardFace(CardTypes::SEVEN, suit), 60, 170, 4);
        const engine::Color clean = Mean(MakeCardFace(CardTypes::SEVEN, suit, {false, true}), 60, 170, 4);
        EXPECT_GT(std::min({clean.r, clean.g, clean.b}), 0.93f);
        EXPECT_GT(clean.b - classic.b, 0.1f) << "the classic stock is yellowed";
        // The inks of the four-colour deck differ from each other in every style.
        for (const bool contrast : {false, true}) {
            const CardFaceStyle four{true, contrast};
            std::set<std::string> inks;
            for (const MastTypes s : {MastTypes::HEART, MastTypes::DIAMOND, MastTypes::CLUB, MastTypes::SPADE}) {
                const engine::Color ink = SuitInk(s, four);
                inks.insert(std::to_string(int(ink.r * 255)) + "," + std::to_string(int(ink.g * 255)) + "," +
                            std::to_string(int(ink.b * 255)));
            }
            EXPECT_EQ(inks.size(), 4u);
        }
    }
}

TEST(CardFaceStyles, EveryStyleHasItsOwnFilesInTheCatalog) {
    EXPECT_EQ(CardFaceResource(CardTypes::SIX, MastTypes::HEART), "Cards/HEART_SIX"); // the classic stays put
    EXPECT_EQ(CardFaceResource(CardTypes::SIX, MastTypes::HEART, {true, false}), "Cards/Four/HEART_SIX");
    EXPECT_EQ(CardFaceResource(CardTypes::ACE, MastTypes::CLUB, {false, true}), "Cards/Contrast/CLUB_ACE");
    EXPECT_EQ(CardFaceResource(CardTypes::TEN, MastTypes::SPADE, {true, true}), "Cards/FourContrast/SPADE_TEN");
    std::set<std::string> catalog;
    for (const AssetEntry& e : AssetCatalog())
        catalog.insert(e.path);
    for (const CardFaceStyle style : CARD_FACE_STYLES)
        for (int r = int(CardTypes::TWO); r <= int(CardTypes::ACE); ++r)
            for (const MastTypes s : {MastTypes::HEART, MastTypes::DIAMOND, MastTypes::CLUB, MastTypes::SPADE})
                EXPECT_EQ(catalog.count("Resources/" + CardFaceResource(CardTypes(r), s, style) + ".png"), 1u);
}

} // namespace
} // namespace content
