#pragma once
// Timed routines: member functions of components that return Routine and suspend with co_await on one
// of the waits below. A component starts them with StartCoroutine; they stop with the component.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

class Component;
class RoutineScheduler;

enum class RoutineWait : uint8_t { Ready, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::Ready;
        double until = 0;
        int64_t suspendedFrame = 0;
        bool (*pred)(void*) = nullptr;
        void* predObj = nullptr;
        uint64_t id = 0;       // set by the scheduler when the routine starts
        uint64_t parentId = 0; // a routine that co_awaits this one
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames come from a recycling allocator, so starting routines allocates nothing once warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // `co_await child()` inside a routine runs the child (owned by the same component) to its end.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    Handle h_;
};

// Identifies a started routine, for stopping it.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
void suspendOn(Routine::promise_type& p, RoutineWait w, double until);
double gameTimeNow();
double realTimeNow();
} // namespace detail

// Wait N seconds of game time (follows the time scale).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h.promise(), RoutineWait::GameTime, detail::gameTimeNow() + seconds);
    }
    void await_resume() const noexcept {}
};

// Wait N seconds of real time (ignores the time scale).
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h.promise(), RoutineWait::RealTime, detail::realTimeNow() + seconds);
    }
    void await_resume() const noexcept {}
};

// Resume in the next frame, after its updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h.promise(), RoutineWait::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Resume at the end of this frame, after it has been drawn.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h.promise(), RoutineWait::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

// Resume in the first frame in which the condition holds (checked after the frame's updates).
template <class F> struct WaitUntil {
    F condition;
    explicit WaitUntil(F f) : condition(std::move(f)) {}
    bool await_ready() { return condition(); }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        detail::suspendOn(p, RoutineWait::Until, 0);
        p.pred = [](void* o) { return static_cast<bool>((*static_cast<F*>(o))()); };
        p.predObj = &condition;
    }
    void await_resume() const noexcept {}
};
