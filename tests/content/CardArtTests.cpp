#include "content/textures/CardArt.h"

#include "content/AssetCatalog.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace content {
namespace {

using Vorlo::Root::Durak::CardTypes;
using Vorlo::Root::Durak::MastTypes;

constexpr std::array<MastTypes, 4> SUITS{MastTypes::HEART, MastTypes::DIAMOND, MastTypes::CLUB, MastTypes::SPADE};

struct Face {
    CardTypes rank;
    MastTypes suit;
    engine::Image image;
    [[nodiscard]] std::string Name() const { return CardFaceResource(rank, suit); }
};

struct Rgbf {
    float r{0}, g{0}, b{0};
    [[nodiscard]] float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// The card as the pixelation pass shows it: each of w x h blocks the average of the pixels it covers,
// laid over a dark table where the corners are transparent.
std::vector<Rgbf> Blocks(const engine::Image& image, int w, int h) {
    std::vector<Rgbf> blocks(std::size_t(w) * std::size_t(h));
    for (int by = 0; by < h; ++by) {
        for (int bx = 0; bx < w; ++bx) {
            Rgbf sum;
            int count = 0;
            for (int y = by * image.height / h; y < (by + 1) * image.height / h; ++y) {
                for (int x = bx * image.width / w; x < (bx + 1) * image.width / w; ++x) {
                    const std::uint8_t* p = image.Pixel(x, y);
                    const float a = p[3] / 255.0f;
                    sum.r += p[0] * a + 60.0f * (1 - a), sum.g += p[1] * a + 40.0f * (1 - a),
                        sum.b += p[2] * a + 25.0f * (1 - a);
                    ++count;
                }
            }
            blocks[std::size_t(by) * std::size_t(w) + std::size_t(bx)] = {sum.r / count, sum.g / count, sum.b / count};
        }
    }
    return blocks;
}

// The top rows of a card that a cover, 30 mm towards the player over it, leaves in view.
constexpr int IndexStrip() {
    return CARD_TEXTURE_HEIGHT * 30 / 88;
}

// Where the print is: pixels clearly darker than the paper.
std::vector<std::uint8_t> InkMask(const engine::Image& image) {
    std::vector<std::uint8_t> mask(std::size_t(image.width) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            mask[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] =
                Rgbf{float(p[0]), float(p[1]), float(p[2])}.Luma() < 140.0f;
        }
    return mask;
}

// Every face and back, drawn once for the whole suite.
class CardArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const MastTypes suit : SUITS)
            for (int r = int(CardTypes::TWO); r <= int(CardTypes::ACE); ++r)
                faces.push_back({CardTypes(r), suit, MakeCardFace(CardTypes(r), suit)});
        for (int i = 0; i < CARD_BACK_COUNT; ++i)
            backs.push_back(MakeCardBack(i));
    }
    static void TearDownTestSuite() { faces.clear(), backs.clear(); }

    static std::vector<const Face*> InPlay() {
        std::vector<const Face*> out;
        for (const Face& f : faces)
            if (int(f.rank) >= int(CardTypes::SIX)) out.push_back(&f);
        return out;
    }

    static inline std::vector<Face> faces;
    static inline std::vector<engine::Image> backs;
};

TEST_F(CardArtTest, EveryPictureIsACardWithTransparentRoundedCornersAndOpaquePaper) {
    ASSERT_EQ(faces.size(), 52u);
    std::vector<std::pair<std::string, const engine::Image*>> all;
    for (const Face& f : faces)
        all.push_back({f.Name(), &f.image});
    for (int i = 0; i < CARD_BACK_COUNT; ++i)
        all.push_back({CardBackResource(i), &backs[std::size_t(i)]});
    for (const auto& [name, image] : all) {
        SCOPED_TRACE(name);
        ASSERT_EQ(image->width, CARD_TEXTURE_WIDTH);
        ASSERT_EQ(image->height, CARD_TEXTURE_HEIGHT);
        EXPECT_EQ(image->width * 88, image->height * 63) << "a 63 x 88 mm card";
        const int w = image->width, h = image->height;
        // Outside the rounded corners nothing shows, and the hidden colour is the paper's rim, not black,
        // so that filtering the edge gives no dark fringe.
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {2, 2}, {w - 3, h - 3}}) {
            const std::uint8_t* p = image->Pixel(x, y);
            EXPECT_EQ(p[3], 0) << x << "," << y;
            EXPECT_GT(p[0], 120) << x << "," << y;
        }
        // Inside, a few pixels in from every straight edge, the card is opaque throughout.
        int notOpaque = 0;
        for (int y = 16; y < h - 16; ++y)
            for (int x = 3; x < w - 3; ++x)
                notOpaque += image->Pixel(x, y)[3] != 255;
        for (int x = 16; x < w - 16; ++x)
            for (const int y : {3, h - 4})
                notOpaque += image->Pixel(x, y)[3] != 255;
        EXPECT_EQ(notOpaque, 0);
    }
}

