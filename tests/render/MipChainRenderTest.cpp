// The textures' mipmap levels are made on the CPU; the driver's own glGenerateMipmap made them before,
// so the pictures stay the same only while the two agree byte for byte at the sizes the game uses.
#include "engine/gfx/MipChain.h"
#include "tests/render/RenderTestSupport.h"

#include <epoxy/gl.h>

#include <random>
#include <utility>

namespace {

using testing_support::RenderTest;

class MipChainRender : public RenderTest {};

TEST_F(MipChainRender, TheLevelsAreTheDriversOwnAtTheGamesSizes) {
    if (!Open(64, 64)) GTEST_SKIP() << skipReason;
    // The card faces, the room's pictures and an odd size whose sides halve unevenly at every level.
    const std::pair<int, int> sizes[] = {{252, 352}, {256, 192}, {48, 60}, {512, 512}, {63, 37}};
    std::mt19937 random(5);
    for (const auto& [width, height] : sizes) {
        engine::Image base(width, height);
        for (auto& byte : base.rgba)
            byte = std::uint8_t(random());
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, base.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        const std::vector<engine::Image> levels = engine::MakeMipLevels(base);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, GLint(i + 1), GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, GLint(i + 1), GL_TEXTURE_HEIGHT, &h);
            ASSERT_EQ(std::make_pair(int(w), int(h)), std::make_pair(levels[i].width, levels[i].height));
            engine::Image driver(w, h);
            glGetTexImage(GL_TEXTURE_2D, GLint(i + 1), GL_RGBA, GL_UNSIGNED_BYTE, driver.rgba.data());
            EXPECT_EQ(driver.rgba, levels[i].rgba) << width << " x " << height << ", level " << i + 1;
        }
        glDeleteTextures(1, &name);
    }
}

} // namespace
