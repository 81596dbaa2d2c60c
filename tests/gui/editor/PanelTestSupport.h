#pragma once

// Checks the editor's panel tests share for their menus and radio rows, on
// top of the sequencer panel support (processor, host changes, write
// counters).

#include "gui/sequencer/SeqPanelTestSupport.h"

#include <vector>

namespace orvanta::test
{
// The texts of a menu's items in order; each item's id must be its index + 1.
juce::StringArray itemTexts (juce::ComboBox& menu);

// Indexes of the lit buttons of a row, in order.
std::vector<int> litButtons (Orvanta_RadioSelectorRow& row);

// A menu bound to parameterId: the host's hostIndex shows hostText, and
// choosing chosenIndex writes that index.
void expectMenuFollowsTheHostAndWritesItsIndex (SeqPanelProcessor&, juce::ComboBox& menu, const juce::String& parameterId,
                                                int hostIndex, const juce::String& hostText, int chosenIndex);

// A radio row bound to parameterId, lit at 0: the host's hostIndex lights
// that button alone and writes nothing back; a click on that lit button
// writes nothing; a click on clickIndex writes it in one gesture and lights
// it alone.
void expectRowFollowsTheHostAndWritesOnlyNewChoices (SeqPanelProcessor&, Orvanta_RadioSelectorRow& row,
                                                     const juce::String& parameterId, int hostIndex, int clickIndex);
} // namespace orvanta::test
