// A texture loaded from a file lets its pixels go once the GPU holds them and reads the file again when
// the picture is asked for; a texture whose picture exists nowhere else keeps it.
#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Resources.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

Image Gradient(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Set(x, y, std::uint8_t(x * 9), std::uint8_t(y * 7), std::uint8_t(x + y), 200);
    return image;
}

class TextureRelease : public ::testing::Test {
protected:
    TextureRelease() {
        Log::SetQuiet(true);
        std::filesystem::create_directories(dir.Path() / "Resources" / "Textures");
        EXPECT_TRUE(SavePng(picture, file().string()));
    }
    [[nodiscard]] std::filesystem::path file() const { return dir.Path() / "Resources" / "Textures" / "grad.png"; }

    const test::TempDir dir;
    const Image picture = Gradient(24, 10);
};

TEST_F(TextureRelease, AReleasedPictureKeepsItsSizeAndComesBackFromItsFile) {
    const Resources resources(dir.Path());
    const std::shared_ptr<Texture> texture = Texture::Load(resources, "Textures/grad");
    ASSERT_FALSE(texture->IsFallback());
    const std::uint64_t version = texture->Version();
    EXPECT_GE(texture->HeldBytes(), picture.rgba.size());
    texture->ReleaseImage();
    EXPECT_TRUE(texture->ImageReleased());
    EXPECT_EQ(texture->HeldBytes(), 0u) << "the pixels' memory itself is let go, not just emptied";
    EXPECT_EQ(texture->Width(), 24);
    EXPECT_EQ(texture->Height(), 10);
    EXPECT_EQ(texture->GetImage().rgba, picture.rgba);
    EXPECT_FALSE(texture->ImageReleased());
    EXPECT_EQ(texture->Version(), version) << "reading the file again is no change to upload";
}

// Headless, nothing is drawn: a loaded texture knows its size from the file's header and reads its pixels
// only when they are asked for; a file that is no picture is still the checker at once.
TEST_F(TextureRelease, ARunThatDrawsNothingReadsOnlyTheSizeUntilThePixelsAreAskedFor) {
    const Engine headless(std::make_unique<NullBackend>());
    const Resources resources(dir.Path());
    std::ofstream(dir.Path() / "Resources" / "Textures" / "junk.png") << "not a picture";
    const std::shared_ptr<Texture> texture = Texture::Load(resources, "Textures/grad");
    ASSERT_FALSE(texture->IsFallback());
    EXPECT_TRUE(texture->ImageReleased()) << "no pixels decoded yet";
    EXPECT_EQ(texture->Width(), 24);
    EXPECT_EQ(texture->Height(), 10);
    EXPECT_EQ(texture->GetImage().rgba, picture.rgba);
    EXPECT_TRUE(Texture::Load(resources, "Textures/junk")->IsFallback());
}

TEST_F(TextureRelease, APictureWithNoFileBehindItIsKept) {
    const Resources resources(dir.Path());
    // Made in memory, edited, or replaced: the file (if any) no longer holds the picture.
    const std::shared_ptr<Texture> made = Texture::FromImage(picture);
    const std::shared_ptr<Texture> edited = Texture::Load(resources, "Textures/grad");
    edited->EditImage().Set(0, 0, 1, 2, 3, 4);
    const std::shared_ptr<Texture> missing = Texture::Load(resources, "Textures/none");
    for (const auto& texture : {made, edited, missing}) {
        texture->ReleaseImage();
        EXPECT_FALSE(texture->ImageReleased()) << texture->Name();
    }
    EXPECT_EQ(edited->GetImage().Pixel(0, 0)[3], 4);
}

TEST_F(TextureRelease, AFileGoneOrChangedBeforeItIsReadAgainGivesTheCheckerAndSaysSo) {
    const Resources resources(dir.Path());
    const std::filesystem::path other = dir.Path() / "Resources" / "Textures" / "other.png";
    ASSERT_TRUE(SavePng(picture, other.string()));
    const std::shared_ptr<Texture> changed = Texture::Load(resources, "Textures/grad");
    const std::shared_ptr<Texture> gone = Texture::Load(resources, "Textures/other");
    changed->ReleaseImage();
    gone->ReleaseImage();
    ASSERT_TRUE(SavePng(Gradient(5, 5), file().string()));
    std::filesystem::remove(other);
    const LogCapture log;
    for (const auto& texture : {changed, gone}) {
        const Image& image = texture->GetImage();
        EXPECT_EQ(image.width, Texture::FALLBACK_SIZE) << texture->Name();
        EXPECT_EQ(image.rgba.size(), std::size_t(Texture::FALLBACK_SIZE * Texture::FALLBACK_SIZE * 4));
    }
    EXPECT_TRUE(log.Contains("texture 'Textures/grad' could not be read again"));
    EXPECT_TRUE(log.Contains("texture 'Textures/other' could not be read again"));
}

} // namespace
} // namespace engine
