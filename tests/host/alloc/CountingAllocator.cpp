/*
 * Replaces the global new, delete and malloc families, passing each request on to the real
 * allocator after noteAllocation() has looked at it. A request counts only while the calling
 * thread has a counter in scope, and the first four counted also leave their call stacks for
 * describeFirstAllocations() to turn into text. The depth is kept per thread but the total and the
 * stacks are shared by the process, which suits one counting thread at a time. Take the result
 * while the counter is in scope: the next outermost counter clears it.
 */
#include "host/alloc/CountingAllocator.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // GCC announces its sanitizers through macros, Clang through __has_feature below, so both routes
 // are needed.
 #define ORVANTA_SANITIZED 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define ORVANTA_SANITIZED 1
 #endif
#endif

#ifndef ORVANTA_SANITIZED
extern "C" {
// glibc's own entry points. The replacements below must call these, since calling malloc from
// inside the replaced malloc would recurse without end.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}
#endif

namespace
{
constexpr int maxRecorded = 4;
constexpr int maxFrames = 32;

// Number of counters in scope on this thread; 0 means its allocations are ignored.
// Constant-initialised, so it can be read in any allocation, however early.
thread_local int countingDepth = 0;
// True while this thread captures a stack, so that an allocation made by backtrace() is neither
// counted nor captured in turn.
thread_local bool recording = false;

std::atomic<long> countedAllocations { 0 };

struct RecordedStack
{
    void* frames[maxFrames];
    int numFrames;
};
RecordedStack recorded[maxRecorded];
std::atomic<int> numRecorded { 0 };

void noteAllocation() noexcept
{
    if (countingDepth == 0 || recording)
        return;

    // fetch_add gives the total before this allocation, which serves as a slot number of its own:
    // the first four get slots 0 to 3, the fifth gets 4 and is counted without a stack.
    const long n = countedAllocations.fetch_add (1);
    if (n < maxRecorded)
    {
        recording = true;
        auto& r = recorded[n];
        r.numFrames = backtrace (r.frames, maxFrames);
        numRecorded.fetch_add (1);
        recording = false;
    }
}

// Goes past the replaced malloc, so that one new counts once and not again as a malloc. Under a
// sanitizer malloc is not replaced, so the plain call has the same effect.
void* rawMalloc (std::size_t size) noexcept
{
   #ifdef ORVANTA_SANITIZED
    return std::malloc (size);
   #else
    return __libc_malloc (size);
   #endif
}

void rawFree (void* p) noexcept
{
   #ifdef ORVANTA_SANITIZED
    std::free (p);
   #else
    __libc_free (p);
   #endif
}

void* rawAligned (std::size_t alignment, std::size_t size) noexcept
{
   #ifdef ORVANTA_SANITIZED
    void* p = nullptr;
    return posix_memalign (&p, alignment, size) == 0 ? p : nullptr;
   #else
    return __libc_memalign (alignment, size);
   #endif
}

void* countedNew (std::size_t size)
{
    noteAllocation();
    // operator new must return a non-null pointer even for size 0, where malloc may return null,
    // hence at least one byte.
    if (void* p = rawMalloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* countedAlignedNew (std::size_t size, std::size_t alignment)
{
    noteAllocation();
    if (void* p = rawAligned (alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// One frame as "function at file:line (module)", through addr2line: the
// plug-in's own symbols are hidden, so dladdr alone cannot name them.
std::string describeFrame (void* address)
{
    Dl_info info {};
    if (dladdr (address, &info) == 0 || info.dli_fname == nullptr)
        return "?";

    // Offset within the module, as addr2line expects. A frame holds a return address, just past
    // its call; one less lands inside the call, so the line reported is the caller's own and not
    // the next statement's.
    const auto offset = reinterpret_cast<std::uintptr_t> (address) - reinterpret_cast<std::uintptr_t> (info.dli_fbase) - 1;
    char command[1024];
    std::snprintf (command, sizeof (command), "addr2line -C -f -e '%s' 0x%zx 2>/dev/null", info.dli_fname,
                   static_cast<std::size_t> (offset));

    std::string result;
    if (FILE* pipe = popen (command, "r"))
    {
        char line[512];
        // addr2line prints the function and then file:line, joined here with " at ". If it cannot
        // be run, result stays empty and only the module is named.
        while (std::fgets (line, sizeof (line), pipe) != nullptr)
        {
            std::string piece (line);
            while (! piece.empty() && piece.back() == '\n')
                piece.pop_back();
            result += (result.empty() ? "" : " at ") + piece;
        }
        pclose (pipe);
    }
    return result + " (" + info.dli_fname + ")";
}

// Warm up backtrace(): its first call loads the unwinder, which allocates.
const bool backtraceReady = [] {
    void* frames[2];
    backtrace (frames, 2);
    return true;
}();
} // namespace

//==============================================================================
void* operator new (std::size_t size) { return countedNew (size); }
void* operator new[] (std::size_t size) { return countedNew (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return rawMalloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return rawMalloc (size == 0 ? 1 : size);
}
void* operator new (std::size_t size, std::align_val_t a) { return countedAlignedNew (size, static_cast<std::size_t> (a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return countedAlignedNew (size, static_cast<std::size_t> (a)); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return rawAligned (static_cast<std::size_t> (a), size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return rawAligned (static_cast<std::size_t> (a), size == 0 ? 1 : size);
}

// Every form of delete ends in the same free: plain and aligned blocks come from one allocator,
// which needs neither size nor alignment back. Releasing memory is not counted.
void operator delete (void* p) noexcept { rawFree (p); }
void operator delete[] (void* p) noexcept { rawFree (p); }
void operator delete (void* p, std::size_t) noexcept { rawFree (p); }
void operator delete[] (void* p, std::size_t) noexcept { rawFree (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { rawFree (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { rawFree (p); }
void operator delete (void* p, std::align_val_t) noexcept { rawFree (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { rawFree (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { rawFree (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { rawFree (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { rawFree (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { rawFree (p); }

#ifndef ORVANTA_SANITIZED
extern "C" {
void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t n, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (n, size);
}

// Each call counts once, even one that shrinks or stays in place.
void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void free (void* p) { __libc_free (p); }

void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    // Alignment must be a power of two and at least a pointer's size: 16 & 15 is 0 and passes, 24
    // & 23 is 16 and is refused. Errors are returned, and *result is left untouched.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *result = p;
    return 0;
}
}
#endif

//==============================================================================
namespace orvanta::alloc
{
AllocationCounter::AllocationCounter() noexcept
    : startCount (countedAllocations.load())
{
    (void) backtraceReady;
    // Only the outermost counter on the thread clears the totals. A nested one keeps the
    // startCount it read above, so the outer count goes on undisturbed.
    if (countingDepth++ == 0)
    {
        countedAllocations = 0;
        numRecorded = 0;
        startCount = 0;
    }
}

AllocationCounter::~AllocationCounter() { --countingDepth; }

// A nested counter made when the total was 3 reports 2 once the total is 5.
long AllocationCounter::count() const noexcept { return countedAllocations.load() - startCount; }

bool AllocationCounter::countsMalloc() noexcept
{
   #ifdef ORVANTA_SANITIZED
    return false;
   #else
    return true;
   #endif
}

std::string AllocationCounter::describeFirstAllocations() const
{
    // Symbolising allocates; stop counting on this thread meanwhile.
    const int savedDepth = countingDepth;
    // Zero rather than one less, so that counting stops under nested counters too.
    countingDepth = 0;

    std::string text;
    const int n = std::min (numRecorded.load(), maxRecorded);
    for (int i = 0; i < n; ++i)
    {
        text += "allocation " + std::to_string (i + 1) + ":\n";
        // Starts at 1 because frame 0 is the hook that took the stack.
        for (int f = 1; f < recorded[i].numFrames; ++f)
            text += "    " + describeFrame (recorded[i].frames[f]) + "\n";
    }

    // Put back before returning, so that each counter's destructor still brings the depth down to
    // 0.
    countingDepth = savedDepth;
    return text;
}
} // namespace orvanta::alloc
