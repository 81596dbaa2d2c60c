#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "processor/WymParameterAttachments.h"

// A radio selector row: one whole-number parameter 0..N-1 shown as N mutually
// exclusive toggle buttons, button i standing for value i. Every radio row of
// the editor is this class, configured by a Settings object; a row class only
// builds its Settings, whose layout rule places its buttons where they are not
// one plain row (or overrides updateLayout, and paint when it draws more than
// its background).
//
// The buttons are not bound to the parameter. A hidden slider carries it
// through a slider attachment (attachToParameter), and the row keeps buttons
// and slider in step in both directions:
//
//   click on button i    -> currentIndex := i, hidden slider := i (notifying),
//                           the attachment writes the parameter: one complete
//                           change gesture for the host and one undo step.
//   hidden slider change -> (asynchronous update) the button of the slider's
//   (host, preset, undo,     value gets juce::Button::triggerClick; the
//    learned controller)     framework delivers that click later, and only
//                           while the button is enabled; its handling sets
//                           currentIndex and writes nothing.
//
// The row never writes a value the parameter does not already hold unless the
// user clicked it:
// - clicks reported for buttons that are off (the radio group reports the
//   button it switches off before the one switched on) are ignored;
// - the click the row triggered itself only updates currentIndex, so it
//   cannot write back a value the parameter has left meanwhile;
// - a click on the lit button writes nothing.
//
// A page that was hidden and disabled calls refreshSelection when it is shown
// again: the clicks triggered while it was disabled were dropped by the
// framework, so the row lights the button of the slider's present value anew,
// at once and without the pressed look of a click.
//
// Typical row:
//
//     Orvanta_SeqPanel_SeqDirPanel1::Orvanta_SeqPanel_SeqDirPanel1 (int radioGroupId)
//         : Orvanta_RadioSelectorRow (makeSettings (radioGroupId)) {}
//
//     Orvanta_RadioSelectorRow::Settings makeSettings (int group)
//     {
//         Settings s;
//         s.texts = { ">", "<", "><1", "><2", "?1", "?2" };
//         s.tooltips = { ... };                      // one per button, or one for all
//         s.radioGroupId = group;
//         s.connectedEdges = { allEdges };           // one per button, or one for all
//         s.colours = accentSelectorColours();
//         s.buttonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_FlatButton>();
//         s.sliderName = "Seq Dir";
//         s.sliderCarriesParameterId = true;
//         // two rows of three, each button a third wide and half high
//         s.layout = [] (Layout& l) { l.inGrid (0, 0, l.w / 3, l.h / 2, 3); };
//         return s;
//     }
//
// and its owner: row.attachToParameter (state, "acid_direction"), then
// row.refreshSelection() whenever the row's page is shown again.
class Orvanta_RadioSelectorRow : public Orvanta_GuiCommon
{
public:
    // The four juce::TextButton colours set on every button.
    struct ButtonColours
    {
        juce::Colour buttonOn, button, textOn, textOff;

        // Sets the four colours on a button (any text button of a page).
        void applyTo (juce::Button& b) const;
    };

    // When the button of the slider's value is first lit.
    enum class InitialSelection
    {
        atConstruction, // the constructor lights the button of the slider's value (0
                        // before binding) and makes it currentIndex; a bound value
                        // other than 0 arrives through the asynchronous update
        atAttach        // the constructor lights nothing (currentIndex 0);
                        // attachToParameter lights the bound value's button at once,
                        // without notification, and makes it currentIndex
    };

    // How the buttons follow a change of the hidden slider.
    enum class Following
    {
        clickButton,    // the asynchronous update clicks the button (triggerClick), which
                        // the framework drops while the row is disabled
        setToggleStates // the asynchronous update sets every button's state directly,
                        // without notification, and makes the value currentIndex
    };

    // How layOutInGrid numbers its cells.
    enum class GridOrder
    {
        rowByRow,      // button i at column i % perLine, row i / perLine
        columnByColumn // button i at column i / perLine, row i % perLine
    };

    // What a layout rule sees: the row's size and number of buttons, and the
    // ways to place the buttons (as the protected layOut... operations).
    struct Layout
    {
        Orvanta_RadioSelectorRow& row;
        const int w, h, n;

        void inRow (int firstX, int c, int inset = 0) { row.layOutInRow (firstX, c, inset); }
        void inColumn (int firstY, int c) { row.layOutInColumn (firstY, c); }
        void centredInRow (float cellFraction) { row.layOutCentredInRow (cellFraction); }
        void inGrid (int x, int y, int cellW, int cellH, int perLine, GridOrder order = GridOrder::rowByRow,
                     int count = -1)
        {
            row.layOutInGrid (x, y, cellW, cellH, perLine, order, count);
        }
        void set (int index, juce::Rectangle<int> area) { row.buttonAreas.set (index, area); }
    };

    // Fills the button areas for the row's size (updateLayout calls it after
    // setting bounds).
    using LayoutRule = void (*) (Layout&);

    // juce::Button connected-edge flags of a button joined on every side.
    static constexpr int allEdges = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                    | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;

