/*
 * Supplies what sequencer pages share: set-up of arrows, labels, number boxes and restart buttons,
 * layout arithmetic, and painting of the background and frames. Set-up helpers style a control,
 * show it and, where it has a parameter, bind it. For layout, a page calls startLayout or
 * layOutStepsFrame first, then derives its other areas from frameArea and from fractions of the
 * panel size. Separately, two number boxes drive a stored step range that is pushed to the
 * registered rows whenever either box changes.
 */
#include "gui/sequencer/Orvanta_SeqPanel_Base.h"

#include "gui/lookandfeel/Orvanta_Controls.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "processor/WymParameterAttachments.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;

Orvanta_SeqPanel_Base::Orvanta_SeqPanel_Base()
{
    // JUCE does not paint what lies behind an opaque component, so paint code has to cover the
    // whole area; paint and paintFrames therefore begin with a background fill.
    setOpaque (true);
}

Orvanta_SeqPanel_Base::~Orvanta_SeqPanel_Base() = default;

//==============================================================================
void Orvanta_SeqPanel_Base::followStepWindow (juce::Slider& startBox, juce::Slider& sizeBox,
                                              std::initializer_list<Orvanta_StepWindowRow*> dimmedRows)
{
    // Only pointers are kept, so the boxes and rows must stay alive while the panel uses them.
    // Nothing is pushed to the rows yet; that takes readStepRangeBoxes or a change of a box.
    stepWindowRows = dimmedRows;
    stepRangeStartBox = &startBox;
    stepRangeSizeBox = &sizeBox;
    startBox.addListener (this);
    sizeBox.addListener (this);
}

void Orvanta_SeqPanel_Base::readStepRangeBoxes()
{
    // Does nothing until followStepWindow has registered the boxes.
    if (stepRangeStartBox == nullptr || stepRangeSizeBox == nullptr)
        return;

    stepRangeStart = static_cast<int> (stepRangeStartBox->getValue());
    stepRangeSize = static_cast<int> (stepRangeSizeBox->getValue());
    updateActiveRange();
}

void Orvanta_SeqPanel_Base::sliderValueChanged (juce::Slider* slider)
{
    if (stepRangeStartBox == nullptr || slider == nullptr)
        return;

    const int value = static_cast<int> (slider->getValue());

    // Only the half that changed is replaced. With start 4 and size 8 stored, setting the size box
    // to 6 sends 4 and 6 to the rows.
    if (slider == stepRangeStartBox)
        stepRangeStart = value;
    else if (slider == stepRangeSizeBox)
        stepRangeSize = value;

    updateActiveRange();
}

void Orvanta_SeqPanel_Base::updateActiveRange()
{
    for (auto* row : stepWindowRows)
        row->setActiveRange (stepRangeStart, stepRangeSize);
}

//==============================================================================
void Orvanta_SeqPanel_Base::addShiftArrows (juce::Button::Listener* commandListener)
{
    const auto accent = Orvanta_Palette::seqAccentColour();
    const auto background = Orvanta_Palette::backgroundColour();

    for (auto* arrow : { &shiftLeft, &shiftRight })
    {
        const bool isLeft = arrow == &shiftLeft;
        // A null listener is accepted: the arrow is still shown, but its clicks are reported to no
        // one here.
        if (commandListener != nullptr)
            arrow->addListener (commandListener);
        arrow->setLookAndFeel (arrowLook.get());
        arrow->setButtonText (isLeft ? "<" : ">");
        // Both arrows share one listener, and the ID is what tells them apart, so these strings
        // must match what the listener expects.
        arrow->setComponentID (isLeft ? "shiftStepValues_left" : "shiftStepValues_right");
        arrow->setTooltip (isLeft ? "shifting step values left" : "shifting step values right");
        Orvanta_RadioSelectorRow::ButtonColours { background, accent, background, accent }.applyTo (*arrow);
        addAndMakeVisible (*arrow);
    }
}

