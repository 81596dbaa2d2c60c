#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

class WymCLAF_FlatMenu;

// Set-up that the editor's panels share for their controls and outlines.
// Message thread only.
namespace Orvanta_EditorControls
{
// A drop-down menu: drawn by the look-and-feel, text not editable and
// left-centred, the scroll wheel steps through the items. The menu takes its
// colours from the look-and-feel (set them there before).
void setUpMenu (juce::ComboBox& menu, juce::LookAndFeel& lookAndFeel);

// The colours of the setting area's menus and of their popup menus, for
// their shared look (Orvanta_SharedLook::get<WymCLAF_FlatMenu,
// &settingMenuColours>()): the background colour with the setting colour for
// text and outline (alpha 0x7F); popups in the setting colour darkened by
// 0.5, text in the background colour, the highlighted item in the setting
// colour brightened by 0.15 on the background colour.
void settingMenuColours (WymCLAF_FlatMenu& look);

// A child and the layout rectangle it takes.
struct Placement
{
    juce::Component* child;
    juce::Rectangle<int> area;
};

// Gives each child its area, in order (what a panel's resized does after
// its layout pass); null children (not built) are skipped.
void place (std::initializer_list<Placement> placements);

// The background colour over the whole component, then a 1-pixel outline
// with corners of radius 4 around frame in the given colour (which stays
// set for what the caller draws next).
void paintFramedBackground (juce::Graphics& g, juce::Rectangle<float> frame, juce::Colour outline);

// A closed outline through the corners, in order.
juce::Path polygon (std::initializer_list<juce::Point<float>> corners);
} // namespace Orvanta_EditorControls
