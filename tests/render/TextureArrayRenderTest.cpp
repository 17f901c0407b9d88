// Sprites whose pictures are layers of one TextureArray go out in one draw while they follow each other in
// the draw order, and every frame is the very one the pictures give as separate textures: at the poses a
// card takes on the table, with the lit shader and the plain one, around a sprite of another texture, when
// a card comes close enough to need levels the array does not hold, and when a layer's picture changes.
// And the card pictures of the game are layers of one array.
#include "content/scenes/SampleSceneArt.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MipChain.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/TextureArray.h"
#include "game/settings/UserSettings.h"
#include "tests/render/RenderTestSupport.h"

#include <random>
#include <set>
#include <vector>

namespace {

using namespace engine;

constexpr int WIDTH = 252, HEIGHT = 352; // the card pictures' size
constexpr float CARD_WIDTH = 0.063f;
constexpr std::size_t CARDS = 8;
constexpr std::size_t OUTSIDER = 3; // the card whose picture is in no array
constexpr std::size_t UNLIT = 7;    // the card drawn with the plain sprite shader

// Noise: every level differs from its neighbours everywhere, so a level or a layer missed shows.
Image NoiseImage(unsigned seed) {
    Image image(WIDTH, HEIGHT);
    std::mt19937 random(seed);
    for (auto& byte : image.rgba)
        byte = std::uint8_t(random());
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

std::vector<std::shared_ptr<Texture>> Pictures(bool inArray) {
    std::vector<std::shared_ptr<Texture>> pictures;
    const auto array = TextureArray::Create(WIDTH, HEIGHT);
    for (std::size_t i = 0; i < CARDS; ++i) {
        pictures.push_back(Texture::FromImage(NoiseImage(unsigned(i) + 1)));
        pictures.back()->SetLevelsOnDemand(true); // as the game's
        if (inArray && i != OUTSIDER) {
            EXPECT_TRUE(array->Add(pictures.back()));
        }
    }
    return pictures;
}

class TextureArrayRender : public testing_support::RenderTest {
protected:
    struct Pose {
        Vector3 position;
        Vector3 euler;
    };

    void Build() {
        Load([&](Scene& scene) {
            scene.renderSettings.ambientLight = Color(0.3f, 0.3f, 0.3f);
            SceneObject* eye = scene.CreateObject("Camera");
            auto* camera = eye->AddComponent<Camera>();
            camera->isMain = true;
            camera->nearClipPlane = 0.02f;
            SceneObject* lamp = scene.CreateObject("Lamp");
            lamp->GetTransform().SetPosition({0.05f, 0.1f, 0.2f});
            lamp->AddComponent<Light>()->range = 2.0f;
            const auto lit = Material::Create(ShaderNames::SPRITE_LIT);
            for (std::size_t i = 0; i < CARDS; ++i) {
                sprites.push_back(scene.CreateObject("Card")->AddComponent<SpriteRenderer>());
                sprites.back()->sortingOrder = int(i);
                if (i != UNLIT) sprites.back()->material = lit;
            }
        });
    }
    // The cards fanned out from a pose, each overlapping the next, so that the draw order shows.
    void Fan(const Pose& pose) {
        for (std::size_t i = 0; i < CARDS; ++i) {
            const float step = float(i) - float(CARDS - 1) * 0.5f;
            sprites[i]->GetTransform().SetPosition(pose.position + Vector3(step * 0.02f, 0.0f, 0.0f));
            sprites[i]->GetTransform().SetEulerAngles(pose.euler + Vector3(0.0f, 0.0f, step * 4.0f));
        }
    }
    Image FrameWith(const std::vector<std::shared_ptr<Texture>>& pictures) {
        for (std::size_t i = 0; i < CARDS; ++i)
            sprites[i]->sprite = Sprite::CreateWithWidth(pictures[i], CARD_WIDTH);
        Image frame = Frame();
        drawCalls = sdl->Renderer()->LastFrame().drawCalls;
        return frame;
    }

    std::vector<SpriteRenderer*> sprites;
    int drawCalls{0};
};

TEST_F(TextureArrayRender, CardsFromOneArrayDrawTheSamePixelsInFewerDraws) {
    OPEN_OR_SKIP(256, 144); // the pixelation's grid
    Build();
    const auto separate = Pictures(false);
    const auto layered = Pictures(true);
    // Face on, turned in its plane, lying nearly flat as on the table, and in the corner of the view,
    // where the perspective stretches the cards most.
    const Pose poses[] = {{{0, 0, 0.4f}, {0, 0, 0}},
                          {{0, 0, 0.4f}, {0, 0, 45}},
                          {{0, -0.05f, 0.4f}, {80, 10, 0}},
                          {{0.28f, 0.15f, 0.4f}, {0, 30, 20}}};
    for (const Pose& pose : poses) {
        Fan(pose);
        const Image expected = FrameWith(separate);
        const int separateDraws = drawCalls;
        EXPECT_EQ(FrameWith(layered).rgba, expected.rgba) << "at euler " << pose.euler.x << ", " << pose.euler.z;
        // One draw each apart, and from the array: cards 0-2, the outsider, 4-6 and the unlit one.
        EXPECT_EQ(separateDraws - drawCalls, int(CARDS) - 4) << "at euler " << pose.euler.x << ", " << pose.euler.z;
    }
    // The array holds the cards' pictures; no texture of their own was made for them.
    for (std::size_t i = 0; i < CARDS; ++i)
        EXPECT_EQ(layered[i]->Gpu().Names()[0] == 0, i != OUTSIDER) << "card " << i;
}

TEST_F(TextureArrayRender, ACardBroughtCloseDrawsFromItsOwnLevelsAndTheRestFromTheArray) {
    OPEN_OR_SKIP(256, 144);
    Build();
    const auto separate = Pictures(false);
    const auto layered = Pictures(true);
    Fan({{0, 0, 0.4f}, {0, 0, 0}});
    // The last card fills the view: it samples level 0, which the array does not hold.
    sprites[CARDS - 1]->GetTransform().SetPosition({0.0f, 0.0f, 0.09f});
    const Image expected = FrameWith(separate);
    EXPECT_EQ(FrameWith(layered).rgba, expected.rgba);
    const Texture& close = *layered[CARDS - 1];
    EXPECT_EQ(int(close.Gpu().Names()[3]), MipLevelCount(WIDTH, HEIGHT)) << "every level, in its own texture";
    EXPECT_EQ(layered[0]->Gpu().Names()[0], 0u) << "the far cards still draw from the array";
    // Going away again, it draws from the array as before.
    Fan({{0, 0, 0.4f}, {0, 0, 0}});
    const Image far = FrameWith(separate);
    const int separateDraws = drawCalls;
    EXPECT_EQ(FrameWith(layered).rgba, far.rgba);
    EXPECT_EQ(separateDraws - drawCalls, int(CARDS) - 4);
}

TEST_F(TextureArrayRender, ALayerWhosePictureChangesDrawsTheNewPicture) {
    OPEN_OR_SKIP(256, 144);
    Build();
    const auto separate = Pictures(false);
    const auto layered = Pictures(true);
    Fan({{0, 0, 0.4f}, {0, 0, 10}});
    const Image before = FrameWith(layered);
    for (const auto& pictures : {separate, layered})
        pictures[1]->SetImage(NoiseImage(1234));
    const Image expected = FrameWith(separate);
    EXPECT_NE(expected.rgba, before.rgba) << "the new picture shows";
    EXPECT_EQ(FrameWith(layered).rgba, expected.rgba);
}

TEST(TextureArray, TakesSameSizedMipmappedPicturesOnceEach) {
    const auto array = TextureArray::Create(WIDTH, HEIGHT);
    EXPECT_EQ(array->FirstLevel(), 2) << "252 x 352 halves evenly twice";
    const auto first = Texture::FromImage(NoiseImage(1));
    const auto second = Texture::FromImage(NoiseImage(2));
    EXPECT_TRUE(array->Add(first));
    EXPECT_TRUE(array->Add(second));
    EXPECT_EQ(first->Array(), array.get());
    EXPECT_EQ(std::make_pair(first->Layer(), second->Layer()), std::make_pair(0, 1));
    EXPECT_EQ(array->Layer(1), second);

    const auto point = Texture::FromImage(NoiseImage(3), FilterMode::Point);
    const auto smaller = Texture::FromImage(Image(WIDTH / 2, HEIGHT / 2));
    const auto missing = Texture::MakeFallback();
    const auto other = TextureArray::Create(WIDTH, HEIGHT);
    for (const auto& refused : {point, smaller, missing, first, std::shared_ptr<Texture>()})
        EXPECT_FALSE(other->Add(refused));
    EXPECT_EQ(other->LayerCount(), 0);
    EXPECT_EQ(first->Array(), array.get()) << "still in its first array";
    EXPECT_EQ(point->Array(), nullptr);

    const Texture copy = *first; // a layer holds one texture
    EXPECT_EQ(copy.Array(), nullptr);
    EXPECT_EQ(copy.Layer(), -1);
}

TEST_F(TextureArrayRender, TheGamesCardPicturesAreLayersOfOneArrayAndLeaveMemoryOnceDrawn) {
    OPEN_OR_SKIP(256, 144);
    Vorlo::Assets::Game::Scripts::Localization::UserSettings settings(eng->Settings());
    Build();
    std::vector<std::shared_ptr<const Sprite>> cards = content::CardBackSprites();
    for (int rank = int(Vorlo::Root::Durak::CardTypes::SIX); cards.size() < CARDS; ++rank)
        cards.push_back(
            content::CardFaceSprite(Vorlo::Root::Durak::CardTypes(rank), Vorlo::Root::Durak::MastTypes::HEART));
    std::set<int> layers;
    for (const auto& card : cards) {
        ASSERT_NE(card->GetTexture().Array(), nullptr) << card->GetTexture().Name();
        EXPECT_EQ(card->GetTexture().Array(), cards.front()->GetTexture().Array()) << card->GetTexture().Name();
        layers.insert(card->GetTexture().Layer());
    }
    EXPECT_EQ(layers.size(), cards.size()) << "a layer each";
    // Once the array holds them, the pictures read from files go back to them, frame after frame.
    Fan({{0, 0, 0.4f}, {0, 0, 0}});
    for (std::size_t i = 0; i < CARDS; ++i)
        sprites[i]->sprite = cards[i];
    (void)Frame(3);
    for (const auto& card : cards)
        EXPECT_TRUE(card->GetTexture().ImageReleased()) << card->GetTexture().Name();
}

} // namespace
