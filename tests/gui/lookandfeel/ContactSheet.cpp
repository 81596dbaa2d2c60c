/*
 * Collects rows of component builders and paints them into one image. Registering a row only
 * stores its title and function; no cell exists until the sheet is rendered. Rendering then takes
 * two passes: the first calls the row functions and measures their cells to size the image, the
 * second builds, paints and deletes one component after another. Both passes must advance by the
 * same widths and heights, or cells run off the sheet.
 */
#include "ContactSheet.h"

namespace orvanta::test
{
namespace
{
struct RegisteredRow
{
    juce::String title;
    std::function<std::vector<ContactSheetCell>()> cells;
};

// A function-local static, built on first use: static objects in other files add rows before main,
// and the order in which files are initialised is unspecified.
std::vector<RegisteredRow>& rows()
{
    static std::vector<RegisteredRow> registered;
    return registered;
}
} // namespace

ContactSheetRow::ContactSheetRow (juce::String title, std::function<std::vector<ContactSheetCell>()> cells)
{
    rows().push_back ({ std::move (title), std::move (cells) });
}

juce::File contactSheetFile()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("ORVANTA_CONTACT_SHEET", {});

    if (fromEnvironment.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile (fromEnvironment);

    return juce::File (ORVANTA_BINARY_DIR).getChildFile ("contact-sheet.png");
}

juce::Image renderContactSheet()
{
    constexpr int margin = 10, titleHeight = 18, captionHeight = 14, gap = 12;
    const juce::Colour sheetBackground (0xFF1A1A1A);

    struct BuiltRow
    {
        juce::String title;
        std::vector<ContactSheetCell> cells;
        int width = 0, height = 0;
    };

    std::vector<BuiltRow> built;
    int sheetWidth = 400, sheetHeight = margin;

    for (const auto& row : rows())
    {
        BuiltRow b { row.title, row.cells(), margin, 0 };

        for (const auto& cell : b.cells)
        {
            // Must match the step of x in the drawing loop. A 48 pixel cell takes 60 + 12 = 72, so
            // five of them give 10 + 5 * 72 = 370, and the sheet keeps its minimum of 400.
            b.width += juce::jmax (cell.width, 60) + gap;
            b.height = juce::jmax (b.height, cell.height);
        }

        sheetWidth = juce::jmax (sheetWidth, b.width + margin);
        sheetHeight += titleHeight + b.height + captionHeight + gap;
        built.push_back (std::move (b));
    }

    juce::Image sheet (juce::Image::ARGB, sheetWidth, sheetHeight, true);
    juce::Graphics g (sheet);
    g.fillAll (sheetBackground);

    int y = margin;

    for (auto& row : built)
    {
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font ("Robot Bold", 13.0f, juce::Font::plain));
        g.drawText (row.title, margin, y, sheetWidth - 2 * margin, titleHeight, juce::Justification::centredLeft);
        y += titleHeight;

        int x = margin;

        for (auto& cell : row.cells)
        {
            if (cell.make != nullptr)
            {
                auto component = cell.make();
                component->setBounds (0, 0, cell.width, cell.height);

                // Restores origin and clip at the end of this block; the caption below is placed
                // in sheet coordinates and lies outside the cell's clip.
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (x, y);
                g.reduceClipRegion (0, 0, cell.width, cell.height);
                component->paintEntireComponent (g, true);
            }

            g.setColour (juce::Colours::grey);
            g.setFont (juce::Font ("Robot Regular", 11.0f, juce::Font::plain));
            g.drawText (cell.caption, x, y + row.height, juce::jmax (cell.width, 60) + gap - 2, captionHeight,
                        juce::Justification::centredLeft, true);

            x += juce::jmax (cell.width, 60) + gap;
        }

        y += row.height + captionHeight + gap;
    }

    return sheet;
}
} // namespace orvanta::test
