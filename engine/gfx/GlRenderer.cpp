#include "engine/gfx/GlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StableSort.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FramebufferCopy.h"
#include "engine/gfx/Frustum.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/MipChain.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/RenderSettings.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureArray.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::size_t MAX_FREE_TARGETS = 8; // released temporaries kept for reuse
constexpr float CULL_MARGIN = 0.05f;        // metres around a mesh's bounds that still count as the mesh

template <class C> bool SameEngine(const C* c, const Engine& engine) {
    return &c->GetEngine() == &engine;
}

using U = EngineUniform;

// The renderer's own uniforms go by their locations, found once when the program was linked; a material's
// texture goes by the name of its property.
void SetMatrix4(const ShaderProgram& p, U name, const Matrix4& m) {
    if (GLint loc = p.Location(name); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void SetVector4(const ShaderProgram& p, U name, const Vector4& v) {
    if (GLint loc = p.Location(name); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
}
void SetColor(const ShaderProgram& p, U name, const Color& c) {
    SetVector4(p, name, c.ToVector());
}
void SetSamplerAt(GLint loc, int unit, GLuint texture) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    if (loc >= 0) glUniform1i(loc, unit);
}
void SetSampler(const ShaderProgram& p, U name, int unit, GLuint texture) {
    SetSamplerAt(p.Location(name), unit, texture);
}

// The mipmap levels a GL texture (or an array's layer) holds, from the first one on, down to 1 x 1: those
// the prefetch's worker decoded and halved ahead from the texture's file, if it did (the same bytes as made
// here), else made here from the whole picture. `levels` points into the two stores.
struct HeldLevels {
    std::vector<Image> prepared;
    std::vector<Image> made;
    std::vector<const Image*> levels;

    // The prefetched levels from `first` on, if there are any (a first level of 0 has none).
    bool TakePrepared(const Texture& texture, int first) {
        if (first > 0) prepared = texture.TakePreparedLevels(first);
        for (const Image& level : prepared)
            levels.push_back(&level);
        return !levels.empty();
    }
    // The levels of `picture` from `first` on (the picture alone when `withChain` is false). Trilinear
    // filtering samples the level of the footprint, blended with the next; the levels are made here rather
    // than by glGenerateMipmap, which a software driver runs through blit shaders it compiles anew in
    // every run.
    void MakeFrom(const Image& picture, int first, bool withChain) {
        if (withChain) made = MakeMipLevels(picture);
        for (int level = std::min(first, int(made.size())); level <= int(made.size()); ++level)
            levels.push_back(level == 0 ? &picture : &made[std::size_t(level - 1)]);
    }
};

// The variant of a sprite shader that samples a layer of an array texture (Common/MainTexture.glsl).
constexpr std::string_view TEXTURE_ARRAY = "TEXTURE_ARRAY";

const Material& DefaultMaterial() {
    static const Material standard(ShaderNames::STANDARD);
    return standard;
}

} // namespace

GlRenderer::GlRenderer(const Resources& resources) : _shaders(resources) {
    _owner = GpuSlot::RegisterOwner(
        [this](GpuKind kind, const std::array<std::uint32_t, 4>& names) { _pendingDeletes.emplace_back(kind, names); });

    auto describe = [](GLuint vao, GLuint vbo) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const GLsizei stride = sizeof(DynamicVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, layer)));
    };
    glGenVertexArrays(1, &_dynamicVao);
    glGenBuffers(1, &_dynamicVbo);
    glGenBuffers(1, &_dynamicIbo);
    describe(_dynamicVao, _dynamicVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _dynamicIbo);

    // One triangle that covers the whole target; uv 0..1 across the visible part.
    const DynamicVertex triangle[3] = {
        {{-1, -1, 0}, {0, 0, 1}, {0, 0}, {1, 1, 1, 1}},
        {{3, -1, 0}, {0, 0, 1}, {2, 0}, {1, 1, 1, 1}},
        {{-1, 3, 0}, {0, 0, 1}, {0, 2}, {1, 1, 1, 1}},
    };
    glGenVertexArrays(1, &_blitVao);
    glGenBuffers(1, &_blitVbo);
    describe(_blitVao, _blitVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    glBindVertexArray(0);
    glVertexAttrib4f(3, 1, 1, 1, 1); // meshes have no colour attribute: they read white
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
    _maxSamples = std::max(1, _maxSamples);

    _copy = std::make_unique<FramebufferCopy>(_shaders);
    _fonts = std::make_unique<FontLibrary>();
    _atlas = std::make_unique<GlyphAtlas>(*_fonts);
    _textLayout = std::make_unique<TextLayout>(*_fonts, *_atlas);
}

GlRenderer::~GlRenderer() {
    GpuSlot::UnregisterOwner(_owner);
    DeletePending();
    FreeTarget(_camera);
    FreeSampleTarget(_cameraSamples);
    FreeTarget(_scratch);
    for (auto& [id, t] : _temporaries)
        FreeTarget(t);
    for (Target& t : _freeTargets)
        FreeTarget(t);
    if (!_glyphPages.empty()) glDeleteTextures(GLsizei(_glyphPages.size()), _glyphPages.data());
    glDeleteBuffers(1, &_dynamicVbo);
    glDeleteBuffers(1, &_dynamicIbo);
    glDeleteBuffers(1, &_blitVbo);
    glDeleteVertexArrays(1, &_dynamicVao);
    glDeleteVertexArrays(1, &_blitVao);
}

// ---- assets ----

void GlRenderer::DeletePending() {
    for (auto& [kind, n] : _pendingDeletes) {
        switch (kind) {
        case GpuKind::Texture:
            glDeleteTextures(1, &n[0]);
            break;
        case GpuKind::Mesh:
            glDeleteVertexArrays(1, &n[0]);
            glDeleteBuffers(2, &n[1]);
            break;
        case GpuKind::RenderTarget:
            glDeleteFramebuffers(1, &n[0]);
            glDeleteTextures(1, &n[1]);
            if (n[2]) glDeleteTextures(1, &n[2]);
            break;
        case GpuKind::None:
            break;
        }
    }
    _pendingDeletes.clear();
}

