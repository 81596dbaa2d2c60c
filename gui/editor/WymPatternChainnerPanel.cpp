/*
 * Draws and wires the window that picks one of twelve stored patterns and chains them over sixteen
 * steps. Parameter attachments link the buttons, the switch and the menus to the parameter state,
 * while the chain position arrives separately as a juce::Value and only moves the lit cell. The
 * size menu is also heard by the panel, which fades the step numbers and menus past the chosen
 * size. Layout runs in two stages: updateLayout computes rectangles from the current size, then
 * resized hands them to the child components. The looks are shared objects, so the destructors
 * detach the components from them.
 */
#include "gui/editor/WymPatternChainnerPanel.h"

#include "gui/editor/Orvanta_EditorControls.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

using namespace Orvanta_SeqLayoutMath;

namespace
{
juce::Colour pattern() { return Orvanta_Palette::patternColour(); }
// The uint8 parameter selects Colour's 0..255 alpha overload: 0x7F is about half opaque. The alpha
// replaces the palette colour's own instead of multiplying it.
juce::Colour patternAlpha (juce::uint8 alpha) { return pattern().withAlpha (alpha); }
juce::Colour patternOn() { return pattern().brighter (0.15f); }

// The menus' colours (on their look, with the popup menus' colours):
// background, text and outline.
void applyMenuColours (juce::LookAndFeel& laf, juce::Colour background, juce::Colour text)
{
    // The box itself takes the caller's two colours, while the popup list is the same for both
    // kinds of menu. Its highlighted row swaps the scheme: normally background-coloured text on a
    // darkened pattern colour, under the mouse the bright pattern colour on the background colour.
    laf.setColour (juce::ComboBox::backgroundColourId, background);
    laf.setColour (juce::ComboBox::textColourId, text);
    laf.setColour (juce::ComboBox::outlineColourId, patternAlpha (0x7F));
    laf.setColour (juce::PopupMenu::backgroundColourId, pattern().darker (0.5f));
    laf.setColour (juce::PopupMenu::textColourId, Orvanta_Palette::backgroundColour());
    laf.setColour (juce::PopupMenu::highlightedTextColourId, patternOn());
    laf.setColour (juce::PopupMenu::highlightedBackgroundColourId, Orvanta_Palette::backgroundColour());
}

// Passed as a template argument to Orvanta_SharedLook::get, so it has to stay a plain function
// taking the look by reference. The colours belong to the look, not to single menus, so a change
// here reaches the sixteen step menus together.
void chainStepMenuColours (WymCLAF_FlatButtonMenu& look)
{
    applyMenuColours (look, patternAlpha (0x33), patternOn());
}

void chainerMenuColours (WymCLAF_FlatMenu& look)
{
    applyMenuColours (look, Orvanta_Palette::backgroundColour(), pattern());
}

// offAlpha sets only how strongly the untoggled button is filled: 0x26 (about 15 %) for Copy and
// Paste, 0x3F (about 25 %) for the chainer switch. The toggled state inverts the contrast, with
// background-coloured text on the bright pattern colour.
void setButtonColours (juce::Button& b, juce::uint8 offAlpha)
{
    b.setColour (juce::TextButton::buttonColourId, patternAlpha (offAlpha));
    b.setColour (juce::TextButton::buttonOnColourId, patternOn());
    b.setColour (juce::TextButton::textColourOffId, patternAlpha (0xB3));
    b.setColour (juce::TextButton::textColourOnId, Orvanta_Palette::backgroundColour());
}

Orvanta_RadioSelectorRow::Settings patternSettings (int radioGroupId)
{
    Orvanta_RadioSelectorRow::Settings s;
    for (int i = 1; i <= 12; ++i)
        s.texts.add (juce::String (i));
    s.tooltips = { "recalling a stored sequencer pattern" };
    s.radioGroupId = radioGroupId;
    s.connectedEdges = { Orvanta_RadioSelectorRow::allEdges };
    s.colours = { patternOn(), patternAlpha (0x1E), Orvanta_Palette::backgroundColour(), patternAlpha (0xB3) };
    s.buttonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_FlatButton>();
    s.sliderName = "Seq Dir";
    return s;
}
} // namespace

//==============================================================================
Orvanta_SettingPanel_PatternButton::Orvanta_SettingPanel_PatternButton (int radioGroupId)
    : Orvanta_RadioSelectorRow (patternSettings (radioGroupId))
{
}

