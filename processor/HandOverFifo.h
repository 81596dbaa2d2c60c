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

// What incoming MIDI leaves for the message thread, in the order it arrived:
// key-control notes, step-record notes and controllers (audio thread to
// message thread). Each piece of work carries the restore epoch it arrived
// in (see WymParamBase::getRestoreEpoch), so that the reader can leave work
// alone that a state restore has cut off.
//
// A burst that fills the queue never loses the newest controller values:
// from then on, until the reader has caught up, each controller's latest
// value waits in a slot of its own, applied after everything queued (notes
// arriving meanwhile still queue when there is room, and are dropped when
// there is none).
class MidiWorkQueue
{
public:
    enum class Kind : std::uint8_t
    {
        keyControlNote,
        stepRecordNote,
        controller
    };

    struct Event
    {
        Kind kind = Kind::controller;
        std::uint8_t number = 0;
        std::uint8_t value = 0;
        std::uint32_t epoch = 0;
    };

    static constexpr int numControllers = 128;

    MidiWorkQueue() noexcept
    {
        for (auto& slot : latestValues)
            slot.store (none, std::memory_order_relaxed);
    }

    // Audio thread.
    bool pushNote (Kind kind, int note, std::uint32_t epoch = 0) noexcept
    {
        return fifo.push ({ kind, static_cast<std::uint8_t> (note & 0x7f), 0, epoch });
    }

    void pushController (int number, int value, std::uint32_t epoch = 0) noexcept
    {
        const auto n = static_cast<std::uint8_t> (number & 0x7f);
        const auto v = static_cast<std::uint8_t> (value & 0x7f);
        if (! overflowing.load (std::memory_order_acquire) && fifo.push ({ Kind::controller, n, v, epoch }))
            return;
        latestValues[n].store ((static_cast<std::int64_t> (epoch) << 8) | v, std::memory_order_relaxed);
        overflowing.store (true, std::memory_order_release);
    }

    // Message thread: everything waiting, in order, through handle (Event).
    template <typename Handler>
    void drain (Handler&& handle)
    {
        Event event;
        while (fifo.pop (event))
            handle (event);

        if (! overflowing.exchange (false, std::memory_order_acq_rel))
            return;

        for (int n = 0; n < numControllers; ++n)
        {
            const auto latest = latestValues[static_cast<size_t> (n)].exchange (none, std::memory_order_relaxed);
            if (latest != none)
                handle (Event { Kind::controller, static_cast<std::uint8_t> (n), static_cast<std::uint8_t> (latest & 0x7f),
                                static_cast<std::uint32_t> (latest >> 8) });
        }
    }

    bool isEmpty() const noexcept { return fifo.isEmpty() && ! overflowing.load (std::memory_order_acquire); }

    static constexpr std::size_t capacity() noexcept { return 1024; }

private:
    static constexpr std::int64_t none = -1;

    HandOverFifo<Event, 1024> fifo;
    std::atomic<bool> overflowing { false };
    // Epoch and value of each controller's latest value (none: nothing).
    std::array<std::atomic<std::int64_t>, numControllers> latestValues;
};

// Trigger-note positions of one block (audio thread only).
using TriggerPositionQueue = HandOverFifo<std::int32_t, 1024>;
