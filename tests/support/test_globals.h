#pragma once
// Process-wide state tests change, put back so that the suite passes as one process, in any
// order. The engine's globals (resource root, screen, device, render settings, shader
// globals, labels, log level, desktop settings and once-only lines) are saved before every
// test and restored after it by a listener the test binary installs; a test or fixture that
// changes a game's shared field keeps it with a Restore guard.

#include <utility>

namespace cvtest {

// Puts `ref` back to the value it had when the guard was made.
template <class T>
class Restore {
  public:
    explicit Restore(T& ref) : ref_(ref), saved_(ref) {}
    Restore(T& ref, T value) : ref_(ref), saved_(ref) { ref_ = std::move(value); }
    ~Restore() { ref_ = std::move(saved_); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

  private:
    T& ref_;
    T saved_;
};

}  // namespace cvtest
