#pragma once
// Draws an engine's frame with OpenGL 3.3 core (through libepoxy) into the current context's default
// framebuffer. For the main camera of the engine:
//   0. the camera target is made at the size the pipeline's features make use of (the screen's, or the
//      pixelation's block grid: RenderPipeline::CameraImageSize);
//   1. opaque meshes in view into the camera target (lit by up to eight point lights, ambient light,
//      emission, fog), nearest first, so that what lies behind is mostly turned away by the depth test
//      before it is shaded;
//   2. sprites, depth-tested without depth writes, by sortingOrder and then back to front; drawn in that
//      order with LEQUAL and a polygon offset, so that of two coplanar sprites the later (higher order)
//      one covers the other exactly, and a sprite lying on a surface is never lost in it; sprites that
//      follow each other in that order with the same shader, material and texture go out in one draw,
//      and pictures that are layers of one TextureArray count as one texture there;
//   3. particles as camera-facing billboards (additive or alpha blended);
//      when the features ask for sprite samples (RenderPipeline::SpriteSamples), steps 2 and 3 draw into
//      multisampled buffers that start as a copy of the opaque image and its depth, the particles without
//      multisampling (one colour for every sample of a pixel), and the samples are averaged into the
//      camera target once, when a pass or the screen reads it: the cards' edges are smooth, while the
//      room's meshes (most of the frame's pixels) and the soft particles pay for one sample only;
//   4. the pipeline's custom passes at their injection points (RenderPipeline.h), then a plain copy to
//      the screen, scaled up without smoothing when the target is smaller (post-processing has nothing
//      else to do today); the resolve and that copy draw through FramebufferCopy's programs where they
//      give the driver's very pixels, since the driver's blits build their shaders anew in every process;
//   5. the UI at full resolution over the 3D image.
// A frame without a camera is the background colour and the UI. A missing shader or texture draws
// magenta (one warning naming it). Assets keep their GL objects in their GpuSlot; the renderer uploads
// them on first use and again when their version moves on.
#include "engine/gfx/FontLibrary.h"
#include "engine/gfx/GlyphAtlas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RenderPipeline.h"
#include "engine/gfx/ShaderLibrary.h"
#include "engine/gfx/TextLayout.h"
#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class FramebufferCopy;
class Light;
class Material;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
struct Particle;
class Mesh;
class MeshRenderer;
class Resources;
class Texture;
class TextureArray;
class RenderTexture;

struct RenderStats {
    int drawCalls{0};
    int meshes{0};
    int culledMeshes{0}; // out of the camera's view, not drawn
    int sprites{0};
    int particles{0};
    int uiQuads{0};
    int lights{0};
    int cameraImageWidth{0}; // the size the camera was drawn at (see RenderPipeline::CameraImageSize)
    int cameraImageHeight{0};
    int spriteSamples{0}; // coverage samples per pixel the sprites were drawn with (1: none)
};

class GlRenderer final : public RenderContext {
public:
    explicit GlRenderer(const Resources& resources); // needs the GL context current
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the engine's frame at this drawable size. A size below 1 draws nothing.
    void RenderFrame(Engine& engine, int width, int height);
    // Just the background colour: the cheapest frame (the benchmark's baseline).
    void ClearFrame(int width, int height, const Color& color);
    // Executes commands of custom passes against the frame being drawn.
    void ExecuteCommandBuffer(const CommandBuffer& buffer) override;

    // The default framebuffer's back buffer as drawn, rows top-down (call before the swap).
    [[nodiscard]] Image ReadFramebuffer(int width, int height);

