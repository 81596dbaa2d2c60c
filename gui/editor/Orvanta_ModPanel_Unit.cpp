/*
 * Shows one modulator unit: a type selector and a smoothing box at the left, and the LFO, STEP or
 * GRID sub-panel in the remaining space. A new choice in the selector reaches typeValue, whose
 * notification leads to handleAsyncUpdate and showCurrentType. Sub-panels are built and bound when
 * first needed, then kept and merely hidden, so builtSubPanel looks one up without creating it
 * while subPanel creates it. The layout is computed in updateLayout, and both resized and paint
 * rely on its rectangles.
 */
#include "gui/editor/Orvanta_ModPanel_Unit.h"

#include "gui/editor/Orvanta_EditorControls.h"
#include "gui/lookandfeel/Orvanta_Controls.h"
#include "gui/lookandfeel/Orvanta_Resources.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

using Orvanta_SeqLayoutMath::roundedFraction;
using Orvanta_SeqLayoutMath::truncatedFraction;

//==============================================================================
Orvanta_ModPanel_Unit::Orvanta_ModPanel_Unit (WymParameterState& valueTreeState, int unit,
                                              juce::Value lfoPhase, juce::Value lfoOutput,
                                              juce::Value stepPosition, juce::Value gridPosition)
    : state (valueTreeState), lfoPhaseSource (lfoPhase), lfoOutputSource (lfoOutput),
      stepPositionSource (stepPosition), gridPositionSource (gridPosition), unitIndex (unit)
{
    // Parameter ids count units from 1: unit 0 uses "mod_typemenu1" and "mod_smooth1".
    const juce::String d (unitIndex == 0 ? "1" : "2");

    typeButton = std::make_unique<Orvanta_ModPanel_ModTypeButton> (unitIndex, unitIndex == 0 ? 1009 : 1010);
    typeButton->attachToParameter (state, "mod_typemenu" + d);
    addAndMakeVisible (*typeButton);

    // Shares the selector's own value source, so typeValue reads the current choice without a
    // copy. The selector is already attached to its parameter, which makes the first read below
    // meaningful, and the listener is added after the switch of source so that the switch itself
    // notifies nobody.
    typeValue.referTo (typeButton->getHiddenSlider().getValueObject());
    typeValue.addListener (this);

    const auto colour = Orvanta_Palette::modGeneratorColour (unitIndex);
    addAndMakeVisible (smoothBox);
    smoothBox.setName ("smooth");
    smoothBox.setTooltip ("smoothing output values of this modulator unit");
    Orvanta_Controls::setUpNumberBox (smoothBox, *smoothLookAndFeel, colour.withAlpha ((juce::uint8) 0xCC), colour);
    smoothAttachment = std::make_unique<WymSliderAttachment> (state, "mod_smooth" + d,
                                                                                               smoothBox);
    smoothBox.setComponentID ("mod_smooth" + d);

    // The bound type shows at once; later changes arrive through the
    // (asynchronous) value notification.
    currentType = (int) typeValue.getValue();
    // subPanelArea is not computed yet; resized calls this again and gives the panel its real
    // bounds.
    showCurrentType();
    setOpaque (true);
}

Orvanta_ModPanel_Unit::~Orvanta_ModPanel_Unit()
{
    cancelPendingUpdate();
    typeValue.removeListener (this);
    smoothAttachment.reset();
    smoothBox.setLookAndFeel (nullptr);
}

void Orvanta_ModPanel_Unit::handleAsyncUpdate()
{
    // The value is read here and not carried along, so several quick changes lead to a single
    // switch to the last type.
    currentType = (int) typeValue.getValue();
    showCurrentType();
}

juce::Component* Orvanta_ModPanel_Unit::builtSubPanel (int type) const noexcept
{
    // Null means either a type that has not been built yet or an unknown one; subPanel tells the
    // two apart.
    switch (type)
    {
        case lfoType: return lfoPanel.get();
        case stepType: return stepPanel.get();
        case gridType: return gridPanel.get();
        default: return nullptr;
    }
}

bool Orvanta_ModPanel_Unit::isSubPanelBuilt (int type) const noexcept
{
    return builtSubPanel (type) != nullptr;
}

juce::Component* Orvanta_ModPanel_Unit::subPanel (int type)
{
    if (auto* built = builtSubPanel (type))
        return built;

    const juce::String d (unitIndex == 0 ? "1" : "2");
    juce::Component* panel = nullptr;

    if (type == lfoType)
    {
        // Copying a juce::Value gives a second handle on the same source without its listeners, so
        // the sub-panel follows the live phase and output independently of the members here.
        lfoPanel = std::make_unique<Orvanta_ModPanel_Lfo> (state, unitIndex, juce::Value (lfoPhaseSource),
                                                           juce::Value (lfoOutputSource));
        panel = lfoPanel.get();
    }
    else if (type == stepType)
    {
        // For unit 0 this gives ids such as "mod_stepseq1_spd", and steps from
        // "mod_stepseq1_step1" to "mod_stepseq1_step16".
        const auto step = "mod_stepseq" + d;
        stepPanel = std::make_unique<Orvanta_ModPanel_StepSeq> (unitIndex, juce::Value (stepPositionSource));
        stepPanel->attachParameters (state, step + "_spd", step + "_size", step + "_step", step + "_dir");
        panel = stepPanel.get();
    }
    else if (type == gridType)
    {
        const auto grid = "mod_gridseq" + d;
        gridPanel = std::make_unique<Orvanta_ModPanel_GridSeq> (unitIndex, juce::Value (gridPositionSource));
        gridPanel->attachParameters (state, grid + "_spd", grid + "_size", grid + "_step", grid + "_dir",
                                     grid + "_onvalue", grid + "_offvalue");
        panel = gridPanel.get();
    }
    else
    {
        return nullptr;
    }

    // Behind the type selector and the smoothing box, in type order.
    int zOrder = 0;
    // Counts the built panels that come earlier in type order. STEP requested after LFO and GRID
    // gets index 1 and lands between them, while LFO always gets 0.
    for (int t = lfoType; t < type; ++t)
        if (isSubPanelBuilt (t))
            ++zOrder;
    // Added invisible, so asking for a panel through a getter does not display it; showCurrentType
    // decides that.
    addChildComponent (panel, zOrder);
    return panel;
}

