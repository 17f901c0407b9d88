#pragma once
// Owns every running tween and sequence and advances them once a frame (placeholder until the tween
// library lands: the frame loop's entry points are fixed here).
namespace engine {

class TweenManager final {
public:
    void Advance(float scaledDelta, float realDelta); // called by the frame loop after the frame's tasks
    void KillAll();                                   // every running tween stops where it stands
};

} // namespace engine
