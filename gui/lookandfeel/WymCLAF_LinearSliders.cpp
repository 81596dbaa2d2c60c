#include "gui/lookandfeel/WymCLAF_LinearSliders.h"

using namespace WymCLAF_Draw;

//==============================================================================
int WymCLAF_VerticalSlider::thumbY (float sliderPos, int trackHeight, int thumbHeight)
{
    const auto half = (float) (int) ((float) thumbHeight * 0.5f);

    // A track of no height has no travel: the thumb stays at its half height.
    const auto centre = trackHeight > 0 ? half + sliderPos * ((float) trackHeight - 2.0f * half) / (float) trackHeight
                                        : half;
    return (int) centre - (int) ((float) thumbHeight * 0.5f);
}

void WymCLAF_VerticalSlider::drawLinearSlider (juce::Graphics& g, int, int, int width, int height, float sliderPos,
                                               float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (builtFor.changed (width, height))
    {
        const auto W = slider.getWidth(), H = slider.getHeight();
        backgroundArea = { 0, 0, W, H };
        const auto i = (int) ((float) W * 0.09f);
        thumb = { i, 0, juce::jmax (W - 2 * i, 0), (int) ((float) H * 0.085f) };
        titleArea = { 0, (int) ((float) H * 0.08f), W, (int) ((float) H * 0.2f) };
    }

    const auto hovering = slider.isMouseOverOrDragging();

    if (! hovering)
    {
        g.setColour (slider.findColour (juce::Slider::backgroundColourId));
        g.fillRect (backgroundArea);
    }

    thumb.setY (thumbY (sliderPos, height, thumb.getHeight()));

    g.setColour (slider.findColour (juce::Slider::trackColourId));

    if (hovering)
        g.drawRect (thumb.toFloat(), 1.0f);
    else
        g.fillRect (thumb);

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBoldItalic, 0.93f * (float) titleArea.getHeight()));
    drawFittedLine (g, slider.getName(), titleArea);
}

//==============================================================================
std::array<juce::Rectangle<int>, 5> WymCLAF_OctSlider::cellsFor (int W, int H)
{
    const auto cw = (int) ((float) W * 0.133f);
    const auto gap = juce::jmax ((int) ((float) W * 0.04f), 1);
    const auto middle = W / 2 - cw / 2;

    std::array<juce::Rectangle<int>, 5> result;

    for (int i = 0; i < 5; ++i)
        result[(size_t) i] = { middle + (i - 2) * (cw + gap), 0, cw, H };

    return result;
}

int WymCLAF_OctSlider::cellIndexAt (int width, int height, float x)
{
    const auto cells = cellsFor (width, height);
    int index = 0;

    for (size_t i = 0; i + 1 < cells.size(); ++i)
        if (2.0f * x >= (float) (cells[i].getRight() + cells[i + 1].getX()))
            index = (int) i + 1;

    return index;
}

juce::Slider::SliderLayout WymCLAF_OctSlider::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

void WymCLAF_OctSlider::drawLinearSlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                          juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (builtFor.changed (width, height))
    {
        sliderBounds = slider.getLocalBounds();
        cells = cellsFor (sliderBounds.getWidth(), sliderBounds.getHeight());
    }

    const auto lit = (int) slider.getValue();
    const auto track = slider.findColour (juce::Slider::trackColourId);
    const auto background = slider.findColour (juce::Slider::backgroundColourId);

    for (int i = 0; i < 5; ++i)
    {
        g.setColour (i == lit ? track : background);
        g.fillRect (cells[(size_t) i]);
    }

    if (slider.isMouseOverOrDragging())
    {
        g.setColour (track.withAlpha ((juce::uint8) 0x7A));
        g.drawRect (sliderBounds, 1);
    }
}

//==============================================================================
void WymCLAF_VeloSlider::drawLinearSlider (juce::Graphics& g, int, int, int width, int height, float sliderPos,
                                           float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto W = slider.getWidth(), H = slider.getHeight();

    if (builtFor.changed (width, height))
    {
        sliderBounds = { 0, 0, W, H };
        ramp.clear();
        ramp.addTriangle (0.0f, (float) H, (float) W, 0.0f, (float) W, (float) H);
    }

    const auto v = (float) slider.getValue();
    auto valueArea = sliderBounds;
    valueArea.setRight ((int) sliderPos);

    juce::Path wedge;
    wedge.addTriangle ((float) valueArea.getX(), (float) valueArea.getBottom(),
                       (float) valueArea.getRight(), (float) (int) ((float) valueArea.getHeight() * (1.0f - v)),
                       (float) valueArea.getRight(), (float) valueArea.getBottom());

    const auto hovering = slider.isMouseOverOrDragging();
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto strong = withTruncatedAlpha (background, hovering ? 1.0f : 0.9f);

    g.setColour (strong);
    g.fillPath (wedge);

    g.setColour (background);
    g.fillPath (ramp);

    if (hovering)
    {
        g.setColour (withTruncatedAlpha (background, 0.9f));
        g.strokePath (ramp, mitredStroke (1.0f));
    }

    const juce::Rectangle<int> textArea (0, 0, (int) ((float) W * 0.38f), (int) ((float) H * 0.75f));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, 0.93f * (float) textArea.getHeight()));
    g.setColour (strong);
    drawFittedLine (g, juce::String ((int) (v * 127.0f)), textArea, 0.1f, juce::Justification::topLeft);
}

//==============================================================================
void WymCLAF_HexaSlider::drawLinearSlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto W = slider.getWidth(), H = slider.getHeight();

    if (builtFor.changed (width, height))
    {
        const auto i = (int) ((float) W * 0.13f);
        column = { i, 0, juce::jmax (W - 2 * i, 0), H };
        topBar = { i, 0, column.getWidth(), (int) ((float) H * 0.035f) };
    }

    const auto v = slider.getValue();
    column.setY ((int) ((double) H * juce::jmax (1.0 - v, 0.0)));
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRect (column);

    topBar.setY (juce::jmin (column.getY(), column.getHeight() - topBar.getHeight()));
    g.setColour (withTruncatedAlpha (slider.findColour (juce::Slider::thumbColourId),
                                     slider.isMouseButtonDown() ? 1.0f : 0.8f));
    g.fillRect (topBar);
}

//==============================================================================
void WymCLAF_FlatSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto w = (float) width;
    const juce::Rectangle<float> bar ((float) x + 0.5f + 0.1f * (w - 1.0f), sliderPos,
                                      juce::jmax (0.8f * (w - 1.0f), 0.0f),
                                      juce::jmax ((float) y + (float) height - sliderPos, 0.0f));

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRect (bar);

    if (slider.getValue() == 0.0)
        g.drawLine (bar.getX(), sliderPos, bar.getRight(), sliderPos, 1.0f);
}
