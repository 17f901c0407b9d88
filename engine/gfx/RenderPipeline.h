#pragma once
// The frame's shape as seen by code that adds its own full-screen passes. For every camera, every frame:
//
//   opaque meshes -> [before opaques / after opaques] -> sprites, particles -> [after transparents]
//   -> [before post-processing] -> post-processing (a plain copy today) -> [after post-processing]
//   -> the UI, at full resolution, on the final image
//
// Features (RendererFeature) are added to the engine's pipeline once; each frame the pipeline asks every
// feature for its passes, runs each pass's OnCameraSetup, executes the passes at their injection point
// (stable in the order they were queued), and runs OnCameraCleanup after the camera's image is done.
//
// Passes do not call GL. They record commands (temporary targets, copies through a material, plain
// copies) into a CommandBuffer and hand it to the RenderContext, which the GL renderer executes and a
// test replaces with a recording one, so a pass can be checked on the null backend.
#include "engine/gfx/Material.h"
#include "engine/gfx/RenderTexture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;

enum class RenderPassEvent : int {
    BeforeRenderingOpaques = 100,
    AfterRenderingOpaques = 200,
    AfterRenderingTransparents = 300,    // after sprites and particles
    BeforeRenderingPostProcessing = 400, // the usual place for an effect over the whole camera image
    AfterRenderingPostProcessing = 500,
};

// "before post-processing" and the like: the injection points' names in logs and tools.
[[nodiscard]] std::string_view RenderPassEventName(RenderPassEvent event);

// A process-wide number for a property or target name ("_PixelBuffer"); the same name gives the same id.
[[nodiscard]] int PropertyToID(std::string_view name);
[[nodiscard]] const std::string& PropertyName(int id); // "" for an id never given out

// What a command reads or writes: the camera's colour target, a temporary target by name id, or a
// render texture the caller owns (which must outlive the command's execution).
struct RenderTargetIdentifier {
    enum class Kind : std::uint8_t { None, CameraTarget, Temporary, Texture };
    Kind kind{Kind::None};
    int nameId{0};
    RenderTexture* texture{nullptr};

    [[nodiscard]] static RenderTargetIdentifier CameraTarget() { return {Kind::CameraTarget, 0, nullptr}; }
    [[nodiscard]] static RenderTargetIdentifier Temporary(int nameId) { return {Kind::Temporary, nameId, nullptr}; }
    [[nodiscard]] static RenderTargetIdentifier Of(RenderTexture& texture) { return {Kind::Texture, 0, &texture}; }
    friend bool operator==(const RenderTargetIdentifier&, const RenderTargetIdentifier&) = default;
};

class CommandBuffer final {
public:
    enum class Op : std::uint8_t { GetTemporary, ReleaseTemporary, Blit };
    struct Command {
        Op op{Op::Blit};
        int nameId{0};                            // GetTemporary / ReleaseTemporary
        RenderTextureDescriptor descriptor;       // GetTemporary: size and filtering
        RenderTargetIdentifier source;            // Blit
        RenderTargetIdentifier destination;       // Blit
        std::shared_ptr<const Material> material; // Blit: null is a plain copy
        int pass{0};                              // Blit: the shader pass
    };

    explicit CommandBuffer(std::string name = {}) : _name(std::move(name)) {}

    // A target of this size under nameId until released (or the end of the camera's frame). The colour
    // format and depth follow the descriptor; a size below 1 becomes 1.
    void GetTemporaryRT(int nameId, const RenderTextureDescriptor& descriptor);
    void GetTemporaryRT(int nameId, RenderTextureDescriptor descriptor, FilterMode filter);
    void ReleaseTemporaryRT(int nameId);
    // Draws source over the whole destination: a plain copy samples with the source's filtering; through
    // a material, the source is "_MainTex" and the material's shader pass `pass` writes every pixel.
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination);
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
              std::shared_ptr<const Material> material, int pass = 0);
    void Clear() { _commands.clear(); }

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] const std::vector<Command>& Commands() const { return _commands; }

private:
    std::string _name;
    std::vector<Command> _commands;
};

// Executes command buffers on the frame being drawn.
class RenderContext {
public:
    virtual ~RenderContext() = default;
    virtual void ExecuteCommandBuffer(const CommandBuffer& buffer) = 0;
};

// Keeps a copy of every buffer it is given, for tests of passes without GL.
class RecordingRenderContext final : public RenderContext {
public:
    void ExecuteCommandBuffer(const CommandBuffer& buffer) override { executed.push_back(buffer); }
    std::vector<CommandBuffer> executed;
};