void Orvanta_SettingPanel_PatternButton::attachPatternParameter (WymParameterState& state,
                                                                 const juce::String& parameterId)
{
    attachToParameter (state, parameterId);

    // This has to follow attachToParameter, which gives the buttons the parameter ID as component
    // ID; clearing them earlier would be undone by the attachment.
    for (int i = 0; i < getNumButtons(); ++i)
        getButton (i)->setComponentID ({});
}

void Orvanta_SettingPanel_PatternButton::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    const int cw = truncatedFraction (w, 0.165f);
    const int rh = h - truncatedFraction (h, 0.51f);
    // Truncating the cell width leaves a few pixels over, which are split between both sides. For
    // w = 210, cw is 34, the six cells take 204 and the row starts at x = 3.
    const int x0 = (int) ((float) (w - 6 * cw) * 0.5f);

    // Truncation can make two rows fill the whole height. For h = 60, rh is 60 - 30 = 30, so the
    // lower row is cut to 29 and the last pixel line stays free. For h = 110, rh is 54, the rows
    // end at 108 and need no cut.
    const bool squeezed = 2 * rh >= h;
    const int secondTop = squeezed ? juce::jmin (rh, h - 1) : rh;
    const int secondHeight = squeezed ? juce::jmax (0, h - 1 - rh) : rh;

    for (int i = 0; i < getNumButtons(); ++i)
    {
        // Indices 0..5 fill the upper row and 6..11 the lower one, in the same columns: index 7,
        // button "8", has column 1 and sits under button "2".
        const int column = i % 6;
        const auto x = x0 + column * cw;
        buttonAreas.set (i, i < 6 ? nonNegative (x, 0, cw, rh) : nonNegative (x, secondTop, cw, secondHeight));
    }
}

//==============================================================================
WymPatternChainnerUnit::WymPatternChainnerUnit()
    : menuLookAndFeel (Orvanta_SharedLook::get<WymCLAF_FlatButtonMenu, &chainStepMenuColours>())
{
    for (int i = 0; i < 16; ++i)
    {
        auto& label = stepLabels[(size_t) i];
        label.setName ("steplabel");
        label.setLookAndFeel (labelLookAndFeel.get());
        // The labels are display only; mouse events over them go to the component behind.
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, patternAlpha (0xB3));
        Orvanta_Controls::setInitialText (label, juce::String (i + 1));
        addAndMakeVisible (label);

        auto& menu = stepMenus[(size_t) i];
        menu.setName ("Chainner Step Pattern Menu");
        Orvanta_EditorControls::setUpMenu (menu, *menuLookAndFeel);
        menu.setTooltip ("triggered pattern of this step");
        for (int item = 1; item <= 12; ++item)
            menu.addItem (juce::String (item), item);
        addAndMakeVisible (menu);
    }

    setOpaque (true);
}

WymPatternChainnerUnit::~WymPatternChainnerUnit()
{
    // Updates are stopped and the attachments released while the menus they refer to still exist.
    // The looks are then detached while this object still holds the shared pointers that keep them
    // alive.
    positionValue.removeListener (this);
    stepAttachments.clear();

    for (auto& menu : stepMenus)
        menu.setLookAndFeel (nullptr);
    for (auto& label : stepLabels)
        label.setLookAndFeel (nullptr);
}

void WymPatternChainnerUnit::attachStepMenus (WymParameterState& state, const juce::String& prefix)
{
    // Old attachments go first, so a menu is not bound to two parameters at once when this is
    // called again. The IDs count from 1: with prefix "chainer_step", menu 0 gets "chainer_step1"
    // and menu 15 "chainer_step16".
    stepAttachments.clear();

    for (int i = 0; i < 16; ++i)
        stepAttachments.add (new WymComboBoxAttachment (
            state, prefix + juce::String (i + 1), stepMenus[(size_t) i]));
}

// Copies of a juce::Value refer to the same source, so passing it by value still follows the
// caller's position and does not freeze it.
void WymPatternChainnerUnit::setPositionValue (juce::Value chainPosition)
{
    follow (positionValue, chainPosition);
}

