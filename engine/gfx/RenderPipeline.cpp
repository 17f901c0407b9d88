/*
 * Records commands for full-screen passes and decides when each pass runs. A renderer calls
 * BeginCamera, then RunEvent with rising events, then EndCamera; the three share the queue and a
 * parallel list of flags, matched by index, that keeps a pass from executing twice. A
 * CommandBuffer only stores its commands; they take effect when a RenderContext is given the
 * buffer. Names become small integers through one process-wide table.
 */
#include "engine/gfx/RenderPipeline.h"

#include "engine/core/Log.h"
#include "engine/core/StableSort.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace engine {
namespace {

struct PropertyIds {
    std::unordered_map<std::string, int> ids;
    // An id is an index into this list, so the placeholder makes the first real id 1 and also
    // serves as the answer for unknown ids.
    std::vector<std::string> names{""}; // id 0 is never given out
};

PropertyIds& Ids() {
    static PropertyIds* ids = new PropertyIds; // never destroyed: statics may ask during exit
    return *ids;
}

} // namespace

std::string_view RenderPassEventName(RenderPassEvent event) {
    switch (event) {
    case RenderPassEvent::BeforeRenderingOpaques:
        return "before opaques";
    case RenderPassEvent::AfterRenderingOpaques:
        return "after opaques";
    case RenderPassEvent::AfterRenderingTransparents:
        return "after transparents";
    case RenderPassEvent::BeforeRenderingPostProcessing:
        return "before post-processing";
    case RenderPassEvent::AfterRenderingPostProcessing:
        return "after post-processing";
    }
    // Reached by offset events, such as 350, that equal none of the named points.
    return "unknown";
}

int PropertyToID(std::string_view name) {
    PropertyIds& p = Ids();
    std::string key(name);
    if (auto it = p.ids.find(key); it != p.ids.end()) return it->second;
    const int id = int(p.names.size());
    p.names.push_back(key);
    p.ids.emplace(std::move(key), id);
    return id;
}

const std::string& PropertyName(int id) {
    PropertyIds& p = Ids();
    return id > 0 && id < int(p.names.size()) ? p.names[std::size_t(id)] : p.names[0];
}

void CommandBuffer::GetTemporaryRT(int nameId, const RenderTextureDescriptor& descriptor) {
    Command c;
    c.op = Op::GetTemporary;
    c.nameId = nameId;
    c.descriptor = descriptor;
    c.descriptor.width = std::max(1, c.descriptor.width);
    c.descriptor.height = std::max(1, c.descriptor.height);
    _commands.push_back(std::move(c));
}

// The descriptor is taken by value, so the filter is changed on a copy and the caller's stays as
// it was.
void CommandBuffer::GetTemporaryRT(int nameId, RenderTextureDescriptor descriptor, FilterMode filter) {
    descriptor.filter = filter;
    GetTemporaryRT(nameId, descriptor);
}

void CommandBuffer::ReleaseTemporaryRT(int nameId) {
    Command c;
    c.op = Op::ReleaseTemporary;
    c.nameId = nameId;
    _commands.push_back(std::move(c));
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination) {
    Blit(source, destination, nullptr, 0);
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
                         std::shared_ptr<const Material> material, int pass) {
    Command c;
    c.op = Op::Blit;
    c.source = source;
    c.destination = destination;
    c.material = std::move(material);
    c.pass = pass;
    _commands.push_back(std::move(c));
}

void RenderPassQueue::EnqueuePass(RenderPass* pass) {
    if (pass) _passes.push_back(pass);
}

void RenderPipeline::AddFeature(std::shared_ptr<RendererFeature> feature) {
    if (!feature) {
        Log::Warning("a null renderer feature was not added to the render pipeline");
        return;
    }
    // Checked before Create, so adding a feature that is already present does not run its set-up
    // again.
    if (std::find(_features.begin(), _features.end(), feature) != _features.end()) return;
    feature->Create();
    _features.push_back(std::move(feature));
}

