#pragma once

#include "gui/sequencer/Orvanta_RadioSelectorRow.h"

// The engine-mode row "ACID", "DARK", "M5816", "STEP16", "HEXA" (values 0..4
// of "seqtype", radio group 1018). The main GUI holds it, binds it with
// attachToParameter (state, "seqtype") and reads its hidden slider to follow
// the engine. Its buttons carry "seqtype" as component ID; the hidden slider
// ("Seq Type") none. Five cells c = trunc (0.197 W) wide, centred (left
// offset trunc (0.5 (W - 5c))), each narrowed by g = max (1, trunc (0.015 W))
// on both sides, full height.
class Orvanta_SeqPanel_SeqModeButton : public Orvanta_RadioSelectorRow
{
public:
    Orvanta_SeqPanel_SeqModeButton();

    static constexpr int radioGroup = 1018;

    // The frame grey with the row's background as a rounded rectangle over it.
    void paint (juce::Graphics&) override;
};

// The Acid running-direction row ">", "<", "><1", "><2", "?1", "?2" (values
// 0..5) in two rows of three; its buttons and its hidden slider ("Seq Dir")
// carry the bound parameter ID. Buttons d = trunc (0.32 W) wide and
// b = trunc (0.5 H) high around the centre column x c = W/2 - d/2: values
// 0..2 at y 0, values 3..5 at y b, each at x c - d, c, c + d.
class Orvanta_SeqPanel_SeqDirPanel1 : public Orvanta_RadioSelectorRow
{
public:
    explicit Orvanta_SeqPanel_SeqDirPanel1 (int radioGroupId);
};