    struct Settings
    {
        // Button texts in value order; the row has one button per text.
        juce::StringArray texts;
        // One tooltip per button, a single tooltip for all, or none.
        juce::StringArray tooltips;
        // Shared by the row's buttons only (they are children of the row), so
        // rows with the same id do not interfere.
        int radioGroupId = 0;
        // juce::Button::ConnectedOn... flags: one per button, a single value
        // for all, or none.
        juce::Array<int> connectedEdges;
        ButtonColours colours;
        // Draws the buttons; kept by the row, which outlives its buttons with
        // it (Orvanta_SharedLook::get gives the one object every row of the
        // editor shares). Null leaves the buttons on the default look-and-feel.
        std::shared_ptr<juce::LookAndFeel> buttonLookAndFeel;
        // Component name of every button (some look-and-feels size their text
        // by it: "goct", "knobrange", "trigmode"); empty for none.
        juce::String buttonName;
        // Mouse cursor of the buttons; the framework's default when not set.
        std::optional<juce::MouseCursor::StandardCursorType> buttonCursor;
        // Name of the hidden slider ("Seq Dir", "Seq Type", ...).
        juce::String sliderName;
        // attachToParameter gives the hidden slider the parameter ID as its
        // component ID too (the buttons always get it).
        bool sliderCarriesParameterId = false;
        InitialSelection initialSelection = InitialSelection::atConstruction;
        Following following = Following::clickButton;
        // Where the buttons go; null lays them side by side, each trunc (W / N)
        // wide and full height.
        LayoutRule layout = nullptr;
    };

    explicit Orvanta_RadioSelectorRow (Settings settings);
    ~Orvanta_RadioSelectorRow() override;

    // Binds the hidden slider to a parameter (replacing and deleting any
    // earlier attachment) and gives every button (and, when the settings say
    // so, the hidden slider) the parameter ID as component ID, by which MIDI
    // learn finds the row's parameter from any of its buttons.
    void attachToParameter (WymParameterState& state, const juce::String& parameterId);

    // Lights the button of the slider's present value at once, without a
    // click (so without the pressed look a click shows for a moment), and
    // takes it as the handled index. Writes nothing. Call it when the row's
    // page or window is shown (and enabled) again.
    void refreshSelection();

    // Button texts, tooltips, radio group, connected edges and colours may be
    // changed after construction (a row whose owner picks one of several
    // configurations). New texts keep the number of buttons; extra texts are
    // ignored, missing ones leave their buttons unchanged.
    void setButtonTexts (const juce::StringArray& texts);
    void setButtonTooltips (const juce::StringArray& tooltips);
    void setRadioGroup (int radioGroupId);
    void setConnectedEdges (const juce::Array<int>& edges);
    void setButtonColours (const ButtonColours& colours);

    int getNumButtons() const noexcept { return buttons.size(); }
    juce::TextButton* getButton (int index) const noexcept { return buttons[index]; }
    // Index of the button the given button is in this row, -1 for any other.
    int indexOfButton (const juce::Button* button) const noexcept;
    juce::Slider& getHiddenSlider() noexcept { return hiddenSlider; }
    // The index of the button the row last handled as clicked (the value the
    // row shows); -1 when the slider's value has no button.
    int getCurrentIndex() const noexcept { return currentIndex; }
    bool isAttached() const noexcept { return attachment != nullptr; }

    // The colours of a selector row in a panel colour: on = the colour
    // brighter (0.15), off = the colour with alpha 0x26, text on =
    // backgroundColour, text off = the colour with alpha 0xB3.
    static ButtonColours selectorColours (juce::Colour colour);
    // The colours most selector rows of the engine pages use: selectorColours
    // of seqAccentColour (on 0xFF41C0C8).
    static ButtonColours accentSelectorColours();

    // The settings of a flat row: the texts and tooltips, the radio group,
    // every button joined on all edges, selectorColours of the colour, drawn
    // by WymCLAF_FlatButton; the hidden slider carries the parameter ID.
    static Settings flatSettings (juce::StringArray texts, juce::StringArray tooltips, int radioGroupId,
                                  juce::Colour colour);
    // flatSettings in seqAccentColour.
    static Settings flatAccentSettings (juce::StringArray texts, juce::StringArray tooltips, int radioGroupId);

    void buttonClicked (juce::Button*) final;
    void sliderValueChanged (juce::Slider*) final;
    void handleAsyncUpdate() final;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Computes buttonAreas (and bounds) from the row's size: bounds :=
    // (0, 0, W, H), then the settings' layout rule places the buttons (side
    // by side, each trunc (W / N) wide and full height, without one).
    virtual void updateLayout();

protected:
    // Button i at (firstX + i c + inset, 0, c - 2 inset, H): buttons side by
    // side, each inset on both sides of its cell.
    void layOutInRow (int firstX, int c, int inset = 0);
    // Button i at (0, firstY + i c, W, c): buttons stacked.
    void layOutInColumn (int firstY, int c);
    // Buttons c = trunc (cellFraction x W) wide side by side, the middle one
    // (index N / 2) at W / 2 - c / 2.
    void layOutCentredInRow (float cellFraction);

    // Buttons 0 .. count - 1 (every button when count is negative) in a grid
    // of cellW x cellH cells whose first cell is at (x, y), perLine cells to
    // a row or column.
    void layOutInGrid (int x, int y, int cellW, int cellH, int perLine, GridOrder order = GridOrder::rowByRow,
                       int count = -1);

    juce::Rectangle<int> bounds;
    // One rectangle per button, in value order; resized gives button i
    // buttonAreas[i].
    juce::Array<juce::Rectangle<int>> buttonAreas;

private:
    class RowButton;

    void setSelectedIndexQuietly (int index);
    RowButton* rowButton (int index) const noexcept;

    std::shared_ptr<juce::LookAndFeel> buttonLookAndFeel;
    LayoutRule layoutRule;
    std::shared_ptr<WymCLAF_CtrlSlider> sliderLookAndFeel;
    juce::OwnedArray<juce::TextButton> buttons;
    Orvanta_Slider hiddenSlider;
    int currentIndex = 0;
    Following following;
    bool lightOnAttach;
    bool sliderCarriesParameterId;
    // The bound parameter's base and index (null and -1 when unbound).
    WymParamBase* parameterBase = nullptr;
    int boundIndex = -1;
    std::unique_ptr<WymSliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_RadioSelectorRow)
};
