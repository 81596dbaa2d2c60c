/*
 * Draws linear sliders as faces for the shared slider look. The vertical, octave, velocity and
 * hexa faces pair a builder, which stores the shapes that depend only on size, with a painter; the
 * flat face has a painter alone. The look runs the builder before the painter, so a painter can
 * rely on its areas and paths being filled. Painters receive that geometry as const and move
 * copies of it, so nothing that follows the value is kept between paints. A builder and its
 * painter must agree on the area indices.
 */
#include "gui/lookandfeel/WymCLAF_LinearSliders.h"

using namespace WymCLAF_Draw;

//==============================================================================
int WymCLAF_VerticalSlider::thumbY (float sliderPos, int trackHeight, int thumbHeight)
{
    // Truncated to whole pixels exactly like the half subtracted in the return line, so the two
    // cancel and position 0 gives a top edge of 0.
    const auto half = (float) (int) ((float) thumbHeight * 0.5f);

    // A track of no height has no travel: the thumb stays at its half height.
    const auto centre = trackHeight > 0 ? half + sliderPos * ((float) trackHeight - 2.0f * half) / (float) trackHeight
                                        : half;
    // The centre travels from half to trackHeight - half, which keeps the thumb inside the track.
    // With a track of 200 and a thumb of 16, position 0 gives top 0, position 100 gives centre 100
    // and top 92, and position 200 gives centre 192 and top 184, so the bottom edge lands on 200.
    return (int) centre - (int) ((float) thumbHeight * 0.5f);
}

std::array<juce::Rectangle<int>, 5> WymCLAF_OctSlider::cellsFor (int W, int H)
{
    const auto cw = (int) ((float) W * 0.133f);
    // At least one pixel, because below a width of 25 the product truncates to 0 and the cells
    // would touch.
    const auto gap = juce::jmax ((int) ((float) W * 0.04f), 1);
    const auto middle = W / 2 - cw / 2;

    // The row is laid out outwards from the centred middle cell. For W = 210, cw is 27, gap 8 and
    // middle 92, so the cells start at 22, 57, 92, 127 and 162, and the last one ends at 189.
    std::array<juce::Rectangle<int>, 5> result;

    for (int i = 0; i < 5; ++i)
        result[(size_t) i] = { middle + (i - 2) * (cw + gap), 0, cw, H };

    return result;
}

int WymCLAF_OctSlider::cellIndexAt (int width, int height, float x)
{
    const auto cells = cellsFor (width, height);
    int index = 0;

    // The split points rise from left to right, so the last one passed decides. Doubling x avoids
    // halving an odd sum: at width 210 the first gap runs from 49 to 57, the sum is 106, and x =
    // 52 stays in cell 0 while x = 53 goes to cell 1.
    for (size_t i = 0; i + 1 < cells.size(); ++i)
        if (2.0f * x >= (float) (cells[i].getRight() + cells[i + 1].getX()))
            index = (int) i + 1;

    return index;
}

juce::Slider::SliderLayout WymCLAF_OctSlider::getSliderLayout (juce::Slider& slider)
{
    // The layout's text box bounds are left empty, so the slider gets no room for a value box.
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

//==============================================================================
// Each face after its painters: { build, paint }.
namespace WymCLAF_LinearSliderFaces
{
// Vertical: areas background, thumb (its y set on each paint), title.
enum VerticalArea { background, thumb, title };

static void buildVertical (WymCLAF_Geometry& geo, const juce::Slider& slider)
{
    const auto W = slider.getWidth(), H = slider.getHeight();
    geo.areas[background] = { 0, 0, W, H };
    const auto i = (int) ((float) W * 0.09f);
    // The y of 0 is only a placeholder; paintVertical sets it from the slider position.
    geo.areas[thumb] = { i, 0, juce::jmax (W - 2 * i, 0), (int) ((float) H * 0.085f) };
    geo.areas[title] = { 0, (int) ((float) H * 0.08f), W, (int) ((float) H * 0.2f) };
}

static void paintVertical (const WymCLAF_LinearSliderPaint& p)
{
    const auto& geo = p.geometry;
    const auto hovering = p.slider.isMouseOverOrDragging();

    if (! hovering)
    {
        p.g.setColour (p.slider.findColour (juce::Slider::backgroundColourId));
        p.g.fillRect (geo.areas[background]);
    }

    // A copy, since the stored thumb must keep its size and inset for the next paint.
    auto bar = geo.areas[thumb];
    bar.setY (WymCLAF_VerticalSlider::thumbY (p.sliderPos, p.height, bar.getHeight()));

    p.g.setColour (p.slider.findColour (juce::Slider::trackColourId));

    if (hovering)
        p.g.drawRect (bar.toFloat(), 1.0f);
    else
        p.g.fillRect (bar);

    // The title is drawn last so that the bar never covers it when it passes behind.
    p.g.setColour (p.slider.findColour (juce::Slider::textBoxTextColourId));
    p.g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBoldItalic, 0.93f * (float) geo.areas[title].getHeight()));
    drawFittedLine (p.g, p.slider.getName(), geo.areas[title]);
}

