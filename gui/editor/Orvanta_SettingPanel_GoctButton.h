#pragma once

#include "gui/sequencer/Orvanta_RadioSelectorRow.h"

// The global octave row "-2", "-1", "0", "+1", "+2" (values 0..4 of
// "global_goct", radio group 1017). The parameter's top value 5 lights no
// button: the row keeps showing what it showed. The buttons carry the bound
// parameter ID as component ID; the hidden slider ("Seq Dir") none. The row
// is never hidden, so it needs no refreshSelection. Buttons bw =
// trunc (0.199999 W) wide, full height; "0" centred at W/2 - bw/2, the others
// at multiples of bw to either side.
class Orvanta_SettingPanel_GoctButton : public Orvanta_RadioSelectorRow
{
public:
    Orvanta_SettingPanel_GoctButton();

    static constexpr int radioGroup = 1017;
};
