// The embedded fonts' typefaces (Orvanta_EmbeddedTypeface) read the font data
// without the framework's list of installed fonts, and must draw exactly
// what the framework's own typeface made from the same data draws: the same
// name and style, metrics, glyph outlines, advances and kerning, and the same
// pixels for a line of text.

#include "LafTestSupport.h"

#include "gui/lookandfeel/Orvanta_EmbeddedTypeface.h"
#include "gui/lookandfeel/Orvanta_Resources.h"

using namespace orvanta::test;

namespace
{
// Latin, Latin-1 and Latin Extended-A, the arrows and symbols the panels
// draw, and characters the fonts do not have (the fallback then draws them).
std::vector<juce::juce_wchar> sampleCharacters()
{
    std::vector<juce::juce_wchar> chars;
    for (juce::juce_wchar c = 0x20; c < 0x180; ++c)
        chars.push_back (c);
    for (juce::juce_wchar c : { 0x2013, 0x2026, 0x2190, 0x2192, 0x25B6, 0x266F, 0x4E2D, 0x1F3B5 })
        chars.push_back (c);
    return chars;
}

const juce::String sampleText = juce::CharPointer_UTF8 ("AVATAR To Wa Ye 1/16 \xe2\x99\xaf Gloria: ReSync <> Step16 % \xc3\xa9\xc3\xa8");

juce::Image drawText (juce::Typeface::Ptr typeface, float height)
{
    juce::Image image (juce::Image::ARGB, 420, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (typeface).withHeight (height));
    g.drawText (sampleText, image.getBounds(), juce::Justification::centredLeft, false);
    return image;
}

class EmbeddedTypeface : public ::testing::TestWithParam<size_t>
{
protected:
    const Orvanta_Resources::EmbeddedFont& font() const { return Orvanta_Resources::typefaceTable()[GetParam()]; }
};
} // namespace

TEST_P (EmbeddedTypeface, DrawsWhatTheFrameworksTypefaceOfTheSameDataDraws)
{
    const auto ours = Orvanta_EmbeddedTypeface::create (font().data, font().size);
    const auto framework = juce::Typeface::createSystemTypefaceFor (font().data, font().size);
    ASSERT_NE (ours, nullptr);
    ASSERT_NE (framework, nullptr);

    EXPECT_EQ (ours->getName(), framework->getName());
    EXPECT_EQ (ours->getStyle(), framework->getStyle());
    EXPECT_EQ (ours->getAscent(), framework->getAscent());
    EXPECT_EQ (ours->getDescent(), framework->getDescent());
    EXPECT_EQ (ours->getHeightToPointsFactor(), framework->getHeightToPointsFactor());

    for (const auto c : sampleCharacters())
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c).toStdString());
        juce::Path a, b;
        EXPECT_EQ (ours->getOutlineForGlyph ((int) c, a), framework->getOutlineForGlyph ((int) c, b));
        EXPECT_TRUE (a == b);

        const auto single = juce::String::charToString (c);
        EXPECT_EQ (ours->getStringWidth (single), framework->getStringWidth (single));
        // Kerning against a few letters on either side.
        for (const char* pair : { "A", "T", "V", "o", "y", "." })
        {
            EXPECT_EQ (ours->getStringWidth (single + pair), framework->getStringWidth (single + pair));
            EXPECT_EQ (ours->getStringWidth (pair + single), framework->getStringWidth (pair + single));
        }
    }

    juce::Array<int> glyphsA, glyphsB;
    juce::Array<float> offsetsA, offsetsB;
    ours->getGlyphPositions (sampleText, glyphsA, offsetsA);
    framework->getGlyphPositions (sampleText, glyphsB, offsetsB);
    EXPECT_EQ (glyphsA, glyphsB);
    EXPECT_EQ (offsetsA, offsetsB);

    for (float height : { 9.0f, 13.5f, 27.0f })
        EXPECT_TRUE (imagesEqual (drawText (ours, height), drawText (framework, height))) << "height " << height;
}

// Data FreeType cannot read gives a typeface without glyphs of its own (the
// framework's own typeface crashes on such data: it sets a character map on
// the face it failed to open); text in it draws what the default
// look-and-feel's fallback draws, without a crash.
TEST_F (LookAndFeelTest, EmbeddedTypefaceOfDataThatIsNoFontDrawsWithoutCrashing)
{
    const char notAFont[] = "not a font file";
    const auto typeface = Orvanta_EmbeddedTypeface::create (notAFont, sizeof (notAFont));
    ASSERT_NE (typeface, nullptr);
    EXPECT_TRUE (typeface->getName().isEmpty());
    drawText (typeface, 12.0f);
}

INSTANTIATE_TEST_SUITE_P (EveryEmbeddedFont, EmbeddedTypeface,
                          ::testing::Range<size_t> (0, Orvanta_Resources::typefaceTable().size()),
                          [] (const auto& info)
                          { return juce::String (Orvanta_Resources::typefaceTable()[info.param].resourceName).toStdString(); });
