/*
 * Draws and edits the sixteen-step rows of two generator panels, one with level bars and one with
 * on/off cells, and lays out a direction row and two menus below them. Bars and cells ignore the
 * mouse; their row takes its events and passes them on, while attachments tie each child to a
 * parameter. The running step arrives through a followed juce::Value and moves the highlight in
 * handleAsyncUpdate. The order of use matters: the constructor builds the controls,
 * attachParameters then binds them, and resized computes the areas before placing anything.
 */
#include "gui/editor/Orvanta_ModPanel_StepGrid.h"

#include "gui/editor/Orvanta_EditorControls.h"
#include "gui/lookandfeel/Orvanta_Controls.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "gui/sequencer/Orvanta_StepRows.h"
#include "processor/WymParameterAttachments.h"

using Orvanta_SeqColours::darkened;
using Orvanta_SeqColours::lightened;
using Orvanta_SeqLayoutMath::nonNegative;
using Orvanta_SeqLayoutMath::roundedFraction;
using Orvanta_SeqLayoutMath::truncatedFraction;

using Orvanta_StepRows::makeEachDragOneUndoStep;

namespace
{
// The colours of a generator unit's grid cells, on their look: on the
// unit's light colour, off the unit colour at alpha 0x33, texts the unit
// colour (alpha 0x4C when off).
template <int unit>
void unitCellColours (WymCLAF_GridButton2& look)
{
    // The unit is a template parameter, not an argument, because the function's address is itself
    // a template argument of Orvanta_SharedLook::get and so cannot carry a runtime value.
    look.setColour (juce::TextButton::buttonOnColourId, Orvanta_ModColours::lightColour (unit));
    look.setColour (juce::TextButton::buttonColourId, Orvanta_ModColours::unit (unit, 0x33));
    look.setColour (juce::TextButton::textColourOnId, Orvanta_ModColours::unit (unit));
    look.setColour (juce::TextButton::textColourOffId, Orvanta_ModColours::unit (unit, 0x4C));
}

// The colours of a generator unit's speed and size menus and their popup
// menus, on their look.
template <int unit>
void unitMenuColours (WymCLAF_FlatMenu& look)
{
    const auto colour = Orvanta_ModColours::unit (unit);
    look.setColour (juce::ComboBox::backgroundColourId, Orvanta_Palette::backgroundColour());
    look.setColour (juce::ComboBox::textColourId, colour);
    look.setColour (juce::ComboBox::outlineColourId, colour.withAlpha ((juce::uint8) 0x7F));
    look.setColour (juce::PopupMenu::backgroundColourId, darkened (colour, 0.6666667f));
    look.setColour (juce::PopupMenu::textColourId, Orvanta_Palette::backgroundColour());
    look.setColour (juce::PopupMenu::highlightedTextColourId, Orvanta_ModColours::onColour (unit));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, Orvanta_Palette::backgroundColour());
}
} // namespace

//==============================================================================
Orvanta_ModPanel_MultiSlider::Orvanta_ModPanel_MultiSlider (juce::Value position, int unit)
    : unitIndex (unit)
{
    follow (positionValue, position);

    const auto colour = Orvanta_ModColours::unit (unitIndex);

    for (int i = 0; i < 16; ++i)
    {
        auto* s = sliders.add (new Orvanta_Slider());
        s->setLookAndFeel (sliderLookAndFeel.get());
        s->setSliderStyle (juce::Slider::LinearBarVertical);
        s->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        // With its own mouse handling off, a bar lets events fall through to this row, so that one
        // drag can run across several bars.
        s->setInterceptsMouseClicks (false, false);
        s->setTooltip ("output value of this step");

        // Every fourth step starts a beat and is drawn brighter.
        const auto bar = i % 4 == 0 ? Orvanta_ModColours::lightColour (unitIndex) : colour.withAlpha ((juce::uint8) 0x68);
        s->setColour (juce::Slider::trackColourId, bar);
        s->setColour (juce::Slider::thumbColourId, bar);
        s->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF000000));
        s->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
        addAndMakeVisible (s);
    }

    // Added after the bars, so it lies in front of them; its translucent colour keeps the bar
    // visible, and ignoring clicks keeps the covered step editable.
    highlight.setInterceptsMouseClicks (false, false);
    highlight.setColour (juce::Label::backgroundColourId, juce::Colour (0x50FF6666));
    addAndMakeVisible (highlight);

    setOpaque (true);
}

