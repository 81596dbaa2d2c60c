#include "processor/WymRestoreGate.h"

#include <chrono>
#include <thread>

namespace
{
// Per thread: the innermost write under way (passes nest when a write leads
// to another), and the gate this thread has closed, if any.
thread_local const WymRestoreGate::Pass* innermostPass = nullptr;
thread_local const WymRestoreGate* gateClosedHere = nullptr;
} // namespace

WymRestoreGate::Pass::Pass (WymRestoreGate& g) noexcept
    : gate (g), outer (innermostPass)
{
    // Sequentially consistent with close(): this counts itself in and then
    // reads the state, close() sets the state and then reads the count, so
    // one of them sees the other.
    gate.writesUnderWay.fetch_add (1);
    innermostPass = this;
}

WymRestoreGate::Pass::~Pass()
{
    innermostPass = outer;
    gate.writesUnderWay.fetch_sub (1);
}

bool WymRestoreGate::Pass::queued (const Write& write) noexcept
{
    auto top = gate.state.load();
    if (top == openMark || gate.isClosedByThisThread())
        return false;

    // Nodes are numbered afresh only when the gate closes, which waits for
    // this pass: the node is this write's alone.
    const auto slot = gate.nextNode.fetch_add (1, std::memory_order_relaxed);
    if (slot >= capacity)
        return false;

    auto& node = gate.nodes[slot];
    node.write = write;
    for (;;)
    {
        // The gate opens only once the queue is empty: a write that finds
        // it open lands itself.
        if (top == openMark)
            return false;
        node.next = top;
        if (gate.state.compare_exchange_weak (top, slot))
            return true;
    }
}

bool WymRestoreGate::isClosedByThisThread() const noexcept
{
    return gateClosedHere == this;
}

void WymRestoreGate::closedHere (bool closed) noexcept
{
    gateClosedHere = closed ? this : nullptr;
}

int WymRestoreGate::passesOfThisThread() const noexcept
{
    int count = 0;
    for (const auto* pass = innermostPass; pass != nullptr; pass = pass->outer)
        count += &pass->gate == this ? 1 : 0;
    return count;
}

void WymRestoreGate::waitForWritesUnderWay() const noexcept
{
    // Writes never wait, so this takes a moment; a thread the system holds
    // up beyond the limit is not waited for.
    const int own = passesOfThisThread();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (closeWaitLimitMs);
    while (writesUnderWay.load() > own && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
}

void WymRestoreGate::close() noexcept
{
    // Writes of the last closing that found the gate open again may still
    // hold one of its nodes: they end before the nodes are numbered afresh.
    waitForWritesUnderWay();
    nextNode.store (0, std::memory_order_relaxed);
    closedHere (true);
    state.store (emptyMark);
    // Writes that began before see it open and land: the restore waits.
    waitForWritesUnderWay();
}
