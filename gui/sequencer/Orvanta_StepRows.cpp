/*
 * Implements the per-step rows that the sequencer pages are built from: octave sliders, toggle
 * grids, lock toggles and running-step LEDs, plus the randomise/clear button pair. A grid turns
 * mouse events on its cover into strokes that set cells, with the stroke's state held between
 * events. The LED rows follow a shared step position: a change is shown while the row is enabled
 * and dropped while it is disabled, and enabling the row catches up. Colours and geometry are set
 * per unit, so a row only tells its units whether they are lit.
 */
#include "gui/sequencer/Orvanta_StepRows.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/Orvanta_Resources.h"
#include "gui/lookandfeel/WymCLAF_Base.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParamBase.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;
using Orvanta_StepRows::numSteps;

namespace
{
// The LED units that show their step number learn it from their row.
template <typename LedUnit>
void numberLedUnit (LedUnit&, int)
{
}

// Overload resolution prefers this function to the template above for this unit type; the other
// unit types fall to the empty template.
void numberLedUnit (WymM5816_StepLedUnit& unit, int stepIndex)
{
    unit.stepIndex = stepIndex;
}
} // namespace

void Orvanta_StepRows::makeEachDragOneUndoStep (MultiSlider_MouseCover& row, WymParameterState& state)
{
    // The callbacks are set only when the processor is a WymParamBase; otherwise the row's drags
    // are left ungrouped. The lambdas hold a plain pointer, so the processor must outlive the
    // row's use of them.
    if (auto* base = dynamic_cast<WymParamBase*> (&state.processor))
    {
        row.onDragStart = [base] { base->beginUndoStepGroup(); };
        row.onDragEnd = [base] { base->endUndoStepGroup(); };
    }
}

// Cells have one whole-pixel width c, so cell 3 starts at 3c; whatever the division leaves over
// stays free at the right end.
juce::Rectangle<int> Orvanta_StepRows::cellArea (int index, int rowWidth, int height) noexcept
{
    const int c = stepCellWidth (rowWidth);
    return nonNegative (index * c, 0, c, height);
}

//==============================================================================
juce::Rectangle<int> Orvanta_StepRows::OctaveSlider::sliderRegion()
{
    // Both conversions below measure against this region, which keeps them inverse to each other.
    return getLookAndFeel().getSliderLayout (*this).sliderBounds;
}

// Turns the proportion into an x position, asks the look which cell lies there and takes the
// cell's index as the value. With a region at x 4 and 100 wide, 0.5 means x = 54, and the index of
// the cell there is the result, limited to the slider's range.
double Orvanta_StepRows::OctaveSlider::proportionOfLengthToValue (double proportion)
{
    const auto region = sliderRegion();
    const auto x = (double) region.getX() + proportion * (double) region.getWidth();
    const auto cell = WymCLAF_OctSlider::cellIndexAt (getWidth(), getHeight(), (float) x);
    return juce::jlimit (getMinimum(), getMaximum(), (double) cell);
}

// Runs the other way, from a value to the middle of its cell. In a region at x 0 and 100 wide, a
// cell at 40 with width 20 has its centre at 50 and yields 0.5. Aiming at the centre keeps
// rounding from tipping the way back into a neighbouring cell.
double Orvanta_StepRows::OctaveSlider::valueToProportionOfLength (double value)
{
    const auto region = sliderRegion();
    // Guards the division below, as a slider that has not been laid out yet has no width.
    if (region.getWidth() <= 0)
        return 0.0;

    // The centre of the cell that is lit for the value (its truncation).
    const auto cells = WymCLAF_OctSlider::cellsFor (getWidth(), getHeight());
    // A value of 2.7 picks cell 2; values beyond the ends pick the first or last cell.
    const auto& cell = cells[(size_t) juce::jlimit (0, (int) cells.size() - 1, (int) value)];
    const auto centre = (double) cell.getX() + 0.5 * (double) cell.getWidth();
    return juce::jlimit (0.0, 1.0, (centre - (double) region.getX()) / (double) region.getWidth());
}

//==============================================================================
Orvanta_SeqPanel_OctButtonx16::Orvanta_SeqPanel_OctButtonx16()
    : Orvanta_StepRow (Orvanta_SharedLook::get<WymCLAF_OctSlider>())
{
    for (auto& slider : cells)
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        slider.setTooltip ("octave state of this step ( -2 to +2 )");
        slider.setColour (juce::Slider::trackColourId, Orvanta_Palette::seqAccentColour());
        slider.setColour (juce::Slider::backgroundColourId, Orvanta_Palette::seqAccentTintColour());
    }
}