// The extern declaration in the header gives this const object external linkage. Without it the
// constant would be local to this source file, and the header's slider types could not refer to it
// elsewhere.
const WymCLAF_LinearSliderFace vertical { buildVertical, paintVertical };

//==============================================================================
// Octave: areas 0..4 the cells, area 5 the slider's bounds.
constexpr size_t octaveBounds = 5;

static void buildOctave (WymCLAF_Geometry& geo, const juce::Slider& slider)
{
    geo.areas[octaveBounds] = slider.getLocalBounds();
    const auto cells = WymCLAF_OctSlider::cellsFor (slider.getWidth(), slider.getHeight());
    // Fills the first five of the six areas, leaving the bounds in the sixth untouched.
    std::copy (cells.begin(), cells.end(), geo.areas.begin());
}

static void paintOctave (const WymCLAF_LinearSliderPaint& p)
{
    // Truncated, not rounded: 2.9 lights cell 2. A value of 5 or more matches no cell, so all stay
    // in the background colour.
    const auto lit = (int) p.slider.getValue();
    const auto track = p.slider.findColour (juce::Slider::trackColourId);
    const auto backgroundColour = p.slider.findColour (juce::Slider::backgroundColourId);

    for (int i = 0; i < 5; ++i)
    {
        p.g.setColour (i == lit ? track : backgroundColour);
        p.g.fillRect (p.geometry.areas[(size_t) i]);
    }

    if (p.slider.isMouseOverOrDragging())
    {
        p.g.setColour (track.withAlpha ((juce::uint8) 0x7A));
        p.g.drawRect (p.geometry.areas[octaveBounds], 1);
    }
}

const WymCLAF_LinearSliderFace octave { buildOctave, paintOctave };

//==============================================================================
// Velocity: area 0 the slider's bounds, path 0 the ramp.
static void buildVelocity (WymCLAF_Geometry& geo, const juce::Slider& slider)
{
    const auto W = slider.getWidth(), H = slider.getHeight();
    geo.areas[0] = { 0, 0, W, H };
    // The path is reused for each new size; without clearing it, the old triangle would remain
    // beside the new one.
    geo.paths[0].clear();
    geo.paths[0].addTriangle (0.0f, (float) H, (float) W, 0.0f, (float) W, (float) H);
}