void Orvanta_SeqPanel_Base::addStepLights (Orvanta_StepPositionFollower& lights, const juce::Value& stepPosition)
{
    addAndMakeVisible (lights);
    lights.setPositionValue (stepPosition);
}

void Orvanta_SeqPanel_Base::addLabel (juce::Label& label, juce::LookAndFeel& look, const juce::String& text,
                                      bool outlined)
{
    label.setLookAndFeel (&look);
    // Lets clicks pass through the text to whatever lies beneath it.
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, accentAlpha (outlined ? 0xE6 : 0xBF));
    if (outlined)
        label.setColour (juce::Label::backgroundColourId, accentAlpha (0x91));
    Orvanta_Controls::setInitialText (label, text);
    addAndMakeVisible (label);
}

void Orvanta_SeqPanel_Base::setUpNumberBox (juce::Slider& box, const NumberBoxBinding& binding, juce::LookAndFeel& look)
{
    Orvanta_Controls::setUpNumberBox (box, look, accentAlpha (0xCC), Orvanta_Palette::seqAccentColour());
    box.setName (binding.name);
    box.setTooltip (binding.tooltip);
    addAndMakeVisible (box);
}

std::unique_ptr<WymSliderAttachment>
    Orvanta_SeqPanel_Base::attachNumberBox (juce::Slider& box, const NumberBoxBinding& binding,
                                            WymParameterState& state)
{
    auto attachment = std::make_unique<WymSliderAttachment> (state, binding.parameterId,
                                                                                              box);
    // The box carries its parameter's ID as component ID, so it can be identified from the
    // component alone. The caller owns the returned attachment, and discarding it destroys it.
    box.setComponentID (binding.parameterId);
    return attachment;
}

void Orvanta_SeqPanel_Base::addNumberBox (juce::Slider& box,
                                          std::unique_ptr<WymSliderAttachment>& attachment,
                                          const NumberBoxBinding& binding, juce::LookAndFeel& look,
                                          WymParameterState& state)
{
    setUpNumberBox (box, binding, look);
    attachment = attachNumberBox (box, binding, state);
}

void Orvanta_SeqPanel_Base::addRestartAndResync (Orvanta_MomentaryButton& restart, Orvanta_MomentaryButton& resync,
                                                 juce::LookAndFeel& look, WymParameterState& state,
                                                 const juce::String& enginePrefix, bool sideBySide)
{
    struct Setup
    {
        Orvanta_MomentaryButton& button;
        const char* text;
        const char* tooltip;
        int edges;
        const char* parameterSuffix;
    };

    // The edges that touch are joined: ReStart is the left or upper button, ReSync the right or
    // lower one. The parameter ID is prefix plus suffix, so "acid" would give "acid_restart" and
    // "acid_resync".
    const Setup setups[] = {
        { restart, "ReStart", "force this sequencer to restart",
          sideBySide ? juce::Button::ConnectedOnRight : juce::Button::ConnectedOnBottom, "_restart" },
        { resync, "ReSync", "force this sequencer to sync to host's song position",
          sideBySide ? juce::Button::ConnectedOnLeft : juce::Button::ConnectedOnTop, "_resync" },
    };

    for (const auto& setup : setups)
    {
        setup.button.setButtonText (setup.text);
        setup.button.setLookAndFeel (&look);
        setup.button.setTooltip (setup.tooltip);
        setup.button.setConnectedEdges (setup.edges);
        Orvanta_RadioSelectorRow::accentSelectorColours().applyTo (setup.button);
        addAndMakeVisible (setup.button);
        setup.button.attachToParameter (state, enginePrefix + setup.parameterSuffix);
    }
}

//==============================================================================
Orvanta_SeqPanel_Base::LayoutStart Orvanta_SeqPanel_Base::startLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };
    // The margin is 0.5% of the width but at least 1: width 1000 gives 5, while width 60 rounds to
    // 0 and is raised to 1.
    return { w, h, atLeast1 (roundedFraction (w, 0.005f)) };
}