//==============================================================================
Orvanta_SeqPanel_Grid16::Orvanta_SeqPanel_Grid16()
    : Orvanta_StepRow (Orvanta_SharedLook::get<WymCLAF_GridButton>())
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& cell = cells[i];
        cell.setButtonText (juce::String (i + 1));
        cell.setClickingTogglesState (true);
        // The cells let the mouse through, so the strokes in coverMouseEvent do the toggling until
        // setCellsInterceptClicks turns clicks on.
        cell.setInterceptsMouseClicks (false, false);
        cell.setColour (juce::TextButton::buttonOnColourId, Orvanta_Palette::seqAccentColour());
        cell.setColour (juce::TextButton::buttonColourId, Orvanta_Palette::seqAccentTintColour());
    }
}

void Orvanta_SeqPanel_Grid16::setCellsInterceptClicks (bool intercept)
{
    for (auto& cell : cells)
        cell.setInterceptsMouseClicks (intercept, false);
}

// Only x decides, with y fixed at 0, so a stroke that drifts above or below the row still finds a
// cell. paintAt uses the result as an index without checking it, so it must stay within the
// sixteen cells.
int Orvanta_SeqPanel_Grid16::cellIndexAt (float x)
{
    juce::Array<juce::Component*> row;
    for (auto& cell : cells)
        row.add (&cell);

    return childIndexAt (row, { x, 0.0f });
}

// Pressing or entering arms a new stroke and leaving disarms it; paintAt then runs for each kind
// of event and does nothing but reset the path when no button is down. Arming on enter lets a drag
// that began outside start painting here.
void Orvanta_SeqPanel_Grid16::coverMouseEvent (const juce::MouseEvent& e)
{
    switch (currentEventKind())
    {
        case EventKind::down:
        case EventKind::enter:
            paintStart = true;
            break;

        case EventKind::exit:
            paintStart = false;
            break;

        case EventKind::move:
        case EventKind::drag:
        case EventKind::up:
            break;
    }

    paintAt (e);
}

void Orvanta_SeqPanel_Grid16::paintAt (const juce::MouseEvent& e)
{
    // A row without width has no cells to paint.
    if (! e.mods.isAnyMouseButtonDown() || getWidth() <= 0)
    {
        // Forgets the old path, so the next stroke is not joined to the end of this one.
        restartDragPath();
        return;
    }

    // The event may belong to another component, so its position is converted to this row's
    // coordinates first.
    const auto position = e.getEventRelativeTo (this).position;

    if (paintStart)
    {
        // A new stroke: its path starts here.
        restartDragPath();
        extendDragPath (position);

        // The first cell flips, and its new state becomes the value for the whole stroke. Pressing
        // an off step turns it on, and dragging on over one on and one off step leaves both on.
        auto& cell = cells[cellIndexAt (position.x)];
        cell.setToggleState (! cell.getToggleState(), juce::sendNotification);
        paintValue = cell.getToggleState();
        paintStart = false;
        return;
    }

    // Cells are set to the stroke's value, not flipped, so crossing a cell twice does not undo it.
    for (int k : moveDragPathTo (position, [this] (float x) { return cellIndexAt (x); }))
        cells[k].setToggleState (paintValue, juce::sendNotification);
}

//==============================================================================
Orvanta_StepLedUnitBase::Orvanta_StepLedUnitBase()
    : ledColour (accentAlpha (0x33))
{
    // An opaque component has to cover its whole area itself, which paint does by filling the
    // background first.
    setOpaque (true);
}

void Orvanta_StepLedUnitBase::setLedOn (bool on)
{
    const auto colour = on ? Orvanta_Palette::seqAccentColour() : accentAlpha (0x26);
    // Avoids repainting units whose state stays the same. The constructor's colour has alpha 0x33
    // and the off colour 0x26, so the first setLedOn (false) still gets through.
    if (colour == ledColour)
        return;

    ledColour = colour;
    repaint();
}

void Orvanta_StepLedUnitBase::resized()
{
    // The order matters: updateLayout may read bounds and rebuilds ledPath, and the outline is
    // then made from the finished path.
    bounds = getLocalBounds();
    updateLayout();
    ledOutline.setPath (ledPath);
}

void Orvanta_StepLedUnitBase::paint (juce::Graphics& g)
{
    Orvanta_SeqColours::fillBackground (g);
    g.setColour (accentAlpha (0x4C));
    // The outline is drawn before the fill, so the fill covers the stroke where the two overlap.
    ledOutline.stroke (g);
    g.setColour (ledColour);
    g.fillPath (ledPath);
}

//==============================================================================
void Orvanta_SeqPanel_StepLedUnit::updateLayout()
{
    const int w = getWidth();
    // The side margin is at least one pixel. A width of 30 gives m = 3 and a bar 24 wide.
    const int m = juce::jmax (1, roundedFraction (w, 0.1f));
    ledPath.clear();
    ledPath.addRoundedRectangle (nonNegative (m, 1, w - 2 * m, getHeight() - 2).toFloat(), 3.0f);
}

