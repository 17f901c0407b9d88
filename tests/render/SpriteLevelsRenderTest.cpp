// A picture drawn only by sprites may have the driver hold only the mipmap levels its draws sample
// (Texture::LevelsOnDemand): the card faces are drawn far smaller than their pictures. The frames must be
// the very ones the full chain gives, at every pose, and a sprite that comes close must get its finer
// levels back.
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/ImagePrefetch.h"
#include "engine/gfx/MipChain.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/platform/Resources.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/render/RenderTestSupport.h"

#include <epoxy/gl.h>

#include <random>
#include <vector>

namespace {

using namespace engine;

class SpriteLevelsRender : public testing_support::RenderTest {
protected:
    struct Pose {
        Vector3 position;
        Vector3 euler;
    };

    // Every sprite of the scene shows this picture.
    Image FrameWith(const std::shared_ptr<Texture>& picture) {
        const auto sprite = Sprite::CreateWithWidth(picture, CARD_WIDTH);
        for (SpriteRenderer* r : sprites)
            r->sprite = sprite;
        return Frame();
    }
    void Place(std::size_t index, const Pose& pose) {
        sprites[index]->GetTransform().SetPosition(pose.position);
        sprites[index]->GetTransform().SetEulerAngles(pose.euler);
    }
    // How many levels the driver holds, and the width of the first of them.
    static std::pair<int, int> Held(const Texture& texture) {
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, texture.Gpu().Names()[0]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        return {int(texture.Gpu().Names()[3]), int(width)};
    }
    void Build(std::size_t count) {
        Load([&](Scene& scene) {
            SceneObject* eye = scene.CreateObject("Camera");
            auto* camera = eye->AddComponent<Camera>();
            camera->isMain = true;
            camera->nearClipPlane = 0.02f;
            for (std::size_t i = 0; i < count; ++i) {
                sprites.push_back(scene.CreateObject("Card")->AddComponent<SpriteRenderer>());
                sprites.back()->sortingOrder = int(i);
            }
        });
    }

    static constexpr float CARD_WIDTH = 0.063f;
    std::vector<SpriteRenderer*> sprites;
};

// Noise: every level differs from its neighbours everywhere, so a level missed or misplaced shows.
std::shared_ptr<Texture> Noise(int width, int height, bool onDemand) {
    Image image(width, height);
    std::mt19937 random(11);
    for (auto& byte : image.rgba)
        byte = std::uint8_t(random());
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    auto texture = Texture::FromImage(std::move(image));
    texture->SetLevelsOnDemand(onDemand);
    return texture;
}

TEST_F(SpriteLevelsRender, FarCardsDrawTheSamePixelsWithOnlyTheirLevelsHeld) {
    OPEN_OR_SKIP(256, 144); // the pixelation's grid
    Build(1);
    // Some 27 rows tall face on, turned in its plane, lying nearly flat as on the table, and in the
    // corner of the view, where the perspective stretches it most.
    const Pose poses[] = {{{0, 0, 0.4f}, {0, 0, 0}},
                          {{0, 0, 0.4f}, {0, 0, 45}},
                          {{0, -0.05f, 0.4f}, {80, 10, 0}},
                          {{0.33f, 0.17f, 0.4f}, {0, 30, 20}}};
    // The card faces' size, and one whose sides stop halving evenly after one level.
    for (const auto& [width, height, firstHeld] : {std::tuple{252, 352, 2}, std::tuple{250, 350, 1}}) {
        const auto full = Noise(width, height, false);
        const auto onDemand = Noise(width, height, true);
        for (const Pose& pose : poses) {
            Place(0, pose);
            const Image expected = FrameWith(full);
            EXPECT_EQ(FrameWith(onDemand).rgba, expected.rgba)
                << width << " x " << height << " at euler " << pose.euler.x << ", " << pose.euler.z;
        }
        const int levels = MipLevelCount(width, height);
        EXPECT_EQ(Held(*onDemand), std::make_pair(levels - firstHeld, width >> firstHeld)) << width << " x " << height;
        EXPECT_EQ(Held(*full), std::make_pair(levels, width));
    }
}

TEST_F(SpriteLevelsRender, ACardBroughtCloseGetsItsFinerLevelsInTheSameFrame) {
    OPEN_OR_SKIP(256, 144);
    Build(2);
    const auto full = Noise(252, 352, false);
    const auto onDemand = Noise(252, 352, true);
    Place(0, {{-0.05f, 0, 0.4f}, {0, 0, 10}});
    Place(1, {{0.05f, 0, 0.4f}, {0, 0, -10}});
    EXPECT_EQ(FrameWith(onDemand).rgba, FrameWith(full).rgba);
    EXPECT_EQ(Held(*onDemand).first, MipLevelCount(252, 352) - 2);
    // The second card, drawn after the first with the same picture, fills the view: the picture gains
    // level 0 after the first card's draw was gathered, which still draws as it would have.
    Place(1, {{0.0f, 0, 0.09f}, {0, 0, -10}});
    EXPECT_EQ(FrameWith(onDemand).rgba, FrameWith(full).rgba);
    EXPECT_EQ(Held(*onDemand), std::make_pair(MipLevelCount(252, 352), 252));
    // Going away again keeps what it has: no upload each time a card moves.
    Place(1, {{0.05f, 0, 0.4f}, {0, 0, -10}});
    EXPECT_EQ(FrameWith(onDemand).rgba, FrameWith(full).rgba);
    EXPECT_EQ(Held(*onDemand).second, 252);
}

TEST_F(SpriteLevelsRender, ACardWhoseCoarseLevelsWerePrefetchedDrawsThemWithoutItsWholePicture) {
    OPEN_OR_SKIP(256, 144);
    Build(1);
    const test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Resources" / "Cards");
    const auto full = Noise(252, 352, false);
    const std::filesystem::path file = dir.Path() / "Resources" / "Cards" / "Face.png";
    ASSERT_TRUE(SavePng(full->GetImage(), file.string()));
    ImagePrefetch::Start({file}, ImagePrefetch::Keep::CoarseLevels);
    const Resources resources(dir.Path());
    const std::shared_ptr<Texture> prefetched = Texture::Load(resources, "Cards/Face");
    prefetched->SetLevelsOnDemand(true);

    Place(0, {{0, -0.05f, 0.4f}, {80, 10, 0}});
    EXPECT_EQ(FrameWith(prefetched).rgba, FrameWith(full).rgba);
    EXPECT_EQ(Held(*prefetched), std::make_pair(MipLevelCount(252, 352) - 2, 63));
    EXPECT_TRUE(ImagePrefetch::TakeLevels(file.string(), 2).empty()) << "the levels were taken";
    EXPECT_TRUE(prefetched->ImageReleased()) << "the whole picture was never decoded for the far card";
    // Close enough for level 0: the picture is read from its file then, and draws as the full chain does.
    Place(0, {{0.0f, 0, 0.09f}, {0, 0, -10}});
    EXPECT_EQ(FrameWith(prefetched).rgba, FrameWith(full).rgba);
    EXPECT_EQ(Held(*prefetched), std::make_pair(MipLevelCount(252, 352), 252));
}

} // namespace
