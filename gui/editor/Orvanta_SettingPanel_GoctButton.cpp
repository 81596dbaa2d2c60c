/*
 * Fills in the settings of a five-button octave row and hands them to the Orvanta_RadioSelectorRow
 * base class.
 */
#include "gui/editor/Orvanta_SettingPanel_GoctButton.h"

#include "gui/lookandfeel/Orvanta_Palette.h"

namespace
{
Orvanta_RadioSelectorRow::Settings goctSettings()
{
    auto s = Orvanta_RadioSelectorRow::flatSettings ({ "-2", "-1", "0", "+1", "+2" },
                                                     { "global octave ( -2 to +2 octave)" },
                                                     Orvanta_SettingPanel_GoctButton::radioGroup,
                                                     Orvanta_Palette::settingColour());
    s.buttonName = "goct";
    s.sliderName = "Seq Dir";
    s.sliderCarriesParameterId = false;
    // The width product is truncated, so this factor makes buttons 19 pixels wide in a row of 100,
    // where 0.2 would give 20.
    s.layout = [] (Orvanta_RadioSelectorRow::Layout& l) { l.centredInRow (0.199999f); };
    return s;
}
} // namespace

Orvanta_SettingPanel_GoctButton::Orvanta_SettingPanel_GoctButton() : Orvanta_RadioSelectorRow (goctSettings()) {}