static void paintVelocity (const WymCLAF_LinearSliderPaint& p)
{
    const auto W = p.slider.getWidth(), H = p.slider.getHeight();
    const auto& ramp = p.geometry.paths[0];

    const auto v = (float) p.slider.getValue();
    auto valueArea = p.geometry.areas[0];
    valueArea.setRight ((int) p.sliderPos);

    // Rebuilt on each paint because it follows the value. Its slope meets the ramp's when the
    // position is the same share of the width as v, which takes a 0..1 value: at 200 by 100 with v
    // = 0.25 and position 50, the tip is at y = 75, as is the ramp there.
    juce::Path wedge;
    wedge.addTriangle ((float) valueArea.getX(), (float) valueArea.getBottom(),
                       (float) valueArea.getRight(), (float) (int) ((float) valueArea.getHeight() * (1.0f - v)),
                       (float) valueArea.getRight(), (float) valueArea.getBottom());

    const auto hovering = p.slider.isMouseOverOrDragging();
    const auto backgroundColour = p.slider.findColour (juce::Slider::backgroundColourId);
    const auto strong = withTruncatedAlpha (backgroundColour, hovering ? 1.0f : 0.9f);

    p.g.setColour (strong);
    p.g.fillPath (wedge);

    // The ramp goes over the wedge, so the filled part stands out only through a background colour
    // that is not opaque.
    p.g.setColour (backgroundColour);
    p.g.fillPath (ramp);

    if (hovering)
    {
        p.g.setColour (withTruncatedAlpha (backgroundColour, 0.9f));
        p.g.strokePath (ramp, mitredStroke (1.0f));
    }

    const juce::Rectangle<int> textArea (0, 0, (int) ((float) W * 0.38f), (int) ((float) H * 0.75f));
    p.g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, 0.93f * (float) textArea.getHeight()));
    p.g.setColour (strong);
    // The number is truncated, so 0.5 shows 63 (from 63.5) and only a full 1.0 shows 127.
    drawFittedLine (p.g, juce::String ((int) (v * 127.0f)), textArea, 0.1f, juce::Justification::topLeft);
}

const WymCLAF_LinearSliderFace velocity { buildVelocity, paintVelocity };

//==============================================================================
// Hexa: areas column and top bar (their y set on each paint).
enum HexaArea { column, topBar };

static void buildHexa (WymCLAF_Geometry& geo, const juce::Slider& slider)
{
    const auto W = slider.getWidth(), H = slider.getHeight();
    const auto i = (int) ((float) W * 0.13f);
    geo.areas[column] = { i, 0, juce::jmax (W - 2 * i, 0), H };
    geo.areas[topBar] = { i, 0, geo.areas[column].getWidth(), (int) ((float) H * 0.035f) };
}

static void paintHexa (const WymCLAF_LinearSliderPaint& p)
{
    const auto H = p.slider.getHeight();
    auto filled = p.geometry.areas[column];
    auto bar = p.geometry.areas[topBar];

    const auto v = p.slider.getValue();
    // setY moves the column without shortening it, so its lower part runs past the slider's bottom
    // edge. At H = 200 and a value of 0.25 it starts at 150. Values above 1 are held at the top.
    filled.setY ((int) ((double) H * juce::jmax (1.0 - v, 0.0)));
    p.g.setColour (p.slider.findColour (juce::Slider::trackColourId));
    p.g.fillRect (filled);

    // The column's height is still the full H here, so the limit is H minus the bar's height. At
    // value 0 with H = 200 and a bar of 7 the bar rests at 193 instead of sliding out of view.
    bar.setY (juce::jmin (filled.getY(), filled.getHeight() - bar.getHeight()));
    p.g.setColour (withTruncatedAlpha (p.slider.findColour (juce::Slider::thumbColourId),
                                       p.slider.isMouseButtonDown() ? 1.0f : 0.8f));
    p.g.fillRect (bar);
}

const WymCLAF_LinearSliderFace hexa { buildHexa, paintHexa };

//==============================================================================
static void paintFlat (const WymCLAF_LinearSliderPaint& p)
{
    const auto w = (float) p.width;
    // Centred with a tenth of w - 1 cut off each side: a width of 41 at x = 0 gives a column from
    // 4.5 to 36.5. The limits at 0 prevent negative sizes in a region narrower than a pixel or a
    // position below its end.
    const juce::Rectangle<float> bar ((float) p.x + 0.5f + 0.1f * (w - 1.0f), p.sliderPos,
                                      juce::jmax (0.8f * (w - 1.0f), 0.0f),
                                      juce::jmax ((float) p.y + (float) p.height - p.sliderPos, 0.0f));

    p.g.setColour (p.slider.findColour (juce::Slider::trackColourId));
    p.g.fillRect (bar);

    if (p.slider.getValue() == 0.0)
        p.g.drawLine (bar.getX(), p.sliderPos, bar.getRight(), p.sliderPos, 1.0f);
}

// Without a builder the geometry stays empty, so paintFlat works from the framework's region
// alone.
const WymCLAF_LinearSliderFace flat { nullptr, paintFlat };
} // namespace WymCLAF_LinearSliderFaces
