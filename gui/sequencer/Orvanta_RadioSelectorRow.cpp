/*
 * Keeps a set of exclusive buttons and one hidden slider at the same value, with currentIndex as
 * the value already dealt with. A user's click goes through buttonClicked to the slider and,
 * synchronously, to its attachment; a change from the other side goes through sliderValueChanged
 * and the asynchronous update back to the buttons. Both paths stop when the index equals
 * currentIndex, which ends the echo. The layout operations fill buttonAreas, which resized then
 * applies to the buttons.
 */
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

// A row button that knows whether the click being delivered to it is one the
// row triggered itself. juce::Button::triggerClick posts a message that the
// button handles later (and drops while disabled); counting the row's own
// posts lets the row tell its echo from a user's click, dropped ones included.
class Orvanta_RadioSelectorRow::RowButton : public juce::TextButton
{
public:
    void triggerRowClick()
    {
        ++pendingRowClicks;
        triggerClick();
    }

    bool isDeliveringRowClick() const noexcept { return deliveringRowClick; }

    // A mouse click does not come through here, so it finds the flag false. The count drops before
    // the base class decides whether to act, so a click ignored while disabled leaves no stale
    // count.
    void handleCommandMessage (int commandId) override
    {
        if (pendingRowClicks > 0)
        {
            --pendingRowClicks;
            // True only during the base call, in which the listeners run, so buttonClicked can
            // query it.
            const juce::ScopedValueSetter<bool> delivering (deliveringRowClick, true);
            juce::TextButton::handleCommandMessage (commandId);
            return;
        }

        juce::TextButton::handleCommandMessage (commandId);
    }

private:
    int pendingRowClicks = 0;
    bool deliveringRowClick = false;
};

namespace
{
// The element for button i of a per-button list: its own, the single shared
// one, or none.
template <typename List, typename Element>
bool pickForButton (const List& list, int i, Element& out)
{
    // A one-element list serves every button. A list of three for five buttons returns false for
    // buttons 3 and 4, leaving out untouched.
    if (list.size() == 1)
    {
        out = list[0];
        return true;
    }

    if (i < list.size())
    {
        out = list[i];
        return true;
    }

    return false;
}
} // namespace

Orvanta_RadioSelectorRow::Orvanta_RadioSelectorRow (Settings settings)
    : buttonLookAndFeel (std::move (settings.buttonLookAndFeel)),
      layoutRule (settings.layout),
      sliderLookAndFeel (Orvanta_SharedLook::get<WymCLAF_CtrlSlider>()),
      following (settings.following),
      lightOnAttach (settings.initialSelection == InitialSelection::atAttach),
      sliderCarriesParameterId (settings.sliderCarriesParameterId)
{
    // Each button is set up completely before it is added.
    for (int i = 0; i < settings.texts.size(); ++i)
    {
        auto* button = buttons.add (new RowButton());
        button->setButtonText (settings.texts[i]);
        button->addListener (this);
        button->setRadioGroupId (settings.radioGroupId);
        button->setLookAndFeel (buttonLookAndFeel.get());
        button->setClickingTogglesState (true);
        button->setToggleState (false, juce::dontSendNotification);
        settings.colours.applyTo (*button);

        if (settings.buttonName.isNotEmpty())
            button->setName (settings.buttonName);

        if (settings.buttonCursor.has_value())
            button->setMouseCursor (*settings.buttonCursor);

        // One placeholder per button, so that a later set for index i replaces rather than
        // appends.
        buttonAreas.add ({});
    }

    setButtonTooltips (settings.tooltips);
    setConnectedEdges (settings.connectedEdges);

    for (auto* button : buttons)
        addAndMakeVisible (button);

    // The hidden slider: never given bounds, so it is never seen and never
    // clicked. Until an attachment gives it the parameter's range it covers
    // the buttons' values.
    hiddenSlider.setName (settings.sliderName);
    hiddenSlider.addListener (this);
    hiddenSlider.setLookAndFeel (sliderLookAndFeel.get());
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Six buttons give 0..5; one or none gives 0..1, since a range needs its end above its start.
    hiddenSlider.setRange (0.0, juce::jmax (1.0, static_cast<double> (buttons.size() - 1)), 1.0);
    addAndMakeVisible (hiddenSlider);

    if (! lightOnAttach)
        setSelectedIndexQuietly (static_cast<int> (hiddenSlider.getValue()));

    // Promises that paint covers the whole area; an overriding paint must do so too.
    setOpaque (true);
}

