#pragma once

#include "gui/lookandfeel/WymCLAF_Looks.h"

#include <array>

// Linear sliders of the sequencer and modulation pages, as faces of the
// configured linear-slider look (WymCLAF_Looks.h). The slider position the
// framework passes is a pixel position along the slider; values are read
// from the slider. Colours are read from the slider on every paint;
// size-dependent geometry is rebuilt when the width or height argument changes.
namespace WymCLAF_LinearSliderFaces
{
extern const WymCLAF_LinearSliderFace vertical, octave, velocity, hexa, flat;
} // namespace WymCLAF_LinearSliderFaces

// A horizontal bar (trackColourId) moving up and down over a filled
// background (backgroundColourId, not while hovered, when the bar is only
// outlined), with the slider's name as a title ("Robot Bold Italic",
// textBoxTextColourId).
class WymCLAF_VerticalSlider : public WymCLAF_FacedLinearSlider<WymCLAF_LinearSliderFaces::vertical>
{
public:
    // The thumb's top edge for a position along a track of the given height.
    static int thumbY (float sliderPos, int trackHeight, int thumbHeight);
};

// Five cells in a row; the cell of the truncated value (0..4) lit in the
// track colour, the others in the background colour; a faint frame while
// hovered.
class WymCLAF_OctSlider : public WymCLAF_FacedLinearSlider<WymCLAF_LinearSliderFaces::octave>
{
public:
    // The whole slider is its slider region (no thumb indent), so a position
    // along it is a position in the drawn cells.
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // The five cells for a slider width and height.
    static std::array<juce::Rectangle<int>, 5> cellsFor (int width, int height);

    // The cell (0..4) a horizontal position falls in: a drawn cell is itself,
    // a gap goes to the nearer neighbour (split at the gap's middle), left of
    // the first cell is 0 and right of the last is 4.
    static int cellIndexAt (int width, int height, float x);
};

// A right-angled ramp filled up to the value, with the value as a number
// 0..127 ("Robot Medium"); everything in the background colour.
using WymCLAF_VeloSlider = WymCLAF_FacedLinearSlider<WymCLAF_LinearSliderFaces::velocity>;

// A column filled from the bottom up to the value (trackColourId) with a bar
// on top (thumbColourId, full alpha while a mouse button is down on the
// slider, else 0.8).
using WymCLAF_HexaSlider = WymCLAF_FacedLinearSlider<WymCLAF_LinearSliderFaces::hexa>;

// A plain column (trackColourId) from the value down; a line marks a value
// of exactly 0.
using WymCLAF_FlatSlider = WymCLAF_FacedLinearSlider<WymCLAF_LinearSliderFaces::flat>;