void WymPatternChainnerUnit::handleAsyncUpdate()
{
    // Positions count from 0, so 3 lights the cell of step "4". An unchanged position returns here
    // without repainting.
    const int position = (int) positionValue.getValue();
    if (position == shownPosition)
        return;

    // Only the cells that change: the one lit before and the one lit now.
    for (const int cell : { shownPosition, position })
        if (juce::isPositiveAndBelow (cell, 16))
            repaint (highlightCells[(size_t) cell]);

    // Setting this after the repaint calls is fine because repaint only marks an area; paint runs
    // later and reads the new position. Going from 3 to 16 thus clears cell 3 and lights nothing.
    shownPosition = position;
}

void WymPatternChainnerUnit::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    const int m = juce::jmax (1, roundedFraction (w, 0.014f));
    const int ih = juce::jmax (0, h - 2 * m);
    innerArea = { m, m, juce::jmax (0, w - 2 * m), ih };

    const int cw = truncatedFraction (w, 0.0624f);
    // The sixteen cells share one truncated width and are centred as a block: for w = 500, cw is
    // 31, the block is 496 wide and x0 is 2. Strip, numbers and menus use the same x, which keeps
    // each step in one column.
    const int x0 = (int) ((float) (w - 16 * cw) * 0.5f);

    // The strip gets what is left of the height after 94 % of ih: with h = 100 and ih = 86 that is
    // 100 - 80 = 20 pixels.
    topStrip = nonNegative (x0, 0, 16 * cw, h - truncatedFraction (ih, 0.94f));

    // The rows below are stacked from the strip downwards with gaps of at least one pixel. The
    // jmin limits keep the number row's top at or above h - 1 and the menus' top at or above
    // bottom, so bottom - y2 cannot become negative in a very low component.
    const int y1 = juce::jmin (topStrip.getBottom() + juce::jmax (1, roundedFraction (h, 0.07f)), h - 1);
    const int numberHeight = juce::jmax (0, (int) ((float) (h - 1 - y1) * 0.47f));
    const int bottom = roundedFraction (h, 0.99f);
    const int y2 = juce::jmin (y1 + numberHeight + juce::jmax (1, roundedFraction (h, 0.08f)), bottom);

    for (int i = 0; i < 16; ++i)
    {
        const int x = x0 + i * cw;
        highlightCells[(size_t) i] = { x, topStrip.getY(), cw, topStrip.getHeight() };
        labelCells[(size_t) i] = { x, y1, cw, numberHeight };
        menuCells[(size_t) i] = nonNegative (x, y2, cw, bottom - y2);
    }
}

void WymPatternChainnerUnit::resized()
{
    updateLayout();

    for (size_t i = 0; i < 16; ++i)
    {
        stepLabels[i].setBounds (labelCells[i]);
        stepMenus[i].setBounds (menuCells[i]);
    }
}

void WymPatternChainnerUnit::paint (juce::Graphics& g)
{
    // The component is declared opaque, so JUCE does not draw the parent behind it and this fill
    // has to cover the whole area.
    g.fillAll (Orvanta_Palette::backgroundColour());

    g.setColour (patternAlpha (0x2E));
    g.fillRect (topStrip);

    // The range check also protects the array access below, since shownPosition may hold any
    // integer the Value delivered.
    if (juce::isPositiveAndBelow (shownPosition, 16))
    {
        // The cast is needed: a plain int literal would be ambiguous between the uint8 and float
        // overloads of withAlpha.
        g.setColour (pattern().brighter (0.1f).withAlpha ((juce::uint8) 0xE6));
        g.fillRect (highlightCells[(size_t) shownPosition]);
    }
}