Orvanta_RadioSelectorRow::~Orvanta_RadioSelectorRow()
{
    // The update goes first so it cannot run on a row being taken apart, then the attachment while
    // its slider still exists.
    cancelPendingUpdate();
    attachment.reset();
    hiddenSlider.removeListener (this);
    hiddenSlider.setLookAndFeel (nullptr);

    for (auto* button : buttons)
    {
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }
}

Orvanta_RadioSelectorRow::ButtonColours Orvanta_RadioSelectorRow::selectorColours (juce::Colour colour)
{
    // The casts pick the 0..255 alpha overload: 0x26 is 38 of 255, about 15 percent, and 0xB3 is
    // 179, about 70 percent.
    return { colour.brighter (0.15f), colour.withAlpha (static_cast<juce::uint8> (0x26)),
             Orvanta_Palette::backgroundColour(), colour.withAlpha (static_cast<juce::uint8> (0xB3)) };
}

Orvanta_RadioSelectorRow::ButtonColours Orvanta_RadioSelectorRow::accentSelectorColours()
{
    return selectorColours (Orvanta_Palette::seqAccentColour());
}

Orvanta_RadioSelectorRow::Settings Orvanta_RadioSelectorRow::flatSettings (juce::StringArray texts,
                                                                            juce::StringArray tooltips,
                                                                            int radioGroupId, juce::Colour colour)
{
    Settings s;
    s.texts = std::move (texts);
    s.tooltips = std::move (tooltips);
    s.radioGroupId = radioGroupId;
    s.connectedEdges = { allEdges };
    s.colours = selectorColours (colour);
    s.buttonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_FlatButton>();
    s.sliderCarriesParameterId = true;
    return s;
}

Orvanta_RadioSelectorRow::Settings Orvanta_RadioSelectorRow::flatAccentSettings (juce::StringArray texts,
                                                                                  juce::StringArray tooltips,
                                                                                  int radioGroupId)
{
    return flatSettings (std::move (texts), std::move (tooltips), radioGroupId, Orvanta_Palette::seqAccentColour());
}

void Orvanta_RadioSelectorRow::attachToParameter (WymParameterState& state,
                                                  const juce::String& parameterId)
{
    // Otherwise the old attachment would still listen to the slider while the new one sets it up,
    // and could write the new value to the old parameter.
    attachment.reset();
    attachment = std::make_unique<WymSliderAttachment> (state, parameterId, hiddenSlider);
    parameterBase = &state.parameters;
    boundIndex = parameterBase != nullptr ? parameterBase->getParameterTable().indexOf (parameterId) : -1;

    for (auto* button : buttons)
        button->setComponentID (parameterId);

    if (sliderCarriesParameterId)
        hiddenSlider.setComponentID (parameterId);

    if (lightOnAttach)
    {
        const int index = static_cast<int> (hiddenSlider.getValue());

        // currentIndex is set now, so an update queued by the binding finds nothing left to do.
        if (juce::isPositiveAndBelow (index, buttons.size()))
            setSelectedIndexQuietly (index);
    }
}

void Orvanta_RadioSelectorRow::refreshSelection()
{
    // Lit at once and without a click: a click shows its button pressed for
    // a moment, and a row shown again is not being pressed.
    const int index = static_cast<int> (hiddenSlider.getValue());

    if (! juce::isPositiveAndBelow (index, buttons.size()))
    {
        // With -1 a click on any button counts as a choice, even on one left lit from before.
        currentIndex = -1;
        return;
    }

    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setToggleState (i == index, juce::dontSendNotification);

    currentIndex = index;
}

