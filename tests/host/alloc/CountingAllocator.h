#pragma once

// A replacement of the global allocation functions (operator new/delete and
// the malloc family) for one test executable. Allocations are counted only
// on a thread that has an AllocationCounter in scope, so the test can watch
// the audio thread while the rest of the process allocates freely.

#include <cstddef>
#include <string>

namespace orvanta::alloc
{
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    // Allocations (any of new, new[], malloc, calloc, realloc, aligned
    // variants) made on this thread while this counter is in scope.
    long count() const noexcept;

    // Call stacks of the first few counted allocations, symbolised.
    std::string describeFirstAllocations() const;

    // Whether the malloc family is replaced too (not under sanitizers,
    // which bring their own allocator).
    static bool countsMalloc() noexcept;

private:
    long startCount;
};
} // namespace orvanta::alloc
