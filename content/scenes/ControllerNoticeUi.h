#pragma once
// The controller notice's screen (game/notices/ControllerNotice.h): a quiet plate at the top centre, over
// every other canvas, on an object that survives every scene change. Built once at start-up.
namespace engine {
class Scene;
}
namespace Vorlo::Notices {
class ControllerNotice;
}

namespace content {

Vorlo::Notices::ControllerNotice* BuildControllerNotice(engine::Scene& scene);

} // namespace content