// Reduced to 9 x 12 and 18 x 25 blocks, as a card on the table and in the hand is on screen, both corner
// indices still show a block of strong suit colour: plainly red for hearts and diamonds, near black for
// clubs and spades.
TEST_F(CardArtTest, CornerIndicesKeepTheirSuitColourWhenPixelated) {
    for (const Face& f : faces) {
        SCOPED_TRACE(f.Name());
        const bool red = IsRedSuit(f.suit);
        for (const auto& [w, h] : {std::pair{9, 12}, {18, 25}}) {
            const std::vector<Rgbf> blocks = Blocks(f.image, w, h);
            // The index covers the right two thirds of the top third; the other one is turned about the
            // centre.
            for (const bool turned : {false, true}) {
                float best = -1e9f;
                for (int by = 0; by < h / 3; ++by) {
                    for (int bx = w / 3; bx < w; ++bx) {
                        const int x = turned ? w - 1 - bx : bx, y = turned ? h - 1 - by : by;
                        const Rgbf& c = blocks[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                        best = std::max(best, red ? c.r - std::max(c.g, c.b) : 255.0f - c.Luma());
                    }
                }
                EXPECT_GT(best, red ? 100.0f : 150.0f) << w << "x" << h << (turned ? " bottom-left" : " top-right");
            }
        }
        // At full size every inked pixel of the top-right index is of the suit's colour.
        Rgbf ink;
        int inked = 0;
        for (int y = 0; y < IndexStrip(); ++y) {
            for (int x = CARD_TEXTURE_WIDTH / 3; x < CARD_TEXTURE_WIDTH; ++x) {
                const std::uint8_t* p = f.image.Pixel(x, y);
                const Rgbf c{float(p[0]), float(p[1]), float(p[2])};
                if (c.Luma() >= 140.0f) continue;
                ink.r += c.r, ink.g += c.g, ink.b += c.b, ++inked;
            }
        }
        ASSERT_GT(inked, IndexStrip() * CARD_TEXTURE_WIDTH / 8) << "the index is big and bold";
        ink = {ink.r / inked, ink.g / inked, ink.b / inked};
        if (red) {
            EXPECT_GT(ink.r, 150.0f);
            EXPECT_GT(ink.r, 3.0f * std::max(ink.g, ink.b));
        } else {
            EXPECT_LT(std::max({ink.r, ink.g, ink.b}), 60.0f);
        }
    }
}

// The paper differs from card to card, so comparing bytes proves nothing: two faces must differ in where
// their ink lies (or in its colour), and still differ once pixelated.
TEST_F(CardArtTest, TheThirtySixFacesInPlayAreDistinctEvenPixelated) {
    const std::vector<const Face*> inPlay = InPlay();
    ASSERT_EQ(inPlay.size(), 36u);
    std::vector<std::vector<std::uint8_t>> masks;
    std::vector<std::vector<Rgbf>> blocks;
    for (const Face* f : inPlay)
        masks.push_back(InkMask(f->image)), blocks.push_back(Blocks(f->image, 18, 25));
    for (std::size_t a = 0; a < inPlay.size(); ++a) {
        for (std::size_t b = a + 1; b < inPlay.size(); ++b) {
            SCOPED_TRACE(inPlay[a]->Name() + " vs " + inPlay[b]->Name());
            if (IsRedSuit(inPlay[a]->suit) == IsRedSuit(inPlay[b]->suit)) {
                std::size_t differing = 0;
                for (std::size_t i = 0; i < masks[a].size(); ++i)
                    differing += masks[a][i] != masks[b][i];
                EXPECT_GT(differing, 400u);
            }
            float largest = 0;
            for (std::size_t i = 0; i < blocks[a].size(); ++i) {
                const Rgbf &x = blocks[a][i], &y = blocks[b][i];
                largest = std::max({largest, std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
            }
            EXPECT_GT(largest, 50.0f);
        }
    }
}

// The luma of the region [x0, x1) x [y0, y1) of a card as blocks of `block` texels a side, the grid
// shifted by (phaseX, phaseY) blocks: how the pixelation shows that part of the card wherever it falls.
std::vector<float> RegionBlocks(const engine::Image& image, int x0, int y0, int x1, int y1, float block, float phaseX,
                                float phaseY) {
    std::vector<float> out;
    for (float by = float(y0) - phaseY * block; by < float(y1); by += block)
        for (float bx = float(x0) - phaseX * block; bx < float(x1); bx += block) {
            float sum = 0;
            int count = 0;
            for (int y = std::max(y0, int(by)); y < std::min(y1, int(by + block)); ++y)
                for (int x = std::max(x0, int(bx)); x < std::min(x1, int(bx + block)); ++x, ++count) {
                    const std::uint8_t* p = image.Pixel(x, y);
                    sum += Rgbf{float(p[0]), float(p[1]), float(p[2])}.Luma();
                }
            out.push_back(count > 0 ? sum / float(count) : 0.0f);
        }
    return out;
}

// Ranks of one suit differ in the part of the card each view leaves, as blocks at that view's size and at
// any phase of the grid: the top strip a cover leaves of its attack on the table (a card there is nine
// blocks wide), and the right two thirds of that strip that an eleven-card fan leaves of each card in the
// hand (where a card is some 25 blocks tall). Two ranks alike there would be told apart by nothing else.
TEST_F(CardArtTest, EveryRankOfASuitLooksDifferentInTheStripThatStaysInView) {
    struct View {
        const char* name;
        int x0;      // the strip's left edge; it spans the top IndexStrip() rows to the right edge
        float block; // texels per block
        float least; // the smallest luma difference of the most different block
    };
    const View views[] = {
        {"a covered card on the table", 0, CARD_TEXTURE_WIDTH / 9.0f, 25.0f},
        {"a card in an eleven-card fan", CARD_TEXTURE_WIDTH * 35 / 100, CARD_TEXTURE_HEIGHT / 25.0f, 80.0f},
    };
    const std::vector<const Face*> inPlay = InPlay();
    for (const View& v : views) {
        for (const float phase : {0.0f, 1.0f / 3.0f, 2.0f / 3.0f}) {
            for (const Face* a : inPlay)
                for (const Face* b : inPlay) {
                    if (a->suit != b->suit || int(a->rank) >= int(b->rank)) continue;
                    const auto ba =
                        RegionBlocks(a->image, v.x0, 0, CARD_TEXTURE_WIDTH, IndexStrip(), v.block, phase, phase);
                    const auto bb =
                        RegionBlocks(b->image, v.x0, 0, CARD_TEXTURE_WIDTH, IndexStrip(), v.block, phase, phase);
                    float largest = 0;
                    for (std::size_t i = 0; i < ba.size(); ++i)
                        largest = std::max(largest, std::abs(ba[i] - bb[i]));
                    EXPECT_GT(largest, v.least)
                        << v.name << ": " << a->Name() << " and " << b->Name() << ", phase " << phase;
                }
        }
    }
}

TEST_F(CardArtTest, BacksAreDarkDistinctFromEachOtherAndFromEveryFace) {
    auto meanLuma = [](const engine::Image& image) {
        float sum = 0;
        for (const Rgbf& c : Blocks(image, 12, 17))
            sum += c.Luma();
        return sum / (12 * 17);
    };
    // Seen from afar a back is a dark card and a face a light one, whatever its picture.
    const float darkerBack = std::max(meanLuma(backs[0]), meanLuma(backs[1]));
    EXPECT_LT(darkerBack, 128.0f);
    for (const Face& f : faces)
        EXPECT_GT(meanLuma(f.image), darkerBack + 30.0f) << f.Name();

    const std::vector<Rgbf> a = Blocks(backs[0], 12, 17), b = Blocks(backs[1], 12, 17);
    const Rgbf middleA = a[8 * 12 + 2], middleB = b[8 * 12 + 2]; // a block of the lattice, left of the medallion
    EXPECT_GT(middleA.r, middleA.g + 40) << "the first back is red";
    EXPECT_GT(middleB.g, middleB.r + 20) << "the second back is green";
}

TEST_F(CardArtTest, DrawingIsDeterministic) {
    for (const Face& f : {faces[12], faces[3 * 13 + 10], faces[1 * 13 + 4]}) {
        SCOPED_TRACE(f.Name());
        EXPECT_TRUE(MakeCardFace(f.rank, f.suit).rgba == f.image.rgba);
    }
    for (int i = 0; i < CARD_BACK_COUNT; ++i)
        EXPECT_TRUE(MakeCardBack(i).rgba == backs[std::size_t(i)].rgba) << i;
}

TEST(CardArt, UnknownCardsAndBacksAreReportedAndGiveNoPicture) {
    engine::LogCapture log;
    EXPECT_TRUE(MakeCardFace(CardTypes(0), MastTypes::HEART).Empty());
    EXPECT_TRUE(MakeCardFace(CardTypes(14), MastTypes::HEART).Empty());
    EXPECT_TRUE(MakeCardFace(CardTypes::ACE, MastTypes(4)).Empty());
    EXPECT_TRUE(MakeCardBack(-1).Empty());
    EXPECT_TRUE(MakeCardBack(CARD_BACK_COUNT).Empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 5);
}

TEST(CardArt, EveryCardIsInTheAssetCatalogUnderItsResourceName) {
    EXPECT_EQ(CardFaceResource(CardTypes::ACE, MastTypes::SPADE), "Cards/SPADE_ACE");
    EXPECT_EQ(CardFaceResource(CardTypes::SIX, MastTypes::HEART), "Cards/HEART_SIX");
    EXPECT_EQ(CardBackResource(0), "Cards/Back1");
    EXPECT_EQ(CardBackResource(1), "Cards/Back2");

    std::set<std::string> catalog;
    for (const AssetEntry& entry : AssetCatalog())
        catalog.insert(entry.path);
    int listed = 0;
    for (const MastTypes suit : SUITS)
        for (int r = int(CardTypes::TWO); r <= int(CardTypes::ACE); ++r)
            listed += catalog.count("Resources/" + CardFaceResource(CardTypes(r), suit) + ".png") == 1;
    EXPECT_EQ(listed, 52);
    EXPECT_TRUE(catalog.count("Resources/Cards/Back1.png"));
    EXPECT_TRUE(catalog.count("Resources/Cards/Back2.png"));
}

} // namespace
} // namespace content