Orvanta_ModPanel_MultiSlider::~Orvanta_ModPanel_MultiSlider()
{
    // The attachments refer to the sliders, so they go while the sliders still exist. The look is
    // taken off each slider before the shared pointer gives it up, since JUCE expects no component
    // to use a look-and-feel that is being destroyed.
    cancelPendingUpdate();
    positionValue.removeListener (this);
    attachments.clear();

    for (auto* s : sliders)
        s->setLookAndFeel (nullptr);
}

void Orvanta_ModPanel_MultiSlider::attachSteps (WymParameterState& state, const juce::String& prefix)
{
    // Clearing first keeps a second call from leaving two attachments on one slider. Parameter
    // numbers start at 1: slider 0 follows prefix + "1" and slider 15 follows prefix + "16".
    attachments.clear();
    makeEachDragOneUndoStep (*this, state);

    for (int i = 0; i < 16; ++i)
        attachments.add (new WymSliderAttachment (state, prefix + juce::String (i + 1),
                                                                                   *sliders[i]));
}

juce::Array<juce::Component*> Orvanta_ModPanel_MultiSlider::sliderRow() const
{
    // The row helpers take plain components, so the sliders are handed over as such, in step
    // order; an index they return is therefore also an index into sliders.
    juce::Array<juce::Component*> row;

    for (auto* s : sliders)
        row.add (s);

    return row;
}

void Orvanta_ModPanel_MultiSlider::coverMouseEvent (const juce::MouseEvent& e)
{
    lastMousePosition = e.getPosition();
    routeToRow (e, sliderRow(), true);
}

void Orvanta_ModPanel_MultiSlider::coverMouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The bar is chosen by x alone, in this row's coordinates; a negative index means that no bar
    // was found. The wheel event is then converted to that slider's coordinates and delivered by a
    // direct call, since the slider receives no mouse events itself.
    const int index = childIndexForX (sliderRow(), e.getEventRelativeTo (this).position.x);

    if (index >= 0)
        sliders[index]->mouseWheelMove (e.getEventRelativeTo (sliders[index]), wheel);
}

void Orvanta_ModPanel_MultiSlider::handleAsyncUpdate()
{
    // Reads the value at the time of the callback, so several changes before it end in one move to
    // the latest step.
    const int p = stepPositionFromValue (positionValue);

    if (p == lastPosition)
        return;

    lastPosition = p;

    if (p >= 0 && p < 16)
    {
        // The step it leaves and the step it covers, and nothing else.
        const auto before = highlight.getBounds();
        // Slider and highlight share this row as parent, so the bounds can be copied without
        // conversion. Setting highlightPlaced tells resized that there is a step to cover again.
        highlight.setBounds (sliders[p]->getBounds());
        highlightPlaced = true;
        repaint (before);
        repaint (highlight.getBounds());
    }
}

juce::Rectangle<int> Orvanta_ModPanel_MultiSlider::slotArea (int i, int width, int height) noexcept
{
    // Slots share one whole-pixel width, and the remainder is split between both ends. A width of
    // 330 gives sw = 20 and x0 = (330 - 320) / 2 = 5, so slot 0 starts at 5 and slot 15 ends at
    // 325. Below 16 pixels sw is 0 and the slots are empty.
    const int sw = juce::jmax (0, (int) ((float) width / 16.0f));
    const int x0 = (width - 16 * sw) / 2;
    return { x0 + i * sw, 0, sw, juce::jmax (0, height) };
}

