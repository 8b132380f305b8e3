/*
 * Records in a coroutine's promise what it is waiting for, and frees its frames. Timed waits store
 * a deadline on their own clock, not a duration. Awaiting another Routine links the two promises
 * as parent and child, and Reset() follows those links.
 */
#include "engine/core/routine.h"

#include "engine/core/time.h"

namespace cv {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::GameTime;
    until = Time::time() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = WaitKind::RealTime;
    until = Time::realtimeSinceStartup() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& r) {
    // release() takes the handle out of the argument; from then on the frame is reached through
    // the parent's child link.
    return ChildAwaiter{r.release()};
}

void Routine::promise_type::ChildAwaiter::await_suspend(
    std::coroutine_handle<promise_type> parent) noexcept {
    parent.promise().child = h;
    parent.promise().wait = WaitKind::None;
    h.promise().parent = parent;
}

void Routine::Reset() {
    if (!h_) return;
    // Free nested frames innermost first.
    Handle h = h_;
    while (h.promise().child) h = h.promise().child;
    while (h) {
        // Read before destroy(), since the promise lives inside the frame. If A awaits B and B
        // awaits C, the order is C, B, A.
        Handle p = h.promise().parent;
        h.destroy();
        if (h == h_) break;
        h = p;
    }
    h_ = {};
}

}  // namespace cv
