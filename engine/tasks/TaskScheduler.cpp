/*
 * Drives coroutine chains from their first run to their destruction. Start gives a root coroutine
 * a TaskRunner and resumes it; a coroutine that reaches a wait goes through SuspendOn to Suspend,
 * which stores the leaf and its WaitState in the runner, and the matching Run* phase later resumes
 * that leaf. Awaited tasks share the root's runner, so a chain has one resume point at a time.
 * When the root ends or is stopped, Finish destroys it and retires the record, and Compact makes
 * the record reusable once no phase is walking _order.
 */
#include "engine/tasks/TaskScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace engine {

// ---------------------------------------------------------------------------------------------------------
// Coroutine frames come from per-size free lists, so starting a task after the first few allocates nothing.
namespace {

constexpr std::size_t POOL_GRAIN = 64;
constexpr std::size_t POOL_CLASSES = 64; // frames up to 4 KiB are pooled

struct FramePool {
    std::vector<void*> freeLists[POOL_CLASSES];
    ~FramePool() {
        for (auto& list : freeLists)
            for (void* p : list)
                ::operator delete(p);
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

} // namespace

void* Task::promise_type::operator new(std::size_t size) {
    // Sizes round up to whole grains: a 100-byte frame is class 2 and gets 128 bytes, which fits a
    // later frame of 65 to 128 bytes. operator delete must use the same formula, or a block could
    // be handed out for a frame larger than itself.
    const std::size_t cls = (size + POOL_GRAIN - 1) / POOL_GRAIN;
    if (cls >= POOL_CLASSES) return ::operator new(size);
    auto& list = Pool().freeLists[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls* POOL_GRAIN);
}

void Task::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t cls = (size + POOL_GRAIN - 1) / POOL_GRAIN;
    if (cls >= POOL_CLASSES) {
        ::operator delete(p);
        return;
    }
    Pool().freeLists[cls].push_back(p);
}

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A finished child passes control straight to the parent awaiting it; a root has no
    // continuation and returns to Resume through the no-op coroutine. The finished frame stays
    // suspended, so its stored exception can still be read.
    if (h.promise().continuation) return h.promise().continuation;
    // The root finished: the scheduler notices after Resume returns (runner->leaf is cleared).
    if (TaskRunner* r = h.promise().runner) {
        r->leaf = nullptr;
        r->wait = nullptr;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) noexcept {
    // Both links must be set before the child runs: its first wait needs the runner, and its end
    // needs the continuation.
    child.promise().continuation = parent;
    child.promise().runner = parent.promise().runner;
    return child;
}

void Task::Awaiter::await_resume() const {
    // An exception climbs one await at a time: each parent that does not catch it stores it in its
    // own promise, until Resume logs what reaches the root.
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

namespace detail {
void SuspendOn(Task::Handle h, WaitState& wait) {
    TaskRunner* runner = h.promise().runner;
    assert(runner && "a wait was awaited outside a started task");
    runner->scheduler->Suspend(runner, h, wait);
}
} // namespace detail

void PredicateAwaiter::await_suspend(Task::Handle h) noexcept {
    state.pollContext = this;
    state.poll = [](const void* self) {
        const auto* a = static_cast<const PredicateAwaiter*>(self);
        // One comparison serves Until and While: for While, a predicate that is still true gives
        // true != true, so the wait goes on, and false != true ends it.
        return a->predicate() != a->invert;
    };
    detail::SuspendOn(h, state);
}

// ---------------------------------------------------------------------------------------------------------

TaskScheduler::TaskScheduler(const Time& time) : _time(time) {}

TaskScheduler::~TaskScheduler() {
    StopAll();
}

TaskHandle TaskScheduler::Start(Task task, Component* owner) {
    Task::Handle h = task.Release();
    if (!h) return {};
    std::uint32_t index;
    // A recycled record keeps its index, scheduler and generation. Records are held by pointer, so
    // growing _records does not move a TaskRunner that others point to.
    if (_free.empty()) {
        index = std::uint32_t(_records.size());
        _records.push_back(std::make_unique<TaskRunner>());
        _records.back()->scheduler = this;
        _records.back()->index = index;
    } else {
        index = _free.back();
        _free.pop_back();
    }
    TaskRunner* r = _records[index].get();
    r->root = h;
    r->leaf = h;
    r->wait = nullptr;
    r->owner = owner;
    r->live = true;
    r->running = false;
    r->stopRequested = false;
    h.promise().runner = r;
    _order.push_back(r);
    ++_liveCount;
    if (owner) owner->_tasks.push_back(r);

    // Taken before Resume because a task that ends at once goes through Finish, which raises the
    // generation; the handle is then stale and an unset one is returned.
    const TaskHandle handle{index, r->generation};
    Resume(r);
    return IsRunning(handle) ? handle : TaskHandle{};
}

TaskRunner* TaskScheduler::Lookup(TaskHandle handle) const {
    if (!handle.IsSet() || handle.index >= _records.size()) return nullptr;
    TaskRunner* r = _records[handle.index].get();
    return r->live && r->generation == handle.generation ? r : nullptr;
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    const TaskRunner* r = Lookup(handle);
    return r && !r->stopRequested;
}

void TaskScheduler::Stop(TaskHandle handle) {
    if (TaskRunner* r = Lookup(handle)) {
        // A coroutine must not be destroyed while it executes, as when a task stops itself, so it
        // is only flagged and Resume finishes it afterwards.
        if (r->running)
            r->stopRequested = true; // ends when it next suspends
        else
            Finish(r);
    }
}

void TaskScheduler::StopAllOf(const Component* owner) {
    if (!owner) return;
    // Copy: finishing a runner edits the owner's list.
    std::vector<TaskRunner*> runners = owner->_tasks;
    for (TaskRunner* r : runners) {
        // Finishing an earlier runner may run destructors that stop or start tasks, so a copied
        // pointer may by now be dead or serve another component.
        if (!r->live || r->owner != owner) continue;
        if (r->running)
            r->stopRequested = true;
        else
            Finish(r);
    }
}

void TaskScheduler::StopAll() {
    ++_phaseDepth; // keep _order still while walking it
    for (std::size_t i = 0; i < _order.size(); ++i) {
        TaskRunner* r = _order[i];
        if (!r->live) continue;
        if (r->running)
            r->stopRequested = true;
        else
            Finish(r);
    }
    --_phaseDepth;
    if (_phaseDepth == 0) Compact();
}

// Turns a duration into a deadline: Seconds(1.5) awaited at scaled time 10 gets the target 11.5.
// The serial notes the current count of the phase that will resume the wait.
void TaskScheduler::Suspend(TaskRunner* runner, std::coroutine_handle<> leaf, WaitState& wait) {
    runner->leaf = leaf;
    runner->wait = &wait;
    switch (wait.kind) {
    case WaitKind::NextFrame:
    case WaitKind::Poll:
        wait.serial = _frameSerial;
        break;
    case WaitKind::ScaledSeconds:
        wait.serial = _frameSerial;
        wait.target += _time.ScaledTime();
        break;
    case WaitKind::RealSeconds:
        wait.serial = _frameSerial;
        wait.target += _time.UnscaledTime();
        break;
    case WaitKind::EndOfFrame:
        wait.serial = _endSerial;
        break;
    case WaitKind::PhysicsStep:
        wait.serial = _physicsSerial;
        break;
    case WaitKind::None:
        break;
    }
}

void TaskScheduler::Resume(TaskRunner* r) {
    r->running = true;
    // Cleared before resuming because the WaitState lives in the awaiter, which may be gone once
    // the coroutine moves on.
    r->wait = nullptr;
    std::coroutine_handle<> leaf = r->leaf;
    leaf.resume();
    r->running = false;
    if (!r->live) return;
    if (r->root.promise().exception && !r->leaf) {
        try {
            std::rethrow_exception(r->root.promise().exception);
        } catch (const std::exception& e) {
            Log::Error("a frame task ended with an exception: {}", e.what());
        } catch (...) {
            Log::Error("a frame task ended with an unknown exception");
        }
    }
    if (!r->leaf || r->stopRequested) Finish(r);
}

void TaskScheduler::Finish(TaskRunner* r) {
    assert(!r->running);
    // The record is retired before the frame is destroyed, so a destructor that stops the old
    // handle finds nothing and cannot finish it twice. Generation 0 is skipped on wrap because it
    // marks an unset handle.
    r->live = false;
    ++r->generation;
    if (r->generation == 0) r->generation = 1;
    if (r->owner) std::erase(r->owner->_tasks, r);
    r->owner = nullptr;
    Task::Handle root = std::exchange(r->root, {});
    r->leaf = nullptr;
    r->wait = nullptr;
    --_liveCount;
    // The record is reused only after Compact has dropped it from _order, so _order never holds it twice.
    _pendingFree.push_back(r->index);
    _needsCompact = true;
    // Destroying the root destroys every task it awaited. Their destructors may stop or start other tasks.
    if (root) root.destroy();
    if (_phaseDepth == 0) Compact();
}

bool TaskScheduler::Ready(const WaitState& w, std::uint64_t serial) const {
    // A wait registered during frame run 7 carries serial 7 and is refused until run 8; a
    // predicate is not called before then either.
    if (w.serial >= serial) return false;
    switch (w.kind) {
    case WaitKind::NextFrame:
    case WaitKind::EndOfFrame:
    case WaitKind::PhysicsStep:
        return true;
    // A tiny tolerance so that 90 frames of 1/60 s end a 1.5 s wait despite rounding.
    case WaitKind::ScaledSeconds:
        return _time.ScaledTime() + 1e-7 >= w.target;
    case WaitKind::RealSeconds:
        return _time.UnscaledTime() + 1e-7 >= w.target;
    case WaitKind::Poll:
        return w.poll(w.pollContext);
    case WaitKind::None:
        return false;
    }
    return false;
}

void TaskScheduler::RunPhase(WaitKind a, WaitKind b, WaitKind c, WaitKind d, std::uint64_t serial) {
    ++_phaseDepth;
    const std::size_t count = _order.size(); // tasks started during the phase wait for its next run anyway
    for (std::size_t i = 0; i < count && i < _order.size(); ++i) {
        TaskRunner* r = _order[i];
        if (!r->live || r->running || !r->wait) continue;
        const WaitKind k = r->wait->kind;
        if (k != a && k != b && k != c && k != d) continue;
        if (Ready(*r->wait, serial)) Resume(r);
    }
    --_phaseDepth;
    if (_phaseDepth == 0) Compact();
}

void TaskScheduler::RunPhysicsStep() {
    ++_physicsSerial;
    RunPhase(WaitKind::PhysicsStep, WaitKind::PhysicsStep, WaitKind::PhysicsStep, WaitKind::PhysicsStep,
             _physicsSerial);
}

void TaskScheduler::RunFrame() {
    ++_frameSerial;
    RunPhase(WaitKind::NextFrame, WaitKind::ScaledSeconds, WaitKind::RealSeconds, WaitKind::Poll, _frameSerial);
}

void TaskScheduler::RunEndOfFrame() {
    // A separate count lets a task that awaits EndOfFrame during RunFrame resume in the very next
    // end phase, not one frame later.
    ++_endSerial;
    RunPhase(WaitKind::EndOfFrame, WaitKind::EndOfFrame, WaitKind::EndOfFrame, WaitKind::EndOfFrame, _endSerial);
}

// Callers come here only at _phaseDepth 0, since erasing shifts the entries that RunPhase and
// StopAll address by index.
void TaskScheduler::Compact() {
    if (!_needsCompact) return;
    std::erase_if(_order, [](const TaskRunner* r) { return !r->live; });
    _free.insert(_free.end(), _pendingFree.begin(), _pendingFree.end());
    _pendingFree.clear();
    _needsCompact = false;
}

} // namespace engine
