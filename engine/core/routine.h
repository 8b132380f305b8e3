#pragma once
// Timed routines as C++20 coroutines. A routine runs at once up to its first
// wait, then resumes in the frame loop's routine phase:
//
//   Routine Blink() {
//       for (;;) {
//           image->SetEnabled(!image->enabled());
//           co_await WaitSeconds(0.5);   // game time: stretched by the time scale
//       }
//   }
//   StartCoroutine(Blink());
//
// A routine may also `co_await` another Routine, which runs to its end first.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace cv {

using RoutineId = uint64_t;

struct WaitSeconds {
    double seconds;
};
struct WaitRealSeconds {
    double seconds;
};
struct NextFrame {};

class Routine {
  public:
    enum class WaitKind { None, Frame, GameTime, RealTime };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;  // game or real time at which to resume
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(NextFrame);
        // Nested routine: runs to its end before this one goes on.
        struct ChildAwaiter {
            std::coroutine_handle<promise_type> h;
            bool await_ready() const noexcept { return !h || h.done(); }
            void await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& r);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

  private:
    void Reset();
    Handle h_;
    // Children awaited by a parent are owned by the parent's frame.
    friend struct promise_type::ChildAwaiter;
};

}  // namespace cv
