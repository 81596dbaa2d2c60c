#pragma once

// True where message-thread objects (juce::Value, value trees, components)
// may be used directly: on the message thread, or when there is no message
// manager at all.
//
// The framework's own checks read its message-thread ID, which the host's
// GUI thread rewrites on every editor idle call; isThisTheMessageThread also
// takes a mutex. So a thread that runs audio blocks (markAudioThread) is
// answered from a flag of its own and never touches either; other threads
// ask the framework under its mutex.
namespace WymMessageThread
{
bool isMessageThreadContext();

// The calling thread runs audio blocks (processBlock calls it): from then
// on it is never taken for the message thread, unless it is the thread
// the plug-in last found to be the message thread, or becomes it later
// (markMessageThread). Wait-free, no lock.
void markAudioThread() noexcept;

// The calling thread is the message thread now (the framework's message
// callbacks call it): any audio mark of this thread is dropped.
void markMessageThread() noexcept;
}
