#pragma once

// Counts the locks a thread takes: every pthread mutex and read-write lock
// (the framework's critical sections and the standard library's mutexes
// are built on them), taken through the process's lock functions, which the
// scenario executable replaces for the loaded plug-in too (it exports them).
// ThreadSanitizer builds keep the sanitizer's own lock functions: there
// isAvailable() is false and nothing is counted.

namespace orvanta::host::scenario
{
class LockCount
{
public:
    // Counts the calling thread's locks while it exists.
    LockCount() noexcept;
    ~LockCount();

    LockCount (const LockCount&) = delete;
    LockCount& operator= (const LockCount&) = delete;

    int taken() const noexcept { return count; }

    static bool isAvailable() noexcept;

private:
    int count = 0;
    int* outer = nullptr;
};
} // namespace orvanta::host::scenario