void Orvanta_RadioSelectorRow::setButtonTexts (const juce::StringArray& texts)
{
    for (int i = 0; i < juce::jmin (texts.size(), buttons.size()); ++i)
        buttons.getUnchecked (i)->setButtonText (texts[i]);
}

void Orvanta_RadioSelectorRow::setButtonTooltips (const juce::StringArray& tooltips)
{
    for (int i = 0; i < buttons.size(); ++i)
    {
        juce::String tooltip;

        if (pickForButton (tooltips, i, tooltip))
            buttons.getUnchecked (i)->setTooltip (tooltip);
    }
}

void Orvanta_RadioSelectorRow::setRadioGroup (int radioGroupId)
{
    for (auto* button : buttons)
        button->setRadioGroupId (radioGroupId, juce::dontSendNotification);
}

void Orvanta_RadioSelectorRow::setConnectedEdges (const juce::Array<int>& edges)
{
    for (int i = 0; i < buttons.size(); ++i)
    {
        int edgeFlags = 0;

        if (pickForButton (edges, i, edgeFlags))
            buttons.getUnchecked (i)->setConnectedEdges (edgeFlags);
    }
}

void Orvanta_RadioSelectorRow::setButtonColours (const ButtonColours& colours)
{
    for (auto* button : buttons)
        colours.applyTo (*button);
}

void Orvanta_RadioSelectorRow::ButtonColours::applyTo (juce::Button& b) const
{
    b.setColour (juce::TextButton::buttonOnColourId, buttonOn);
    b.setColour (juce::TextButton::buttonColourId, button);
    b.setColour (juce::TextButton::textColourOnId, textOn);
    b.setColour (juce::TextButton::textColourOffId, textOff);
}

int Orvanta_RadioSelectorRow::indexOfButton (const juce::Button* button) const noexcept
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.getUnchecked (i) == button)
            return i;

    return -1;
}

// Null for an index out of range. The cast holds because the constructor adds only RowButton
// objects.
Orvanta_RadioSelectorRow::RowButton* Orvanta_RadioSelectorRow::rowButton (int index) const noexcept
{
    return static_cast<RowButton*> (buttons[index]);
}

// Leaves switching the other buttons off to the radio group, which needs a nonzero id and buttons
// already added to the row. currentIndex changes even when no button has that index.
void Orvanta_RadioSelectorRow::setSelectedIndexQuietly (int index)
{
    if (auto* button = buttons[index])
        button->setToggleState (true, juce::dontSendNotification);

    currentIndex = index;
}

void Orvanta_RadioSelectorRow::buttonClicked (juce::Button* button)
{
    const int index = indexOfButton (button);

    // The radio group reports the button it switches off too; only the
    // button that is on stands for a choice.
    if (index < 0 || ! button->getToggleState() || index == currentIndex)
        return;

    // Set before the slider is written, so the update that write queues does not click again.
    // Going from 2 to 4, button 2 reports off and is ignored, then 4 is stored here.
    currentIndex = index;

    // Example of a late click: currentIndex is 5, the slider goes to 3 and a click is posted, then
    // the slider returns to 5, which counts as handled. The click sets currentIndex to 3, and the
    // update triggered here restores 5.
    if (rowButton (index)->isDeliveringRowClick())
    {
        // The row's own click, lighting the slider's value: nothing to write.
        // Should the slider have moved on since, follow it again.
        if (static_cast<int> (hiddenSlider.getValue()) != index)
            triggerAsyncUpdate();

        return;
    }

    // Happens when the user clicks the value the slider has just taken but the row has not lit
    // yet; no gesture is opened.
    if (hiddenSlider.getValue() == static_cast<double> (index))
        return;

    // The slider attachment writes a slider change as part of a
    // drag gesture; a click is a whole change of its own: a gesture for the
    // host and a new undo transaction, as a drag of a bound control is.
    const bool bound = parameterBase != nullptr && boundIndex >= 0;
    if (bound)
        parameterBase->beginEditorGesture (boundIndex);

    // Synchronous, so the attachment has written the value before the gesture is closed below.
    hiddenSlider.setValue (static_cast<double> (index), juce::sendNotificationSync);

    if (bound)
        parameterBase->endEditorGesture (boundIndex);
}