GLuint GlRenderer::TextureName(const Texture& texture, int finestLevel) {
    GpuSlot& slot = texture.Gpu();
    const bool current = slot.Filled(_owner) && slot.UploadedVersion() == texture.Version();
    // The slot keeps the texture's name, the picture's size and the number of levels held, the coarsest
    // of them always the last (1 x 1): those held begin at the full chain's count less that number.
    const int fullCount = MipLevelCount(texture.Width(), texture.Height());
    const int heldFirst = current ? std::max(0, fullCount - int(slot.Names()[3])) : 0;
    // The driver measures a footprint against the first level held: that level's sides must be the
    // picture's halved exactly, or the footprint's level moves.
    const int exactLevels = ExactHalvings(texture.Width(), texture.Height());
    const int wanted = texture.LevelsOnDemand() ? std::clamp(finestLevel, 0, exactLevels) : 0;
    if (current && (heldFirst <= wanted || texture.Filter() == FilterMode::Point)) return slot.Names()[0];
    // A held texture only ever gains finer levels: one draw near the eye keeps them for the later ones.
    const int first = current ? std::min(wanted, heldFirst) : wanted;
    // The levels held, from the first (for a point texture the picture alone).
    HeldLevels held;
    const bool fromPrepared = held.TakePrepared(texture, first);
    const Image fallback = !fromPrepared && texture.GetImage().Empty() ? Texture::FallbackImage() : Image();
    const Image& image = fromPrepared                 ? *held.levels.front()
                         : texture.GetImage().Empty() ? fallback
                                                      : texture.GetImage();
    const bool point = !fromPrepared && (texture.Filter() == FilterMode::Point || texture.GetImage().Empty());
    if (!fromPrepared) held.MakeFrom(image, first, !point);
    const Image& baseImage = *held.levels.front();
    const auto levelCount = std::uint32_t(held.levels.size());
    const auto width = std::uint32_t(fromPrepared ? texture.Width() : image.width);
    const auto height = std::uint32_t(fromPrepared ? texture.Height() : image.height);
    // The same shape is filled again in place, another one takes a new texture. The old one goes at the
    // start of the next frame, so that its name is not given again to another texture while draws of
    // this frame may still hold it.
    std::array<std::uint32_t, 4> names = slot.Filled(_owner) ? slot.Names() : std::array<std::uint32_t, 4>{};
    if (names[0] && (names[1] != width || names[2] != height || names[3] != levelCount)) {
        _pendingDeletes.emplace_back(GpuKind::Texture, names);
        names[0] = 0;
    }
    // Immutable storage, where the driver has it, holds every level in one block from the start; levels
    // given one by one are kept apart and copied together again at the first draw.
    static const bool immutable = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    const bool fresh = !names[0];
    if (fresh) glGenTextures(1, &names[0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, names[0]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (fresh && immutable)
        glTexStorage2D(GL_TEXTURE_2D, GLsizei(levelCount), GL_RGBA8, baseImage.width, baseImage.height);
    // Row 0 of an Image (its top) goes to t = 0: texture coordinates everywhere take v = 0 as the top. The
    // levels held are numbered from the first of them; texture coordinates and the footprint's level are
    // relative to the size of that first one, so the driver samples the very same texels.
    for (std::uint32_t i = 0; i < levelCount; ++i) {
        const Image& level = *held.levels[i];
        if (immutable)
            glTexSubImage2D(GL_TEXTURE_2D, GLint(i), 0, 0, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            level.rgba.data());
        else
            glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.Wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    slot.Fill(_owner, GpuKind::Texture, {names[0], width, height, levelCount}, texture.Version());
    // The GPU holds the picture now; one that can be read from its file again need not stay in memory.
    texture.ReleaseImage();
    return names[0];
}

GLuint GlRenderer::ArrayName(const TextureArray& array, const Texture& texture) {
    // The size alone: a picture whose pixels went back to its file once uploaded is not read again.
    if (texture.Width() != array.Width() || texture.Height() != array.Height()) return 0;
    TextureArray::Block& block = array.GpuBlock(texture.Layer());
    constexpr int LAYERS = TextureArray::LAYERS_PER_BLOCK;
    const int first = array.FirstLevel();
    const int levelCount = MipLevelCount(array.Width(), array.Height()) - first;
    GLuint name = block.gpu.Filled(_owner) ? block.gpu.Names()[0] : 0;
    glActiveTexture(GL_TEXTURE0);
    if (!name) {
        // The levels from the array's first down to 1 x 1, for every layer of the block; the layers are
        // filled as their pictures are first drawn.
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D_ARRAY, name);
        static const bool immutable = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
        const int width = array.Width() >> first, height = array.Height() >> first;
        if (immutable) {
            glTexStorage3D(GL_TEXTURE_2D_ARRAY, levelCount, GL_RGBA8, width, height, LAYERS);
        } else {
            for (int i = 0; i < levelCount; ++i)
                glTexImage3D(GL_TEXTURE_2D_ARRAY, i, GL_RGBA8, std::max(1, width >> i), std::max(1, height >> i),
                             LAYERS, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levelCount - 1);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        block.gpu.Fill(_owner, GpuKind::Texture,
                       {name, std::uint32_t(array.Width()), std::uint32_t(array.Height()), std::uint32_t(LAYERS)}, 1);
        block.uploaded.assign(std::size_t(LAYERS), 0);
    }
    const auto layer = std::size_t(texture.Layer() % LAYERS);
    if (block.uploaded[layer] != texture.Version()) {
        // The same levels TextureName holds, so that the layer samples as the texture would.
        HeldLevels held;
        if (!held.TakePrepared(texture, first)) {
            // A file that no longer reads as the picture it was draws the checker, by itself.
            const Image& image = texture.GetImage();
            if (image.width != array.Width() || image.height != array.Height()) return 0;
            held.MakeFrom(image, first, true);
        }
        if (int(held.levels.size()) != levelCount) return 0;
        glBindTexture(GL_TEXTURE_2D_ARRAY, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        for (int i = 0; i < levelCount; ++i) {
            const Image& level = *held.levels[std::size_t(i)];
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, i, 0, 0, GLint(layer), level.width, level.height, 1, GL_RGBA,
                            GL_UNSIGNED_BYTE, level.rgba.data());
        }
        block.uploaded[layer] = texture.Version();
        texture.ReleaseImage(); // as TextureName: the GPU holds what the draws sample
    }
    return name;
}

const ShaderProgram& GlRenderer::ArrayVariant(const ShaderProgram& plain, std::string_view name) {
    // Looked up by the plain program: the library's key would be a string made anew for every sprite.
    for (const auto& [from, to] : _arrayVariants)
        if (from == &plain) return *to;
    const ShaderProgram& variant = _shaders.Get(name, 0, TEXTURE_ARRAY);
    _arrayVariants.emplace_back(&plain, &variant);
    return variant;
}

void GlRenderer::BindMesh(const Mesh& mesh, GLsizei& indexCount) {
    GpuSlot& slot = mesh.Gpu();
    if (!slot.Filled(_owner) || slot.UploadedVersion() != mesh.Version()) {
        std::array<std::uint32_t, 4> n = slot.Filled(_owner) ? slot.Names() : std::array<std::uint32_t, 4>{};
        if (!n[0]) {
            glGenVertexArrays(1, &n[0]);
            glGenBuffers(2, &n[1]);
        }
        glBindVertexArray(n[0]);
        glBindBuffer(GL_ARRAY_BUFFER, n[1]);
        const MeshData& data = mesh.Data();
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, n[2]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glDisableVertexAttribArray(3);
        n[3] = std::uint32_t(data.indices.size()); // the slot's fourth name holds the index count
        slot.Fill(_owner, GpuKind::Mesh, n, mesh.Version());
    }
    glBindVertexArray(slot.Names()[0]);
    indexCount = GLsizei(slot.Names()[3]);
}

void GlRenderer::MakeTarget(Target& target, const RenderTextureDescriptor& descriptor) {
    target.descriptor = descriptor;
    target.descriptor.width = std::max(1, descriptor.width);
    target.descriptor.height = std::max(1, descriptor.height);
    const GLint filter = descriptor.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glGenTextures(1, &target.color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.descriptor.width, target.descriptor.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    if (descriptor.depth) {
        // A texture, so that FramebufferCopy can read it into the sprites' samples.
        glGenTextures(1, &target.depth);
        glBindTexture(GL_TEXTURE_2D, target.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, target.descriptor.width, target.descriptor.height, 0,
                     GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, target.depth, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("a {}x{} render target is incomplete on this GL driver", target.descriptor.width,
                   target.descriptor.height);
}

void GlRenderer::FreeTarget(Target& target) {
    if (target.fbo) glDeleteFramebuffers(1, &target.fbo);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteTextures(1, &target.depth);
    target = {};
}

void GlRenderer::MakeSampleTarget(SampleTarget& target, int width, int height, int samples) {
    target.width = width;
    target.height = height;
    target.samples = samples;
    // The colour is a texture so that FramebufferCopy can read its samples; the locations are fixed, as a
    // framebuffer that also holds a renderbuffer requires.
    glGenTextures(1, &target.color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, target.color);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &target.colorSamples);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("a {}x{} target with {} samples is incomplete on this GL driver; drawing without them", width,
                   height, samples);
        FreeSampleTarget(target);
        target.width = width; // remembered, so that the failure is not retried every frame
        target.height = height;
        target.samples = samples;
    }
}

void GlRenderer::FreeSampleTarget(SampleTarget& target) {
    if (target.fbo) glDeleteFramebuffers(1, &target.fbo);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = {};
}

void GlRenderer::BindCameraForDrawing(bool sampled) {
    if (!_cameraSamples.fbo) {
        BindTarget(_camera);
        return;
    }
    const int w = _camera.descriptor.width, h = _camera.descriptor.height;
    if (!_latestInSamples) {
        // Every sample takes its pixel's colour and depth: the sprites are tested against the opaque
        // image as they would be without samples. (The meshes are drawn into the one-sample texture
        // because not every driver writes all of a pixel's samples for a draw without multisampling.)
        // Drawn by our own program: the driver's copy is the same, but builds its shaders in every process.
        glBindFramebuffer(GL_FRAMEBUFFER, _cameraSamples.fbo);
        _copy->CopyToSamples(_camera.color, _camera.depth, w, h);
        _latestInSamples = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _cameraSamples.fbo);
    glViewport(0, 0, w, h);
    // Without multisampling, a draw blends the same colour into every sample of a pixel whose centre it
    // covers, so averaging them later gives what a draw after the average would (to the rounding of the
    // last bit), and the average is taken once instead of once more before that draw.
    if (sampled)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
}

void GlRenderer::ResolveCameraSamples(bool withDepth) {
    if (!_latestInSamples) return;
    const int w = _camera.descriptor.width, h = _camera.descriptor.height;
    // The colour is the samples' average, drawn by our own program: the driver's resolve is the same
    // average but builds its shader anew in every process.
    glBindFramebuffer(GL_FRAMEBUFFER, _camera.fbo);
    _copy->ResolveSamples(_cameraSamples.color, _cameraSamples.colorSamples, w, h);
    if (withDepth) {
        // The depth is the same in every sample (it was copied in, and the sampled draws do not write
        // it), so any one of them is the pixel's.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _cameraSamples.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _camera.fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    _latestInSamples = false;
}

// ---- state ----

void GlRenderer::ApplyState(const PassState& state, bool mirrored) {
    if (state.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // The world is left-handed and the view matrix mirrors Z, so outward faces turn clockwise on screen;
    // a mirrored object turns them back.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    switch (state.blend) {
    case BlendMode::Off:
        glDisable(GL_BLEND);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(state.depthTest == DepthTest::Always ? GL_ALWAYS : GL_LEQUAL);
}

void GlRenderer::ApplyFrameUniforms(const ShaderProgram& p, const Vector4& screen) {
    const std::array<float, 4> size{screen.x, screen.y, screen.z, screen.w};
    if (p.frameUniformsOf == _frameSerial && p.frameUniformsScreen == size) return; // set by an earlier draw
    p.frameUniformsOf = _frameSerial;
    p.frameUniformsScreen = size;
    SetMatrix4(p, U::ViewProj, _frame.viewProj);
    if (GLint loc = p.Location(U::CameraPosition); loc >= 0)
        glUniform3fv(loc, 1, glm::value_ptr(_frame.cameraPosition));
    SetVector4(p, U::ScreenParams, screen);
    SetVector4(p, U::AmbientLight, _frame.ambient);
    if (GLint loc = p.Location(U::LightCount); loc >= 0) glUniform1i(loc, _frame.lightCount);
    if (GLint loc = p.Location(U::LightPosition); loc >= 0)
        glUniform4fv(loc, Light::MAX_LIGHTS, glm::value_ptr(_frame.lightPosition[0]));
    if (GLint loc = p.Location(U::LightColor); loc >= 0)
        glUniform4fv(loc, Light::MAX_LIGHTS, glm::value_ptr(_frame.lightColor[0]));
    SetVector4(p, U::FogColor, _frame.fogColor);
    SetVector4(p, U::FogParams, _frame.fogParams);
    if (GLint loc = p.Location(U::Time); loc >= 0) glUniform1f(loc, _frame.time);
}

void GlRenderer::ApplyMaterial(const ShaderProgram& p, const Material* m, int firstUnit) {
    int unit = firstUnit;
    for (const MaterialUniform& u : p.materialUniforms) {
        switch (u.type) {
        case GL_FLOAT_VEC4: {
            const Vector4 v = m ? m->GetVector(u.name) : Vector4(0);
            glUniform4fv(u.location, 1, glm::value_ptr(v));
            break;
        }
        case GL_FLOAT_VEC3: {
            const Vector4 v = m ? m->GetVector(u.name) : Vector4(0);
            glUniform3f(u.location, v.x, v.y, v.z);
            break;
        }
        case GL_FLOAT_VEC2: {
            const Vector4 v = m ? m->GetVector(u.name) : Vector4(0);
            glUniform2f(u.location, v.x, v.y);
            break;
        }
        case GL_FLOAT:
            glUniform1f(u.location, m ? m->GetFloat(u.name) : 0.0f);
            break;
        case GL_INT:
            glUniform1i(u.location, m ? int(m->GetFloat(u.name)) : 0);
            break;
        case GL_SAMPLER_2D: {
            const std::shared_ptr<Texture> t = m ? m->GetTexture(u.name) : nullptr;
            SetSamplerAt(u.location, unit++, TextureName(t ? *t : *Texture::White()));
            break;
        }
        default:
            break;
        }
    }
}

void GlRenderer::BindTarget(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.descriptor.width, target.descriptor.height);
}

// ---- the frame ----

void GlRenderer::ClearFrame(int width, int height, const Color& color) {
    DeletePending();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, std::max(1, width), std::max(1, height));
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::RenderFrame(Engine& engine, int width, int height) {
    _stats = {};
    ++_frameSerial;
    DeletePending();
    if (width < 1 || height < 1) return;
    _engine = &engine;
    const RenderSettings& settings = engine.Scenes().ActiveScene().renderSettings;

    Camera* camera = nullptr;
    if (Camera* main = Camera::Main(); main && SameEngine(main, engine)) camera = main;
    for (Camera* c : Camera::AllCameras())
        if (!camera && SameEngine(c, engine)) camera = c;

    // The camera is drawn at the size its features make use of (the screen's unless one cuts it down).
    const RenderTextureDescriptor screenSize{width, height, FilterMode::Linear, true};
    const RenderTextureDescriptor imageSize = camera ? engine.Pipeline().CameraImageSize(screenSize) : screenSize;
    if (!_camera.fbo || _camera.descriptor != imageSize) {
        FreeTarget(_camera);
        MakeTarget(_camera, imageSize);
    }
    const int samples = camera ? std::min(engine.Pipeline().SpriteSamples(screenSize), _maxSamples) : 1;
    if (samples <= 1) {
        FreeSampleTarget(_cameraSamples);
    } else if (_cameraSamples.width != imageSize.width || _cameraSamples.height != imageSize.height ||
               _cameraSamples.samples != samples) {
        FreeSampleTarget(_cameraSamples);
        MakeSampleTarget(_cameraSamples, imageSize.width, imageSize.height, samples);
    }
    _stats.cameraImageWidth = imageSize.width;
    _stats.cameraImageHeight = imageSize.height;
    _stats.spriteSamples = _cameraSamples.fbo ? _cameraSamples.samples : 1;
    _latestInSamples = false;
    BindTarget(_camera);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    const Color bg = settings.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        const Matrix4 view = camera->ViewMatrix();
        _frame.projection = camera->ProjectionMatrix();
        _frame.viewProj = _frame.projection * view;
        _frame.cameraPosition = camera->GetTransform().Position();
        _frame.ambient = settings.ambientLight.ToVector();
        _frame.fogColor = settings.fogColor.ToVector();
        _frame.fogParams = {settings.fog ? (settings.fogMode == FogMode::Linear ? 1.0f : 2.0f) : 0.0f,
                            settings.fogStart, settings.fogEnd, settings.fogDensity};
        _frame.time = float(engine.GetTime().ScaledTime());
        CollectLights(engine, _frame.cameraPosition);

        RenderingData data;
        data.cameraData.camera = camera;
        data.cameraData.colorTarget = RenderTargetIdentifier::CameraTarget();
        data.cameraData.cameraTargetDescriptor = _camera.descriptor;
        RenderPipeline& pipeline = engine.Pipeline();
        pipeline.BeginCamera(*this, data);
        pipeline.RunEvent(*this, data, RenderPassEvent::BeforeRenderingOpaques);
        DrawMeshes(engine);
        pipeline.RunEvent(*this, data, RenderPassEvent::AfterRenderingOpaques);
        DrawSprites(engine, view);
        DrawParticles(engine, view);
        pipeline.RunEvent(*this, data, RenderPassEvent::AfterRenderingTransparents);
        pipeline.RunEvent(*this, data, RenderPassEvent::BeforeRenderingPostProcessing);
        // Post-processing: nothing but the copy to the screen below.
        pipeline.RunEvent(*this, data, RenderPassEvent::AfterRenderingPostProcessing);
        pipeline.EndCamera(*this, data);
        for (auto& [id, t] : _temporaries)
            _freeTargets.push_back(t); // what the passes did not release
        _temporaries.clear();
        while (_freeTargets.size() > MAX_FREE_TARGETS) {
            FreeTarget(_freeTargets.front());
            _freeTargets.erase(_freeTargets.begin());
        }
    }

    ResolveCameraSamples(false);
    glEnable(GL_MULTISAMPLE);
    // A smaller camera image becomes sharp blocks.
    if (FramebufferCopy::StretchMatchesTheDrivers(imageSize.width, imageSize.height, width, height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        _copy->ScaleNearest(_camera.color, imageSize.width, imageSize.height, width, height);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _camera.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, imageSize.width, imageSize.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    DrawUi(engine, width, height);
    glBindVertexArray(0);
    _engine = nullptr;
}

void GlRenderer::CollectLights(Engine& engine, const Vector3& cameraPosition) {
    auto& candidates = _lightItems;
    candidates.clear();
    for (const Light* l : Light::ActiveLights()) {
        if (!SameEngine(l, engine) || l->intensity <= 0 || l->range <= 0) continue;
        const float d = glm::distance(l->GetTransform().Position(), cameraPosition);
        candidates.push_back({l, std::max(0.0f, d - l->range)});
    }
    // The lights whose reach is nearest the camera, the brighter first among equals.
    StableSortInPlace(candidates.begin(), candidates.end(), [](const LightCandidate& a, const LightCandidate& b) {
        if (a.outside != b.outside) return a.outside < b.outside;
        return a.light->intensity > b.light->intensity;
    });
    _frame.lightCount = int(std::min<std::size_t>(candidates.size(), Light::MAX_LIGHTS));
    for (int i = 0; i < _frame.lightCount; ++i) {
        const Light& l = *candidates[std::size_t(i)].light;
        _frame.lightPosition[std::size_t(i)] = Vector4(l.GetTransform().Position(), l.range);
        _frame.lightColor[std::size_t(i)] = Vector4(l.color.r, l.color.g, l.color.b, 1.0f) * l.intensity;
    }
    _stats.lights = _frame.lightCount;
}

void GlRenderer::DrawMeshes(Engine& engine) {
    ResolveCameraSamples(false);
    BindTarget(_camera);
    glDisable(GL_POLYGON_OFFSET_FILL);
    const Vector4 screen(float(_camera.descriptor.width), float(_camera.descriptor.height),
                         1.0f / float(_camera.descriptor.width), 1.0f / float(_camera.descriptor.height));
    auto& items = _meshItems;
    items.clear();
    const auto& all = MeshRenderer::ActiveRenderers();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const MeshRenderer* r = all[i];
        if (!SameEngine(r, engine) || !r->mesh || r->mesh->Data().Empty()) continue;
        const Matrix4 model = r->GetTransform().LocalToWorldMatrix();
        const float det = glm::determinant(glm::mat3(model));
        if (std::abs(det) < 1e-12f) continue; // scaled to nothing
        // Out of view: skipped. The margin keeps a shell drawn a little outside the surface (an outline).
        const Vector3 margin(CULL_MARGIN);
        if (BoxOutsideView(_frame.viewProj * model, r->mesh->BoundsMin() - margin, r->mesh->BoundsMax() + margin)) {
            ++_stats.culledMeshes;
            continue;
        }
        items.push_back({r, model, NearestDistanceSquared(model, r->mesh->BoundsMin(), r->mesh->BoundsMax()), i});
    }
    // Nearest first: a surface drawn behind one already drawn fails the depth test before it is shaded,
    // which is most of a pixel's cost. Every mesh is opaque and writes depth, so the order changes no
    // pixel but those where two meshes meet at exactly the same depth.
    std::sort(items.begin(), items.end(), [](const MeshItem& a, const MeshItem& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    for (const MeshItem& item : items) {
        const MeshRenderer* r = item.renderer;
        const Matrix4& model = item.model;
        const glm::mat3 linear(model);
        const float det = glm::determinant(linear);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        GLsizei count = 0;
        BindMesh(*r->mesh, count);
        ++_stats.meshes;
        const std::size_t materials = std::max<std::size_t>(1, r->materials.size());
        for (std::size_t i = 0; i < materials; ++i) {
            const Material* m = i < r->materials.size() && r->materials[i] ? r->materials[i].get() : &DefaultMaterial();
            const int passes = std::max(1, _shaders.PassCount(m->shader));
            for (int pass = 0; pass < passes; ++pass) {
                const ShaderProgram& p = _shaders.Get(m->shader, pass);
                glUseProgram(p.program);
                ApplyState(p.state, det < 0);
                ApplyFrameUniforms(p, screen);
                SetMatrix4(p, U::ObjectToWorld, model);
                if (GLint loc = p.Location(U::NormalMatrix); loc >= 0)
                    glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(normalMatrix));
                SetColor(p, U::Color, m->FinalColor());
                SetSampler(p, U::MainTex, 0, TextureName(m->mainTexture ? *m->mainTexture : *Texture::White()));
                ApplyMaterial(p, m, 1);
                glBindVertexArray(r->mesh->Gpu().Names()[0]);
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
                ++_stats.drawCalls;
            }
        }
    }
}

float GlRenderer::NearestDistanceSquared(const Matrix4& model, const Vector3& min, const Vector3& max) const {
    // The world box around the local one: its centre moved, its half extent through the absolute matrix.
    const Vector3 centre = Vector3(model * Vector4((min + max) * 0.5f, 1.0f));
    const glm::mat3 linear(model);
    const Vector3 half = (max - min) * 0.5f;
    Vector3 extent(0.0f);
    for (int c = 0; c < 3; ++c)
        extent += glm::abs(linear[c]) * half[c];
    const Vector3 outside = glm::max(glm::abs(_frame.cameraPosition - centre) - extent, Vector3(0.0f));
    return glm::dot(outside, outside);
}

void GlRenderer::DrawSprites(Engine& engine, const Matrix4& view) {
    auto& items = _spriteItems;
    items.clear();
    const auto& all = SpriteRenderer::ActiveRenderers();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SpriteRenderer* r = all[i];
        if (!SameEngine(r, engine) || !r->sprite) continue;
        const auto c = r->WorldCorners();
        const Vector3 centre = (c[0] + c[2]) * 0.5f;
        items.push_back({r, -(view * Vector4(centre, 1.0f)).z, i});
    }
    // By draw order, then back to front; equal ones in the order they were activated.
    std::sort(items.begin(), items.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    const ShaderProgram& standard = _shaders.Get(ShaderNames::SPRITE, 0);
    for (const SpriteItem& item : items) {
        const SpriteRenderer& r = *item.renderer;
        const Sprite& s = *r.sprite;
        const auto c = r.WorldCorners();
        const Vector4 uv = s.Uv();
        const float uLeft = r.flipX ? uv.z : uv.x, uRight = r.flipX ? uv.x : uv.z;
        const float vBottom = r.flipY ? uv.y : uv.w, vTop = r.flipY ? uv.w : uv.y;
        const Vector3 normal = glm::normalize(glm::cross(c[1] - c[0], c[3] - c[0]) + Vector3(0, 0, 1e-9f));
        // Seen from behind (the quad's +Z side), the picture would read mirrored: a card lying face up on
        // the table, whose face shows by its draw order, would print its indices backwards. It is turned
        // the right way round instead, as if printed on both sides.
        const Vector3 centre = (c[0] + c[2]) * 0.5f;
        const bool behind = glm::dot(normal, _frame.cameraPosition - centre) > 0.0f;
        const float uLeftSeen = behind ? uRight : uLeft, uRightSeen = behind ? uLeft : uRight;
        // A tint is a byte colour: components above 1 show as plain white, whatever the shader does with it
        // (a lit sprite would otherwise multiply its light by them).
        const Vector4 colour = glm::clamp(r.color.ToVector(), Vector4(0.0f), Vector4(1.0f));
        const std::uint32_t base = std::uint32_t(_vertices.size());
        _vertices.push_back({c[0], normal, {uLeftSeen, vBottom}, colour});
        _vertices.push_back({c[1], normal, {uRightSeen, vBottom}, colour});
        _vertices.push_back({c[2], normal, {uRightSeen, vTop}, colour});
        _vertices.push_back({c[3], normal, {uLeftSeen, vTop}, colour});
        const int first = int(_indices.size());
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        const ShaderProgram* program = r.material ? &_shaders.Get(r.material->shader, 0) : &standard;
        const Texture& picture = s.GetTexture();
        const TextureArray* array = picture.Array();
        const int finest = picture.LevelsOnDemand() || array ? FinestLevelSampled(c, s, view) : 0;
        GLuint texture = 0;
        bool layered = false;
        // A picture in an array draws from it, in one draw with the sprites before it that do the same,
        // unless this draw samples finer levels than the array holds, or the shader has no variant that
        // samples an array: then from its own texture, as any other.
        if (array && finest >= array->FirstLevel() && picture.Filter() == FilterMode::Linear &&
            picture.Wrap() == WrapMode::Clamp) {
            const ShaderProgram& variant =
                ArrayVariant(*program, r.material ? std::string_view(r.material->shader) : ShaderNames::SPRITE);
            if (variant.mainTexArray && (texture = ArrayName(*array, picture)) != 0) {
                program = &variant;
                layered = true;
                for (std::size_t v = _vertices.size() - 4; v < _vertices.size(); ++v)
                    _vertices[v].layer = float(picture.Layer() % TextureArray::LAYERS_PER_BLOCK);
            }
        }
        // A texture that gains finer levels here is a new GL texture; a draw gathered before it keeps the
        // old one, which holds every level that draw samples and lives to the end of the frame.
        if (!layered) texture = TextureName(picture, picture.LevelsOnDemand() ? finest : 0);
        if (!_batches.empty() && _batches.back().program == program && _batches.back().material == r.material.get() &&
            _batches.back().texture == texture) {
            _batches.back().count += 6;
        } else {
            _batches.push_back({program, r.material.get(), texture, layered, first, 6, BlendMode::Alpha});
        }
        ++_stats.sprites;
    }
    if (_batches.empty()) return;
    BindCameraForDrawing(true);
    // Behind opaque surfaces stays hidden, but sprites never hide each other through depth: the order
    // above decides, exactly, even for coplanar quads. The offset lifts a sprite off a surface it lies on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    const Vector4 screen(float(_camera.descriptor.width), float(_camera.descriptor.height),
                         1.0f / float(_camera.descriptor.width), 1.0f / float(_camera.descriptor.height));
    DrawDynamic(_vertices, _indices, _batches, screen, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

int GlRenderer::FinestLevelSampled(const std::array<Vector3, 4>& c, const Sprite& sprite, const Matrix4& view) const {
    // Level 0 texels per metre along the quad's two sides, the fewer of the two.
    const float across = glm::distance(c[0], c[1]), up = glm::distance(c[0], c[3]);
    if (across < 1e-9f || up < 1e-9f) return Texture::MAX_LEVEL; // draws nothing
    const float texelsPerMetre = std::min(std::abs(sprite.rect.width) / across, std::abs(sprite.rect.height) / up);
    // The most target pixels a metre of the quad can span anywhere on it. In perspective a metre at depth
    // z across the line of sight spans F / z pixels (F: pixels per unit of the tangent), and a point off
    // the axis, at tangents (tx, ty), stretches a metre at a slant by up to sqrt(1 + tx^2 + ty^2) more; the
    // view's corners bound those tangents, the quad's nearest corner its depth.
    const Matrix4& p = _frame.projection;
    const float w = float(_camera.descriptor.width), h = float(_camera.descriptor.height);
    const float pixelsPerUnit = std::max(std::abs(p[0][0]) * w, std::abs(p[1][1]) * h) * 0.5f;
    float pixelsPerMetre = pixelsPerUnit; // orthographic: the same everywhere
    if (p[2][3] != 0.0f) {
        float nearest = std::numeric_limits<float>::max();
        for (const Vector3& corner : c)
            nearest = std::min(nearest, -(view * Vector4(corner, 1.0f)).z);
        if (!(nearest > 1e-6f)) return 0; // reaches the eye: any level
        const float tx = (1.0f + std::abs(p[2][0])) / std::abs(p[0][0]);
        const float ty = (1.0f + std::abs(p[2][1])) / std::abs(p[1][1]);
        pixelsPerMetre = pixelsPerUnit * std::sqrt(1.0f + tx * tx + ty * ty) / nearest;
    }
    // The driver takes a footprint's size as its largest texel step along either axis, which is as little
    // as 1/sqrt(2) of the step's length; trilinear filtering samples the level of the footprint and the
    // next coarser one. A sixteenth of a level more keeps clear of rounding where the two meet.
    const float footprint = texelsPerMetre / pixelsPerMetre / std::sqrt(2.0f);
    const float lambda = std::log2(footprint) - 1.0f / 16.0f;
    return lambda < 1.0f ? 0 : int(std::min(lambda, 30.0f));
}

void GlRenderer::DrawParticles(Engine& engine, const Matrix4& view) {
    auto& systems = _systemItems;
    systems.clear();
    for (const ParticleSystem* ps : ParticleSystem::ActiveSystems()) {
        if (!SameEngine(ps, engine) || ps->ParticleCount() == 0) continue;
        systems.push_back({ps, -(view * Vector4(ps->GetTransform().Position(), 1.0f)).z});
    }
    if (systems.empty()) return;
    StableSortInPlace(systems.begin(), systems.end(), [](const SystemItem& a, const SystemItem& b) {
        if (a.system->sortingOrder != b.system->sortingOrder) return a.system->sortingOrder < b.system->sortingOrder;
        return a.depth > b.depth;
    });
    // Billboards face the camera: their corners step along the camera's right and up.
    const glm::mat3 cameraAxes = glm::transpose(glm::mat3(view));
    const Vector3 right = cameraAxes[0];
    const Vector3 up = cameraAxes[1];
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    const ShaderProgram& program = _shaders.Get(ShaderNames::PARTICLE, 0);
    auto& order = _particleItems;
    for (const SystemItem& item : systems) {
        const ParticleSystem& ps = *item.system;
        order.clear();
        for (const Particle& p : ps.Particles())
            order.push_back({&p, -(view * Vector4(ps.WorldPosition(p), 1.0f)).z, order.size()});
        // Back to front, equal depths in their own order: a stable sort without a buffer from the heap.
        if (ps.blend == ParticleBlend::Alpha)
            std::sort(order.begin(), order.end(), [](const ParticleItem& a, const ParticleItem& b) {
                return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
            });
        const int first = int(_indices.size());
        for (const ParticleItem& s : order) {
            const Vector3 centre = ps.WorldPosition(*s.particle);
            const float half = ps.CurrentSize(*s.particle) * 0.5f;
            const Vector4 colour = ps.CurrentColor(*s.particle).ToVector();
            const Vector3 r = right * half, u = up * half;
            const std::uint32_t base = std::uint32_t(_vertices.size());
            _vertices.push_back({centre - r - u, {0, 0, 1}, {0, 1}, colour});
            _vertices.push_back({centre + r - u, {0, 0, 1}, {1, 1}, colour});
            _vertices.push_back({centre + r + u, {0, 0, 1}, {1, 0}, colour});
            _vertices.push_back({centre - r + u, {0, 0, 1}, {0, 0}, colour});
            _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        const Texture& texture = ps.texture ? *ps.texture : *ParticleSystem::DefaultTexture();
        _batches.push_back({&program, nullptr, TextureName(texture), false, first, int(_indices.size()) - first,
                            ps.blend == ParticleBlend::Additive ? BlendMode::Additive : BlendMode::Alpha});
        _stats.particles += ps.ParticleCount();
    }
    // Soft dots of dust and smoke have no edge worth samples; hundreds of them would pay for four each.
    BindCameraForDrawing(false);
    const Vector4 screen(float(_camera.descriptor.width), float(_camera.descriptor.height),
                         1.0f / float(_camera.descriptor.width), 1.0f / float(_camera.descriptor.height));
    DrawDynamic(_vertices, _indices, _batches, screen, false);
}

void GlRenderer::DrawDynamic(const std::vector<DynamicVertex>& vertices, const std::vector<std::uint32_t>& indices,
                             const std::vector<DrawBatch>& batches, const Vector4& screen, bool uiPass) {
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(DynamicVertex)), vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _dynamicIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    for (const DrawBatch& b : batches) {
        if (b.count <= 0) continue;
        const ShaderProgram& p = *b.program;
        glUseProgram(p.program);
        PassState state;
        state.cull = CullMode::Off;
        state.blend = b.blend;
        state.depthWrite = false;
        ApplyState(state, false);
        if (uiPass) glDisable(GL_DEPTH_TEST);
        ApplyFrameUniforms(p, screen);
        // UI vertices are pixels: a shader that transforms by _ViewProj (the magenta stand-in) gets the
        // map from pixels to clip space.
        if (uiPass) {
            SetMatrix4(p, U::ViewProj, glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f));
            p.frameUniformsOf = 0; // no longer the frame's
        }
        SetMatrix4(p, U::ObjectToWorld, Matrix4(1.0f));
        SetColor(p, U::Color, b.material ? b.material->FinalColor() : Color::White());
        if (b.layered) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D_ARRAY, b.texture);
            if (p.Location(U::MainTex) >= 0) glUniform1i(p.Location(U::MainTex), 0);
        } else {
            SetSampler(p, U::MainTex, 0, b.texture);
        }
        ApplyMaterial(p, b.material, 1);
        glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(b.first) * sizeof(std::uint32_t)));
        ++_stats.drawCalls;
    }
}

// ---- the UI ----

void GlRenderer::UploadGlyphPages() {
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < _atlas->PageCount(); ++i) {
        const AtlasPage& page = _atlas->Page(i);
        const bool fresh = i >= int(_glyphPages.size());
        if (fresh) {
            GLuint name = 0;
            glGenTextures(1, &name);
            _glyphPages.push_back(name);
            glBindTexture(GL_TEXTURE_2D, name);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.width, page.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         page.coverage.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            (void)_atlas->TakeDirty(i);
            continue;
        }
        const AtlasRect dirty = _atlas->TakeDirty(i);
        if (dirty.Empty()) continue;
        glBindTexture(GL_TEXTURE_2D, _glyphPages[std::size_t(i)]);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, page.width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x, dirty.y, dirty.width, dirty.height, GL_RED, GL_UNSIGNED_BYTE,
                        page.coverage.data() + std::size_t(dirty.y) * std::size_t(page.width) + std::size_t(dirty.x));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
}

void GlRenderer::DrawUi(Engine& engine, int width, int height) {
    ui::UiSystem& uiSystem = engine.Ui();
    if (&uiSystem.GetTextLayout() != _textLayout.get()) uiSystem.SetTextLayout(_textLayout.get());
    std::vector<ui::UiElement>& elements = _uiElements;
    uiSystem.CollectElements(elements);
    if (elements.empty()) return;

    _vertices.clear();
    _indices.clear();
    _batches.clear();
    const ShaderProgram& picture = _shaders.Get(ShaderNames::UI, 0);
    const ShaderProgram& glyphs = _shaders.Get(ShaderNames::UI, 1);
    std::vector<int>& batchPage = _batchPages;
    batchPage.clear();
    auto quad = [&](const std::array<Vector2, 4>& p, const std::array<Vector2, 4>& uv, const Vector4& colour,
                    const ShaderProgram* program, GLuint texture, int page) {
        const std::uint32_t base = std::uint32_t(_vertices.size());
        for (int k = 0; k < 4; ++k)
            _vertices.push_back({Vector3(p[std::size_t(k)], 0.0f), {0, 0, 1}, uv[std::size_t(k)], colour});
        const int first = int(_indices.size());
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        if (!_batches.empty() && _batches.back().program == program && _batches.back().texture == texture &&
            batchPage.back() == page) {
            _batches.back().count += 6;
        } else {
            _batches.push_back({program, nullptr, texture, false, first, 6, BlendMode::Alpha});
            batchPage.push_back(page);
        }
        ++_stats.uiQuads;
    };

    for (const ui::UiElement& e : elements) {
        const float alpha = std::clamp(e.group.alpha, 0.0f, 1.0f);
        if (alpha <= 0.0f) continue;
        if (e.image) {
            const ui::Rect full = ui::RectTransform::LocalRectOf(*e.object);
            const ui::Rect drawn = e.image->DrawnRect(full);
            if (drawn.Width() > 0 && drawn.Height() > 0) {
                const Texture* texture = static_cast<const Texture*>(e.image->texture);
                if (!texture && !e.image->spriteName.empty()) {
                    auto& cached = _uiTextures[e.image->spriteName];
                    if (!cached) cached = Texture::Load(engine.GetResources(), e.image->spriteName);
                    texture = cached.get();
                }
                if (!texture) texture = Texture::White().get();
                const float u1 = full.Width() > 0 ? drawn.Width() / full.Width() : 1.0f;
                Color c = e.image->DrawColor();
                c.a *= alpha;
                quad({e.frame.ToScreen(drawn.min), e.frame.ToScreen({drawn.max.x, drawn.min.y}),
                      e.frame.ToScreen(drawn.max), e.frame.ToScreen({drawn.min.x, drawn.max.y})},
                     {Vector2(0, 1), Vector2(u1, 1), Vector2(u1, 0), Vector2(0, 0)}, c.ToVector(), &picture,
                     TextureName(*texture), -1);
            }
        }
        if (e.text && !e.text->GetText().empty()) {
            const LaidOutText& laid = e.text->Layout();
            const float scale = e.text->PixelScale();
            const ui::Rect rect = ui::RectTransform::LocalRectOf(*e.object);
            Color c = e.text->color;
            c.a *= alpha;
            for (const GlyphQuad& g : laid.quads) {
                auto at = [&](float x, float y) { return e.frame.ToScreen(rect.min + Vector2(x, y) / scale); };
                quad({at(g.x0, g.y0), at(g.x1, g.y0), at(g.x1, g.y1), at(g.x0, g.y1)},
                     {Vector2(g.u0, g.v1), Vector2(g.u1, g.v1), Vector2(g.u1, g.v0), Vector2(g.u0, g.v0)}, c.ToVector(),
                     &glyphs, 0, g.page);
            }
        }
    }
    // Texts laid out above may have rasterised new glyphs: upload them before drawing.
    UploadGlyphPages();
    for (std::size_t i = 0; i < _batches.size(); ++i)
        if (batchPage[i] >= 0 && batchPage[i] < int(_glyphPages.size()))
            _batches[i].texture = _glyphPages[std::size_t(batchPage[i])];
    const Vector4 screen(float(width), float(height), 1.0f / float(width), 1.0f / float(height));
    DrawDynamic(_vertices, _indices, _batches, screen, true);
}

// ---- custom passes ----

void GlRenderer::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    for (const CommandBuffer::Command& c : buffer.Commands()) {
        switch (c.op) {
        case CommandBuffer::Op::GetTemporary: {
            auto it = _temporaries.find(c.nameId);
            if (it != _temporaries.end() && it->second.descriptor == c.descriptor) break;
            if (it != _temporaries.end()) {
                _freeTargets.push_back(it->second);
                _temporaries.erase(it);
            }
            auto reuse = std::find_if(_freeTargets.begin(), _freeTargets.end(),
                                      [&](const Target& t) { return t.descriptor == c.descriptor; });
            Target target;
            if (reuse != _freeTargets.end()) {
                target = *reuse;
                _freeTargets.erase(reuse);
            } else {
                MakeTarget(target, c.descriptor);
            }
            _temporaries[c.nameId] = target;
            break;
        }
        case CommandBuffer::Op::ReleaseTemporary: {
            auto it = _temporaries.find(c.nameId);
            if (it == _temporaries.end()) break; // releasing twice is harmless
            _freeTargets.push_back(it->second);
            _temporaries.erase(it);
            break;
        }
        case CommandBuffer::Op::Blit:
            Blit(c.source, c.destination, c.material.get(), c.pass);
            break;
        }
    }
}

