// The engine's display Values: a change set on the message thread (where the
// display timers set them) reaches the listeners at once, so a display moves
// within the timer's callback without a message of its own; a change set on
// another thread still reaches them on the message thread, by a message; an
// unchanged value reaches nobody.

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <thread>

#include "common/MessagePump.h"
#include "engine/Orvanta_DisplayValue.h"

using namespace orvanta::test;

namespace
{
struct Listener : juce::Value::Listener
{
    void valueChanged (juce::Value& v) override
    {
        ++calls;
        last = v.getValue();
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    int calls = 0;
    juce::var last;
    bool onMessageThread = false;
};

TEST (DisplayValue, ListenersRunAtOnceOnTheMessageThreadAndByMessageFromOthers)
{
    deliverQueuedMessages();

    auto published = Orvanta_DisplayValue::make (0);
    juce::Value shown (published); // as the editor holds it: the same source
    Listener listener;
    shown.addListener (&listener);

    // Several changes in one callback: each reaches the listener in turn.
    published = 3;
    EXPECT_EQ (listener.calls, 1);
    published = 4;
    EXPECT_EQ (listener.calls, 2);
    EXPECT_EQ ((int) listener.last, 4);
    EXPECT_TRUE (listener.onMessageThread);

    published = 4;
    EXPECT_EQ (listener.calls, 2);
    EXPECT_EQ (deliverQueuedMessages(), 0); // nothing was posted

    std::thread other ([&published] { published = 7; });
    other.join();
    EXPECT_EQ (listener.calls, 2);
    deliverQueuedMessages();
    EXPECT_EQ (listener.calls, 3);
    EXPECT_EQ ((int) listener.last, 7);
    EXPECT_TRUE (listener.onMessageThread);

    shown.removeListener (&listener);
}
} // namespace
