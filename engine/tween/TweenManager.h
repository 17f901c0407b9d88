#pragma once
// Owns every tween and sequence of one engine and advances them once a frame, after the frame's tasks.
// Records come from a pool that only grows (SetCapacity reserves it up front), so running tweens allocate
// nothing per frame. Game code uses the functions of Tween.h; the frame loop calls Advance and KillAll.
//
// Safety: records ended during a step (completed, killed, or whose owner died) are recycled only after the
// step, so callbacks may start, kill or complete tweens freely; a tween started during the step takes its
// first step on the next frame.
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct TweenRecord;
enum class TweenKind : std::uint8_t;
} // namespace detail

class TweenManager final {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Advance(float scaledDelta, float realDelta);                // called by the frame loop after the frame's tasks
    void KillAll();                                                  // every running tween stops where it stands
    int KillTweensOf(const void* targetId, bool complete = false);   // see engine::KillTweensOf
    void SetCapacity(int tweens, int sequences);                     // reserve records and lists; more still work
    [[nodiscard]] std::size_t PoolSize() const { return _poolSize; } // records held, running or free
    [[nodiscard]] int RunningCount() const; // running tweens and sequences, nested ones included

    // ---- used by the front end of Tween.h ----
    enum class Place : std::uint8_t { Append, Join, Insert };
    // A fresh running record; the caller fills in the value binding and then calls ReadStart.
    detail::TweenRecord& Create(detail::TweenKind kind, const void* targetId, const Trackable* owner, float duration);
    void ReadStart(detail::TweenRecord& r);                      // takes the start value from the bound value
    [[nodiscard]] detail::TweenRecord* Find(TweenHandle handle); // the record if the handle's tween is its last
    [[nodiscard]] TweenHandle HandleOf(const detail::TweenRecord& r) const;
    void Kill(TweenHandle handle, bool complete);
    void AddToSequence(TweenHandle sequence, TweenHandle tween, Place place, float atSeconds = 0);
    void AddInterval(TweenHandle sequence, float seconds);
    void AddCallback(TweenHandle sequence, std::function<void()> callback);

private:
    static constexpr std::uint32_t CHUNK = 64; // records per pool block; blocks never move

    [[nodiscard]] detail::TweenRecord& At(std::uint32_t index) const;
    [[nodiscard]] detail::TweenRecord* EditableSequence(TweenHandle sequence, const char* operation);
    void Grow();
    void Step(detail::TweenRecord& r, double dt);
    void Begin(detail::TweenRecord& r);                 // the delay has passed: start value, relative end, shake path
    bool Render(detail::TweenRecord& r, double played); // writes the value at this time; true once at the end
    void RenderTimeline(detail::TweenRecord& seq, double loopTime);
    void GotoNested(detail::TweenRecord& r, double localTime);
    void Apply(detail::TweenRecord& r, float eased); // eased progress 0..1 of one loop; 1 writes the end exactly
    void BuildShakePath(detail::TweenRecord& r);
    void ResetLoop(detail::TweenRecord& seq); // a sequence starts its next loop
    void CompleteNow(detail::TweenRecord& r);
    void Finish(detail::TweenRecord& r);     // reached its end: mark ended, then OnComplete
    void EndQuietly(detail::TweenRecord& r); // killed or lost its owner: no callback
    void EndDescendants(detail::TweenRecord& seq, bool completed);
    void Release(detail::TweenRecord& r); // back to the free list, with its nested records
    void Sweep();
    [[nodiscard]] bool OwnerAlive(const detail::TweenRecord& r) const;
    [[nodiscard]] double FullDuration(const detail::TweenRecord& r) const; // delay + all loops; -1 forever
    [[nodiscard]] Vector3 RandomDirection();

    std::vector<std::unique_ptr<detail::TweenRecord[]>> _chunks;
    std::size_t _poolSize{0};
    std::vector<std::uint32_t> _free;    // recycled records, taken from the back
    std::vector<std::uint32_t> _active;  // top-level records in creation order (nested ones drop out)
    std::vector<std::uint32_t> _pending; // created during a step; join _active after it
    bool _advancing{false};
    Rng _random; // shake directions
};

} // namespace engine