void Orvanta_ModPanel_MultiSlider::resized()
{
    // The sliders are placed first because the highlight takes its bounds from one of them.
    for (int i = 0; i < 16; ++i)
        sliders[i]->setBounds (slotArea (i, getWidth(), getHeight()));

    // A highlight placed before (or at another size) covers its step again.
    if (highlightPlaced)
        highlight.setBounds (sliders[lastPosition]->getBounds());
}

void Orvanta_ModPanel_MultiSlider::paint (juce::Graphics& g)
{
    // The solid fill has to come first: the component is declared opaque, and the unit tint over
    // it is translucent.
    g.fillAll (Orvanta_Palette::backgroundColour());
    g.fillAll (darkened (Orvanta_ModColours::unit (unitIndex), 0.5555556f).withAlpha ((juce::uint8) 0x2E));
}

//==============================================================================
GridSeq_GridButton::GridSeq_GridButton()
{
    for (int i = 0; i < 16; ++i)
    {
        // Each cell is followed by its own label, so the label lies in front of the cell it marks.
        // Neither takes clicks, which leaves the mouse to coverMouseEvent on the row.
        auto* cell = cells.add (new juce::TextButton());
        addAndMakeVisible (cell);
        cell->setClickingTogglesState (true);
        cell->setInterceptsMouseClicks (false, false);
        cell->setButtonText (juce::String (i + 1));

        auto* label = highlights.add (new juce::Label());
        addAndMakeVisible (label);
        label->setInterceptsMouseClicks (false, false);
    }

    // Gives the cells a look from the start, for unit 0; the owning panel calls setUnitColours
    // again with its own unit.
    setUnitColours (unitIndex);
    setOpaque (true);
}

GridSeq_GridButton::~GridSeq_GridButton()
{
    cancelPendingUpdate();
    positionValue.removeListener (this);
    attachments.clear();

    for (auto* c : cells)
        c->setLookAndFeel (nullptr);
}

void GridSeq_GridButton::setUnitColours (int unit)
{
    unitIndex = unit;
    // The template argument must be known at compile time, so the runtime index chooses between
    // two instantiations. Index 0 takes the first; any other index takes the colours of unit 1.
    cellLookAndFeel = unitIndex == 0 ? Orvanta_SharedLook::get<WymCLAF_GridButton2, &unitCellColours<0>>()
                                     : Orvanta_SharedLook::get<WymCLAF_GridButton2, &unitCellColours<1>>();

    for (auto* c : cells)
        c->setLookAndFeel (cellLookAndFeel.get());
}

void GridSeq_GridButton::attachSteps (WymParameterState& state, const juce::String& prefix)
{
    attachments.clear();
    makeEachDragOneUndoStep (*this, state);

    for (int i = 0; i < 16; ++i)
        attachments.add (new WymButtonAttachment (state, prefix + juce::String (i + 1),
                                                                                   *cells[i]));
}

void GridSeq_GridButton::setPositionValue (const juce::Value& position)
{
    follow (positionValue, position);
}

void GridSeq_GridButton::coverMouseEvent (const juce::MouseEvent& e)
{
    lastMousePosition = e.getPosition();

    juce::Array<juce::Button*> row;

    // dragToggleCells works on plain buttons, so the row is rebuilt from the cells in step order
    // for each event.
    for (auto* c : cells)
        row.add (c);

    dragToggleCells (e, row);
}

void GridSeq_GridButton::handleAsyncUpdate()
{
    const int p = stepPositionFromValue (positionValue);

    // The generators publish 0..15; anything else leaves the highlight alone.
    if (p == currentPosition || p < 0 || p >= 16)
        return;

    // Only colours change here, as each cell has its own label already lying over it; that is why
    // resized needs no highlight case. Going from step 3 to step 7 makes label 3 transparent and
    // tints label 7. The check above keeps both indices within 0..15.
    previousPosition = currentPosition;
    currentPosition = p;
    highlights[previousPosition]->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    highlights[currentPosition]->setColour (juce::Label::backgroundColourId, juce::Colour (currentCellArgb));
}

