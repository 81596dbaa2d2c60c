/*
 * Hosts five sequencer pages, builds each when it is first needed and shows one at a time. A new
 * type is only recorded by setSeqType(); the asynchronous update then builds the page if
 * necessary, enables it, disables the others and lays it out. The enabled flag doubles as the mark
 * of the page on show. Scale map, note offset and click interception are kept here, sent to the
 * pages that exist and handed to later ones by buildPage().
 */
#include "gui/sequencer/Orvanta_SeqPanel_Main.h"

#include "gui/lookandfeel/Orvanta_Palette.h"

Orvanta_SeqPanel_Main::Orvanta_SeqPanel_Main (WymParameterState& valueTreeState,
                                              juce::Button::Listener* listener, juce::Value stepPosition,
                                              juce::Value scaleMapText, juce::Value rootDisplay,
                                              juce::Value darkKnobRange, int firstSeqType)
    : state (valueTreeState), commandListener (listener), stepPositionSource (stepPosition),
      darkKnobRangeSource (darkKnobRange), seqType (firstSeqType)
{
    // Both Values must refer to their sources before buildPage() runs, as it pushes their present
    // contents into the new page.
    scaleMapValue.referTo (scaleMapText);
    scaleMapValue.addListener (this);
    noteOffsetValue.referTo (rootDisplay);
    noteOffsetValue.addListener (this);

    // The first engine's page shows from the start; the first update lays it
    // out.
    if (juce::isPositiveAndBelow (seqType, numPages))
    {
        buildPage (seqType);
        getPage (seqType)->setEnabled (true);
        getPage (seqType)->setVisible (true);
        // With the page already enabled and marked as shown, the first update neither calls
        // onPageSwitch nor refreshes the selectors.
        shownBefore[(size_t) seqType] = true;
    }

    triggerAsyncUpdate();
    // JUCE expects an opaque component to cover its whole area, which paint() does with fillAll.
    setOpaque (true);
}

Orvanta_SeqPanel_Main::~Orvanta_SeqPanel_Main()
{
    // Comes first so that no pending update can call into a panel being torn down.
    cancelPendingUpdate();
    hexaPage.reset();
    step16Page.reset();
    m5816Page.reset();
    darkPage.reset();
    acidPage.reset();
    scaleMapValue.removeListener (this);
    noteOffsetValue.removeListener (this);
}

Orvanta_SeqPanel_Base* Orvanta_SeqPanel_Main::getPage (int index) const noexcept
{
    // Null means either an index outside the slots or a page not built yet, so loops over the
    // pages test the result.
    switch (index)
    {
        case 0: return acidPage.get();
        case 1: return darkPage.get();
        case 2: return m5816Page.get();
        case 3: return step16Page.get();
        case 4: return hexaPage.get();
        default: return nullptr;
    }
}

void Orvanta_SeqPanel_Main::buildPage (int index)
{
    if (getPage (index) != nullptr)
        return;

    // Every page refers to the shared Values through Values of its own.
    const auto stepPosition = [this] { return juce::Value (stepPositionSource); };
    Orvanta_SeqPanel_Base* page = nullptr;

    // Builds the page of its slot's type into the slot.
    const auto make = [] (auto& slot, auto&&... arguments) -> Orvanta_SeqPanel_Base*
    {
        using Page = typename std::decay_t<decltype (slot)>::element_type;
        slot = std::make_unique<Page> (std::forward<decltype (arguments)> (arguments)...);
        return slot.get();
    };

    switch (index)
    {
        case 0: page = make (acidPage, state, commandListener, stepPosition()); break;
        case 1: page = make (darkPage, state, commandListener, stepPosition(), juce::Value (darkKnobRangeSource)); break;
        case 2: page = make (m5816Page, state, commandListener, stepPosition()); break;
        case 3: page = make (step16Page, state, commandListener, stepPosition()); break;
        case 4: page = make (hexaPage, state, commandListener, stepPosition()); break;
        default: return;
    }

    // Hidden and disabled until the update that shows it; in the pages'
    // fixed order among the children (Hexa at the back, Acid at the front).
    page->setVisible (false);
    page->setEnabled (false);
    // Counts the built pages that belong further back, index 0 being the back in JUCE. Building
    // slot 2 when only 0 and 4 exist gives 1: in front of Hexa, behind Acid.
    int zOrder = 0;
    for (int i = numPages - 1; i > index; --i)
        if (getPage (i) != nullptr)
            ++zOrder;
    addChildComponent (page, zOrder);

    // Brings the new page up to date, since earlier calls reached only the pages that existed
    // then.
    page->setCellsInterceptClicks (cellsInterceptClicks);
    pushScaleMap (*page, scaleMapValue.toString(), noteOffsetValue.toString().getIntValue());
}

