/*
 * Turns the public tween calls into records held by the current engine's TweenManager. A factory
 * creates a record, fills in its target, has the start value read and returns a handle; the
 * chained setters then look the record up again through that handle and adjust it. Setters and
 * queries on an unset or ended handle change nothing and return neutral values, so a chain still
 * works when no tween could be made. Sequences are records too, and their building calls pass
 * child handles on to the manager. Timing options must therefore be set before a tween joins a
 * sequence or first advances.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

#include <algorithm>

namespace engine {

using detail::NO_RECORD;
using detail::TweenKind;
using detail::TweenRecord;
using detail::TweenState;

float Evaluate(Ease ease, float t) {
    // Clamping first means the curves below only see values strictly between 0 and 1. Halfway,
    // InQuad gives 0.25 and OutQuad 0.75; Unset shares the OutQuad curve.
    if (!(t > 0.0f)) return 0.0f; // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::Unset:
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        const float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
        // The two halves meet in the middle: 16 * 0.5^5 is 0.5, and at t = 0.5 the second half has
        // u = -1, giving 0.5 * -1 + 1 = 0.5.
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        const float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u * u * u + 1.0f;
    }
    }
    return t;
}

namespace {

// The current engine's tweens; null with no engine, or once the engine has torn its tweens down.
TweenManager* TryManager() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->TryTweens() : nullptr;
}

// Used by calls that create tweens, build sequences or set the capacity, where a missing engine is
// worth an error. Queries, setters and kills go through TryManager and stay silent.
TweenManager* Manager() {
    TweenManager* m = TryManager();
    if (!m) Log::Error("no tween manager exists (create an Engine first); the tween does nothing");
    return m;
}

// The record of a running tween, or null for an unset or ended handle.
TweenRecord* Live(TweenHandle h) {
    if (!h.IsSet()) return nullptr;
    TweenManager* m = TryManager();
    TweenRecord* r = m ? m->Find(h) : nullptr;
    // Find can still return a record that has ended, which IsComplete depends on; the state check
    // keeps the setters from touching one.
    return r && r->state == TweenState::Active ? r : nullptr;
}

// Timing options of a nested tween are fixed when it joins its sequence.
bool TimingEditable(const TweenRecord& r, const char* option) {
    if (r.parent != NO_RECORD) {
        Log::Error("{} on a tween inside a sequence: set it before adding the tween", option);
        return false;
    }
    if (r.advanced) {
        Log::Error("{} has no effect on a tween that has begun", option);
        return false;
    }
    return true;
}

TweenHandle TransformTween(Transform& t, TweenKind kind, float duration, const Vector3& target) {
    TweenManager* m = Manager();
    if (!m) return {};
    // The transform's address serves as the target id, which is how KillTweensOf(object) finds
    // this tween. The start is read only after the transform and target are in the record.
    TweenRecord& r = m->Create(kind, &t, &t.Object(), duration);
    r.transform = &t;
    r.to = Vector4(target, 0);
    m->ReadStart(r);
    return m->HandleOf(r);
}

TweenHandle RotationTween(Transform& t, TweenKind kind, float duration, const Quaternion& target) {
    TweenManager* m = Manager();
    if (!m) return {};
    TweenRecord& r = m->Create(kind, &t, &t.Object(), duration);
    r.transform = &t;
    // Brings the target to unit length, so a caller's quaternion of length 2 still stands for the
    // same rotation.
    r.qTo = glm::normalize(target);
    m->ReadStart(r);
    return m->HandleOf(r);
}

TweenHandle ShakeTween(Transform& t, TweenKind kind, float duration, const Vector3& strength, int vibrato,
                       float randomness, bool fadeOut, ShakeRandomness mode) {
    TweenManager* m = Manager();
    if (!m) return {};
    TweenRecord& r = m->Create(kind, &t, &t.Object(), duration);
    r.transform = &t;
    r.shakeStrength = strength;
    // A negative vibrato counts as 0. A shake has no end value to store, so r.to is left alone.
    r.vibrato = std::max(0, vibrato);
    r.randomness = randomness;
    r.fadeOut = fadeOut;
    r.shakeMode = mode;
    m->ReadStart(r);
    return m->HandleOf(r);
}

// Takes plain bools so that one check serves the three To() overloads, whose std::function types
// differ.
bool CheckAccessors(bool getter, bool setter) {
    if (getter && setter) return true;
    Log::Error("To() needs both a getter and a setter; no tween was started");
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// TweenHandle

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // No timing check here: the ease can be changed while the tween is running or after it has
    // joined a sequence.
    if (TweenRecord* r = Live(*this)) r->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenRecord* r = Live(*this); r && TimingEditable(*r, "SetDelay")) {
        // Negative and NaN delays become 0. With a real delay, the start value already read by the
        // factory is dropped: a move with a 2 second delay starts from wherever the transform is
        // after those 2 seconds.
        r->delay = seconds > 0 ? seconds : 0.0f;
        if (r->delay > 0) r->startRead = false; // read when the delay has passed
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool realTime) {
    if (TweenRecord* r = Live(*this)) {
        if (r->parent != NO_RECORD)
            Log::Error("SetUnscaled on a tween inside a sequence: the sequence's time rules");
        else
            r->unscaled = realTime;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops) {
    if (TweenRecord* r = Live(*this); r && TimingEditable(*r, "SetLoops")) {
        // Any negative count is stored as -1, so -5 becomes -1, while 3 stays 3.
        r->loops = loops < 0 ? -1 : std::max(1, loops); // 0 plays once, like 1
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (TweenRecord* r = Live(*this)) {
        // Tests begun rather than TimingEditable, so a tween already in a sequence can still be
        // made relative until it begins.
        if (r->begun)
            Log::Error("SetRelative has no effect on a tween that has begun");
        else
            r->relative = relative;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // Replaces any earlier callback; on an ended handle the new one is discarded without being
    // called.
    if (TweenRecord* r = Live(*this)) r->onComplete = std::move(callback);
    return *this;
}

bool TweenHandle::IsActive() const {
    return Live(*this) != nullptr;
}

bool TweenHandle::IsComplete() const {
    if (!IsSet()) return false;
    TweenManager* m = TryManager();
    // Uses Find because Live hides ended records. Once the manager no longer finds the record this
    // answers false, so false does not mean that the tween is still running.
    const TweenRecord* r = m ? m->Find(*this) : nullptr;
    return r && r->state != TweenState::Active && r->completed;
}

float TweenHandle::Elapsed() const {
    const TweenRecord* r = Live(*this);
    // The record's clock includes the delay: with a delay of 2, a clock of 0.5 reports 0 and a
    // clock of 2.75 reports 0.75.
    return r ? float(std::max(0.0, r->elapsed - r->delay)) : 0.0f;
}

float TweenHandle::Duration() const {
    const TweenRecord* r = Live(*this);
    return r ? r->duration : 0.0f;
}

void TweenHandle::Kill(bool complete) {
    if (!IsSet()) return;
    if (TweenManager* m = TryManager()) m->Kill(*this, complete);
}

void TweenHandle::CompletionAwaiter::await_suspend(Task::Handle h) noexcept {
    wait.kind = WaitKind::Poll;
    // Waits for the tween to stop being active, so a killed tween, or an engine that has torn its
    // tweens down, also releases the awaiting task. Polling by handle avoids keeping a pointer to
    // the record.
    wait.poll = [](const void* self) { return !static_cast<const TweenHandle*>(self)->IsActive(); };
    wait.pollContext = &tween; // lives in the coroutine frame, beside the wait
    detail::SuspendOn(h, wait);
}

// ---------------------------------------------------------------------------------------------------------
// Sequence

Sequence::Sequence() {
    // With no manager _handle keeps its default value, and each later building call logs the error
    // again if there is still none.
    if (TweenManager* m = Manager()) {
        TweenRecord& r = m->Create(TweenKind::Sequence, nullptr, nullptr, 0);
        r.startRead = true; // nothing to read
        _handle = m->HandleOf(r);
    }
}

Sequence& Sequence::Append(TweenHandle tween) {
    if (TweenManager* m = Manager()) m->AddToSequence(_handle, tween, TweenManager::Place::Append);
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
    if (TweenManager* m = Manager()) m->AddToSequence(_handle, tween, TweenManager::Place::Join);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, TweenHandle tween) {
    // Only Insert passes a time; Append and Join differ from it and from each other just in the
    // Place they name.
    if (TweenManager* m = Manager()) m->AddToSequence(_handle, tween, TweenManager::Place::Insert, atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = Manager()) m->AddInterval(_handle, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenManager* m = Manager()) m->AddCallback(_handle, std::move(callback));
    return *this;
}

// ---------------------------------------------------------------------------------------------------------
// Factories

TweenHandle DOMove(Transform& t, const Vector3& worldTarget, float duration) {
    return TransformTween(t, TweenKind::Position, duration, worldTarget);
}

TweenHandle DOLocalMove(Transform& t, const Vector3& localTarget, float duration) {
    return TransformTween(t, TweenKind::LocalPosition, duration, localTarget);
}

TweenHandle DOScale(Transform& t, const Vector3& localScale, float duration) {
    return TransformTween(t, TweenKind::LocalScale, duration, localScale);
}

TweenHandle DORotate(Transform& t, const Vector3& worldEuler, float duration) {
    // Euler angles become a quaternion here, so both forms of rotation target share RotationTween;
    // world and local differ only in the kind.
    return RotationTween(t, TweenKind::Rotation, duration, EulerToQuaternion(worldEuler));
}

TweenHandle DORotateQuaternion(Transform& t, const Quaternion& world, float duration) {
    return RotationTween(t, TweenKind::Rotation, duration, world);
}

TweenHandle DOLocalRotate(Transform& t, const Vector3& localEuler, float duration) {
    return RotationTween(t, TweenKind::LocalRotation, duration, EulerToQuaternion(localEuler));
}

TweenHandle DOLocalRotateQuaternion(Transform& t, const Quaternion& local, float duration) {
    return RotationTween(t, TweenKind::LocalRotation, duration, local);
}

TweenHandle DOShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                            bool fadeOut, ShakeRandomness mode) {
    return ShakeTween(t, TweenKind::ShakePosition, duration, strength, vibrato, randomness, fadeOut, mode);
}

TweenHandle DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                            ShakeRandomness mode) {
    // A single strength applies to all three axes: 0.5 becomes (0.5, 0.5, 0.5).
    return ShakeTween(t, TweenKind::ShakePosition, duration, Vector3(strength), vibrato, randomness, fadeOut, mode);
}

TweenHandle DOShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                            bool fadeOut, ShakeRandomness mode) {
    return ShakeTween(t, TweenKind::ShakeRotation, duration, strength, vibrato, randomness, fadeOut, mode);
}

TweenHandle DOShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                            ShakeRandomness mode) {
    return ShakeTween(t, TweenKind::ShakeRotation, duration, Vector3(strength), vibrato, randomness, fadeOut, mode);
}

TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float target, float duration,
               const void* targetId, const Trackable* owner) {
    TweenManager* m = Manager();
    // The manager is checked first, so without an engine only that error is logged. Both failures
    // return an unset handle, on which further chained calls do nothing.
    if (!m || !CheckAccessors(bool(getter), bool(setter))) return {};
    TweenRecord& r = m->Create(TweenKind::Float, targetId, owner, duration);
    r.getFloat = std::move(getter);
    r.setFloat = std::move(setter);
    // A float tween uses only the x component of the shared four-component target.
    r.to.x = target;
    m->ReadStart(r);
    return m->HandleOf(r);
}

TweenHandle To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& target,
               float duration, const void* targetId, const Trackable* owner) {
    TweenManager* m = Manager();
    if (!m || !CheckAccessors(bool(getter), bool(setter))) return {};
    TweenRecord& r = m->Create(TweenKind::Vector, targetId, owner, duration);
    r.getVector = std::move(getter);
    r.setVector = std::move(setter);
    r.to = Vector4(target, 0);
    m->ReadStart(r);
    return m->HandleOf(r);
}

TweenHandle To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& target,
               float duration, const void* targetId, const Trackable* owner) {
    TweenManager* m = Manager();
    if (!m || !CheckAccessors(bool(getter), bool(setter))) return {};
    TweenRecord& r = m->Create(TweenKind::Colour, targetId, owner, duration);
    r.getColor = std::move(getter);
    r.setColor = std::move(setter);
    // Red, green, blue and alpha travel as x, y, z and w.
    r.to = Vector4(target.r, target.g, target.b, target.a);
    m->ReadStart(r);
    return m->HandleOf(r);
}

int KillTweensOf(const void* targetId, bool complete) {
    TweenManager* m = TryManager();
    return m ? m->KillTweensOf(targetId, complete) : 0;
}

int KillTweensOf(const SceneObject* object, bool complete) {
    TweenManager* m = TryManager();
    if (!m || !object) return 0;
    // Two ids are searched because transform tweens are filed under the transform's address, while
    // a To() tween may have been given the object itself as its targetId. The result is the sum of
    // both.
    return m->KillTweensOf(&object->GetTransform(), complete) + m->KillTweensOf(object, complete);
}

void KillAllTweens() {
    if (TweenManager* m = TryManager()) m->KillAll();
}

void SetTweenCapacity(int tweens, int sequences) {
    if (TweenManager* m = Manager()) m->SetCapacity(tweens, sequences);
}

} // namespace engine
