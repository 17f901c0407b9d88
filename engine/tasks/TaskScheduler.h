#pragma once
// Runs started tasks. Each started task has a runner record that knows the innermost suspended coroutine
// of its chain and what it waits for. The frame loop calls the Run* phases at fixed points of a frame; a
// wait registered during a phase run is first eligible in the next run of that phase, so NextFrame really
// means the next frame and a task never resumes twice in one phase.
#include "engine/tasks/Task.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class TaskScheduler;
class Time;

struct TaskRunner {
    Task::Handle root;                 // owned: destroying it destroys the whole chain
    std::coroutine_handle<> leaf;      // the innermost suspended coroutine
    WaitState* wait{nullptr};          // what the leaf waits for
    Component* owner{nullptr};         // the component the task runs on
    TaskScheduler* scheduler{nullptr}; // the one that started it, which its waits register with
    std::uint32_t index{0};            // position in the scheduler's records
    std::uint32_t generation{1};
    bool live{false};
    bool running{false}; // inside Resume: destruction waits until it suspends
    bool stopRequested{false};
};

class TaskScheduler final {
public:
    explicit TaskScheduler(const Time& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once up to its first wait; a task that finishes at once returns an unset handle.
    TaskHandle Start(Task task, Component* owner);
    void Stop(TaskHandle handle); // a stale or unset handle is ignored
    void StopAllOf(const Component* owner);
    void StopAll();

    [[nodiscard]] bool IsRunning(TaskHandle handle) const;
    [[nodiscard]] std::size_t LiveCount() const { return _liveCount; }

    // Frame loop phases.
    void RunPhysicsStep(); // after each physics step
    void RunFrame();       // next frame, seconds and conditions
    void RunEndOfFrame();  // after the frame is drawn

    // Called by a suspending awaiter.
    void Suspend(TaskRunner* runner, std::coroutine_handle<> leaf, WaitState& wait);

private:
    void RunPhase(WaitKind a, WaitKind b, WaitKind c, WaitKind d, std::uint64_t serial);
    [[nodiscard]] bool Ready(const WaitState& w, std::uint64_t serial) const;
    void Resume(TaskRunner* runner);
    void Finish(TaskRunner* runner); // destroy the chain and recycle the record
    void Compact();
    TaskRunner* Lookup(TaskHandle handle) const;

    const Time& _time;
    std::vector<std::unique_ptr<TaskRunner>> _records; // index = TaskHandle::index
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _pendingFree; // finished, still listed in _order until the next Compact
    std::vector<TaskRunner*> _order;         // runners in start order; finished ones stay until compacted
    std::size_t _liveCount{0};
    int _phaseDepth{0};
    bool _needsCompact{false};
    std::uint64_t _frameSerial{0};
    std::uint64_t _physicsSerial{0};
    std::uint64_t _endSerial{0};
};

} // namespace engine
