#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/Orvanta_Palette.h"

#include <memory>

// What makes the editor's controls cheap to build. Message thread only.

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

// The editor's drop-down menu: a juce::ComboBox that builds its text label
// anew only when its look-and-feel changes. The framework's combo box also
// rebuilds it whenever it or one of its parents is added somewhere, which a
// menu deep in the editor is, once for every level of panels above it, and
// once more when the window goes on screen; with the same look-and-feel the
// rebuilt label would be the same. Use it wherever a juce::ComboBox would be
// declared.
class Orvanta_ComboBox : public juce::ComboBox
{
public:
    void lookAndFeelChanged() override
    {
        labelLook = &getLookAndFeel();
        juce::ComboBox::lookAndFeelChanged();
    }

    void parentHierarchyChanged() override
    {
        if (labelLook.get() != &getLookAndFeel())
            juce::ComboBox::parentHierarchyChanged();
    }

private:
    // The look-and-feel the label was last built with (the framework's own
    // first build is not seen: it happens in its constructor).
    juce::WeakReference<juce::LookAndFeel> labelLook;
};

namespace Orvanta_SharedLook
{
// The one object of a look-and-feel class that every control drawn by that
// class shares: made when the first holder asks for it, kept while any
// holder keeps the pointer, made anew after the last one let go. Every look
// reads its colours from the control it draws, and what a look keeps (its
// geometry) is keyed on the size it drew at, so controls of one size, or
// never drawn in one paint (the pages of different engines), share it at no
// cost.
//
// A look that carries colours of its own (popup-menu colours, the colours of
// the menus it draws, bubble colours) names the function that sets them,
// once, on the new object: get<WymCLAF_FlatMenu, &matrixMenuColours>() is
// the one such menu look of every panel that asks for it with those colours.
template <typename Look, void (*configure) (Look&) = nullptr>
std::shared_ptr<Look> get()
{
    static std::weak_ptr<Look> shared;
    auto look = shared.lock();

    if (look == nullptr)
    {
        look = std::make_shared<Look>();

        if constexpr (configure != nullptr)
            configure (*look);

        shared = look;
    }

    return look;
}
} // namespace Orvanta_SharedLook

namespace Orvanta_Controls
{
// Gives a label the text it starts with, as its constructor would: through a
// text Value of its own, so that nothing is queued (setText queues an
// update of the label's own Value listener for every label, to be handled
// before the first paint). Use it while the label is being built, before
// anything listens to it; later changes go through setText.
inline void setInitialText (juce::Label& label, const juce::String& text)
{
    label.getTextValue().referTo (juce::Value (juce::var (text)));
}

// A number box: a rotary slider dragged up and down (arc 1.3 pi .. 2.7 pi,
// stopping at the ends) without a text box, drawn by the look-and-feel on
// the background colour with the given outline and text colours.
inline void setUpNumberBox (juce::Slider& box, juce::LookAndFeel& lookAndFeel, juce::Colour outline, juce::Colour text)
{
    constexpr auto pi = juce::MathConstants<float>::pi;

    box.setLookAndFeel (&lookAndFeel);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setRotaryParameters (pi * 1.3f, pi * 2.7f, true);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.setColour (juce::Slider::backgroundColourId, Orvanta_Palette::backgroundColour());
    box.setColour (juce::Slider::textBoxOutlineColourId, outline);
    box.setColour (juce::Slider::textBoxTextColourId, text);
}
} // namespace Orvanta_Controls
