#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/HandOverFifo.h"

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
