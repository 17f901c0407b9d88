#include "engine/gfx/FramebufferCopy.h"

#include "engine/gfx/ShaderLibrary.h"

namespace engine {

namespace {
constexpr const char* SCALE_NEAREST = "Hidden/ScaleNearest";
constexpr const char* RESOLVE_SAMPLES = "Hidden/ResolveSamples";
constexpr const char* COPY_TO_SAMPLES = "Hidden/CopyToSamples";
// A texel position near `source` carries a rounding of a few times source * 2^-24 (in the driver's
// arithmetic and in ours); it must stay below the least distance to a texel edge, 1 / (2 * target).
constexpr long long MAX_SIDE_PRODUCT = 1LL << 21;

// How many times 2 divides n (n > 0).
int FactorsOfTwo(int n) {
    int count = 0;
    for (; n % 2 == 0; n /= 2)
        ++count;
    return count;
}

// No pixel centre of the target side falls on a texel edge of the source side.
bool SideIsExact(int source, int target) {
    return source > 0 && target > 0 && (long long)source * target <= MAX_SIDE_PRODUCT &&
           FactorsOfTwo(source) <= FactorsOfTwo(target);
}
} // namespace

bool FramebufferCopy::StretchMatchesTheDrivers(int sourceWidth, int sourceHeight, int width, int height) {
    return SideIsExact(sourceWidth, width) && SideIsExact(sourceHeight, height);
}

FramebufferCopy::FramebufferCopy(ShaderLibrary& shaders) : _shaders(shaders) {
    glGenVertexArrays(1, &_vao);
}

FramebufferCopy::~FramebufferCopy() {
    glDeleteVertexArrays(1, &_vao);
}

void FramebufferCopy::ScaleNearest(GLuint sourceTexture, int sourceWidth, int sourceHeight, int width, int height) {
    const ShaderProgram& p = _shaders.Get(SCALE_NEAREST);
    glUseProgram(p.program);
    if (GLint loc = p.Location("_SourceScale"); loc >= 0)
        glUniform4f(loc, float(sourceWidth) / float(width), float(sourceHeight) / float(height), 0.0f, 0.0f);
    if (GLint loc = p.Location("_Source"); loc >= 0) glUniform1i(loc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    BeginDraw(width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EndDraw();
}

void FramebufferCopy::CopyToSamples(GLuint colorTexture, GLuint depthTexture, int width, int height) {
    const ShaderProgram& p = _shaders.Get(COPY_TO_SAMPLES);
    glUseProgram(p.program);
    if (GLint loc = p.Location("_Source"); loc >= 0) glUniform1i(loc, 0);
    if (GLint loc = p.Location("_SourceDepth"); loc >= 0) glUniform1i(loc, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    BeginDraw(width, height);
    // Depth is written only through the depth test; ALWAYS lets every fragment through.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The depth texture belongs to the framebuffer drawn next: it must not stay bound for reading.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    EndDraw();
}

void FramebufferCopy::ResolveSamples(GLuint multisampleTexture, int samples, int width, int height) {
    const ShaderProgram& p = _shaders.Get(RESOLVE_SAMPLES);
    glUseProgram(p.program);
    if (GLint loc = p.Location("_SampleCount"); loc >= 0) glUniform1i(loc, samples);
    if (GLint loc = p.Location("_Source"); loc >= 0) glUniform1i(loc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, multisampleTexture);
    BeginDraw(width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EndDraw();
}

void FramebufferCopy::BeginDraw(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_vao);
}

void FramebufferCopy::EndDraw() {
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

} // namespace engine