void Orvanta_SeqPanel_Main::setSeqType (int index)
{
    if (index == seqType)
        return;

    // Several changes before the update runs are merged, and only the last type gets shown.
    seqType = index;
    triggerAsyncUpdate();
}

void Orvanta_SeqPanel_Main::handleAsyncUpdate()
{
    if (! juce::isPositiveAndBelow (seqType, numPages))
        return;

    // Runs before anything is built or hidden, so the callback still finds the old page enabled.
    // It is skipped if the wanted page is already on show.
    if (auto* shown = getPage (seqType); (shown == nullptr || ! shown->isEnabled()) && onPageSwitch != nullptr)
        onPageSwitch();

    buildPage (seqType);

    for (int i = 0; i < numPages; ++i)
    {
        auto* page = getPage (i);

        if (page == nullptr)
            continue;

        if (i == seqType)
        {
            // Clicks its radio rows triggered while it was hidden and
            // disabled were dropped: light their parameters' present values.
            // A page showing for the first time has dropped none.
            const bool shownAgain = shownBefore[(size_t) i] && ! page->isEnabled();
            page->setEnabled (true);
            page->setVisible (true);
            shownBefore[(size_t) i] = true;

            if (shownAgain)
                page->refreshSelectors();
        }
        else
        {
            page->setEnabled (false);
            page->setVisible (false);
        }
    }

    // Hidden pages are passed over by resized(), so the page just enabled may still have old
    // bounds or none.
    resized();
}

void Orvanta_SeqPanel_Main::setCellsInterceptClicks (bool intercept)
{
    cellsInterceptClicks = intercept;

    for (int i = 0; i < numPages; ++i)
        if (auto* page = getPage (i))
            page->setCellsInterceptClicks (intercept);
}

void Orvanta_SeqPanel_Main::setScaleMap (const juce::String& scaleMapText)
{
    // getIntValue() yields 0 for text that doesn't start with a number, so an empty display means
    // no offset.
    const int offset = noteOffsetValue.toString().getIntValue();

    for (int i = 0; i < numPages; ++i)
        if (auto* page = getPage (i))
            pushScaleMap (*page, scaleMapText, offset);
}

void Orvanta_SeqPanel_Main::pushScaleMap (Orvanta_SeqPanel_Base& page, const juce::String& scaleMapText, int noteOffset)
{
    const auto units = page.getKnobUnits();

    for (auto* unit : units)
        unit->setScaleMap (scaleMapText);

    for (auto* unit : units)
        unit->setNoteOffset (noteOffset);
}

// Serves both Values, so the argument isn't needed: setScaleMap() reads the offset itself and
// sends both.
void Orvanta_SeqPanel_Main::valueChanged (juce::Value&)
{
    setScaleMap (scaleMapValue.toString());
}

void Orvanta_SeqPanel_Main::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

void Orvanta_SeqPanel_Main::resized()
{
    bounds = getLocalBounds();
    // Leaves a one-pixel border in the background colour: 400 x 300 gives the page 398 x 298 at
    // (1, 1).
    pageArea = bounds.reduced (1);

    for (int i = 0; i < numPages; ++i)
        if (auto* page = getPage (i); page != nullptr && page->isEnabled())
            page->setBounds (pageArea);
}
