#include "gui/sequencer/Orvanta_SeqPanel_Main.h"

#include "gui/lookandfeel/Orvanta_Palette.h"

Orvanta_SeqPanel_Main::Orvanta_SeqPanel_Main (WymParameterState& state,
                                              juce::Button::Listener* commandListener, juce::Value stepPosition,
                                              juce::Value scaleMapText, juce::Value rootDisplay,
                                              juce::Value darkKnobRange)
{
    scaleMapValue.referTo (scaleMapText);
    scaleMapValue.addListener (this);
    noteOffsetValue.referTo (rootDisplay);
    noteOffsetValue.addListener (this);

    // Every page stays visible and enabled until the first page switch.
    hexaPage = std::make_unique<Orvanta_SeqPanel_HexaSeq> (state, commandListener, juce::Value (stepPosition));
    addAndMakeVisible (*hexaPage);
    step16Page = std::make_unique<Orvanta_SeqPanel_Step16> (state, commandListener, juce::Value (stepPosition));
    addAndMakeVisible (*step16Page);
    m5816Page = std::make_unique<Orvanta_SeqPanel_M5816Seq> (state, commandListener, juce::Value (stepPosition));
    addAndMakeVisible (*m5816Page);
    darkPage = std::make_unique<Orvanta_SeqPanel_DarkSeq> (state, commandListener, juce::Value (stepPosition),
                                                           juce::Value (darkKnobRange));
    addAndMakeVisible (*darkPage);
    acidPage = std::make_unique<Orvanta_SeqPanel_AcidSeq> (state, commandListener, juce::Value (stepPosition));
    addAndMakeVisible (*acidPage);

    setScaleMap (scaleMapValue.toString());
    triggerAsyncUpdate();
    setOpaque (true);
}

Orvanta_SeqPanel_Main::~Orvanta_SeqPanel_Main()
{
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

void Orvanta_SeqPanel_Main::setSeqType (int index)
{
    if (index == seqType)
        return;

    seqType = index;
    triggerAsyncUpdate();
}

void Orvanta_SeqPanel_Main::handleAsyncUpdate()
{
    if (! juce::isPositiveAndBelow (seqType, numPages))
        return;

    for (int i = 0; i < numPages; ++i)
    {
        auto* page = getPage (i);

        if (page == nullptr)
            continue;

        if (i == seqType)
        {
            page->setEnabled (true);
            page->setVisible (true);
            // Clicks its radio rows triggered while it was disabled were
            // dropped: light their parameters' present values.
            page->refreshSelectors();
        }
        else
        {
            page->setEnabled (false);
            page->setVisible (false);
        }
    }

    resized();
}

void Orvanta_SeqPanel_Main::setCellsInterceptClicks (bool intercept)
{
    for (int i = 0; i < numPages; ++i)
        if (auto* page = getPage (i))
            page->setCellsInterceptClicks (intercept);
}

void Orvanta_SeqPanel_Main::setScaleMap (const juce::String& scaleMapText)
{
    const int offset = noteOffsetValue.toString().getIntValue();

    for (int i = 0; i < numPages; ++i)
    {
        if (auto* page = getPage (i))
        {
            const auto units = page->getKnobUnits();

            for (auto* unit : units)
                unit->setScaleMap (scaleMapText);

            for (auto* unit : units)
                unit->setNoteOffset (offset);
        }
    }
}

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
    pageArea = bounds.reduced (1);

    for (int i = 0; i < numPages; ++i)
        if (auto* page = getPage (i); page != nullptr && page->isEnabled())
            page->setBounds (pageArea);
}
