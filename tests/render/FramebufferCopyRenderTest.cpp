// The renderer stretches the camera image to the window and resolves the sprites' samples through its own
// programs instead of glBlitFramebuffer: the pictures stay the same only while the two agree byte for byte,
// at integer and fractional scales alike.
#include "engine/gfx/FramebufferCopy.h"
#include "engine/gfx/GlRenderer.h"
#include "tests/render/RenderTestSupport.h"

#include <epoxy/gl.h>

#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::RenderTest;

// A colour texture with a framebuffer around it.
struct ColorTarget {
    GLuint texture{0}, fbo{0};
    int width{0}, height{0};
    ColorTarget(int w, int h, const std::vector<std::uint8_t>* pixels = nullptr) : width(w), height(h) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels ? pixels->data() : nullptr);
        // The camera image filters linearly: the copy must not.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    ~ColorTarget() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &texture);
    }
    std::vector<std::uint8_t> Read() const {
        std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
};

// The first pixel where two images differ, as "x, y", or empty when they are the same.
std::string FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return std::to_string(i / 4 % width) + ", " + std::to_string(i / 4 / width);
    return {};
}

class FramebufferCopyRender : public RenderTest {
protected:
    engine::FramebufferCopy& Copy() {
        if (!copy) copy = std::make_unique<engine::FramebufferCopy>(sdl->Renderer()->Shaders());
        return *copy;
    }
    void TearDown() override { copy.reset(); }
    std::unique_ptr<engine::FramebufferCopy> copy;
};

TEST_F(FramebufferCopyRender, TheStretchIsTheDriversNearestBlitWhereverItIsUsed) {
    if (!Open(64, 64)) GTEST_SKIP() << skipReason;
    struct Case {
        int sw, sh, dw, dh;
        bool ours; // StretchMatchesTheDrivers: drawn by our program, else left to the driver
    };
    const Case cases[] = {
        {256, 144, 1280, 720, true},    // the 144-row grid on the usual window: 5 times
        {256, 144, 2560, 1440, true},   // and on a large one: 10 times
        {240, 135, 1280, 720, true},    // 5 1/3 times
        {243, 144, 1366, 768, true},    // 5 1/3 and 5 5/8 times, no centre on an edge
        {255, 143, 1024, 577, true},    // odd sides, 4.02 times
        {320, 180, 320, 180, true},     // the same size
        {1280, 720, 256, 144, true},    // a shrink
        {192, 144, 800, 600, false},    // centres on texel edges: row 12 falls on 3.0
        {256, 144, 1920, 1080, false},  // column 7 falls on 1.0
        {1024, 576, 4096, 2304, false}, // no centre on an edge, but a margin too thin for the rounding
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        ASSERT_EQ(engine::FramebufferCopy::StretchMatchesTheDrivers(c.sw, c.sh, c.dw, c.dh), c.ours)
            << c.sw << " x " << c.sh << " to " << c.dw << " x " << c.dh;
        if (!c.ours) continue;
        std::vector<std::uint8_t> pixels(std::size_t(c.sw) * c.sh * 4);
        for (auto& byte : pixels)
            byte = std::uint8_t(random());
        ColorTarget source(c.sw, c.sh, &pixels), driver(c.dw, c.dh), ours(c.dw, c.dh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, driver.fbo);
        glBlitFramebuffer(0, 0, c.sw, c.sh, 0, 0, c.dw, c.dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, ours.fbo);
        Copy().ScaleNearest(source.texture, c.sw, c.sh, c.dw, c.dh);
        const std::vector<std::uint8_t> expected = driver.Read();
        ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError());
        EXPECT_EQ(FirstDifference(expected, ours.Read(), c.dw), "")
            << c.sw << " x " << c.sh << " to " << c.dw << " x " << c.dh;
    }
}

