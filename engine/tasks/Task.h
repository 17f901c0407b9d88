#pragma once
// Frame tasks: C++20 coroutines that the frame loop advances.
//
//   engine::Task Fade() {
//       co_await engine::Seconds(1.5f);        // scaled game time
//       co_await engine::Until([this] { return _ready; });
//       co_await OtherTask();                  // runs at once, resumes here when it finishes
//   }
//   StartTask(Fade());                         // on a Component: runs at once up to the first wait
//
// A Task does nothing until it is started on a component or awaited by another task. Awaiting a task runs
// it at once (symmetric transfer) and resumes the awaiter when it finishes. A stopped task destroys the
// tasks it was awaiting. Every wait is a value inside the coroutine frame and frames come from a pool, so a
// waiting task allocates nothing per frame. Capture by value or use members: a task must never hold a
// reference into a stack frame that may end before it does.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class TaskScheduler;
struct TaskRunner;

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, PhysicsStep, ScaledSeconds, RealSeconds, Poll };

// What a suspended task waits for. Lives in the coroutine frame, inside the awaiter.
struct WaitState {
    WaitKind kind{WaitKind::None};
    std::uint64_t serial{0};            // the phase count at registration: eligible in a later phase
    double target{0};                   // seconds: the clock value at which it resumes
    bool (*poll)(const void*){nullptr}; // Poll: resumes once this answers true
    const void* pollContext{nullptr};
};

class [[nodiscard]] Task final {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskRunner* runner{nullptr};          // the root task's record; shared by the whole chain
        std::coroutine_handle<> continuation; // the awaiting task, if any
        std::exception_ptr exception;

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;

        Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    Task() = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    [[nodiscard]] bool Valid() const { return bool(_handle); }
    [[nodiscard]] bool Done() const { return !_handle || _handle.done(); }
    Awaiter operator co_await() && noexcept { return Awaiter{_handle}; }
    Awaiter operator co_await() & noexcept { return Awaiter{_handle}; }

    Handle Release() { return std::exchange(_handle, {}); } // the scheduler takes ownership

private:
    explicit Task(Handle h) : _handle(h) {}
    void Destroy() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }
    Handle _handle;
};

// Handle to a started task; StopTask with a stale handle (a finished or already stopped task) does nothing.
struct TaskHandle {
    std::uint32_t index{0};
    std::uint32_t generation{0}; // 0: no task
    [[nodiscard]] bool IsSet() const { return generation != 0; }
    friend bool operator==(const TaskHandle&, const TaskHandle&) = default;
};

namespace detail {
void SuspendOn(Task::Handle h, WaitState& wait);
} // namespace detail

// The awaiter of every built-in wait.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept { detail::SuspendOn(h, state); }
    void await_resume() const noexcept {}
};

// Waits that hold a predicate keep it beside their WaitState.
struct PredicateAwaiter {
    WaitState state;
    std::function<bool()> predicate;
    bool invert{false};
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept;
    void await_resume() const noexcept {}
};

[[nodiscard]] inline WaitAwaiter NextFrame() {
    return {{WaitKind::NextFrame}};
}
[[nodiscard]] inline WaitAwaiter EndOfFrame() {
    return {{WaitKind::EndOfFrame}};
}
[[nodiscard]] inline WaitAwaiter NextPhysicsStep() {
    return {{WaitKind::PhysicsStep}};
}
[[nodiscard]] inline WaitAwaiter Seconds(double seconds) {
    return {{WaitKind::ScaledSeconds, 0, seconds}};
}
[[nodiscard]] inline WaitAwaiter RealSeconds(double seconds) {
    return {{WaitKind::RealSeconds, 0, seconds}};
}
// Resumes on the first frame (after this one) on which the predicate holds.
[[nodiscard]] inline PredicateAwaiter Until(std::function<bool()> predicate) {
    return {{WaitKind::Poll}, std::move(predicate), false};
}
// Resumes on the first frame (after this one) on which the predicate no longer holds.
[[nodiscard]] inline PredicateAwaiter While(std::function<bool()> predicate) {
    return {{WaitKind::Poll}, std::move(predicate), true};
}
// The hook for other services ("until this tween completes", "until this scene has loaded"): resumes on the
// first frame after this one on which poll(context) answers true. The context must outlive the wait.
[[nodiscard]] inline WaitAwaiter PollUntil(bool (*poll)(const void*), const void* context) {
    return {{WaitKind::Poll, 0, 0, poll, context}};
}

} // namespace engine