//==============================================================================
void WymM5816_StepLedUnit::updateLayout()
{
    // Each fraction is taken of the width still left, so the order of the cuts counts. For w = 60
    // the bar begins with 58, loses 5 at the left and 31 at the right, and covers x 6 to 28. The
    // text then runs from 29 to 55 and loses 3 at the right.
    const int w = getWidth();
    ledArea = bounds.reduced (1);
    ledArea.removeFromLeft (truncatedFraction (ledArea.getWidth(), 0.1f));
    ledArea.removeFromRight (truncatedFraction (ledArea.getWidth(), 0.6f));

    const int textRight = truncatedFraction (w, 0.93f);
    const int textLeft = juce::jmin (textRight, ledArea.getRight() + 1);
    textArea = nonNegative (textLeft, ledArea.getY(), textRight - textLeft, ledArea.getHeight());
    textArea.removeFromRight (truncatedFraction (textArea.getWidth(), 0.15f));

    ledPath.clear();
    ledPath.addRoundedRectangle (ledArea.toFloat(), 2.0f);
}

void WymM5816_StepLedUnit::paint (juce::Graphics& g)
{
    // The base class fills the background, so the number must be drawn after it.
    Orvanta_StepLedUnitBase::paint (g);

    g.setColour (accentAlpha (0xF3));
    g.setFont (WymCLAF_Draw::boldFontWithHeight (Orvanta_Typeface::robotBold,
                                                 static_cast<float> (truncatedFraction (textArea.getHeight(), 1.35f))));
    // Steps count from 0 inside and from 1 on screen, so stepIndex 0 shows as 1.
    g.drawFittedText (juce::String (stepIndex + 1), textArea, juce::Justification::centredRight, 1, 0.3f);
}

//==============================================================================
Step16_StepLedUnit::Step16_StepLedUnit()
{
    setEditable (false);
    setInterceptsMouseClicks (false, false);
    // The background is fully transparent; the state is carried by the text colour alone, which
    // setLedOn changes.
    setColour (juce::Label::backgroundColourId, accentAlpha (0x00));
    setColour (juce::Label::textColourId, accentAlpha (0x3F));
}

void Step16_StepLedUnit::setLedOn (bool on)
{
    // A Label repaints itself when one of its colours changes, so no repaint call is needed.
    setColour (juce::Label::textColourId, on ? onColour() : offColour());
}

juce::Colour Step16_StepLedUnit::onColour()
{
    return Orvanta_Palette::seqAccentColour().brighter (0.2f);
}

juce::Colour Step16_StepLedUnit::offColour()
{
    return accentAlpha (0x2E);
}

//==============================================================================
Orvanta_StepPositionFollower::~Orvanta_StepPositionFollower()
{
    // Both steps keep callbacks from arriving after destruction: one from the Value, the other
    // from an update still queued on the message thread.
    stepPosition.removeListener (this);
    cancelPendingUpdate();
}

void Orvanta_StepPositionFollower::setPositionValue (const juce::Value& position)
{
    // The listener is detached while the source changes because referTo notifies listeners itself.
    // Otherwise valueChanged would run here and show the position even with showOnFollow off.
    stepPosition.removeListener (this);
    stepPosition.referTo (position);
    stepPosition.addListener (this);

    if (showOnFollow)
        triggerAsyncUpdate();
}

void Orvanta_StepPositionFollower::valueChanged (juce::Value&)
{
    // Changes are dropped while disabled, which saves a hidden page the work; enablementChanged
    // makes up for them.
    if (isEnabled())
        updateNow();
}

void Orvanta_StepPositionFollower::enablementChanged()
{
    // Shown again: catch up with the position changes dropped meanwhile, at
    // once, so that no frame of the page shows the step lit when it was
    // hidden.
    if (isEnabled())
        updateNow();
}

void Orvanta_StepPositionFollower::handleAsyncUpdate()
{
    // The position is read as text and then as a number: "-1" gives -1, and text that does not
    // start with a number gives 0.
    showStepPosition (stepPosition.toString().getIntValue());
}

//==============================================================================
template <typename LedUnit>
Orvanta_StepLedRow<LedUnit>::Orvanta_StepLedRow (std::shared_ptr<juce::LookAndFeel> unitLook)
    : Row (std::move (unitLook))
{
    for (int i = 0; i < numSteps; ++i)
        numberLedUnit (getUnit (i), i);
}

template <typename LedUnit>
void Orvanta_StepLedRow<LedUnit>::showStepPosition (int position)
{
    // The this-> is required, since cells belongs to a base class that depends on the template
    // parameter.
    Orvanta_StepRows::lightStep (this->cells, lastLitIndex, position);
}