//==============================================================================
WymPatternChainnerPanel::WymPatternChainnerPanel (WymParameterState& state,
                                                  juce::Button::Listener* commandListener, juce::Value chainPosition)
    : menuLookAndFeel (Orvanta_SharedLook::get<WymCLAF_FlatMenu, &chainerMenuColours>())
{
    const char* labelTexts[] = { "Pattern", "Chainer" };
    const char* commandTexts[] = { "Copy", "Paste" };
    const char* commandIds[] = { "copy_pattern", "paste_pattern" };
    const int commandEdges[] = { juce::Button::ConnectedOnRight, juce::Button::ConnectedOnLeft };

    for (size_t i = 0; i < 2; ++i)
    {
        auto& label = labels[i];
        label.setLookAndFeel (labelLookAndFeel.get());
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, patternAlpha (0xE6));
        label.setColour (juce::Label::backgroundColourId, patternAlpha (0x91));
        Orvanta_Controls::setInitialText (label, labelTexts[i]);
        addAndMakeVisible (label);

        auto& button = commandButtons[i];
        button.setButtonText (commandTexts[i]);
        // The two buttons share one listener, and their component IDs let it tell them apart.
        button.setComponentID (commandIds[i]);
        button.setTooltip ("copy/paste stored pattern");
        button.setLookAndFeel (pushButtonLookAndFeel.get());
        // A null listener is allowed and leaves the buttons without effect. The panel does not own
        // the listener, which must stay valid as long as the buttons can be clicked.
        if (commandListener != nullptr)
            button.addListener (commandListener);
        button.setConnectedEdges (commandEdges[i]);
        setButtonColours (button, 0x26);
        addAndMakeVisible (button);
    }

    patternButtons = std::make_unique<Orvanta_SettingPanel_PatternButton> (1016);
    patternButtons->attachPatternParameter (state, "pattern_snapshot");
    addAndMakeVisible (*patternButtons);

    chainUnit.attachStepMenus (state, "chainer_step");
    chainUnit.setPositionValue (chainPosition);
    addAndMakeVisible (chainUnit);

    chainerSwitch.setLookAndFeel (powerLookAndFeel.get());
    chainerSwitch.setTooltip ("pattern chainer on/off");
    // Without this a click would leave the toggle state unchanged, so the switch could not be
    // turned on or off by mouse.
    chainerSwitch.setClickingTogglesState (true);
    setButtonColours (chainerSwitch, 0x3F);
    addAndMakeVisible (chainerSwitch);

    auto styleMenu = [this] (juce::ComboBox& menu)
    {
        Orvanta_EditorControls::setUpMenu (menu, *menuLookAndFeel);
        addAndMakeVisible (menu);
    };

    styleMenu (sizeMenu);
    sizeMenu.setTooltip ("step size of pattern chainer");
    sizeMenu.setName ("Chainner Step Size");
    // Listening starts before the size attachment is created, so a selection the attachment
    // announces while it is being set up also reaches comboBoxChanged and fades the steps.
    sizeMenu.addListener (this);
    for (int i = 1; i <= 16; ++i)
        sizeMenu.addItem ("Size " + juce::String (i), i);

    styleMenu (speedMenu);
    speedMenu.setName ("Chainner Speed");
    // IDs run from 1 to 6. The dashed entries are ordinary items, not separators, and count
    // towards the item index.
    speedMenu.addItemList ({ "Every 4step", "Every 8step", "Every 16step", "--------", "--------", "--------" }, 1);

    // The attachments come after the menus are filled, because a selection can only fall on an
    // item that already exists.
    chainerOnOffAttachment
        = std::make_unique<WymButtonAttachment> (state, "chainer_onoff", chainerSwitch);
    sizeAttachment = std::make_unique<WymComboBoxAttachment> (state, "chainer_size",
                                                                                                sizeMenu);
    speedAttachment = std::make_unique<WymComboBoxAttachment> (state, "chainer_speed",
                                                                                                 speedMenu);
    setOpaque (true);
}

WymPatternChainnerPanel::~WymPatternChainnerPanel()
{
    // The attachments are dropped first, while their controls are still intact, and the size menu
    // stops reporting to the panel before anything else is taken apart.
    speedAttachment.reset();
    sizeAttachment.reset();
    chainerOnOffAttachment.reset();
    sizeMenu.removeListener (this);
    patternButtons.reset();

    sizeMenu.setLookAndFeel (nullptr);
    speedMenu.setLookAndFeel (nullptr);
    chainerSwitch.setLookAndFeel (nullptr);
    for (auto& b : commandButtons)
        b.setLookAndFeel (nullptr);
    for (auto& l : labels)
        l.setLookAndFeel (nullptr);
}

void WymPatternChainnerPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &sizeMenu)
        return;

    // The index is one less than the size: "Size 4" gives n = 3, so steps 0..3 get alpha 1.0 and
    // 4..15 get 0.4. With nothing selected n is -1 and all sixteen are faded. Alpha changes only
    // the look; faded menus can still be used.
    const int n = sizeMenu.getSelectedItemIndex();

    for (int i = 0; i < 16; ++i)
    {
        const float alpha = (n >= 0 && i < n + 1) ? 1.0f : 0.4f;
        chainUnit.getStepLabel (i).setAlpha (alpha);
        chainUnit.getStepMenu (i).setAlpha (alpha);
    }
}

