#pragma once

#include "gui/lookandfeel/WymCLAF_Looks.h"

// Flat text buttons and combo boxes, as faces of the configured looks
// (WymCLAF_Looks.h). Button and combo-box colours are read from the control;
// popup-menu colours from the WymCLAF_FlatMenu object itself (the owning panel
// sets the juce::PopupMenu colour IDs on it).
namespace WymCLAF_FlatButtonFaces
{
extern const WymCLAF_ButtonFace flat, push, arrow, randomiseClear;
extern const WymCLAF_ComboFace menu;
} // namespace WymCLAF_FlatButtonFaces

// Radio and selector buttons: a flat rounded body (square corners on
// connected edges) in the colour the framework passes, outlined while hovered;
// "Robot Bold" text whose size depends on the text "Sync" and the names
// "goct", "knobrange" and "trigmode".
class WymCLAF_FlatButton : public WymCLAF_FacedButton<WymCLAF_FlatButtonFaces::flat>
{
public:
    // The point height of the text for a text-area height.
    static float textPointHeight (const juce::Button&, float textAreaHeight);
};

// Push buttons ("ReStart", "ReSync", the pattern/chainer window's buttons):
// the body colour follows the press, not the toggle state; "Robot Medium" text.
class WymCLAF_FlatPushButton : public WymCLAF_FacedButton<WymCLAF_FlatButtonFaces::push>
{
public:
    static float textPointHeight (const juce::Button&, float textAreaHeight);
};

// Step-shift buttons: the texts "<" and ">" as filled triangles; an outline
// only while hovered.
using WymCLAF_ArrowButton = WymCLAF_FacedButton<WymCLAF_FlatButtonFaces::arrow>;

// Randomise and clear buttons: a square outline, filled while pressed.
using WymCLAF_RndRstButton = WymCLAF_FacedButton<WymCLAF_FlatButtonFaces::randomiseClear>;

// Flat combo box with a double triangle at the right, and its popup items.
class WymCLAF_FlatMenu : public WymCLAF_FacedCombo<WymCLAF_FlatButtonFaces::menu>
{
public:
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
};
