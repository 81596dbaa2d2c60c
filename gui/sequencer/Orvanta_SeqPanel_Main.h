#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/sequencer/Orvanta_SeqPanel_AcidSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_DarkSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_HexaSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_M5816Seq.h"
#include "gui/sequencer/Orvanta_SeqPanel_Step16.h"
#include "processor/WymParameterState.h"

// The sequencer page frame: shows and enables only the page of the current
// engine (setSeqType, switched asynchronously). A page is built when it is
// first to be shown (the first engine's by the constructor) and kept from
// then on, bound and hidden while another engine's page shows, so switching
// back is instant. It pushes the scale-map text and the note offset (the
// root display Value) into every step knob unit of every built page, and
// into a page's units when it is built.
class Orvanta_SeqPanel_Main : public Orvanta_GuiCommon
{
public:
    // The Values are the engine's step position and the processor's scale-map
    // text, root display and Dark knob range. The command listener (the
    // editor) may be null. The page of firstSeqType (an engine index) is
    // built and shown at once.
    Orvanta_SeqPanel_Main (WymParameterState& state, juce::Button::Listener* commandListener,
                           juce::Value stepPosition, juce::Value scaleMapText, juce::Value rootDisplay,
                           juce::Value darkKnobRange, int firstSeqType = 0);
    ~Orvanta_SeqPanel_Main() override;

    static constexpr int numPages = 5;

    // Shows the page of engine index 0 (Acid) .. 4 (Hexa) at the next
    // asynchronous update, building it first if it never showed; several
    // calls before it show the last index once. The current index schedules
    // nothing; an index outside 0..4 leaves the pages as they are.
    void setSeqType (int index);
    int getSeqType() const noexcept { return seqType; }

    // Called when a page is about to be shown in place of another (before it
    // is built, if it never showed): the owner brings the step position up
    // to date there, so the page lights its own engine's step from the start.
    std::function<void()> onPageSwitch;

    // Forwards to every built page, and to pages built later: while on, grid
    // and slider cells take clicks.
    void setCellsInterceptClicks (bool intercept);

    // Pushes the text, then the current note offset, into every knob unit of
    // every built page (pages Acid .. Hexa, units in step order).
    void setScaleMap (const juce::String& scaleMapText);

    // The page of engine index 0..4; null for any other, and for a page that
    // has not been shown yet.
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
    // Builds the page of an engine index 0..4 unless it is built: bound, fed
    // the scale map and note offset, hidden and disabled.
    void buildPage (int index);
    void pushScaleMap (Orvanta_SeqPanel_Base& page, const juce::String& scaleMapText, int noteOffset);

    WymParameterState& state;
    juce::Button::Listener* commandListener;
    juce::Value stepPositionSource, darkKnobRangeSource;
    juce::Value scaleMapValue;
    juce::Value noteOffsetValue;
    int seqType = 0;
    bool cellsInterceptClicks = false;
    // Pages that have shown: a page shown again refreshes its radio rows.
    std::array<bool, numPages> shownBefore {};
};