void Orvanta_RadioSelectorRow::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &hiddenSlider)
        triggerAsyncUpdate();
}

void Orvanta_RadioSelectorRow::handleAsyncUpdate()
{
    const int index = static_cast<int> (hiddenSlider.getValue());

    if (! juce::isPositiveAndBelow (index, buttons.size()) || index == currentIndex)
        return;

    if (following == Following::setToggleStates)
    {
        for (int i = 0; i < buttons.size(); ++i)
            buttons.getUnchecked (i)->setToggleState (i == index, juce::dontSendNotification);

        // No click follows on this path, so the index is recorded here.
        currentIndex = index;
        return;
    }

    // currentIndex is left to buttonClicked: if the click is dropped it keeps the old index, so a
    // later update for this value tries again.
    rowButton (index)->triggerRowClick();
}

void Orvanta_RadioSelectorRow::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

void Orvanta_RadioSelectorRow::resized()
{
    bounds = getLocalBounds();
    updateLayout();

    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setBounds (buttonAreas[i]);
}

void Orvanta_RadioSelectorRow::updateLayout()
{
    bounds = getLocalBounds();

    const int n = buttons.size();

    if (layoutRule != nullptr)
    {
        Layout layout { *this, getWidth(), getHeight(), n };
        layoutRule (layout);
        return;
    }

    // Width 100 with six buttons gives cells of 16 and leaves 4 pixels free at the right; the test
    // avoids dividing by zero in an empty row.
    layOutInRow (0, n > 0 ? getWidth() / n : 0);
}

void Orvanta_RadioSelectorRow::layOutInRow (int firstX, int c, int inset)
{
    // With firstX 10, c 20 and inset 2, button 3 starts at 72 and is 16 wide. A cell narrower than
    // twice the inset gives a negative width, hence nonNegative.
    for (int i = 0; i < buttons.size(); ++i)
        buttonAreas.set (i, Orvanta_SeqLayoutMath::nonNegative (firstX + i * c + inset, 0, c - 2 * inset, getHeight()));
}

void Orvanta_RadioSelectorRow::layOutInGrid (int x, int y, int cellW, int cellH, int perLine, GridOrder order,
                                             int count)
{
    // Buttons from n on keep the areas they had, for a layout rule to set separately.
    const int n = count < 0 ? buttons.size() : juce::jmin (count, buttons.size());

    for (int i = 0; i < n; ++i)
    {
        // perLine must not be 0. With perLine 3, button 5 has along 2 and across 1: column 2, row
        // 1 row by row, or column 1, row 2 column by column.
        const int along = i % perLine;
        const int across = i / perLine;
        const int column = order == GridOrder::rowByRow ? along : across;
        const int row = order == GridOrder::rowByRow ? across : along;
        buttonAreas.set (i, Orvanta_SeqLayoutMath::nonNegative (x + column * cellW, y + row * cellH, cellW, cellH));
    }
}

void Orvanta_RadioSelectorRow::layOutCentredInRow (float cellFraction)
{
    const int c = Orvanta_SeqLayoutMath::truncatedFraction (getWidth(), cellFraction);
    // For width 200 and c 25, five buttons start at 100 - 12 - 50 = 38, putting button 2 at 88.
    // Four buttons start there too, so an even row lies half a cell left of centre.
    layOutInRow (getWidth() / 2 - c / 2 - (buttons.size() / 2) * c, c);
}

void Orvanta_RadioSelectorRow::layOutInColumn (int firstY, int c)
{
    // With firstY 4 and c 18, button 2 spans y 40 to 58.
    for (int i = 0; i < buttons.size(); ++i)
        buttonAreas.set (i, { 0, firstY + i * c, getWidth(), c });
}