Orvanta_ModPanel_Lfo& Orvanta_ModPanel_Unit::getLfoPanel()
{
    // The call is made for its side effect: it guarantees that the pointer is set before it is
    // dereferenced.
    subPanel (lfoType);
    return *lfoPanel;
}

Orvanta_ModPanel_StepSeq& Orvanta_ModPanel_Unit::getStepPanel()
{
    subPanel (stepType);
    return *stepPanel;
}

Orvanta_ModPanel_GridSeq& Orvanta_ModPanel_Unit::getGridPanel()
{
    subPanel (gridType);
    return *gridPanel;
}

void Orvanta_ModPanel_Unit::showCurrentType()
{
    // Hidden, not disabled: the direction rows keep following their
    // parameters while another type is shown.
    for (int type = lfoType; type <= gridType; ++type)
        if (auto* p = builtSubPanel (type))
            p->setVisible (false);

    // Builds the panel on its first showing. Bounds are set at this point, so a panel that was
    // hidden during a resize still appears at the current size. An unknown type yields null and
    // leaves the area empty.
    if (auto* p = subPanel (currentType))
    {
        p->setBounds (subPanelArea);
        p->setVisible (true);
    }
}

void Orvanta_ModPanel_Unit::updateLayout()
{
    const int W = getWidth(), H = getHeight();
    bounds = { 0, 0, W, H };

    const int m = juce::jmax (1, roundedFraction (W, 0.014f));
    const juce::Rectangle<int> column (m, m, juce::jmax (0, truncatedFraction (W, 0.18f) - 2 * m), juce::jmax (0, H - 2 * m));

    // The smoothing frame is fixed first, because the type frame above it is measured from its top
    // edge.
    smoothFrame = column.withTrimmedTop (truncatedFraction (column.getHeight(), 0.67f));

    const int k = juce::jmax (1, roundedFraction (H, 0.03f));
    const juce::Rectangle<int> inner (smoothFrame.getX() + k, smoothFrame.getY() + k,
                                      juce::jmax (0, smoothFrame.getWidth() - 2 * k),
                                      juce::jmax (0, smoothFrame.getHeight() - 2 * k));
    smoothBoxArea = inner.withTrimmedTop (truncatedFraction (inner.getHeight(), 0.45f));
    // The label ends exactly where the box begins, so the two share the inner area without
    // overlap.
    smoothLabelArea = inner.withBottom (smoothBoxArea.getY());

    const int typeBottom = smoothFrame.getY() - roundedFraction (H, 0.05f);
    typeFrame = column.withHeight (juce::jmax (0, typeBottom - column.getY()));

    // With m = 7 and a column 77 wide, subX is 7 + 77 + 1 = 85; the sub-panel takes everything
    // from there to the right edge, at full height.
    const int subX = typeFrame.getRight() + 1;
    subPanelArea = { subX, 0, juce::jmax (0, W - subX), H };
}

void Orvanta_ModPanel_Unit::resized()
{
    updateLayout();

    const int c = juce::jmax (1, roundedFraction (getHeight(), 0.04f));
    typeButton->setBounds (typeFrame.getX() + c, typeFrame.getY() + c, juce::jmax (0, typeFrame.getWidth() - 2 * c),
                           juce::jmax (0, typeFrame.getHeight() - 2 * c));

    const int d = juce::jmax (1, truncatedFraction (smoothBoxArea.getWidth(), 0.1f));
    smoothBox.setBounds (smoothBoxArea.getX() + d, smoothBoxArea.getY() + 1, juce::jmax (0, smoothBoxArea.getWidth() - 2 * d),
                         juce::jmax (0, smoothBoxArea.getHeight() - 2));

    showCurrentType();
}

void Orvanta_ModPanel_Unit::paint (juce::Graphics& g)
{
    const auto colour = Orvanta_Palette::modGeneratorColour (unitIndex).withAlpha ((juce::uint8) 0xCC);
    Orvanta_EditorControls::paintFramedBackground (g, typeFrame.toFloat(), colour);
    // No colour is set in this method, so this outline uses the one that paintFramedBackground
    // leaves in the graphics context.
    g.drawRoundedRectangle (smoothFrame.toFloat(), 4.0f, 1.0f);

    g.setFont (juce::Font (Orvanta_Typeface::robotMedium, (float) truncatedFraction (smoothLabelArea.getHeight(), 0.95f),
                           juce::Font::plain));
    // Stays on one line and may be squeezed to 30 % of its normal width before it is shortened.
    g.drawFittedText ("Smooth", smoothLabelArea, juce::Justification::centred, 1, 0.3f);
}