juce::Rectangle<int> GridSeq_GridButton::cellArea (int i, int width, int height) noexcept
{
    // Columns are computed as in slotArea, but the cells start below a strip left free at the top,
    // where the GRID panel puts its On and Off boxes. Capping top at the height lets a very low
    // grid end with empty cells instead of negative heights.
    const int cw = juce::jmax (0, (int) ((float) width / 16.0f));
    const int top = juce::jmin (height, truncatedFraction (height, 0.4f));
    const int x0 = (width - 16 * cw) / 2;
    return { x0 + i * cw, top, cw, juce::jmax (0, height - top) };
}

void GridSeq_GridButton::resized()
{
    for (int i = 0; i < 16; ++i)
    {
        const auto area = cellArea (i, getWidth(), getHeight());
        cells[i]->setBounds (area);
        highlights[i]->setBounds (area);
    }
}

void GridSeq_GridButton::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

//==============================================================================
juce::StringArray Orvanta_ModPanel_SeqPanelCommon::speedItems()
{
    // Ordered from the shortest note to the longest, with T as triplet (two thirds) and D as
    // dotted (three halves): 1/32T is 1/48, 1/64D is 3/128, then comes 1/32. Menu ids count along
    // this list, so 1/128 is id 1 and 1/1 is id 20; inserting or moving an entry shifts the ids.
    return { "1/128", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D",
             "1/8", "1/4T", "1/8D", "1/4", "1/2T", "1/4D", "1/2", "1/1T", "1/2D", "1/1" };
}

juce::StringArray Orvanta_ModPanel_SeqPanelCommon::sizeItems()
{
    juce::StringArray items;

    // There is no size 1, so ids and sizes differ by one: "Size 2" gets id 1 and "Size 16" gets id
    // 15.
    for (int n = 2; n <= 16; ++n)
        items.add ("Size " + juce::String (n));

    return items;
}

Orvanta_ModPanel_SeqPanelCommon::Orvanta_ModPanel_SeqPanelCommon (int unit)
{
    unitIndex = unit;
}

Orvanta_ModPanel_SeqPanelCommon::~Orvanta_ModPanel_SeqPanelCommon()
{
    releaseCommon();
}

void Orvanta_ModPanel_SeqPanelCommon::releaseCommon()
{
    // May run twice, from the derived destructor and again from the base one; clearing a null look
    // or an empty pointer a second time changes nothing. The attachments are dropped here while
    // their menus still exist.
    speedMenu.setLookAndFeel (nullptr);
    sizeMenu.setLookAndFeel (nullptr);
    sizeAttachment.reset();
    speedAttachment.reset();
}

void Orvanta_ModPanel_SeqPanelCommon::addDirectionAndMenus()
{
    // directionRow is null until this point, so a derived constructor has to call this method
    // before getDirectionRow or attachParameters can be used.
    directionRow = std::make_unique<Orvanta_ModPanel_SeqDirButton> (unitIndex, unitIndex == 0 ? 1013 : 1014);
    addAndMakeVisible (*directionRow);

    menuLookAndFeel = unitIndex == 0 ? Orvanta_SharedLook::get<WymCLAF_FlatMenu, &unitMenuColours<0>>()
                                     : Orvanta_SharedLook::get<WymCLAF_FlatMenu, &unitMenuColours<1>>();

    for (auto* menu : { &speedMenu, &sizeMenu })
    {
        menu->setLookAndFeel (menuLookAndFeel.get());
        menu->setScrollWheelEnabled (true);
        menu->setTooltip (menu == &speedMenu ? "running speed of the step sequencer" : "step size of the step sequencer");
        addAndMakeVisible (menu);
    }

    // Ids start at 1 because juce::ComboBox reserves 0 for "nothing selected". The lists are
    // filled before attachParameters, so the entries exist when a parameter is bound.
    speedMenu.addItemList (speedItems(), 1);
    sizeMenu.addItemList (sizeItems(), 1);
}