void WymPatternChainnerPanel::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    area = { 0.0f, 0.0f, (float) w, (float) h };

    const int m = juce::jmax (1, roundedFraction (w, 0.014f));
    frame = area.reduced ((float) m);
    const int fw = w - 2 * m;

    const int y0 = roundedFraction (h, 0.178f);
    const int h0 = roundedFraction (h, 0.173f);
    // A reference rectangle that no component receives: the pattern row is centred on it, and the
    // label width is derived from its width. For w = 1000 it starts at 111 and is 194 wide, so the
    // 340 wide row starts at 111 + 97 - 170 = 38.
    const juce::Rectangle<int> start { roundedFraction (w, 0.111f), y0, truncatedFraction (fw, 0.2f), h0 };

    const int rowWidth = roundedFraction (w, 0.34f);
    const int rowBottom = roundedFraction (h, 0.82f);
    // Limiting the top to rowBottom keeps the row height from going negative; stepsX and speedX
    // below are limited to their right edges for the same reason.
    const int rowTop = juce::jmin (y0 + h0 + juce::jmax (1, roundedFraction (h, 0.09f)), rowBottom);
    patternRowArea = { start.getX() + start.getWidth() / 2 - rowWidth / 2, rowTop, rowWidth, rowBottom - rowTop };

    const int labelWidth = truncatedFraction (start.getWidth(), 0.83f);
    patternLabelArea = { patternRowArea.getX(), y0, labelWidth, h0 };

    const int k = roundedFraction (h, 0.008f);
    const int x1 = juce::jmin (patternRowArea.getX() + labelWidth + juce::jmax (1, roundedFraction (w, 0.008f)),
                               patternRowArea.getRight());
    // d is the width left between the label and the right end of the pattern row. Each button
    // takes a little under half: d = 171 gives 171 - 88 = 83, and two of them plus the one-pixel
    // gap need 167.
    const int d = patternRowArea.getRight() - x1;
    copyArea = nonNegative (x1, y0 + k, d - truncatedFraction (d, 0.52f), h0 - 2 * k);
    pasteArea = copyArea.withX (copyArea.getRight() + 1);

    const int stepsRight = roundedFraction (w, 0.975f);
    const int stepsX = juce::jmin (patternRowArea.getRight() + juce::jmax (1, roundedFraction (w, 0.02f)), stepsRight);
    chainStepsArea = { stepsX, patternRowArea.getY(), stepsRight - stepsX, patternRowArea.getHeight() };

    // From here the top row is chained from left to right, each x starting at its predecessor's
    // right edge, so widening one control shifts those after it. The speed menu takes the rest up
    // to speedRight and shrinks first.
    chainerLabelArea = { chainStepsArea.getX() + juce::jmax (1, roundedFraction (w, 0.008f)), y0,
                         roundedFraction (w, 0.14f), h0 };
    chainerSwitchArea = { chainerLabelArea.getRight() + juce::jmax (1, roundedFraction (w, 0.015f)), y0, h0, h0 };
    sizeMenuArea = { chainerSwitchArea.getRight() + juce::jmax (1, roundedFraction (w, 0.02f)), y0,
                     roundedFraction (w, 0.12f), h0 };

    const int speedRight = roundedFraction (w, 0.97f);
    const int speedX = juce::jmin (sizeMenuArea.getRight() + juce::jmax (1, roundedFraction (w, 0.015f)), speedRight);
    speedMenuArea = { speedX, y0, speedRight - speedX, h0 };
}

void WymPatternChainnerPanel::resized()
{
    // The areas must be recomputed before they are placed. Resizing chainUnit then triggers its
    // own resized, which lays out the sixteen steps inside it.
    updateLayout();
    Orvanta_EditorControls::place ({
        { patternButtons.get(), patternRowArea },
        { &labels[0], patternLabelArea },
        { &labels[1], chainerLabelArea },
        { &commandButtons[0], copyArea },
        { &commandButtons[1], pasteArea },
        { &chainUnit, chainStepsArea },
        { &chainerSwitch, chainerSwitchArea },
        { &sizeMenu, sizeMenuArea },
        { &speedMenu, speedMenuArea },
    });
}

void WymPatternChainnerPanel::paint (juce::Graphics& g)
{
    Orvanta_EditorControls::paintFramedBackground (g, frame, patternAlpha (0xCC));
}
