#pragma once

#include "gui/lookandfeel/WymCLAF_Base.h"

// Flat text buttons and combo boxes. Button and combo-box colours are read
// from the control; popup-menu colours from the WymCLAF_FlatMenu object itself
// (the owning panel sets the juce::PopupMenu colour IDs on it).

// Radio and selector buttons: a flat rounded body (square corners on
// connected edges) in the colour the framework passes, outlined while hovered;
// "Robot Bold" text whose size depends on the text "Sync" and the names
// "goct", "knobrange" and "trigmode".
class WymCLAF_FlatButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    // The point height of the text for a text-area height.
    static float textPointHeight (const juce::Button&, float textAreaHeight);
};

// Push buttons ("ReStart", "ReSync", the pattern/chainer window's buttons):
// the body colour follows the press, not the toggle state; "Robot Medium" text.
class WymCLAF_FlatPushButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    static float textPointHeight (const juce::Button&, float textAreaHeight);
};

// Step-shift buttons: the texts "<" and ">" as filled triangles; an outline
// only while hovered.
class WymCLAF_ArrowButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    SizeKey builtFor;
    juce::Path leftArrow, rightArrow;
};

// Randomise and clear buttons: a square outline, filled while pressed.
class WymCLAF_RndRstButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

// Flat combo box with a double triangle at the right, and its popup items.
class WymCLAF_FlatMenu : public WymCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
};
