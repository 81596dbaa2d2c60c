#pragma once

#include <functional>

namespace orvanta::test
{
// Dispatches the message thread's pending messages (timer callbacks,
// asynchronous updates and calls) for the given time. Call it on the test's
// main thread, which is the message thread. (The plug-in is built without
// modal loops, so MessageManager::runDispatchLoopUntil is absent.)
void pumpMessages (int milliseconds);

// Pumps messages until the condition holds or the time is up; returns the
// condition's last value.
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

// Dispatches the messages already queued and those they queue in turn,
// without waiting for timers, until the queue is empty (at most maxMessages;
// returns the number dispatched).
int deliverQueuedMessages (int maxMessages = 100000);
} // namespace orvanta::test