bool GlRenderer::Resolve(const RenderTargetIdentifier& id, Target& out) {
    switch (id.kind) {
    case RenderTargetIdentifier::Kind::CameraTarget:
        if (!_camera.fbo) return false;
        ResolveCameraSamples(true);
        out = _camera;
        return true;
    case RenderTargetIdentifier::Kind::Temporary: {
        auto it = _temporaries.find(id.nameId);
        if (it == _temporaries.end()) {
            if (!_warnedTemporary) {
                _warnedTemporary = true;
                Log::Warning("a pass used the temporary target '{}' without getting it first; the copy was skipped",
                             PropertyName(id.nameId));
            }
            return false;
        }
        out = it->second;
        return true;
    }
    case RenderTargetIdentifier::Kind::Texture:
        if (!id.texture) return false;
        out = RenderTextureTarget(*id.texture);
        return true;
    case RenderTargetIdentifier::Kind::None:
        break;
    }
    return false;
}

GlRenderer::Target GlRenderer::RenderTextureTarget(RenderTexture& texture) {
    GpuSlot& slot = texture.Gpu();
    if (!slot.Filled(_owner) || slot.UploadedVersion() != texture.Version()) {
        if (slot.Filled(_owner)) {
            Target old{slot.Names()[0], slot.Names()[1], slot.Names()[2], {}};
            FreeTarget(old);
        }
        Target made;
        MakeTarget(made, texture.Descriptor());
        slot.Fill(_owner, GpuKind::RenderTarget, {made.fbo, made.color, made.depth, 0}, texture.Version());
    }
    return {slot.Names()[0], slot.Names()[1], slot.Names()[2], texture.Descriptor()};
}

