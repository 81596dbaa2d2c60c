#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "gui/editor/Orvanta_ModPanel_Main.h"
#include "gui/editor/Orvanta_SettingPanel_Main.h"
#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "gui/sequencer/Orvanta_SeqPanel_Main.h"
#include "gui/sequencer/Orvanta_SeqPanel_SelectorRows.h"
#include "processor/WymParameterState.h"

class WymPluginMenuPanel;

// The component that fills the editor window: the frame, the product and
// maker captions, the information icon with the help line, and every panel
// (top menu bar, engine-mode row, sequencer page frame, modulation panel,
// setting panel). It hands the shared display Values to the panels and makes
// the visible engine page follow "seqtype" (checked every 100 ms).
class Orvanta_GuiMain : public Orvanta_GuiCommon
{
public:
    // The Values come in the editor's order: step position, chain position,
    // LFO 1 and 2 phase, LFO 1 and 2 output, step generator 1 and 2 position,
    // grid generator 1 and 2 position, scale-map text, root display, Dark
    // knob range, preset name. The command listener (the editor) may be null.
    Orvanta_GuiMain (WymParameterState& state, juce::Button::Listener* commandListener,
                     juce::Value stepPosition, juce::Value chainPosition,
                     juce::Value lfo1Phase, juce::Value lfo2Phase, juce::Value lfo1Output, juce::Value lfo2Output,
                     juce::Value stepGen1Position, juce::Value stepGen2Position,
                     juce::Value gridGen1Position, juce::Value gridGen2Position,
                     juce::Value scaleMapText, juce::Value rootDisplay, juce::Value darkKnobRange,
                     juce::Value presetName);
    ~Orvanta_GuiMain() override;

    static constexpr int seqTypeCheckIntervalMs = 100;
    static constexpr const char* productName = "Orvanta";
    static constexpr const char* makerName = "Tarnwick";

    // The help line shows the text of this Value from now on.
    void setTooltipValue (juce::Value textSource);
    // Hands the scale-map text to the root/scale display of the setting panel
    // (nothing while there is none).
    void setScaleMapText (const juce::String& scaleMapText);
    // While on, the grid and slider cells of the engine pages take clicks
    // themselves (MIDI learn finds the clicked cell).
    void setCellsInterceptClicks (bool intercept);

    // Computes the rectangles for the current size; nothing when the size is
    // the one of the last pass.
    void updateLayout();

    void timerCallback() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label& getTooltipLine() noexcept { return tooltipLine; }
    Orvanta_SeqPanel_SeqModeButton& getSeqModeButtons() noexcept { return seqModeButtons; }
    const juce::Drawable* getLogo() const noexcept { return logo.get(); }
    // Times the rectangles were computed (a pass at an unchanged size is not
    // counted).
    int getLayoutPasses() const noexcept { return layoutPasses; }

    WymPluginMenuPanel* getMenuBar() const noexcept { return menuBar.get(); }
    Orvanta_SeqPanel_Main* getSeqPanelMain() const noexcept { return seqPanelMain.get(); }
    Orvanta_ModPanel_Main* getModPanelMain() const noexcept { return modPanelMain.get(); }
    Orvanta_SettingPanel_Main* getSettingPanelMain() const noexcept { return settingPanelMain.get(); }

    // The layout rectangles (from the size of the last pass), for the layout
    // tests.
    struct Layout
    {
        juce::Rectangle<int> lastBounds, menuBar, separator, seqPage, modPanel, settingPanel, modeButton, productName,
            makerName, infoRow, logo, tooltip;
    };
    Layout getLayout() const noexcept
    {
        return { lastBounds,   menuBarArea,     separatorArea, seqPageArea, modPanelArea, settingPanelArea,
                 modeButtonArea, productNameArea, makerNameArea, infoRowArea, logoArea,     tooltipArea };
    }
    const juce::Path& getBorderPath() const noexcept { return borderPath; }
    int getBorderWidth() const noexcept { return borderWidth; }
    int getBorderInset() const noexcept { return borderInset; }

private:
    std::shared_ptr<WymCLAF_TooltipLabel> tooltipLabelLookAndFeel = Orvanta_SharedLook::get<WymCLAF_TooltipLabel>();
    Orvanta_SeqPanel_SeqModeButton seqModeButtons;
    juce::Label tooltipLine;

    juce::Rectangle<int> lastBounds;
    juce::Rectangle<int> menuBarArea, separatorArea, seqPageArea, modPanelArea, settingPanelArea, modeButtonArea,
        productNameArea, makerNameArea, infoRowArea, logoArea, tooltipArea;
    juce::Path borderPath;
    int borderWidth = 0, borderInset = 0;

    std::unique_ptr<juce::Drawable> logo;

    std::unique_ptr<WymPluginMenuPanel> menuBar;
    std::unique_ptr<Orvanta_SeqPanel_Main> seqPanelMain;
    std::unique_ptr<Orvanta_ModPanel_Main> modPanelMain;
    std::unique_ptr<Orvanta_SettingPanel_Main> settingPanelMain;

    int layoutPasses = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_GuiMain)
};
