/*
 * Gives the editor's panels shared building blocks for menus, outlines and layout. The functions
 * keep no state: each works on the objects passed in, and the colours come from Orvanta_Palette.
 */
#include "gui/editor/Orvanta_EditorControls.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"

namespace Orvanta_EditorControls
{
void setUpMenu (juce::ComboBox& menu, juce::LookAndFeel& lookAndFeel)
{
    // The menu only refers to the look-and-feel, so its owner must keep it alive until the menu is
    // gone or has been given another.
    menu.setLookAndFeel (&lookAndFeel);
    menu.setEditableText (false);
    menu.setJustificationType (juce::Justification::centredLeft);
    menu.setScrollWheelEnabled (true);
}

void settingMenuColours (WymCLAF_FlatMenu& look)
{
    const auto setting = Orvanta_Palette::settingColour();
    const auto background = Orvanta_Palette::backgroundColour();
    look.setColour (juce::ComboBox::backgroundColourId, background);
    look.setColour (juce::ComboBox::textColourId, setting);
    // The cast picks the overload that takes alpha as 0 to 255; 0x7F is 127, about half opaque.
    look.setColour (juce::ComboBox::outlineColourId, setting.withAlpha ((juce::uint8) 0x7F));
    look.setColour (juce::PopupMenu::backgroundColourId, setting.darker (0.5f));
    look.setColour (juce::PopupMenu::textColourId, background);
    look.setColour (juce::PopupMenu::highlightedTextColourId, setting.brighter (0.15f));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, background);
}

juce::Path polygon (std::initializer_list<juce::Point<float>> corners)
{
    juce::Path path;
    // The first corner opens the sub-path and the later ones add lines to it; an empty list gives
    // an empty path.
    bool first = true;
    for (const auto& corner : corners)
    {
        if (first)
            path.startNewSubPath (corner);
        else
            path.lineTo (corner);
        first = false;
    }
    path.closeSubPath();
    return path;
}

void paintFramedBackground (juce::Graphics& g, juce::Rectangle<float> frame, juce::Colour outline)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
    g.setColour (outline);
    g.drawRoundedRectangle (frame, 4.0f, 1.0f);
}

void place (std::initializer_list<Placement> placements)
{
    for (const auto& p : placements)
        if (p.child != nullptr)
            p.child->setBounds (p.area);
}
} // namespace Orvanta_EditorControls