struct CameraData {
    Camera* camera{nullptr}; // null in a frame without a camera
    RenderTargetIdentifier colorTarget{RenderTargetIdentifier::CameraTarget()};
    RenderTextureDescriptor cameraTargetDescriptor; // the camera target's size and filtering
    [[nodiscard]] float Aspect() const {
        return cameraTargetDescriptor.height > 0
                   ? float(cameraTargetDescriptor.width) / float(cameraTargetDescriptor.height)
                   : 1.0f;
    }
};

struct RenderingData {
    CameraData cameraData;
};

class RenderPass {
public:
    virtual ~RenderPass() = default;

    RenderPassEvent renderPassEvent{RenderPassEvent::BeforeRenderingPostProcessing}; // where it runs

    // Before any pass of the camera runs: find targets, set material properties, get temporaries.
    virtual void OnCameraSetup(CommandBuffer& /*cmd*/, const RenderingData& /*data*/) {}
    virtual void Execute(RenderContext& context, const RenderingData& data) = 0;
    // After the camera's image is done: release temporaries.
    virtual void OnCameraCleanup(CommandBuffer& /*cmd*/) {}
};

// Receives the passes a feature wants this frame.
class RenderPassQueue final {
public:
    void EnqueuePass(RenderPass* pass); // null is ignored; the pass must live until the frame ends
    [[nodiscard]] const std::vector<RenderPass*>& Passes() const { return _passes; }
    void Clear() { _passes.clear(); }

private:
    std::vector<RenderPass*> _passes;
};

class RendererFeature {
public:
    virtual ~RendererFeature() = default;
    virtual void Create() = 0;                                                           // once, when added
    virtual void AddRenderPasses(RenderPassQueue& queue, const RenderingData& data) = 0; // every camera, every frame
    // The size of camera image this feature makes use of when the camera would be drawn at `full`: a
    // feature whose first step cuts the image down to fewer pixels answers that smaller size; the default
    // keeps every pixel.
    [[nodiscard]] virtual RenderTextureDescriptor CameraImageSize(const RenderTextureDescriptor& full) const {
        return full;
    }
    // Coverage samples per pixel for the sprites (the cards) when the camera would be drawn
    // at `full`: a feature that reduces the image to a few large pixels asks for several, so that the edge
    // of a card, which covers part of a pixel, shows as that share of its colour instead of all or
    // nothing. The default is one (no multisampling).
    [[nodiscard]] virtual int SpriteSamples(const RenderTextureDescriptor& /*full*/) const { return 1; }
};

class RenderPipeline final {
public:
    void AddFeature(std::shared_ptr<RendererFeature> feature); // runs its Create; the same feature twice is ignored
    void RemoveFeature(const RendererFeature* feature);
    [[nodiscard]] const std::vector<std::shared_ptr<RendererFeature>>& Features() const { return _features; }

    // The size to draw a camera at whose image would be `full`: the fewest rows any feature makes use of
    // (its columns with it), never more than `full` in either direction nor less than 1. A renderer draws
    // the camera at this size straight away, since a finer image would only be thrown away, and scales it
    // up to the screen without smoothing; the UI is still drawn at the screen's own size.
    [[nodiscard]] RenderTextureDescriptor CameraImageSize(const RenderTextureDescriptor& full) const;
    // The most sprite samples any feature asks for (at least 1). A renderer draws the sprites with as many
    // as its driver offers, up to that, over the opaque image, and averages them before anything else
    // reads the camera image.
    [[nodiscard]] int SpriteSamples(const RenderTextureDescriptor& full) const;

    // One camera's frame, as a renderer drives it: BeginCamera collects and sets up the passes; RunEvent
    // executes those due at an injection point (a pass whose event lies between two points runs at the
    // next one); EndCamera runs any still due and cleans every pass up. Setup and cleanup buffers go to
    // the same context.
    void BeginCamera(RenderContext& context, const RenderingData& data);
    void RunEvent(RenderContext& context, const RenderingData& data, RenderPassEvent event);
    void EndCamera(RenderContext& context, const RenderingData& data);
    [[nodiscard]] const std::vector<RenderPass*>& QueuedPasses() const { return _queue.Passes(); }

private:
    std::vector<std::shared_ptr<RendererFeature>> _features;
    RenderPassQueue _queue;
    std::vector<bool> _ran; // per queued pass: executed this camera frame
    // Reused every frame, so that a camera's frame takes no memory once they have grown.
    std::vector<std::shared_ptr<RendererFeature>> _featuresAsked; // the features being asked for passes
    std::vector<std::size_t> _due;                                // passes due at the current point
    CommandBuffer _setupCommands{"setup"};                        // what a pass's set-up records
    CommandBuffer _cleanupCommands{"cleanup"};                    // what a pass's clean-up records
};

} // namespace engine