void RenderPipeline::RemoveFeature(const RendererFeature* feature) {
    std::erase_if(_features, [feature](const auto& f) { return f.get() == feature; });
}

RenderTextureDescriptor RenderPipeline::CameraImageSize(const RenderTextureDescriptor& full) const {
    RenderTextureDescriptor smallest = full;
    for (const auto& f : _features) {
        const RenderTextureDescriptor asked = f->CameraImageSize(full);
        // Only heights are compared, and the winner brings its own width. Between 640 x 360 and
        // 320 x 400 the first wins, though the second is narrower; on equal heights the earlier
        // answer stays.
        if (asked.height < smallest.height) smallest = asked;
    }
    // The inner max keeps the clamp's bounds in order when the full size is 0. Filter and depth
    // are then taken from the full descriptor, whatever the feature answered.
    smallest.width = std::clamp(smallest.width, 1, std::max(1, full.width));
    smallest.height = std::clamp(smallest.height, 1, std::max(1, full.height));
    smallest.filter = full.filter;
    smallest.depth = full.depth;
    return smallest;
}

int RenderPipeline::SpriteSamples(const RenderTextureDescriptor& full) const {
    int samples = 1;
    for (const auto& f : _features)
        samples = std::max(samples, f->SpriteSamples(full));
    return samples;
}

void RenderPipeline::BeginCamera(RenderContext& context, const RenderingData& data) {
    _queue.Clear();
    // A feature may remove itself or add another while it is asked; walk a copy (kept, so that a frame
    // takes no memory once the lists have grown).
    _featuresAsked.assign(_features.begin(), _features.end());
    for (const auto& f : _featuresAsked)
        f->AddRenderPasses(_queue, data);
    // Drops the extra shared references but keeps the capacity for the next camera.
    _featuresAsked.clear();
    // The flags are sized once every feature has queued its passes, and before any set-up runs.
    // All set-ups finish before the first Execute.
    _ran.assign(_queue.Passes().size(), false);
    for (RenderPass* pass : _queue.Passes()) {
        _setupCommands.Clear();
        pass->OnCameraSetup(_setupCommands, data);
        if (!_setupCommands.Commands().empty()) context.ExecuteCommandBuffer(_setupCommands);
    }
}

void RenderPipeline::RunEvent(RenderContext& context, const RenderingData& data, RenderPassEvent event) {
    // A pass whose event lies between two injection points (an offset from one) runs at the next point;
    // passes of one point run in event order, then in the order queued.
    std::vector<std::size_t>& due = _due;
    due.clear();
    // The comparison picks up whatever earlier points left behind: a pass at 250 is passed over at
    // 200 and runs at 300.
    for (std::size_t i = 0; i < _queue.Passes().size(); ++i)
        if (!_ran[i] && int(_queue.Passes()[i]->renderPassEvent) <= int(event)) due.push_back(i);
    // Sorting indices leaves the queue and its flags aligned. Passes queued with events 400, 350,
    // 400 and due at 400 run as second, first, third.
    StableSortInPlace(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        return int(_queue.Passes()[a]->renderPassEvent) < int(_queue.Passes()[b]->renderPassEvent);
    });
    for (std::size_t i : due) {
        _ran[i] = true;
        _queue.Passes()[i]->Execute(context, data);
    }
}

void RenderPipeline::EndCamera(RenderContext& context, const RenderingData& data) {
    // The largest int makes every pass that has not run due, so none reaches its cleanup without
    // having been executed.
    RunEvent(context, data, RenderPassEvent(std::numeric_limits<int>::max())); // any pass past the last point
    for (RenderPass* pass : _queue.Passes()) {
        _cleanupCommands.Clear();
        pass->OnCameraCleanup(_cleanupCommands);
        if (!_cleanupCommands.Commands().empty()) context.ExecuteCommandBuffer(_cleanupCommands);
    }
    // The queue holds plain pointers that are good only for this frame, so they are dropped here.
    _queue.Clear();
}

} // namespace engine