// The template's members are defined in this source file, so other sources can link only against
// the types instantiated here. A row with a new unit type needs its own line.
template class Orvanta_StepLedRow<Orvanta_SeqPanel_StepLedUnit>;
template class Orvanta_StepLedRow<WymM5816_StepLedUnit>;
template class Orvanta_StepLedRow<Step16_StepLedUnit>;

//==============================================================================
Orvanta_SeqPanel_LockButtonx16::Orvanta_SeqPanel_LockButtonx16()
    : Orvanta_SeqPanel_LockButtonx16 (defaultSettings())
{
}

// A null look falls back to WymCLAF_LockButton. The look is moved out of settings here, so the
// body may use only the other fields.
Orvanta_SeqPanel_LockButtonx16::Orvanta_SeqPanel_LockButtonx16 (Settings settings)
    : Orvanta_StepRow (settings.look != nullptr ? std::move (settings.look) : Orvanta_SharedLook::get<WymCLAF_LockButton>())
{
    cellHeightCut = 2;

    for (auto& cell : cells)
    {
        cell.setClickingTogglesState (true);
        cell.setTooltip ("when lock is active, that step will ignore randomize/clear action");
        cell.setColour (juce::TextButton::buttonOnColourId, settings.buttonOn);
        cell.setColour (juce::TextButton::buttonColourId, settings.button);

        // Text colours are optional; without a value the button keeps the colour its look and feel
        // supplies.
        if (settings.textOn.has_value())
            cell.setColour (juce::TextButton::textColourOnId, *settings.textOn);
        if (settings.textOff.has_value())
            cell.setColour (juce::TextButton::textColourOffId, *settings.textOff);
    }
}

Orvanta_SeqPanel_LockButtonx16::Settings Orvanta_SeqPanel_LockButtonx16::defaultSettings()
{
    Settings s;
    s.buttonOn = Orvanta_Palette::seqAccentColour();
    s.button = accentAlpha (0x3F);
    return s;
}

//==============================================================================
Orvanta_SeqPanel_RndRstButton::Orvanta_SeqPanel_RndRstButton()
    : buttonLook (Orvanta_SharedLook::get<WymCLAF_RndRstButton>())
{
    const std::pair<juce::TextButton*, const char*> buttons[] = { { &randomiseButton, "R" }, { &clearButton, "C" } };

    for (const auto& [button, text] : buttons)
    {
        button->setButtonText (text);
        button->setTooltip (button == &randomiseButton ? "randomize" : "clear");
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // The button stores only a plain pointer, while buttonLook keeps the object alive.
        button->setLookAndFeel (buttonLook.get());
        button->setColour (juce::TextButton::buttonOnColourId, Orvanta_Palette::seqAccentColour());
        button->setColour (juce::TextButton::buttonColourId, Orvanta_Palette::seqAccentTintColour());
        button->setColour (juce::TextButton::textColourOnId, Orvanta_Palette::backgroundColour());
        button->setColour (juce::TextButton::textColourOffId, accentAlpha (0xB3));
        addAndMakeVisible (*button);
    }

    setOpaque (true);
}

Orvanta_SeqPanel_RndRstButton::~Orvanta_SeqPanel_RndRstButton()
{
    // Detaches the buttons before the shared look may be released with this object, so neither is
    // left with a pointer to a destroyed look.
    randomiseButton.setLookAndFeel (nullptr);
    clearButton.setLookAndFeel (nullptr);
}

// The listener tells the commands apart by component ID: group "step16_pitch" gives
// "rnd_step16_pitch" and "rst_step16_pitch". With a null listener the IDs are still set but no
// command is sent.
void Orvanta_SeqPanel_RndRstButton::setupGroup (juce::Button::Listener* commandListener, const juce::String& group)
{
    if (commandListener != nullptr)
    {
        randomiseButton.addListener (commandListener);
        clearButton.addListener (commandListener);
    }

    randomiseButton.setComponentID ("rnd_" + group);
    clearButton.setComponentID ("rst_" + group);
}

void Orvanta_SeqPanel_RndRstButton::paint (juce::Graphics& g)
{
    Orvanta_SeqColours::fillBackground (g);
}

void Orvanta_SeqPanel_RndRstButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    // The clear button takes what is left, so it gets the odd pixel. For w = 41 the gap is 2, d is
    // 19 and the clear button starts at 21 with width 20.
    const int gap = juce::jmax (1, truncatedFraction (w, 0.05f));
    const int d = truncatedFraction (w - gap, 0.5f);
    randomiseArea = nonNegative (0, 0, d, h);
    const int x = juce::jmin (w, d + gap);
    clearArea = nonNegative (x, 0, w - x, h);

    randomiseButton.setBounds (randomiseArea);
    clearButton.setBounds (clearArea);
}
