// Renders the whole editor offscreen into PNGs: the default size and
// 1126 x 586, step record off and on, one image per engine page. The files
// go to $ORVANTA_EDITOR_RENDERS when set (the editor_renders target), else
// to the tests' PNG folder.

#include "EditorTestSupport.h"

#include "gui/editor/Orvanta_ModPanel_Main.h"
#include "gui/lookandfeel/Orvanta_Palette.h"

using namespace orvanta::test;

namespace
{
const char* const pageNames[] = { "acid", "dark", "m5816", "step16", "hexa" };
} // namespace

TEST_F (EditorTest, RendersEveryPageAtBothSizesWithAndWithoutStepRecord)
{
    const auto folder = renderFolder();
    auto editor = openEditor();
    auto& gui = *editor->getGuiMain();

    for (auto size : { juce::Point<int> (900, 468), juce::Point<int> (1126, 586) })
    {
        for (bool stepRecord : { false, true })
        {
            for (int page = 0; page < 5; ++page)
            {
                setFromHost ("seqtype", static_cast<float> (page));
                gui.timerCallback();
                gui.getSeqPanelMain()->handleUpdateNowIfNeeded();
                setFromHost ("midi_steprec", stepRecord ? 1.0f : 0.0f);
                editor->setSize (size.x, size.y);
                editor->resized();
                pumpUpdates();

                const auto image = renderComponent (*editor);
                ASSERT_EQ (image.getWidth(), size.x);
                // The margins around the main GUI.
                EXPECT_TRUE (pixelIs (image, 0, 0, juce::Colour (0xFF111111)));
                EXPECT_TRUE (gui.getSeqPanelMain()->getPage (page)->isVisible());

                const auto name = "editor-" + juce::String (size.x) + "x" + juce::String (size.y) + "-"
                                  + pageNames[page] + (stepRecord ? "-steprec" : "");
                // A file output stream appends to an existing file.
                const auto file = folder.getChildFile (name + ".png");
                file.deleteFile();
                auto stream = file.createOutputStream();
                ASSERT_NE (stream, nullptr) << name;
                ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, *stream)) << name;
            }
        }
    }
}

// The space between each matrix row's knob column and its menus is empty at
// both standard sizes: no stray hairline where an arrow has no room (it was
// drawn at x = 494 in every row at 1126 x 586).
TEST_F (EditorTest, RendersNoStrayLineBeforeTheMatrixMenus)
{
    auto editor = openEditor();
    auto& matrix = editor->getGuiMain()->getModPanelMain()->getModMatrix();

    for (auto size : { juce::Point<int> (900, 468), juce::Point<int> (1126, 586) })
    {
        SCOPED_TRACE (juce::String (size.x) + "x" + juce::String (size.y));
        editor->setSize (size.x, size.y);
        editor->resized();
        pumpUpdates();
        const auto image = renderComponent (*editor);

        for (int i = 0; i < 4; ++i)
        {
            auto& row = matrix.getRow (i);
            const auto l = row.getLayout();
            const auto gap = editor->getLocalArea (&row, juce::Rectangle<int> (l.min.getRight(), l.source.getY(),
                                                                               l.target.getX() - l.min.getRight(),
                                                                               l.source.getHeight()));
            ASSERT_GT (gap.getWidth(), 0) << "row " << i;
            if (size.x == 1126)
                EXPECT_TRUE (gap.getX() < 494 && 494 < gap.getRight()) << "row " << i << " " << gap.toString();

            for (int y = gap.getY(); y < gap.getBottom(); ++y)
                for (int x = gap.getX(); x < gap.getRight(); ++x)
                    ASSERT_TRUE (pixelIs (image, x, y, Orvanta_Palette::backgroundColour(), 0))
                        << "row " << i << " at " << x << ", " << y;
        }
    }
}
