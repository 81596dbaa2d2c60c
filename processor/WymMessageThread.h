#pragma once

// True where message-thread objects (juce::Value, value trees, components)
// may be used directly: on the message thread, with the message manager
// locked, or when there is no message manager at all.
namespace WymMessageThread
{
bool isMessageThreadContext();
}
