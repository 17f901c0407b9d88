#pragma once
// The tween library's public face (implementation: Tween.cpp, TweenManager.cpp).
//
//   engine::DOMove(card.GetTransform(), target, 0.2f).SetEase(engine::Ease::InOutQuint).OnComplete([] { ... });
//   co_await engine::DOLocalMove(holder, up, 0.2f).Completion();          // inside a frame task
//   engine::KillTweensOf(&holder);                                         // stops them where they stand
//
// A tween animates one value from a start value to a target over a duration with an easing curve
// (OutQuad when none is named). Every tween is bound to a target id (the Transform, renderer, group or other
// object it moves) so that all tweens of a target can be killed, and to an owner (the scene object or
// component that holds the value) whose destruction ends the tween quietly (no OnComplete; an awaiting task is
// released): the owner's handle is checked before every write, so a tween never reaches freed memory.
// Scaled tweens advance by the scaled frame step, real-time ones (SetUnscaled) by the real step, once a frame
// after the frame's tasks.
//
// When the start value is read: when the tween is created, so a tween started at once moves from where the
// value stands now, and a later change by someone else before the first advance is overwritten. Two
// exceptions, both because the value is expected to change before the tween begins: a tween with a delay
// reads it when the delay has passed, and a tween placed in a sequence reads it when the sequence first
// reaches it (so "move to A, then move to B" starts the second move at A). A sequence that loops replays its
// tweens from the start values they read the first time.
//
// Timing: a tween created before the frame's tween step (in OnUpdate or a task) takes its first step in that
// frame; one created during the step (in a callback) takes it on the next frame. A tween of duration 0 ends
// on its first step. Options (ease, delay, relative, loops) are meant to be set right after creation; the
// delay, the loops and SetRelative have no effect once the tween has begun.
//
// Binding your own component's value (a sprite's colour, an image's alpha, a canvas group's alpha, a
// material property) goes through To, with the component as both target id and owner:
//
//   engine::TweenHandle DOFade(CanvasGroup& g, float alpha, float duration) {
//       return engine::To([&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, alpha, duration,
//                         &g, &g);
//   }
//
// Capturing the component by reference is safe because the owner check ends the tween before a destroyed
// component could be touched; KillTweensOf(&g) then stops every tween of that group.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>

namespace engine {

class Transform;
class SceneObject;

// Standard Penner curves. Unset means "not named": tweens then use DEFAULT_EASE, sequences and shakes run
// linearly (an easing over a whole sequence or shake is only applied when one is named).
enum class Ease : std::uint8_t { Unset, Linear, InQuad, OutQuad, InQuart, InQuint, OutQuint, InOutQuint };
constexpr Ease DEFAULT_EASE = Ease::OutQuad;
[[nodiscard]] float Evaluate(Ease ease, float t); // t is clamped to [0, 1]; Unset evaluates as DEFAULT_EASE

// How a shake picks its next direction (see the shakes below).
enum class ShakeRandomness : std::uint8_t {
    Full,     // any direction in space within the randomness cone
    Harmonic, // stays in one plane, so the shake swings back and forth evenly
};

// A handle to a running tween or sequence: 8 bytes, copy freely. Setters return the handle so calls chain;
// a handle to a tween that has ended (completed or killed) does nothing and answers "not active".
class TweenHandle final {
public:
    TweenHandle() = default;
    TweenHandle(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);                    // waits first; the start value is read after it
    TweenHandle& SetUnscaled(bool realTime = true);          // advance by real time (runs at time scale 0)
    TweenHandle& SetLoops(int loops);                        // plays this many times, each from its start; -1: forever
    TweenHandle& SetRelative(bool relative = true);          // the target is an offset from the start value
    TweenHandle& OnComplete(std::function<void()> callback); // not called when killed

    [[nodiscard]] bool IsActive() const;   // still running (or waiting for its delay)
    [[nodiscard]] bool IsComplete() const; // reached its end (not killed); kept until its record is reused
    [[nodiscard]] float Elapsed() const;   // seconds played, delay excluded (0 once ended)
    [[nodiscard]] float Duration() const;  // one loop, without the delay (0 once ended)
    // Ends the tween. With complete, it first jumps to the end value and calls OnComplete; without, the value
    // stays where it stands. A tween inside a sequence is controlled by its sequence (log and ignore).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Awaitable in a frame task: resumes on the first frame after the tween ended, whether it completed, was
    // killed or lost its owner; a tween that has already ended does not suspend at all.
    struct CompletionAwaiter;
    [[nodiscard]] CompletionAwaiter Completion() const;

