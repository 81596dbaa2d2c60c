#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's slider: a juce::Slider built without a text box. No slider of
// the editor shows one (each draws its value through its look-and-feel, if
// at all), and a slider that has a text box builds it anew on every change
// of its look-and-feel or of one of its colours. Use it wherever a
// juce::Slider would be declared; set the style as usual.
class Orvanta_Slider : public juce::Slider
{
public:
    Orvanta_Slider() : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox) {}
};
