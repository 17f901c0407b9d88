/*
 * Keeps tweens and sequences as records in a chunked pool and moves them forward on each call of
 * Advance. Step takes a top-level record past its delay, Begin fixes its start and target, Render
 * turns the played time into an eased fraction, and Apply writes the value. A sequence renders
 * through RenderTimeline, which positions its items through GotoNested, so nested records get no
 * time from Advance directly. Ending a record just marks it Ended; Sweep recycles it after the
 * stepping loop, so references held across callbacks stay valid.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

using detail::NO_RECORD;
using detail::SequenceItem;
using detail::TweenKind;
using detail::TweenRecord;
using detail::TweenState;

namespace {

// Generations come from one process-wide serial, so a handle kept from an earlier engine (a previous test)
// never matches a record of a later one.
std::uint32_t g_serial = 0;

// Serials rise by one per created record, which also lets KillTweensOf tell older records from
// those started while it runs.
std::uint32_t NextSerial() {
    if (++g_serial == 0) g_serial = 1; // 0 means "no tween"
    return g_serial;
}

// Float frame steps add up with rounding: 12 steps of 1/60 s must end a 0.2 s tween on the twelfth.
constexpr double END_TOLERANCE = 1e-5;

bool IsShake(TweenKind k) {
    return k == TweenKind::ShakePosition || k == TweenKind::ShakeRotation;
}

// A sequence or shake without a named ease gets t back unchanged: t = 0.5 stays 0.5, where a plain
// tween on the default OutQuad is already at 0.75.
float EaseOf(const TweenRecord& r, float t) {
    if (r.ease == Ease::Unset && (r.kind == TweenKind::Sequence || IsShake(r.kind))) return t;
    return Evaluate(r.ease, t);
}

Vector4 Mix(const Vector4& a, const Vector4& b, float e) {
    if (e >= 1.0f) return b; // the end value exactly, not a + (b - a)
    return a + (b - a) * e;
}

// Calls a stored callback without copying it, and puts it back unless the callback replaced it.
void Invoke(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> call = std::move(slot);
    // A moved-from std::function has unspecified content, so the slot is emptied explicitly. The
    // test after the call can then tell whether the callback stored a new one; if not, the old one
    // goes back, since a looping sequence calls it again.
    slot = nullptr;
    call();
    if (!slot) slot = std::move(call);
}

} // namespace

TweenManager::TweenManager() = default;

// Destroying _chunks needs the complete TweenRecord type, which this file includes.
TweenManager::~TweenManager() = default;

// Chunks are never moved or shrunk, so a reference from here survives Grow, even when a callback
// creates tweens in the middle of a step.
TweenRecord& TweenManager::At(std::uint32_t index) const {
    assert(index < _poolSize);
    return _chunks[index / CHUNK][index % CHUNK];
}

void TweenManager::Grow() {
    const auto base = std::uint32_t(_poolSize);
    _chunks.push_back(std::make_unique<TweenRecord[]>(CHUNK));
    // Raised before the loop below, because At asserts that the index lies within the pool size.
    _poolSize += CHUNK;
    // Lowest index on top, so a fresh pool hands records out in order.
    for (std::uint32_t i = CHUNK; i-- > 0;) {
        At(base + i).index = base + i;
        _free.push_back(base + i);
    }
}

// Grows by whole chunks until the pool holds the sum of both numbers, since tweens and sequences
// share the same records. A smaller request than the present size shrinks nothing.
void TweenManager::SetCapacity(int tweens, int sequences) {
    if (tweens < 0 || sequences < 0) {
        Log::Error("tween capacity cannot be negative ({} tweens, {} sequences)", tweens, sequences);
        return;
    }
    const auto total = std::size_t(tweens) + std::size_t(sequences);
    _free.reserve(total + CHUNK);
    while (_poolSize < total)
        Grow();
    _active.reserve(total);
    _pending.reserve(total);
}

// Scans the whole pool, so nested records and those still waiting for their delay are counted too.
int TweenManager::RunningCount() const {
    int n = 0;
    for (std::uint32_t i = 0; i < _poolSize; ++i)
        n += At(i).state == TweenState::Active ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// Creation and lookup

TweenRecord& TweenManager::Create(TweenKind kind, const void* targetId, const Trackable* owner, float duration) {
    if (_free.empty()) Grow();
    const std::uint32_t index = _free.back();
    _free.pop_back();
    TweenRecord& r = At(index);
    assert(r.state == TweenState::Free);

    // Reset every field but the vectors' storage, which a recycled record keeps.
    r.generation = NextSerial();
    r.state = TweenState::Active;
    r.kind = kind;
    r.completed = false;
    r.targetId = targetId;
    // An unset owner handle means "no owner", which OwnerAlive treats as alive; a handle that is
    // set but resolves to null means the owner was destroyed.
    r.owner = owner ? Handle<Trackable>(const_cast<Trackable*>(owner)) : Handle<Trackable>();
    r.transform = nullptr;
    r.parent = NO_RECORD;
    if (!(duration >= 0)) { // negative or NaN
        Log::Error("a tween was given the duration {}; it ends on its first step", duration);
        duration = 0;
    }
    r.duration = duration;
    r.delay = 0;
    r.loops = 1;
    r.ease = Ease::Unset;
    r.unscaled = false;
    r.relative = false;
    r.begun = false;
    r.startRead = false;
    r.finished = false;
    r.advanced = false;
    r.elapsed = 0;
    r.loopsDone = 0;
    r.from = r.to = Vector4(0);
    r.qFrom = r.qTo = Quaternion(1, 0, 0, 0);
    r.shakeStrength = Vector3(0);
    r.vibrato = 10;
    r.randomness = 90;
    r.fadeOut = true;
    r.shakeMode = ShakeRandomness::Full;
    r.shakePath.clear();
    r.items.clear();
    r.lastAddedPosition = 0;

    (_advancing ? _pending : _active).push_back(index);
    return r;
}

// Release leaves the generation alone, so a handle still finds its ended record until Create
// reuses the slot. Callers must therefore check the state and not just the pointer.
TweenRecord* TweenManager::Find(TweenHandle handle) {
    if (!handle.IsSet() || handle.Index() >= _poolSize) return nullptr;
    TweenRecord& r = At(handle.Index());
    return r.generation == handle.Generation() ? &r : nullptr;
}

TweenHandle TweenManager::HandleOf(const TweenRecord& r) const {
    return {r.index, r.generation};
}

bool TweenManager::OwnerAlive(const TweenRecord& r) const {
    return !r.owner.IsSet() || r.owner.Get() != nullptr;
}

// Reads through the transform or getter without checking the owner; Step, GotoNested and
// CompleteNow check it before they reach this through Begin. A missing getter counts as zero or a
// default colour.
void TweenManager::ReadStart(TweenRecord& r) {
    r.startRead = true;
    switch (r.kind) {
    case TweenKind::Float:
        r.from.x = r.getFloat ? r.getFloat() : 0.0f;
        break;
    case TweenKind::Vector:
        r.from = Vector4(r.getVector ? r.getVector() : Vector3(0), 0);
        break;
    case TweenKind::Colour: {
        const Color c = r.getColor ? r.getColor() : Color();
        r.from = Vector4(c.r, c.g, c.b, c.a);
        break;
    }
    case TweenKind::Position:
        r.from = Vector4(r.transform->Position(), 0);
        break;
    case TweenKind::LocalPosition:
    case TweenKind::ShakePosition:
        r.from = Vector4(r.transform->LocalPosition(), 0);
        break;
    case TweenKind::LocalScale:
        r.from = Vector4(r.transform->LocalScale(), 0);
        break;
    case TweenKind::Rotation:
        r.qFrom = r.transform->Rotation();
        break;
    case TweenKind::LocalRotation:
    case TweenKind::ShakeRotation:
        r.qFrom = r.transform->LocalRotation();
        break;
    case TweenKind::Sequence:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Sequences

TweenRecord* TweenManager::EditableSequence(TweenHandle sequence, const char* operation) {
    TweenRecord* s = Find(sequence);
    if (!s || s->state != TweenState::Active || s->kind != TweenKind::Sequence) {
        Log::Error("Sequence::{}: the sequence has ended or is not a sequence", operation);
        return nullptr;
    }
    // Tests advanced and not begun, so a sequence with a delay is closed from its first step, even
    // while the delay is still running.
    if (s->advanced) {
        Log::Error("Sequence::{}: the sequence is already playing; build it before its first step", operation);
        return nullptr;
    }
    if (s->parent != NO_RECORD) {
        // Its length is already laid out in the outer sequence.
        Log::Error("Sequence::{}: the sequence is inside another one; build it before nesting it", operation);
        return nullptr;
    }
    return s;
}

// The delay counts once and the duration once per loop: delay 0.5, duration 0.2 and 3 loops give
// 1.1 seconds. Endless loops give -1, which callers must handle apart.
double TweenManager::FullDuration(const TweenRecord& r) const {
    if (r.loops < 0) return -1;
    return double(r.delay) + double(r.duration) * r.loops;
}

// Checks everything before changing anything, so a refused tween keeps running on its own. An
// accepted one gets a parent, which makes Advance skip it and Sweep drop it from the top-level
// list.
void TweenManager::AddToSequence(TweenHandle sequence, TweenHandle tween, Place place, float atSeconds) {
    TweenRecord* s = EditableSequence(sequence, place == Place::Append ? "Append"
                                                : place == Place::Join ? "Join"
                                                                       : "Insert");
    if (!s) return;
    TweenRecord* t = Find(tween);
    if (!t || t->state != TweenState::Active) {
        Log::Error("a tween that has ended cannot be added to a sequence");
        return;
    }
    if (t->parent != NO_RECORD) {
        Log::Error("a tween can be in one sequence only");
        return;
    }
    if (t->advanced) {
        Log::Error("a tween that has already begun playing cannot be added to a sequence");
        return;
    }
    // An endless tween has no length that the timeline could be extended by.
    if (t->loops < 0) {
        Log::Error("a tween that loops forever cannot be added to a sequence");
        return;
    }
    for (std::uint32_t p = s->index; p != NO_RECORD; p = At(p).parent) {
        if (p == t->index) {
            Log::Error("a sequence cannot contain itself");
            return;
        }
    }
    float position = 0;
    switch (place) {
    case Place::Append:
        position = s->duration;
        break;
    // Starts together with the last added item: after appending a 0.2 s tween to an empty
    // sequence, a joined 0.5 s tween also sits at 0, the length becomes 0.5 and the next Append
    // lands at 0.5.
    case Place::Join:
        position = s->lastAddedPosition;
        break;
    case Place::Insert:
        // With the arguments in this order, a NaN time becomes 0 just as a negative one does.
        position = std::max(0.0f, atSeconds);
        break;
    }
    t->parent = s->index;
    // Drops any value read at creation; Begin reads it again when the timeline gets there, so a
    // second move starts where the first one ended.
    t->startRead = false; // read when the sequence reaches it
    // Keeps the items sorted by position, and upper_bound puts a new item behind those at the same
    // position, so equal times play in the order they were added.
    const auto pos = std::upper_bound(s->items.begin(), s->items.end(), position,
                                      [](float p, const SequenceItem& item) { return p < item.position; });
    s->items.insert(pos, SequenceItem{position, t->index, nullptr, false});
    s->duration = std::max(s->duration, float(position + FullDuration(*t)));
    s->lastAddedPosition = position;
}

void TweenManager::AddInterval(TweenHandle sequence, float seconds) {
    TweenRecord* s = EditableSequence(sequence, "AppendInterval");
    if (!s) return;
    // The interval counts as the last added item, so a Join after it starts where the interval
    // starts, not where it ends.
    s->lastAddedPosition = s->duration;
    s->duration += std::max(0.0f, seconds);
}

void TweenManager::AddCallback(TweenHandle sequence, std::function<void()> callback) {
    TweenRecord* s = EditableSequence(sequence, "AppendCallback");
    if (!s) return;
    s->lastAddedPosition = s->duration;
    // Appending at the back keeps the list sorted, because the sequence's length is never less
    // than the position of an item in it.
    s->items.push_back(SequenceItem{s->duration, NO_RECORD, std::move(callback), false});
}

// ---------------------------------------------------------------------------------------------------------
// Stepping

void TweenManager::Advance(float scaledDelta, float realDelta) {
    assert(!_advancing && "TweenManager::Advance is not re-entrant");
    _advancing = true;
    // A negative or NaN step becomes 0, yet the records are still stepped, so a tween of duration
    // 0 ends even while time stands still.
    const double scaled = scaledDelta > 0 ? scaledDelta : 0.0;
    const double real = realDelta > 0 ? realDelta : 0.0;
    // Indexing, not iterators: a callback may grow the lists (SetCapacity); new records go to _pending.
    for (std::size_t i = 0; i < _active.size(); ++i) {
        TweenRecord& r = At(_active[i]);
        // Nested records are driven by their sequence; stepping them here as well would move them
        // twice.
        if (r.state != TweenState::Active || r.parent != NO_RECORD) continue;
        Step(r, r.unscaled ? real : scaled);
    }
    // Cleared before the sweep; from here on, new records go straight into _active again.
    _advancing = false;
    Sweep();
}

void TweenManager::Step(TweenRecord& r, double dt) {
    if (!OwnerAlive(r)) {
        EndQuietly(r);
        return;
    }
    r.advanced = true;
    // Elapsed time includes the delay, so the overshoot is not lost: with a delay of 0.5, reaching
    // 0.6 plays the first 0.1 at once.
    r.elapsed += dt;
    const double played = r.elapsed - r.delay;
    if (played < 0) return;
    if (!r.begun) Begin(r);
    if (Render(r, played)) Finish(r);
}

// Runs once in a record's life. ResetLoop leaves begun set, so later loops reuse the same start, a
// relative offset is not added twice and a shake keeps its path.
void TweenManager::Begin(TweenRecord& r) {
    r.begun = true;
    if (!r.startRead) ReadStart(r);
    switch (r.kind) {
    case TweenKind::Float:
    case TweenKind::Vector:
    case TweenKind::Colour:
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::LocalScale:
        if (r.relative) r.to += r.from;
        break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation:
        if (r.relative) r.qTo = glm::normalize(r.qFrom * r.qTo);
        break;
    case TweenKind::ShakePosition:
    case TweenKind::ShakeRotation:
        BuildShakePath(r);
        break;
    case TweenKind::Sequence:
        break;
    }
}

// Shows the record at the given time after its delay and returns true when it has reached its end.
// It does not end the record itself: Step then calls Finish, while GotoNested just marks it
// finished so that it can play again.
bool TweenManager::Render(TweenRecord& r, double played) {
    const double loop = r.duration;
    const double full = FullDuration(r) - r.delay; // -1 - delay when looping forever
    const bool forever = r.loops < 0;
    // A zero-length loop repeated forever would never end; it ends on its first step like any zero tween.
    const bool atEnd = (!forever && played >= full - END_TOLERANCE) || (forever && loop <= END_TOLERANCE);

    if (r.kind != TweenKind::Sequence) {
        if (atEnd) {
            Apply(r, 1.0f);
            return true;
        }
        // floor and a product rather than fmod, whose cost grows with the number of loops played.
        const double loops = std::floor(played / loop);
        // The loop length cannot be 0 here, as that case counted as the end above. With duration
        // 0.2, 3 loops and 0.5 s played, two loops are done and the fraction is (0.5 - 0.4) / 0.2
        // = 0.5.
        Apply(r, EaseOf(r, float((played - loops * loop) / loop)));
        return false;
    }

    // A sequence finishes every loop it passed (callbacks, nested completions) before it starts the next.
    const int lastLoop = forever ? std::numeric_limits<int>::max() : std::max(0, r.loops - 1);
    // After a long frame, a 1 s sequence with 3 loops at 2.5 s gets index 2: the loop below plays
    // two full rounds, then the timeline is shown at 0.5. Taking the minimum first keeps the
    // conversion to int in range.
    int loopIndex = atEnd || loop <= 0 ? lastLoop : int(std::min(played / loop, double(lastLoop)));
    // Without this, a zero-length endless sequence would try to catch up to the largest int.
    if (atEnd && forever) loopIndex = r.loopsDone; // ends within the loop it is in
    while (r.loopsDone < loopIndex && r.state == TweenState::Active) {
        RenderTimeline(r, loop);
        ResetLoop(r);
        ++r.loopsDone;
    }
    if (r.state != TweenState::Active) return false; // a callback killed it
    RenderTimeline(r, atEnd ? loop : played - double(loopIndex) * loop);
    // The state is checked again because a callback in this last stretch may have killed the
    // sequence, and then OnComplete must not be called.
    return atEnd && r.state == TweenState::Active;
}

void TweenManager::RenderTimeline(TweenRecord& seq, double loopTime) {
    const double length = seq.duration;
    // An ease on the sequence bends the time its items see: with InQuad and length 2, loop time 1
    // becomes 0.25 * 2 = 0.5. An empty length skips the division, and callbacks at 0 still fire.
    const double t = length > 0 ? double(EaseOf(seq, float(loopTime / length))) * length : loopTime;
    // Items cannot be added once the sequence plays, so the list is stable; records are looked up afresh
    // after every callback.
    for (std::size_t i = 0; i < seq.items.size() && seq.state == TweenState::Active; ++i) {
        SequenceItem& item = seq.items[i];
        if (item.record == NO_RECORD) {
            if (!item.fired && t >= item.position - END_TOLERANCE) {
                item.fired = true;
                Invoke(item.callback);
            }
            continue;
        }
        const double local = t - item.position;
        if (local < -END_TOLERANCE) continue; // not reached yet
        // The local time may lie far past the item's end; Render then applies the end value, so a
        // short tween is not skipped by a long frame.
        GotoNested(At(item.record), std::max(0.0, local));
    }
}

// Sets the nested record to an absolute time where Step adds a delta, so its own unscaled flag
// plays no part. A dead owner ends just this item, and the rest of the sequence goes on.
void TweenManager::GotoNested(TweenRecord& r, double localTime) {
    if (r.state != TweenState::Active || r.finished) return;
    if (!OwnerAlive(r)) {
        EndQuietly(r);
        return;
    }
    r.advanced = true;
    r.elapsed = localTime;
    const double played = localTime - r.delay;
    if (played < -END_TOLERANCE) return;
    if (!r.begun) Begin(r);
    if (Render(r, std::max(0.0, played))) {
        // Marked finished but left Active: it writes no more in this loop, so a later item can
        // move the same value, and ResetLoop can release it for the next loop.
        r.finished = true;
        Invoke(r.onComplete);
    }
}

// Recurses because nested sequences have fired flags and loop counts of their own. Killed items
// stay out, since their Ended state is not touched.
void TweenManager::ResetLoop(TweenRecord& seq) {
    for (SequenceItem& item : seq.items) {
        item.fired = false;
        if (item.record == NO_RECORD) continue;
        TweenRecord& c = At(item.record);
        c.finished = false;
        c.loopsDone = 0;
        if (c.kind == TweenKind::Sequence) ResetLoop(c);
    }
}

void TweenManager::Apply(TweenRecord& r, float e) {
    switch (r.kind) {
    case TweenKind::Float:
        if (r.setFloat) r.setFloat(Mix(r.from, r.to, e).x);
        break;
    case TweenKind::Vector:
        if (r.setVector) r.setVector(Vector3(Mix(r.from, r.to, e)));
        break;
    case TweenKind::Colour:
        if (r.setColor) {
            const Vector4 c = Mix(r.from, r.to, e);
            r.setColor(Color(c.x, c.y, c.z, c.w));
        }
        break;
    case TweenKind::Position:
        r.transform->SetPosition(Vector3(Mix(r.from, r.to, e)));
        break;
    case TweenKind::LocalPosition:
        r.transform->SetLocalPosition(Vector3(Mix(r.from, r.to, e)));
        break;
    case TweenKind::LocalScale:
        r.transform->SetLocalScale(Vector3(Mix(r.from, r.to, e)));
        break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
        // glm::slerp takes the short way round (it flips the target when the dot product is negative).
        const Quaternion q = e >= 1.0f ? r.qTo : e <= 0.0f ? r.qFrom : glm::slerp(r.qFrom, r.qTo, e);
        if (r.kind == TweenKind::Rotation)
            r.transform->SetRotation(q);
        else
            r.transform->SetLocalRotation(q);
        break;
    }
    case TweenKind::ShakePosition:
    case TweenKind::ShakeRotation: {
        Vector3 offset(0);
        if (e < 1.0f && !r.shakePath.empty()) {
            // Ease in and out of every waypoint so the shake turns smoothly instead of jerking.
            const auto n = int(r.shakePath.size());
            const float x = std::max(0.0f, e) * float(n);
            // Waypoint 0 is reached from rest, waypoint i from i - 1. With 4 waypoints and e =
            // 0.375, x is 1.5, so the offset is half way between the first and second. The minimum
            // guards against x rounding up to n.
            const int segment = std::min(n - 1, int(x));
            const float u = x - float(segment);
            const Vector3 a = segment == 0 ? Vector3(0) : r.shakePath[std::size_t(segment - 1)];
            const Vector3 b = r.shakePath[std::size_t(segment)];
            const float s = 0.5f - 0.5f * std::cos(glm::pi<float>() * u);
            offset = a + (b - a) * s;
        }
        if (r.kind == TweenKind::ShakePosition) {
            r.transform->SetLocalPosition(e >= 1.0f ? Vector3(r.from) : Vector3(r.from) + offset);
        } else {
            // The offset turns within the start rotation's own axes; at the end the start rotation
            // is set exactly.
            r.transform->SetLocalRotation(e >= 1.0f ? r.qFrom : r.qFrom * EulerToQuaternion(offset));
        }
        break;
    }
    case TweenKind::Sequence:
        break;
    }
}

// Uniform over the sphere: equal steps in z cover equal areas, so z and the angle around it are
// drawn evenly. Each call takes two random numbers, and changing the number or order of draws
// changes every seeded shake after it.
Vector3 TweenManager::RandomDirection() {
    const double z = 2.0 * _random.NextDouble() - 1.0;
    const double phi = 2.0 * glm::pi<double>() * _random.NextDouble();
    const double rxy = std::sqrt(std::max(0.0, 1.0 - z * z));
    return Vector3(float(rxy * std::cos(phi)), float(rxy * std::sin(phi)), float(z));
}

void TweenManager::BuildShakePath(TweenRecord& r) {
    // A vibrato of 10 over 0.5 s gives 5 waypoints. At least two are needed: one real shake and
    // the return to rest, which also keeps n - 1 below from being 0.
    const int n = std::max(2, int(std::lround(double(r.vibrato) * r.duration)));
    r.shakePath.resize(std::size_t(n));
    const float randomness = std::clamp(r.randomness, 0.0f, 180.0f);
    Vector3 dir = RandomDirection();
    // Harmonic shakes turn about one fixed axis, perpendicular to the first direction, so they stay in a plane.
    Vector3 planeAxis = glm::cross(dir, RandomDirection());
    // Two nearly parallel directions give a cross product close to zero, which cannot be
    // normalised, so a fixed axis away from dir is used instead.
    if (glm::length(planeAxis) < 1e-3f) planeAxis = glm::cross(dir, std::abs(dir.y) < 0.9f ? Axis::Up : Axis::Right);
    planeAxis = glm::normalize(planeAxis);
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) {
            // Away from where the last shake went, straying by up to `randomness` degrees.
            Vector3 axis = planeAxis;
            if (r.shakeMode == ShakeRandomness::Full) {
                axis = glm::cross(dir, RandomDirection());
                if (glm::length(axis) < 1e-3f) axis = planeAxis;
                axis = glm::normalize(axis);
            }
            float angle = float(_random.NextDouble()) * randomness;
            // Harmonic has one fixed axis, so a coin flip picks the side to stray to; in Full mode
            // the random axis already does that.
            if (r.shakeMode == ShakeRandomness::Harmonic && _random.NextDouble() < 0.5) angle = -angle;
            dir = glm::angleAxis(glm::radians(angle), axis) * -dir;
        }
        // With 5 waypoints the fading amplitudes are 1, 0.75, 0.5 and 0.25, and the last waypoint
        // is 0.
        const float amplitude = r.fadeOut ? 1.0f - float(i) / float(n - 1) : 1.0f;
        // dir has length 1, so no component exceeds the strength given for its axis.
        r.shakePath[std::size_t(i)] = dir * amplitude * r.shakeStrength;
    }
    r.shakePath[std::size_t(n - 1)] = Vector3(0); // the last stretch returns to rest
}

// ---------------------------------------------------------------------------------------------------------
// Ending

void TweenManager::Finish(TweenRecord& r) {
    // Ended before the callback runs: a Kill from inside it is ignored, IsComplete already answers true.
    r.state = TweenState::Ended;
    r.completed = true;
    // Done before the callback too, so handles to nested tweens already answer "complete" inside
    // it.
    EndDescendants(r, true);
    std::function<void()> call = std::move(r.onComplete);
    r.onComplete = nullptr;
    if (call) call();
}

// OnComplete stays stored but is not called; Release drops it when the record is recycled.
void TweenManager::EndQuietly(TweenRecord& r) {
    r.state = TweenState::Ended;
    r.completed = false;
    EndDescendants(r, false);
}

void TweenManager::EndDescendants(TweenRecord& seq, bool completed) {
    for (const SequenceItem& item : seq.items) {
        if (item.record == NO_RECORD) continue;
        TweenRecord& c = At(item.record);
        // Items killed earlier keep completed = false, even when the sequence around them
        // completes.
        if (c.state != TweenState::Active) continue;
        c.state = TweenState::Ended;
        c.completed = completed;
        EndDescendants(c, completed);
    }
}

// Also works during the delay: Begin then fixes start and target first, which a relative target or
// a shake needs before its end value is known.
void TweenManager::CompleteNow(TweenRecord& r) {
    if (!OwnerAlive(r)) {
        EndQuietly(r);
        return;
    }
    r.advanced = true;
    if (!r.begun) Begin(r);
    if (r.kind == TweenKind::Sequence) {
        // Fires the callbacks still due in this loop and completes its nested tweens; further
        // loops are not played.
        RenderTimeline(r, r.duration); // the end of the loop it is in
        if (r.state != TweenState::Active) return;
    } else {
        Apply(r, 1.0f);
    }
    Finish(r);
}

void TweenManager::Kill(TweenHandle handle, bool complete) {
    TweenRecord* r = Find(handle);
    if (!r || r->state != TweenState::Active) return; // ended already: nothing to do
    if (r->parent != NO_RECORD) {
        Log::Error("a tween inside a sequence is controlled by its sequence; kill the sequence instead");
        return;
    }
    if (complete)
        CompleteNow(*r);
    else
        EndQuietly(*r);
}

// Unlike Kill, this also ends records inside a sequence; GotoNested then skips them.
int TweenManager::KillTweensOf(const void* targetId, bool complete) {
    if (!targetId) return 0;
    // Tweens that completing ones start from their callbacks are newer than this serial and survive.
    const std::uint32_t newest = g_serial;
    const std::size_t count = _poolSize;
    int killed = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        TweenRecord& r = At(i);
        if (r.state != TweenState::Active || r.targetId != targetId || r.generation > newest) continue;
        ++killed;
        if (complete)
            CompleteNow(r);
        else
            EndQuietly(r);
    }
    return killed;
}

// The pool holds nested records as well, so no recursion is needed. Recycling is left to the next
// Sweep.
void TweenManager::KillAll() {
    for (std::uint32_t i = 0; i < _poolSize; ++i) {
        TweenRecord& r = At(i);
        if (r.state == TweenState::Active) {
            r.state = TweenState::Ended;
            r.completed = false;
        }
    }
}

// Frees nested records first, while the item list that leads to them still exists. Generation and
// completed stay as they are, so IsComplete keeps answering until the slot is reused.
void TweenManager::Release(TweenRecord& r) {
    for (const SequenceItem& item : r.items) {
        if (item.record == NO_RECORD) continue;
        TweenRecord& c = At(item.record);
        if (c.parent == r.index && c.state != TweenState::Free) Release(c);
    }
    // Drop the callbacks now: their captures (pointers, shared state) must not outlive the tween.
    r.state = TweenState::Free;
    r.parent = NO_RECORD;
    r.owner.Reset();
    r.transform = nullptr;
    r.getFloat = nullptr;
    r.setFloat = nullptr;
    r.getVector = nullptr;
    r.setVector = nullptr;
    r.getColor = nullptr;
    r.setColor = nullptr;
    r.onComplete = nullptr;
    r.items.clear();
    r.shakePath.clear();
    _free.push_back(r.index);
}

void TweenManager::Sweep() {
    // Keeps running top-level records; recycles ended top-level ones (with everything nested in them). A
    // record that joined a sequence drops out of the list: its sequence drives and recycles it.
    const auto keep = [this](std::uint32_t index) {
        TweenRecord& r = At(index);
        // This test comes before the state, so an ended nested record is not freed while its
        // sequence may still refer to it.
        if (r.parent != NO_RECORD) return false;
        if (r.state == TweenState::Active) return true;
        if (r.state == TweenState::Ended) Release(r);
        return false;
    };
    // A nested record already freed along with its sequence may still be listed here; its state is
    // Free, so it is dropped without a second Release.
    std::erase_if(_active, [&](std::uint32_t index) { return !keep(index); });
    // Records started during the step join in creation order; one that has already ended is
    // recycled at once.
    for (std::uint32_t index : _pending)
        if (keep(index)) _active.push_back(index);
    _pending.clear();
}

} // namespace engine