    // The text layout whose glyph atlas the renderer uploads: the UI lays its texts out through it.
    [[nodiscard]] TextLayout& GetTextLayout() { return *_textLayout; }
    [[nodiscard]] ShaderLibrary& Shaders() { return _shaders; }
    [[nodiscard]] const RenderStats& LastFrame() const { return _stats; }

private:
    struct Target {
        GLuint fbo{0};
        GLuint color{0};
        GLuint depth{0};
        RenderTextureDescriptor descriptor;
    };
    struct DynamicVertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
        Vector4 color;
        float layer{0}; // of the array texture a batch samples (TextureArray), else unused
    };
    struct FrameUniforms {
        Matrix4 projection{1.0f}; // the camera's, for the sprites' footprints
        Matrix4 viewProj{1.0f};
        Vector3 cameraPosition{0.0f};
        Vector4 ambient{0.0f};
        int lightCount{0};
        std::array<Vector4, 8> lightPosition{};
        std::array<Vector4, 8> lightColor{};
        Vector4 fogColor{0.0f};
        Vector4 fogParams{0.0f};
        float time{0};
    };
    struct DrawBatch {
        const ShaderProgram* program{nullptr};
        const Material* material{nullptr};
        GLuint texture{0};
        bool layered{false}; // texture is a GL_TEXTURE_2D_ARRAY (the program's _MainTex a sampler2DArray)
        int first{0};        // index into the index buffer
        int count{0};
        BlendMode blend{BlendMode::Alpha};
    };

    // Assets to GL objects. A texture whose levels come on demand holds its mip levels from `finestLevel`
    // down (or from a finer one an earlier draw needed); any other holds them all.
    GLuint TextureName(const Texture& texture, int finestLevel = 0);
    // The array texture holding the block of a texture's layer in its TextureArray, with that layer
    // uploaded as it is now; 0 when the picture is not the array's size (then it draws by itself).
    GLuint ArrayName(const TextureArray& array, const Texture& texture);
    // Pass 0 of the shader `name` (whose plain pass 0 is `plain`) built to sample an array texture; its
    // mainTexArray is false when the shader has no such variant.
    const ShaderProgram& ArrayVariant(const ShaderProgram& plain, std::string_view name);
    void BindMesh(const Mesh& mesh, GLsizei& indexCount);
    Target RenderTextureTarget(RenderTexture& texture);
    void MakeTarget(Target& target, const RenderTextureDescriptor& descriptor);
    void FreeTarget(Target& target);
    // The multisampled buffers the sprites and particles are drawn into, when they have samples.
    struct SampleTarget {
        GLuint fbo{0};
        GLuint color{0};                     // a multisampled texture
        GLuint depth{0};                     // a renderbuffer
        int width{0}, height{0}, samples{0}; // as asked for
        GLint colorSamples{0};               // as the driver made them (it may round the count up)
    };
    void MakeSampleTarget(SampleTarget& target, int width, int height, int samples);
    void FreeSampleTarget(SampleTarget& target);
    // The samples (holding the latest image; multisampled for `sampled` draws only), or the camera texture.
    void BindCameraForDrawing(bool sampled);
    void ResolveCameraSamples(bool withDepth); // the latest image into the camera texture
    void DeletePending();

    // State and uniforms.
    void ApplyState(const PassState& state, bool mirrored);
    void ApplyFrameUniforms(const ShaderProgram& program, const Vector4& screen);
    void ApplyMaterial(const ShaderProgram& program, const Material* material, int firstUnit);

    // The frame's parts.
    void CollectLights(Engine& engine, const Vector3& cameraPosition);
    void DrawMeshes(Engine& engine);
    // Squared metres from the camera to the nearest point of a mesh's box in the world (0 inside it).
    [[nodiscard]] float NearestDistanceSquared(const Matrix4& model, const Vector3& min, const Vector3& max) const;
    void DrawSprites(Engine& engine, const Matrix4& view);
    // The finest mip level of a sprite's texture that a draw of the quad with these world corners can
    // sample on the camera target (0 when it comes near the eye).
    [[nodiscard]] int FinestLevelSampled(const std::array<Vector3, 4>& corners, const Sprite& sprite,
                                         const Matrix4& view) const;
    void DrawParticles(Engine& engine, const Matrix4& view);
    void DrawUi(Engine& engine, int width, int height);
    void DrawDynamic(const std::vector<DynamicVertex>& vertices, const std::vector<std::uint32_t>& indices,
                     const std::vector<DrawBatch>& batches, const Vector4& screen, bool uiPass);
    void BindTarget(const Target& target);

    // Custom-pass commands.
    bool Resolve(const RenderTargetIdentifier& id, Target& out);
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination, const Material* material,
              int pass);
    void UploadGlyphPages();

    ShaderLibrary _shaders;
    std::uint64_t _owner{0}; // GpuSlot owner id of this renderer
    std::vector<std::pair<GpuKind, std::array<std::uint32_t, 4>>> _pendingDeletes;

    GLuint _dynamicVao{0}, _dynamicVbo{0}, _dynamicIbo{0};
    GLuint _blitVao{0}, _blitVbo{0};
    std::unique_ptr<FramebufferCopy> _copy; // the resolve and the stretch to the screen
    Target _camera;                         // the camera's colour target of the frame
    SampleTarget _cameraSamples;            // the sprites' multisampled buffers of its size, when they have samples
    bool _latestInSamples{false};           // the samples hold drawing that the camera texture lacks
    int _maxSamples{1};                     // what the driver offers
    Target _scratch;                        // a copy of a blit's source when it is also the destination
    std::map<int, Target> _temporaries;     // by name id, this camera frame
    std::vector<Target> _freeTargets;       // released temporaries kept for reuse
    bool _warnedTemporary{false};

    FrameUniforms _frame;
    std::uint64_t _frameSerial{0}; // counts RenderFrame calls: which frame a program's frame uniforms are of
    Engine* _engine{nullptr};      // during RenderFrame

    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<GlyphAtlas> _atlas;
    std::unique_ptr<TextLayout> _textLayout;
    std::vector<GLuint> _glyphPages;                             // one R8 texture per atlas page
    std::map<std::string, std::shared_ptr<Texture>> _uiTextures; // UI pictures named by resource path

    // Scratch lists, reused every frame so that drawing allocates nothing once warmed up.
    struct LightCandidate {
        const Light* light;
        float outside; // metres from the camera to the light's sphere (0 inside it)
    };
    struct MeshItem {
        const MeshRenderer* renderer;
        Matrix4 model;
        float distance;    // squared metres from the camera to its box
        std::size_t order; // activation order, the tie-break
    };
    struct SpriteItem {
        const SpriteRenderer* renderer;
        float depth;       // metres in front of the camera, of the quad's centre
        std::size_t order; // activation order, the last tie-break
    };
    struct SystemItem {
        const ParticleSystem* system;
        float depth;
    };
    struct ParticleItem {
        const Particle* particle;
        float depth;
        std::size_t index; // in the system's list, the tie-break
    };
    std::vector<DynamicVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<DrawBatch> _batches;
    std::vector<int> _batchPages; // UI: per batch, the glyph page it samples, or -1 for a picture
    std::vector<std::pair<const ShaderProgram*, const ShaderProgram*>> _arrayVariants; // see ArrayVariant
    std::vector<LightCandidate> _lightItems;
    std::vector<MeshItem> _meshItems;
    std::vector<SpriteItem> _spriteItems;
    std::vector<SystemItem> _systemItems;
    std::vector<ParticleItem> _particleItems;
    std::vector<ui::UiElement> _uiElements;
    std::vector<std::uint8_t> _readRows;
    RenderStats _stats;
};

} // namespace engine
