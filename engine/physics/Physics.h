#pragma once
// The physics world: colliders, ray casts, trigger overlaps and rope-hung rigid bodies (placeholder until
// the physics library lands: the frame loop's entry point is fixed here).
namespace engine {

class Physics final {
public:
    void Step(float dt); // one fixed step: bodies, then trigger overlaps reported to components
};

} // namespace engine
