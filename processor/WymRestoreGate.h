#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// Keeps a restore one step against the writes of other threads.
//
// The thread that restores closes the gate before it writes and opens it
// when it is done. A write of another thread that begins while the gate is
// closed does not land in the middle of the restore (where the restore could
// write over it, or over part of what it depends on, such as the pattern it
// goes into): it waits in a queue, and the restoring thread lands the queued
// writes, in the order they came, after its own and before the gate opens. A
// write that began before the gate closed ends before the restore writes
// anything. So every write comes wholly before or wholly after a restore.
//
// Writers never wait and never allocate (the audio thread writes too): a
// write is either let through or queued, in a fixed number of slots; should
// a restore gather more writes than that, the rest land at once, as they
// would without the gate. The closing thread waits, with a limit, only for
// the writes under way when it closes, each a store of one value.
class WymRestoreGate
{
public:
    // One write as the queue keeps it: the packed value, the parameter and
    // the snapshot it names (-1: the current one when it lands).
    struct Write
    {
        std::uint64_t bits = 0;
        std::int16_t index = 0;
        std::int16_t snapshot = -1;
    };

    static constexpr std::uint32_t capacity = 4096;
    // How long closing waits for the writes under way.
    static constexpr int closeWaitLimitMs = 2000;

    WymRestoreGate() = default;

    // A write of one thread, from before it looks at the gate until it has
    // landed or been queued (any thread, wait-free). While it exists the gate
    // does not close.
    class Pass
    {
    public:
        explicit Pass (WymRestoreGate& gate) noexcept;
        ~Pass();

        // True when the write queues (the gate is closed, by another
        // thread) and was queued; false when it lands now.
        bool queued (const Write& write) noexcept;

    private:
        friend class WymRestoreGate;
        WymRestoreGate& gate;
        const Pass* const outer;
        Pass (const Pass&) = delete;
        Pass& operator= (const Pass&) = delete;
    };

    // The restoring thread, one at a time (the caller's own exclusion):
    // closes the gate, waiting for the writes under way to land.
    void close() noexcept;

    // The restoring thread: lands every queued write (land (const Write&)),
    // in the order they came, and opens the gate.
    template <typename Land>
    void open (Land&& land)
    {
        for (;;)
        {
            // Take what is queued; the gate stays closed meanwhile.
            auto top = state.exchange (emptyMark);
            if (top == emptyMark)
            {
                auto expected = emptyMark;
                if (state.compare_exchange_strong (expected, openMark))
                    break;
                continue;
            }

            // The queue is last in, first out: turn it round.
            std::uint32_t reversed = emptyMark;
            while (top != emptyMark)
            {
                auto& node = nodes[top];
                const auto next = node.next;
                node.next = reversed;
                reversed = top;
                top = next;
            }
            for (auto i = reversed; i != emptyMark; i = nodes[i].next)
                land (nodes[i].write);
        }
        closedHere (false);
    }

    // True on the thread that closed the gate, while it is closed.
    bool isClosedByThisThread() const noexcept;

private:
    struct Node
    {
        Write write;
        std::uint32_t next = 0;
    };

    static constexpr std::uint32_t openMark = 0xffffffffu, emptyMark = 0xfffffffeu;

    // Waits (with the limit) until no other thread's write is under way.
    void waitForWritesUnderWay() const noexcept;
    int passesOfThisThread() const noexcept;
    void closedHere (bool closed) noexcept;

    // openMark, emptyMark (closed, nothing queued) or the last queued node.
    std::atomic<std::uint32_t> state { openMark };
    std::atomic<int> writesUnderWay { 0 };
    // The next free node of this closing (nodes are not reused before the
    // gate closes again).
    std::atomic<std::uint32_t> nextNode { 0 };
    std::array<Node, capacity> nodes {};
};
