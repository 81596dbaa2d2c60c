#pragma once

#include "gui/lookandfeel/Orvanta_GuiCommon.h"

// A component that follows the Values it listens to on the message thread:
// a change of such a Value runs the component's update (handleAsyncUpdate),
// where it reads the Values and repaints, at once. A Value's listeners are
// called on the message thread only, and the engine's display Values call
// them inside the display timer's callback: the update needs no message of
// its own (a display following a running LFO would post 25 a second). What
// the audio thread publishes reaches the editor's displays this way. The
// first update after follow() is asynchronous.
//
// Base is Orvanta_GuiCommon or a class derived from it; its constructors are
// inherited.
template <typename Base>
class Orvanta_ValueFollowing : public Base
{
public:
    using Base::Base;

    void valueChanged (juce::Value&) override { this->updateNow(); }

protected:
    // Makes follower refer to source and follow it from now on; the next
    // update shows what source holds already (a component built while the
    // engine runs starts on the current position, not on the first change).
    void follow (juce::Value& follower, const juce::Value& source)
    {
        follower.removeListener (this);
        follower.referTo (source);
        follower.addListener (this);
        this->triggerAsyncUpdate();
    }
};
