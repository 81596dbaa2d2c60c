#pragma once

#include "gui/lookandfeel/Orvanta_GuiCommon.h"

// A component that follows the Values it listens to on the message thread:
// any change of such a Value triggers the component's asynchronous update
// (handleAsyncUpdate), where it reads the Values and repaints. Values written
// on the audio thread reach the editor's displays this way.
//
// Base is Orvanta_GuiCommon or a class derived from it; its constructors are
// inherited.
template <typename Base>
class Orvanta_ValueFollowing : public Base
{
public:
    using Base::Base;

    void valueChanged (juce::Value&) override { this->triggerAsyncUpdate(); }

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