void GlRenderer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                      const Material* material, int pass) {
    Target src, dst;
    if (!Resolve(source, src) || !Resolve(destination, dst)) return;
    if (src.fbo == dst.fbo) {
        // Reading and writing one texture in one draw is undefined: read from a copy.
        if (!_scratch.fbo || _scratch.descriptor != src.descriptor) {
            FreeTarget(_scratch);
            MakeTarget(_scratch, src.descriptor);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _scratch.fbo);
        glBlitFramebuffer(0, 0, src.descriptor.width, src.descriptor.height, 0, 0, src.descriptor.width,
                          src.descriptor.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        src = _scratch;
    }
    BindTarget(dst);
    const ShaderProgram& p = material ? _shaders.Get(material->shader, pass) : _shaders.Get(ShaderNames::BLIT, 0);
    glUseProgram(p.program);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_FALSE);
    const float sw = float(src.descriptor.width), sh = float(src.descriptor.height);
    const Vector4 screen(float(dst.descriptor.width), float(dst.descriptor.height), 1.0f / float(dst.descriptor.width),
                         1.0f / float(dst.descriptor.height));
    SetMatrix4(p, U::ObjectToWorld, Matrix4(1.0f));
    SetMatrix4(p, U::ViewProj, Matrix4(1.0f));
    SetVector4(p, U::ScreenParams, screen);
    p.frameUniformsOf = 0; // no longer the frame's
    SetVector4(p, U::MainTexTexelSize, {1.0f / sw, 1.0f / sh, sw, sh});
    SetColor(p, U::Color, material ? material->FinalColor() : Color::White());
    if (GLint loc = p.Location(U::Time); loc >= 0) glUniform1f(loc, _frame.time);
    SetSampler(p, U::MainTex, 0, src.color);
    ApplyMaterial(p, material, 1);
    glBindVertexArray(_blitVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glEnable(GL_DEPTH_TEST);
}

Image GlRenderer::ReadFramebuffer(int width, int height) {
    Image image(std::max(1, width), std::max(1, height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t>& rows = _readRows;
    rows.resize(image.rgba.size());
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one; an Image starts at the top.
    const std::size_t stride = std::size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&image.rgba[std::size_t(y) * stride], &rows[std::size_t(image.height - 1 - y) * stride], stride);
    return image;
}

} // namespace engine