// Draws overlapping random triangles, half transparent, into a multisampled texture, so that the samples
// of the pixels along their edges differ.
void DrawSampledTriangles(GLuint fbo, int width, int height, std::mt19937& random) {
    const char* vertex = "#version 330 core\nlayout(location = 0) in vec2 p; layout(location = 1) in vec4 c;\n"
                         "out vec4 v; void main() { v = c; gl_Position = vec4(p, 0.0, 1.0); }\n";
    const char* fragment = "#version 330 core\nin vec4 v; out vec4 o; void main() { o = v; }\n";
    auto compile = [](GLenum kind, const char* text) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    std::uniform_real_distribution<float> position(-1.2f, 1.2f), channel(0.0f, 1.0f);
    std::vector<float> vertices; // x, y, r, g, b, a
    for (int t = 0; t < 300; ++t) {
        const float r = channel(random), g = channel(random), b = channel(random), a = channel(random);
        for (int v = 0; v < 3; ++v)
            vertices.insert(vertices.end(), {position(random), position(random), r, g, b, a});
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 6));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}

// A multisampled colour texture and depth renderbuffer, as the renderer's sprite buffers.
struct SampleTarget {
    GLuint color{0}, depth{0}, fbo{0};
    GLint samples{0};
    SampleTarget(int width, int height, int asked) {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color);
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, asked, GL_RGBA8, width, height, GL_TRUE);
        // A driver may give more samples than asked for (llvmpipe gives 4 for 2).
        glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &samples);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    ~SampleTarget() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &color);
    }
};

TEST_F(FramebufferCopyRender, TheCopyIntoTheSamplesIsTheDriversInColourAndDepth) {
    if (!Open(64, 64)) GTEST_SKIP() << skipReason;
    const int width = 192, height = 144;
    std::mt19937 random(7);
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (auto& byte : pixels)
        byte = std::uint8_t(random());
    // Depths over the whole 24-bit range, with both ends, the stencil bits random too.
    std::vector<std::uint32_t> depths(std::size_t(width) * height);
    for (auto& d : depths)
        d = std::uint32_t(random());
    depths[0] = 0x000000ffu;
    depths[1] = 0xffffff00u;
    ColorTarget source(width, height, &pixels);
    GLuint depth = 0;
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                 depths.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, source.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);

    SampleTarget driver(width, height, 4), ours(width, height, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, driver.fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, ours.fbo);
    Copy().CopyToSamples(source.texture, depth, width, height);

    // Each read back through the driver's resolve: the colour's average shows a sample left unwritten.
    auto readBack = [&](const SampleTarget& samples, std::vector<std::uint8_t>& color, std::vector<std::uint32_t>& d) {
        ColorTarget resolved(width, height);
        GLuint depthBuffer = 0;
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, resolved.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, samples.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        color = resolved.Read();
        d.assign(depths.size(), 0);
        glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, d.data());
        glDeleteRenderbuffers(1, &depthBuffer);
    };
    std::vector<std::uint8_t> driverColor, ourColor;
    std::vector<std::uint32_t> driverDepth, ourDepth;
    readBack(driver, driverColor, driverDepth);
    readBack(ours, ourColor, ourDepth);
    ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError());
    EXPECT_EQ(FirstDifference(driverColor, pixels, width), "");
    EXPECT_EQ(FirstDifference(driverColor, ourColor, width), "");
    EXPECT_EQ(driverDepth, ourDepth);
    EXPECT_NE(driverDepth[0], driverDepth[1]);
    glDeleteTextures(1, &depth);
}

TEST_F(FramebufferCopyRender, TheResolveIsTheDriversAverageOfTheSamples) {
    if (!Open(64, 64)) GTEST_SKIP() << skipReason;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &maxSamples);
    std::mt19937 random(3);
    const int width = 192, height = 144;
    for (int asked : {2, 4, 8}) {
        if (asked > maxSamples) continue;
        GLuint texture = 0, fbo = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, asked, GL_RGBA8, width, height, GL_TRUE);
        // A driver may give more samples than asked for (llvmpipe gives 4 for 2).
        GLint samples = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &samples);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, texture, 0);
        DrawSampledTriangles(fbo, width, height, random);
        ColorTarget driver(width, height), ours(width, height), sampleZero(width, height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, driver.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, ours.fbo);
        Copy().ResolveSamples(texture, samples, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, sampleZero.fbo);
        Copy().ResolveSamples(texture, 1, width, height); // the first sample alone
        const std::vector<std::uint8_t> expected = driver.Read();
        ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError());
        // The fixture is worth something only if edges left samples that differ.
        EXPECT_NE(FirstDifference(expected, sampleZero.Read(), width), "") << samples << " samples";
        EXPECT_EQ(FirstDifference(expected, ours.Read(), width), "") << samples << " samples";
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &texture);
    }
}

} // namespace
