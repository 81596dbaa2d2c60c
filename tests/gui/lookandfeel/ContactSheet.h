#pragma once

// A contact sheet: one PNG that shows the controls and look-and-feels drawn
// so far, row by row, for a person to look at. Test files register rows with
// a static ContactSheetRow; ContactSheetTest renders them all.
//
// The PNG goes to the file named by the environment variable
// ORVANTA_CONTACT_SHEET, else to contact-sheet.png in the build folder
// (ORVANTA_BINARY_DIR), whatever the working directory. `cmake --build build
// --target contact_sheet` writes build/contact-sheet.png.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace orvanta::test
{
struct ContactSheetCell
{
    juce::String caption;
    int width = 80;
    int height = 30;
    // Builds the component to draw; it is sized to width x height, painted
    // and deleted. It must own whatever it draws with (see LookAndFeelHolder).
    std::function<std::unique_ptr<juce::Component>()> make;
};

// Registers a row of cells under a title; rows appear in registration order
// within a file, files in link order.
struct ContactSheetRow
{
    ContactSheetRow (juce::String title, std::function<std::vector<ContactSheetCell>()> cells);
};

// Renders every registered row into one image.
juce::Image renderContactSheet();

// Where the contact sheet is written.
juce::File contactSheetFile();

// A component owning a look-and-feel object and one control that fills it;
// the look-and-feel is declared first, so it outlives the control.
template <typename LookAndFeelType, typename ControlType>
class LookAndFeelHolder : public juce::Component
{
public:
    template <typename... Args>
    explicit LookAndFeelHolder (Args&&... args) : control (std::forward<Args> (args)...)
    {
        control.setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (control);
    }

    ~LookAndFeelHolder() override { control.setLookAndFeel (nullptr); }

    void resized() override { control.setBounds (getLocalBounds()); }

    LookAndFeelType lookAndFeel;
    ControlType control;
};
} // namespace orvanta::test