int Orvanta_SeqPanel_Base::rw (float fraction) const noexcept
{
    return roundedFraction (getWidth(), fraction);
}

int Orvanta_SeqPanel_Base::rh (float fraction) const noexcept
{
    return roundedFraction (getHeight(), fraction);
}

Orvanta_SeqPanel_Base::LayoutStart Orvanta_SeqPanel_Base::layOutStepsFrame()
{
    const auto page = startLayout();
    const int innerW = page.w - 2 * page.m;
    // The x comes from the inner width, the frame's width from the full panel. At width 1000 with
    // margin 5, x is 990 - 841 = 149 and the width 850 - 5 = 845, so the frame ends at 994 and the
    // space on its left is free for a side column.
    frameArea = nonNegative (innerW - truncatedFraction (innerW, 0.85f), page.m, rw (0.85f) - page.m,
                             page.h - 2 * page.m);
    return page;
}

juce::Rectangle<int> Orvanta_SeqPanel_Base::bottomSideControl (int x, int captionBottom, int width,
                                                               int height) const noexcept
{
    const int limit = rh (0.94f);
    int y = captionBottom + atLeast1 (rh (0.033f));

    // The control is shortened, not moved up, when it would cross the limit. At panel height 400
    // the limit is 376; a caption ending at 337 puts y at 350, and a height of 28 is cut to 26. If
    // y itself lies past the limit, the height becomes 0.
    if (y + height > limit)
    {
        y = juce::jmin (limit, y);
        height = limit - y;
    }

    return nonNegative (x, y, width, height);
}

int Orvanta_SeqPanel_Base::stepRowsX() const noexcept
{
    // Needs frameArea to be current, as does stepRowsWidth. The space left of the rows holds their
    // names and buttons.
    return frameArea.getX() + rw (0.03f) + rw (0.04f);
}

int Orvanta_SeqPanel_Base::stepRowsWidth() const noexcept
{
    // With a panel width of 1000 and a frame from 149 to 994, the rows start at 219 and are 765
    // wide, ending 10 before the frame's right edge.
    return frameArea.getWidth() - 2 * rw (0.04f);
}

void Orvanta_SeqPanel_Base::updateLayout()
{
    // Default for a page with one frame filling the panel inside its margin; an override has to
    // set frameArea itself if it relies on the paint below.
    const auto [w, h, m] = startLayout();
    frameArea = nonNegative (m, m, w - 2 * m, h - 2 * m);
}

void Orvanta_SeqPanel_Base::resized()
{
    // The call is virtual, so a page that overrides only updateLayout still has its areas
    // recomputed on a resize, but has to place its children itself.
    updateLayout();
}

void Orvanta_SeqPanel_Base::paint (juce::Graphics& g)
{
    Orvanta_SeqColours::fillBackground (g);
    g.setColour (accentAlpha (0xCC));
    g.drawRoundedRectangle (frameArea.toFloat(), 4.0f, 1.0f);
}

void Orvanta_SeqPanel_Base::paintFrames (juce::Graphics& g, std::initializer_list<juce::Rectangle<int>> frames)
{
    Orvanta_SeqColours::fillBackground (g);
    g.setColour (accentAlpha (0xD4));

    for (const auto& frame : frames)
        g.drawRoundedRectangle (frame.toFloat(), 4.0f, 1.0f);
}

void Orvanta_SeqPanel_Base::place (std::initializer_list<Placement> placements)
{
    // Children must not be null. Setting a new size makes JUCE call the child's own resized(), so
    // nested layouts follow from here.
    for (const auto& placement : placements)
        placement.child->setBounds (placement.area);
}

juce::Array<Orvanta_KnobUnitBase*> Orvanta_SeqPanel_Base::getKnobUnits()
{
    // An empty array lets callers loop over the knob units of a page that has none without a
    // special case.
    return {};
}

// Does nothing by default, so only pages with selectors to refresh need to override it.
void Orvanta_SeqPanel_Base::refreshSelectors() {}

void Orvanta_SeqPanel_Base::setCellsInterceptClicks (bool) {}
