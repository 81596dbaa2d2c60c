#include "gui/editor/Orvanta_SettingPanel_GoctButton.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

namespace
{
Orvanta_RadioSelectorRow::Settings goctSettings()
{
    const auto setting = Orvanta_Palette::settingColour();

    Orvanta_RadioSelectorRow::Settings s;
    s.texts = { "-2", "-1", "0", "+1", "+2" };
    s.tooltips = { "global octave ( -2 to +2 octave)" };
    s.radioGroupId = Orvanta_SettingPanel_GoctButton::radioGroup;
    s.connectedEdges = { Orvanta_RadioSelectorRow::allEdges };
    s.colours = { setting.brighter (0.15f), setting.withAlpha ((juce::uint8) 0x26),
                  Orvanta_Palette::backgroundColour(), setting.withAlpha ((juce::uint8) 0xB3) };
    s.buttonLookAndFeel = std::make_unique<WymCLAF_FlatButton>();
    s.buttonName = "goct";
    s.sliderName = "Seq Dir";
    return s;
}
} // namespace

Orvanta_SettingPanel_GoctButton::Orvanta_SettingPanel_GoctButton()
    : Orvanta_RadioSelectorRow (goctSettings())
{
}

void Orvanta_SettingPanel_GoctButton::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    const int bw = Orvanta_SeqLayoutMath::truncatedFraction (w, 0.199999f);
    const int x = w / 2 - bw / 2;

    for (int i = 0; i < getNumButtons(); ++i)
        buttonAreas.set (i, { x + (i - 2) * bw, 0, bw, h });
}
