#pragma once
// Copies between framebuffers by drawing through small programs of our own instead of
// glBlitFramebuffer. On a software driver each kind of blit runs through shaders the driver builds
// itself, at first use and again in every process (its shader cache keeps only the application's
// programs), which costs the first frame tens of milliseconds a blit; these programs are built like every
// other shader of the game and so come from the cache. Each gives the very pixels the driver's blit
// gives: the texel under each destination pixel's centre (at the stretches StretchMatchesTheDrivers
// allows), each pixel's colour and depth in all its samples, and the plain average of the samples.
// Both draw into the framebuffer and viewport bound for drawing, with blending, culling and the depth
// test off; they leave the depth test on again, as the renderer's other full-screen draws do.
#include <epoxy/gl.h>

namespace engine {

class ShaderLibrary;

class FramebufferCopy final {
public:
    explicit FramebufferCopy(ShaderLibrary& shaders);
    ~FramebufferCopy();
    FramebufferCopy(const FramebufferCopy&) = delete;
    FramebufferCopy& operator=(const FramebufferCopy&) = delete;

    // Whether ScaleNearest gives glBlitFramebuffer's pixels for this stretch whatever the driver's own
    // arithmetic. A pixel centre x + 1/2 falls on (2x + 1) * source / (2 * target) source texels; when that
    // is never a whole number, it lies at least 1 / (2 * target) from every texel edge, far beyond what
    // rounding moves it, and every driver picks the same texel. It is a whole number for some x exactly
    // when the source side holds more factors of 2 than the target side (256 columns over 1920, 144 rows
    // over 600 or 1080): a centre on an edge, which drivers round either way (llvmpipe does both, by
    // position), so such a stretch is left to the driver. So is one whose sides multiply past 2^21
    // (a source side of 1024 over a 4096 target), where that margin shrinks towards the rounding.
    [[nodiscard]] static bool StretchMatchesTheDrivers(int sourceWidth, int sourceHeight, int width, int height);
    // A source of sourceWidth x sourceHeight stretched over the bound target's width x height, each pixel
    // the source texel under its centre (glBlitFramebuffer with GL_NEAREST from the whole to the whole).
    void ScaleNearest(GLuint sourceTexture, int sourceWidth, int sourceHeight, int width, int height);
    // A colour texture and its depth texture copied into every sample of the bound multisampled target of
    // the same size (colour and depth; the depth test is left on with LEQUAL).
    void CopyToSamples(GLuint colorTexture, GLuint depthTexture, int width, int height);
    // A multisampled colour texture's samples averaged into the bound target of the same size.
    void ResolveSamples(GLuint multisampleTexture, int samples, int width, int height);

private:
    void BeginDraw(int width, int height);
    void EndDraw();

    ShaderLibrary& _shaders;
    GLuint _vao{0}; // no attributes: the vertex stage makes its triangle from gl_VertexID
};

} // namespace engine