void Orvanta_ModPanel_SeqPanelCommon::attachParameters (WymParameterState& state,
                                                        const juce::String& speedId, const juce::String& sizeId,
                                                        const juce::String& stepPrefix, const juce::String& directionId)
{
    using ComboBoxAttachment = WymComboBoxAttachment;
    speedAttachment = std::make_unique<ComboBoxAttachment> (state, speedId, speedMenu);
    sizeAttachment = std::make_unique<ComboBoxAttachment> (state, sizeId, sizeMenu);
    // This virtual call reaches the row of the derived panel, so binding has to wait until that
    // panel is fully constructed.
    attachSteps (state, stepPrefix);
    directionRow->attachToParameter (state, directionId);
}

void Orvanta_ModPanel_SeqPanelCommon::updateCommonLayout()
{
    updateFrame();
    const int W = getWidth(), H = getHeight();

    // The areas are derived from the frame's size. A 400 x 210 frame gives g = 16 and a reduced
    // 368 x 178 rectangle; trimming (int) 56.7 = 56 from the bottom leaves a row of 368 x 122. The
    // jmin keeps the trim from exceeding the height.
    const int g = (int) (0.08f * (float) frame.getHeight());
    auto row = frame.reduced (g);
    row = row.withTrimmedBottom (juce::jmin (row.getHeight(), (int) (0.27f * (float) frame.getHeight())));
    rowArea = row.withSize (juce::jmax (0, row.getWidth()), juce::jmax (0, row.getHeight()));

    // The direction row gets what remains after 55 % of the row width: for 368 that is 368 - 202 =
    // 166.
    const int dirWidth = rowArea.getWidth() - juce::jmin (rowArea.getWidth(), (int) (0.55f * (float) rowArea.getWidth()));
    const int dirBottom = roundedFraction (H, 0.88f);
    // Keeps at least one pixel between step row and direction row while there is room. On a low
    // panel dirTop stops at dirBottom, so the height becomes 0 and not negative.
    const int dirTop = juce::jmin (dirBottom, rowArea.getBottom() + juce::jmax (1, roundedFraction (H, 0.07f)));
    directionArea = nonNegative (rowArea.getX() + roundedFraction (W, 0.015f), dirTop, dirWidth, dirBottom - dirTop);

    const int menuW = juce::jmax (0, truncatedFraction (W, 0.18f));
    const int menuH = juce::jmax (0, directionArea.getHeight() - 2);
    // The areas form a chain: speed starts from the right edge of the direction row and size from
    // the right edge of speed, so a change to directionArea moves both menus. They sit one pixel
    // inside its top and bottom, hence the 2 taken off menuH.
    speedArea = { directionArea.getRight() + roundedFraction (W, 0.05f), directionArea.getY() + 1, menuW, menuH };
    sizeArea = { speedArea.getRight() + roundedFraction (W, 0.05f), speedArea.getY(), menuW, menuH };
}

//==============================================================================
Orvanta_ModPanel_StepSeq::Orvanta_ModPanel_StepSeq (int unit, juce::Value stepPosition)
    : Orvanta_ModPanel_SeqPanelCommon (unit)
{
    stepRow = std::make_unique<Orvanta_ModPanel_MultiSlider> (stepPosition, unitIndex);
    addAndMakeVisible (*stepRow);
    addDirectionAndMenus();
    setOpaque (true);
}

Orvanta_ModPanel_StepSeq::~Orvanta_ModPanel_StepSeq()
{
    releaseCommon();
}

void Orvanta_ModPanel_StepSeq::attachSteps (WymParameterState& state, const juce::String& stepPrefix)
{
    stepRow->attachSteps (state, stepPrefix);
}

void Orvanta_ModPanel_StepSeq::updateLayout()
{
    updateCommonLayout();
}

void Orvanta_ModPanel_StepSeq::resized()
{
    updateLayout();
    Orvanta_EditorControls::place ({
        { stepRow.get(), rowArea },
        { directionRow.get(), directionArea },
        { &speedMenu, speedArea },
        { &sizeMenu, sizeArea },
    });
}

