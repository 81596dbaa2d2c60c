#pragma once

#include "gui/lookandfeel/WymCLAF_Base.h"

// The editor's default look-and-feel. As the framework default it resolves
// every font of the window to the embedded fonts (WymCLAF_Base) and draws
// whatever has no look-and-feel of its own: plain text buttons, popup menus
// and the framework's alert windows.
//
// Flat text buttons (whole bounds filled with the button colour, no outline,
// no hover or pressed look), popup menus with a light fill and a thin dark
// outline, and alert windows with a translucent diagonal sheen.
class WymCLAF_Main : public WymCLAF_Base
{
public:
    WymCLAF_Main();
    ~WymCLAF_Main() override;

    // Sets the colours the editor gives its default look-and-feel: teal alert
    // windows, invisible text-button bodies with white text, light grey popup
    // menus. Not called by the constructor (look-and-feel constructors set no
    // colours); Orvanta_DefaultLookAndFeel calls it before installing.
    void applyEditorColours();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // The keys of an alert window's buttons, for up to three buttons:
    // index 0..2 -> the key presses given to that button.
    static juce::Array<juce::KeyPress> alertButtonKeys (int buttonIndex, int numButtons,
                                                        const juce::String& button1, const juce::String& button2);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymCLAF_Main)
};
