#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// Wait-free single-producer, single-consumer FIFO of fixed capacity. Never
// allocates; a push onto a full FIFO is dropped and reported as false.
template <typename T, std::size_t Capacity>
class HandOverFifo
{
    static_assert (Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    bool push (const T& value) noexcept
    {
        const auto w = writePos.load (std::memory_order_relaxed);
        const auto r = readPos.load (std::memory_order_acquire);
        if (w - r >= Capacity)
            return false;
        slots[w & (Capacity - 1)] = value;
        writePos.store (w + 1, std::memory_order_release);
        return true;
    }

    bool pop (T& value) noexcept
    {
        const auto r = readPos.load (std::memory_order_relaxed);
        const auto w = writePos.load (std::memory_order_acquire);
        if (r == w)
            return false;
        value = slots[r & (Capacity - 1)];
        readPos.store (r + 1, std::memory_order_release);
        return true;
    }

    // Peeks at the oldest element without removing it (consumer side only).
    bool front (T& value) const noexcept
    {
        const auto r = readPos.load (std::memory_order_relaxed);
        const auto w = writePos.load (std::memory_order_acquire);
        if (r == w)
            return false;
        value = slots[r & (Capacity - 1)];
        return true;
    }

    // Drops everything (consumer side only).
    void clear() noexcept { readPos.store (writePos.load (std::memory_order_acquire), std::memory_order_release); }

    bool isEmpty() const noexcept
    {
        return readPos.load (std::memory_order_acquire) == writePos.load (std::memory_order_acquire);
    }

    std::size_t size() const noexcept
    {
        return static_cast<std::size_t> (writePos.load (std::memory_order_acquire) - readPos.load (std::memory_order_acquire));
    }

    static constexpr std::size_t capacity() noexcept { return Capacity; }

private:
    std::array<T, Capacity> slots {};
    alignas (64) std::atomic<std::uint64_t> writePos { 0 };
    alignas (64) std::atomic<std::uint64_t> readPos { 0 };
};

// Trigger-note positions of one block (audio thread only).
using TriggerPositionQueue = HandOverFifo<std::int32_t, 1024>;

// One entry of the trigger-position queue: a note-on of the trigger note at
// sample s of the block is s; its release at sample s is -1 - s (so -1 is a
// release at the block start).
namespace TriggerEntry
{
constexpr std::int32_t noteOn (int sample) noexcept { return sample; }
constexpr std::int32_t release (int sample) noexcept { return -1 - sample; }
constexpr bool isNoteOn (std::int32_t entry) noexcept { return entry >= 0; }
constexpr int sampleOf (std::int32_t entry) noexcept { return entry >= 0 ? entry : -1 - entry; }
} // namespace TriggerEntry