    [[nodiscard]] std::uint32_t Index() const { return _index; }
    [[nodiscard]] std::uint32_t Generation() const { return _generation; }
    [[nodiscard]] bool IsSet() const { return _generation != 0; } // was given a tween, running or not
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    std::uint32_t _index{0};
    std::uint32_t _generation{0}; // 0: no tween
};

// co_await handle.Completion(): the wait lives in the coroutine frame, so waiting allocates nothing.
struct TweenHandle::CompletionAwaiter {
    TweenHandle tween;
    WaitState wait{WaitKind::Poll};
    [[nodiscard]] bool await_ready() const noexcept { return !tween.IsActive(); }
    void await_suspend(Task::Handle h) noexcept;
    void await_resume() const noexcept {}
};
inline TweenHandle::CompletionAwaiter TweenHandle::Completion() const {
    return {*this};
}

// A sequence places tweens on one timeline: Append after everything so far, Join beside the last added item,
// Insert at a time. It starts on the next tween step; build it in one go, since items added after it began
// are refused (logged). Tweens put in a sequence are driven by it (their delay and loops count inside the
// sequence, their own easing still applies, and they count as active until the sequence ends); a sequence
// may hold other sequences. An easing set on the sequence bends the time of the whole timeline. Killing a
// target's tweens takes them out of the sequences they are in; the rest of the sequence plays on.
class Sequence final {
public:
    Sequence(); // a new, empty sequence
    explicit Sequence(TweenHandle handle) : _handle(handle) {}

    Sequence& Append(TweenHandle tween);
    Sequence& Join(TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& Insert(float atSeconds, TweenHandle tween);

    [[nodiscard]] TweenHandle& Handle() { return _handle; } // SetEase, SetLoops, OnComplete, Kill, Completion...
    [[nodiscard]] const TweenHandle& Handle() const { return _handle; }
    operator TweenHandle() const { return _handle; } // NOLINT: implicit, so a sequence nests or is stored as a handle

private:
    TweenHandle _handle;
};

// ---- factories: each starts a tween bound to the transform (target id) and its scene object (owner) ----
TweenHandle DOMove(Transform& t, const Vector3& worldTarget, float duration);
TweenHandle DOLocalMove(Transform& t, const Vector3& localTarget, float duration);
// Rotations turn the shortest way from the current rotation (350 to 10 degrees passes through 0). Euler
// targets are degrees in the engine's convention. Relative: the target is a turn applied after the start.
TweenHandle DORotate(Transform& t, const Vector3& worldEuler, float duration);
TweenHandle DORotateQuaternion(Transform& t, const Quaternion& world, float duration);
TweenHandle DOLocalRotate(Transform& t, const Vector3& localEuler, float duration);
TweenHandle DOLocalRotateQuaternion(Transform& t, const Quaternion& local, float duration);
TweenHandle DOScale(Transform& t, const Vector3& localScale, float duration);

// Shakes of the local position or local rotation: the value trembles around where it stood when the shake
// began and is set back exactly there at the end (or when completed early). strength is the largest offset
// per axis (metres, or degrees for rotation); vibrato the shakes per second (duration x vibrato shakes, at
// least two); randomness (0 to 180 degrees) how far each shake's direction may stray from the opposite of the
// previous one; fadeOut shrinks the shakes to nothing over the duration. Directions come from the engine's
// seeded generators, so a seeded run shakes the same way every time.
TweenHandle DOShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
TweenHandle DOShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                            bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
TweenHandle DOShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
TweenHandle DOShakeRotation(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                            bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);

// Any value through a getter and a setter, bound to a target id and to the object whose destruction ends it
// (a SceneObject or a Component; null for values that live outside scenes). The getter is called once, for
// the start value; the setter on every step.
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float target, float duration,
               const void* targetId, const Trackable* owner);
TweenHandle To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& target,
               float duration, const void* targetId, const Trackable* owner);
TweenHandle To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& target,
               float duration, const void* targetId, const Trackable* owner);

// Kills every running tween bound to the target id (those inside sequences too) and returns how many. Without
// complete the values stay where they stand and no OnComplete is called; with it, each jumps to its end and
// calls back. A null target id kills nothing.
int KillTweensOf(const void* targetId, bool complete = false);
// For an object: the tweens of its transform and those bound to the object itself (so passing the object
// where its transform was meant still stops its moves).
int KillTweensOf(const SceneObject* object, bool complete = false);
void KillAllTweens(); // every running tween and sequence stops where it stands
// Reserves room for this many tweens and sequences; more still work, the pool grows.
void SetTweenCapacity(int tweens, int sequences);

} // namespace engine