//==============================================================================
Orvanta_ModPanel_GridSeq::Orvanta_ModPanel_GridSeq (int unit, juce::Value gridPosition)
    : Orvanta_ModPanel_SeqPanelCommon (unit)
{
    // The grid is added before the number boxes so that they lie in front of it; they overlap its
    // bounds.
    addAndMakeVisible (grid);
    grid.setUnitColours (unitIndex);
    grid.setPositionValue (gridPosition);

    setupNumberBox (onValueBox);
    onValueBox.setName ("On Value ");
    onValueBox.setTooltip ("output value of ON grid");
    setupNumberBox (offValueBox);
    offValueBox.setName ("Off Value ");
    offValueBox.setTooltip ("output value of OFF grid");

    addDirectionAndMenus();
    setOpaque (true);
}

Orvanta_ModPanel_GridSeq::~Orvanta_ModPanel_GridSeq()
{
    releaseCommon();
    // Both attachments end while their boxes are alive, and the boxes then let go of the shared
    // look.
    offValueAttachment.reset();
    onValueAttachment.reset();
    onValueBox.setLookAndFeel (nullptr);
    offValueBox.setLookAndFeel (nullptr);
}

void Orvanta_ModPanel_GridSeq::setupNumberBox (juce::Slider& box)
{
    Orvanta_Controls::setUpNumberBox (box, *numberBoxLookAndFeel, unitColour (0x59), unitColour());
    addAndMakeVisible (box);
}

void Orvanta_ModPanel_GridSeq::attachParameters (WymParameterState& state, const juce::String& speedId,
                                                 const juce::String& sizeId, const juce::String& stepPrefix,
                                                 const juce::String& directionId, const juce::String& onValueId,
                                                 const juce::String& offValueId)
{
    // The qualified call is needed because this overload hides the base method and does not
    // override it. A call through a base reference would leave the On and Off boxes unbound.
    Orvanta_ModPanel_SeqPanelCommon::attachParameters (state, speedId, sizeId, stepPrefix, directionId);

    using SliderAttachment = WymSliderAttachment;
    onValueAttachment = std::make_unique<SliderAttachment> (state, onValueId, onValueBox);
    offValueAttachment = std::make_unique<SliderAttachment> (state, offValueId, offValueBox);
}

void Orvanta_ModPanel_GridSeq::attachSteps (WymParameterState& state, const juce::String& stepPrefix)
{
    grid.attachSteps (state, stepPrefix);
}

void Orvanta_ModPanel_GridSeq::updateLayout()
{
    updateCommonLayout();
    const int W = getWidth(), H = getHeight();

    // Two boxes of 43 % leave a gap in the middle: a row of 368 gives boxes of 158. The On box is
    // inset from the left edge of the row by the same amount as the Off box from the right, which
    // keeps the pair symmetric.
    const int boxW = juce::jmax (0, (int) (0.43f * (float) rowArea.getWidth()));
    const int boxBottom = roundedFraction (H, 0.263f);
    const int boxTop = juce::jmin (boxBottom, frame.getY() + roundedFraction (H, 0.08f));
    onValueArea = nonNegative (rowArea.getX() + roundedFraction (W, 0.025f), boxTop, boxW, boxBottom - boxTop);
    offValueArea = nonNegative (rowArea.getRight() - roundedFraction (W, 0.025f) - boxW, boxTop, boxW, boxBottom - boxTop);
}

void Orvanta_ModPanel_GridSeq::resized()
{
    updateLayout();
    // The grid receives the whole row area although its cells fill just the lower part.
    Orvanta_EditorControls::place ({
        { &grid, rowArea },
        { directionRow.get(), directionArea },
        { &speedMenu, speedArea },
        { &onValueBox, onValueArea },
        { &sizeMenu, sizeArea },
        { &offValueBox, offValueArea },
    });
}
