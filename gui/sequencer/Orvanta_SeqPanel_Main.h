#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/sequencer/Orvanta_SeqPanel_AcidSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_DarkSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_HexaSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_M5816Seq.h"
#include "gui/sequencer/Orvanta_SeqPanel_Step16.h"
#include "processor/WymParameterState.h"

// The sequencer page frame: builds the five engine pages once and shows and
// enables only the page of the current engine (setSeqType, switched
// asynchronously); the others stay built, bound and hidden. It pushes the
// scale-map text and the note offset (the root display Value) into every
// step knob unit of every page.
class Orvanta_SeqPanel_Main : public Orvanta_GuiCommon
{
public:
    // The Values are the engine's step position and the processor's scale-map
    // text, root display and Dark knob range. The command listener (the
    // editor) may be null.
    Orvanta_SeqPanel_Main (WymParameterState& state, juce::Button::Listener* commandListener,
                           juce::Value stepPosition, juce::Value scaleMapText, juce::Value rootDisplay,
                           juce::Value darkKnobRange);
    ~Orvanta_SeqPanel_Main() override;

    static constexpr int numPages = 5;

    // Shows the page of engine index 0 (Acid) .. 4 (Hexa) at the next
    // asynchronous update; several calls before it show the last index once.
    // The current index schedules nothing; an index outside 0..4 leaves the
    // pages as they are.
    void setSeqType (int index);
    int getSeqType() const noexcept { return seqType; }

    // Forwards to every page: while on, grid and slider cells take clicks.
    void setCellsInterceptClicks (bool intercept);

    // Pushes the text, then the current note offset, into every knob unit of
    // every page (pages Acid .. Hexa, units in step order).
    void setScaleMap (const juce::String& scaleMapText);

    // The page of engine index 0..4, null for any other.
    Orvanta_SeqPanel_Base* getPage (int index) const noexcept;

    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;
    void paint (juce::Graphics&) override;
    // Gives pageArea (the bounds less 1 pixel on every side) to every enabled
    // page; hidden pages get it when they are shown.
    void resized() override;

    juce::Rectangle<int> bounds, pageArea;

    std::unique_ptr<Orvanta_SeqPanel_AcidSeq> acidPage;
    std::unique_ptr<Orvanta_SeqPanel_DarkSeq> darkPage;
    std::unique_ptr<Orvanta_SeqPanel_M5816Seq> m5816Page;
    std::unique_ptr<Orvanta_SeqPanel_Step16> step16Page;
    std::unique_ptr<Orvanta_SeqPanel_HexaSeq> hexaPage;

private:
    juce::Value scaleMapValue;
    juce::Value noteOffsetValue;
    int seqType = 0;
};
