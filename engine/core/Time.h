#pragma once
// Frame times. The frame loop writes them at the start of every frame; everything else reads them.
#include <cstdint>

namespace engine {

class Time final {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;         // one physics step
    static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f; // a longer real frame is cut to this

    [[nodiscard]] float DeltaTime() const { return _inPhysicsStep ? FIXED_DELTA_TIME : _deltaTime; } // scaled
    [[nodiscard]] float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    [[nodiscard]] float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    [[nodiscard]] double ScaledTime() const { return _time; }           // scaled seconds since start
    [[nodiscard]] double UnscaledTime() const { return _unscaledTime; } // real seconds since start
    [[nodiscard]] std::uint64_t FrameCount() const { return _frameCount; }
    [[nodiscard]] bool InPhysicsStep() const { return _inPhysicsStep; }
    [[nodiscard]] int TargetFrameRate() const { return _targetFrameRate; } // -1: the platform default
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Called by the frame loop only.
    void BeginFrame(double realSeconds) {
        const float real = float(realSeconds);
        _unscaledDeltaTime = real;
        _deltaTime = (real > MAXIMUM_DELTA_TIME ? MAXIMUM_DELTA_TIME : real) * _timeScale;
        _time += _deltaTime;
        _unscaledTime += realSeconds;
        ++_frameCount;
    }
    void SetInPhysicsStep(bool inStep) { _inPhysicsStep = inStep; }

private:
    float _deltaTime{0};
    float _unscaledDeltaTime{0};
    float _timeScale{1};
    double _time{0};
    double _unscaledTime{0};
    std::uint64_t _frameCount{0};
    int _targetFrameRate{-1};
    bool _inPhysicsStep{false};
};

} // namespace engine
