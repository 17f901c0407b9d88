#pragma once
// The pooled record behind every tween and sequence (internal to engine/tween). Records are recycled, never
// freed while the manager lives: a recycled record keeps the capacity of its vectors, so a running tween
// costs no allocation per frame.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::detail {

enum class TweenKind : std::uint8_t {
    Float,    // through getFloat / setFloat
    Vector,   // through getVector / setVector
    Colour,   // through getColor / setColor
    Position, // the transform's world position
    LocalPosition,
    Rotation, // world rotation, quaternions, shortest way
    LocalRotation,
    LocalScale,
    ShakePosition, // local position around its rest
    ShakeRotation, // local rotation around its rest
    Sequence,
};

enum class TweenState : std::uint8_t {
    Free,   // on the free list
    Active, // running, waiting for its delay, or held by a running sequence
    Ended,  // completed or killed; recycled by the next sweep (with its sequence, when nested)
};

constexpr std::uint32_t NO_RECORD = 0xffffffffu;

// One place on a sequence's timeline: a tween or sequence record, or a callback.
struct SequenceItem {
    float position{0};               // seconds from the start of the sequence (its delay excluded)
    std::uint32_t record{NO_RECORD}; // NO_RECORD: a callback item
    std::function<void()> callback;
    bool fired{false}; // the callback ran in this loop of the sequence
};

struct TweenRecord {
    // ---- identity ----
    std::uint32_t index{0};      // position in the manager's pool
    std::uint32_t generation{0}; // serial of the tween held now (or last held, once free)
    TweenState state{TweenState::Free};
    TweenKind kind{TweenKind::Float};
    bool completed{false};  // the tween reached its end (not killed)
    bool completing{false}; // inside its own completion: a Kill from its callback is ignored

    // ---- binding ----
    const void* targetId{nullptr};
    Handle<Trackable> owner;         // unset: a value outside any scene
    Transform* transform{nullptr};   // for the transform kinds; alive while the owner is
    std::uint32_t parent{NO_RECORD}; // the sequence that drives this record

    // ---- timing ----
    float duration{0}; // one loop
    float delay{0};
    int loops{1}; // -1: forever
    Ease ease{Ease::Unset};
    bool unscaled{false};
    bool relative{false};
    bool begun{false};     // the delay has passed and the start value was taken
    bool startRead{false}; // the start value is held in from / qFrom
    bool finished{false};  // nested: reached its end in the sequence's current loop
    bool advanced{false};  // has been stepped at least once (a sequence then refuses items)
    double elapsed{0};     // seconds since creation, delay included; nested: sequence-local time
    int loopsDone{0};      // completed loops (sequences use it to notice a wrap)

    // ---- values ----
    Vector4 from{0}, to{0}; // float in x, Vector3 in xyz, colour in xyzw; shakes: rest in xyz
    Quaternion qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vector3()> getVector;
    std::function<void(const Vector3&)> setVector;
    std::function<Color()> getColor;
    std::function<void(const Color&)> setColor;

    // ---- shakes ----
    Vector3 shakeStrength{0};
    int vibrato{10};
    float randomness{90};
    bool fadeOut{true};
    ShakeRandomness shakeMode{ShakeRandomness::Full};
    std::vector<Vector3> shakePath; // offsets to pass through; the last one is zero (rest)

    // ---- sequences ----
    std::vector<SequenceItem> items; // sorted by position (stable)
    float lastAddedPosition{0};      // where Join puts the next item

    std::function<void()> onComplete;
};

} // namespace engine::detail
