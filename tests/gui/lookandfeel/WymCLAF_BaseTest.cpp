/*
 * Checks the base look-and-feel and what the other look-and-feels share: embedded typefaces,
 * palette colours, icons, stored paths and drawing helpers. Font tests resolve a name to a
 * typeface and compare it with one built straight from the embedded table. Drawing tests render
 * into a small image and probe pixels at positions worked out from the geometry, while path tests
 * ask the path itself with contains, getBounds or an iterator. Pictures are also written for some
 * tests so that a person can look at them.
 */
#include "LafTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/Orvanta_Resources.h"
#include "gui/lookandfeel/WymCLAF_Base.h"

using namespace orvanta::test;

namespace
{
// Outline of a text in a typeface, at a fixed size: two typefaces made from
// the same font file give the same outline.
juce::Rectangle<float> outlineBounds (const juce::Typeface::Ptr& typeface, const juce::String& text)
{
    // The text is laid out, turned into one path and measured. At height 100 small differences
    // between fonts become large enough to change the bounds, which the callers compare exactly.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (typeface).withHeight (100.0f), text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path.getBounds();
}

// Looks for the exact name and returns a reference into the table, so the table has to outlive the
// call. A missing name throws, because a reference cannot be null; the test then fails instead of
// going on with a wrong font.
const Orvanta_Resources::EmbeddedFont& embedded (const char* typefaceName)
{
    for (const auto& entry : Orvanta_Resources::typefaceTable())
        if (juce::String (entry.typefaceName) == typefaceName)
            return entry;

    throw std::runtime_error ("no such entry");
}

// Pairs a name that a font may ask for with the table entry that must answer it. The two differ in
// the fallback cases.
struct TypefaceCase
{
    const char* requestedName;
    const char* expectedEntry;
};

// The requested name is quoted because one case differs from a valid name only by a space at its
// end.
std::ostream& operator<< (std::ostream& os, const TypefaceCase& c)
{
    return os << '"' << c.requestedName << "\" -> " << c.expectedEntry;
}

class TypefaceTable : public LookAndFeelParamTest<TypefaceCase> {};
} // namespace

TEST_P (TypefaceTable, ResolvesToTheEmbeddedFont)
{
    const auto& c = GetParam();
    const auto expected = Orvanta_Resources::createTypeface (embedded (c.expectedEntry));
    // Stops the test here, since the lines below read through this pointer.
    ASSERT_NE (expected, nullptr);

    // Straight from the look-and-feel, plain and bold: the style never
    // selects another file.
    WymCLAF_Base laf;

    for (auto style : { juce::Font::plain, juce::Font::bold })
    {
        const auto typeface = laf.getTypefaceForFont (juce::Font (c.requestedName, 20.0f, style));
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), expected->getName());
        EXPECT_EQ (typeface->getStyle(), expected->getStyle());
        // Names and styles could agree while the glyphs do not, so the outline is compared as
        // well. The sample mixes capitals, letters that reach below the baseline and a digit.
        EXPECT_EQ (outlineBounds (typeface, "Hg Qy 5"), outlineBounds (expected, "Hg Qy 5"));
    }

    // Through a font, the framework's cache and the default look-and-feel.
    const auto viaFont = juce::Font (c.requestedName, 20.0f, juce::Font::bold).getTypefacePtr();
    // This second route must give the same font as the direct call above. A mismatch only here
    // points at the lookup through the font or its cache and not at the name table.
    ASSERT_NE (viaFont, nullptr);
    EXPECT_EQ (viaFont->getName(), expected->getName());
    EXPECT_EQ (viaFont->getStyle(), expected->getStyle());
    EXPECT_EQ (outlineBounds (viaFont, "Hg Qy 5"), outlineBounds (expected, "Hg Qy 5"));
}

// The first seven names match an entry exactly. The other seven must all fall back to "Robot
// Medium": matching is case-sensitive and uses the whole name, so "robot bold" and "Robot Bold "
// with a space at the end both miss. "<Sans-Serif>" is the framework's placeholder for its default
// font, so fonts without a chosen typeface land on the fallback too.
INSTANTIATE_TEST_SUITE_P (
    NamesAndFallback, TypefaceTable,
    ::testing::Values (TypefaceCase { "Robot Bold", "Robot Bold" },
                       TypefaceCase { "Robot Black", "Robot Black" },
                       TypefaceCase { "Robot Medium", "Robot Medium" },
                       TypefaceCase { "Robot Medium Italic", "Robot Medium Italic" },
                       TypefaceCase { "Robot Regular", "Robot Regular" },
                       TypefaceCase { "Robot Bold Italic", "Robot Bold Italic" },
                       TypefaceCase { "Gloria", "Gloria" },
                       TypefaceCase { "Robot SemiBold", "Robot Medium" },
                       TypefaceCase { "Robot Semi Bold", "Robot Medium" },
                       TypefaceCase { "robot bold", "Robot Medium" },
                       TypefaceCase { "Robot Bold ", "Robot Medium" },
                       TypefaceCase { "GLORIA", "Robot Medium" },
                       TypefaceCase { "<Sans-Serif>", "Robot Medium" },
                       TypefaceCase { "DejaVu Sans", "Robot Medium" }));

TEST (EmbeddedFonts, AreSevenDistinctTrueTypeFiles)
{
    juce::StringArray seen;

    for (const auto& entry : Orvanta_Resources::typefaceTable())
    {
        // Must come before the bytes are read: it stops the test if the entry is too short to
        // index.
        ASSERT_GT (entry.size, 1000u) << entry.typefaceName;
        // The first four bytes hold the version as a big-endian number, 0x00010000, hence 0, 1, 0,
        // 0. A font with CFF outlines would start with the letters "OTTO" instead.
        const auto* bytes = static_cast<const unsigned char*> (entry.data);
        // sfnt version 1.0: TrueType outlines.
        EXPECT_EQ (bytes[0], 0);
        EXPECT_EQ (bytes[1], 1);
        EXPECT_EQ (bytes[2], 0);
        EXPECT_EQ (bytes[3], 0);

        const auto typeface = Orvanta_Resources::createTypeface (entry);
        // Two entries that embed the same font by mistake would give the same name and style, even
        // though their table names differ.
        const auto key = typeface->getName() + "/" + typeface->getStyle();
        EXPECT_FALSE (seen.contains (key)) << key;
        seen.add (key);
    }

    // Catches a missing or an additional entry, which the duplicate check alone would let pass.
    EXPECT_EQ (seen.size(), 7);
}

// The style is read from the font data and not from the table, so two swapped files would show up
// here even though every table name is still found.
TEST (EmbeddedFonts, RobotoFacesHaveTheirStyles)
{
    EXPECT_EQ (Orvanta_Resources::createTypeface (embedded ("Robot Bold"))->getStyle(), "Bold");
    EXPECT_EQ (Orvanta_Resources::createTypeface (embedded ("Robot Black"))->getStyle(), "Black");
    EXPECT_EQ (Orvanta_Resources::createTypeface (embedded ("Robot Medium"))->getStyle(), "Medium");
    EXPECT_EQ (Orvanta_Resources::createTypeface (embedded ("Robot Regular"))->getStyle(), "Regular");
    EXPECT_EQ (Orvanta_Resources::createTypeface (embedded ("Robot Bold Italic"))->getStyle(), "Bold Italic");
    EXPECT_EQ (Orvanta_Resources::createTypeface (embedded ("Robot Medium Italic"))->getStyle(), "Medium Italic");
}

//==============================================================================
class SliderPopupFont : public LookAndFeelTest {};

// The width plays no part in the expected size; it stays at 100 while the height changes.
TEST_F (SliderPopupFont, IsRobotBoldSizedFromTheSliderHeight)
{
    WymCLAF_Base laf;

    // The expected sizes fit a fifth of the height rounded to the nearest whole point: 40 gives 8,
    // 12 gives 2.4 and so 2, 23 gives 4.6 and so 5. Cutting off the fraction would fail the last
    // pair.
    for (auto [height, points] : { std::pair { 40, 8.0f }, std::pair { 12, 2.0f }, std::pair { 23, 5.0f } })
    {
        juce::Slider slider;
        slider.setSize (100, height);
        const auto font = laf.getSliderPopupFont (slider);
        EXPECT_EQ (font.getTypefaceName(), "Robot Bold");
        EXPECT_TRUE (font.isBold());
        EXPECT_NEAR (font.getHeightInPoints(), points, 1.0e-3f) << "height " << height;
    }
}

//==============================================================================
class GradientShape : public LookAndFeelTest
{
protected:
    // A 60 x 30 rectangle path drawn with the given colour into a
    // transparent image.
    juce::Image draw (juce::Colour colour, float height)
    {
        // The image is 80 x 40, so 10 columns at each side and the rows below y 30 stay free to
        // show paint that leaks out of the shape.
        juce::Path rect;
        rect.addRectangle (10.0f, 0.0f, 60.0f, 30.0f);
        // The height is passed apart from the path, so a test can give the gradient a length that
        // is not the height of the rectangle.
        return renderDrawing (80, 40, [&] (juce::Graphics& g) { laf.drawGradientShape (g, rect, colour, height); });
    }

    WymCLAF_Base laf;
};

TEST_F (GradientShape, ShadesFromBrighterAtTheTopToDarkerAtTheBottom)
{
    const juce::Colour base (0xFF8080A0);
    const auto image = draw (base, 30.0f);
    writePng (image, "gradient-shape");

    // These are the two ends of the gradient. A pixel row is sampled at its centre, so row 5 lies
    // at 5.5 / 30 = 0.18 of the way from top to bottom and row 25 at 25.5 / 30 = 0.85.
    const auto top = base.brighter (0.06f);
    const auto bottom = base.darker (0.28f);

    // Interior column: the gradient runs from y = 0 to y = 30.
    EXPECT_TRUE (pixelIs (image, 40, 5, top.interpolatedWith (bottom, 5.5f / 30.0f), 4));
    // Column 40 and these rows keep away from the edges, where outline and highlight would change
    // the colour. The tolerance of 4 takes up rounding in the gradient.
    EXPECT_TRUE (pixelIs (image, 40, 15, top.interpolatedWith (bottom, 15.5f / 30.0f), 4));
    EXPECT_TRUE (pixelIs (image, 40, 25, top.interpolatedWith (bottom, 25.5f / 30.0f), 4));
    // Holds whatever the exact shades are, so it still catches a gradient drawn upside down.
    EXPECT_GT (image.getPixelAt (40, 5).getBrightness(), image.getPixelAt (40, 25).getBrightness());

    // Nothing outside the shape.
    EXPECT_EQ (image.getPixelAt (5, 15).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (40, 35).getAlpha(), 0);
}

TEST_F (GradientShape, ZeroHeightAndTransparentColourPaintNothing)
{
    // A height of zero, a negative height and a colour with alpha 0 each have to leave the image
    // untouched. The outline and highlight must be skipped too, since the threshold 0 counts even
    // faint pixels.
    EXPECT_EQ (countVisiblePixels (draw (juce::Colour (0xFF8080A0), 0.0f), { 0, 0, 80, 40 }, 0), 0);
    EXPECT_EQ (countVisiblePixels (draw (juce::Colour (0xFF8080A0), -3.0f), { 0, 0, 80, 40 }, 0), 0);
    EXPECT_EQ (countVisiblePixels (draw (juce::Colour (0x008080A0), 30.0f), { 0, 0, 80, 40 }, 0), 0);
}

TEST_F (GradientShape, BlackHasNoHighlightOnlyTheOutline)
{
    // On a white background: a black shape stays black everywhere inside,
    // with no lighter highlight line below its top edge.
    juce::Path rect;
    // Starts at y 5 so that the top edge and the highlight below it lie inside the image. The
    // shape covers rows 5 to 34, and the loop below leaves out the first and the last of them,
    // where the white ground may mix in.
    rect.addRectangle (10.0f, 5.0f, 60.0f, 30.0f);
    const auto black = renderDrawing (80, 40, [&] (juce::Graphics& g) { laf.drawGradientShape (g, rect, juce::Colours::black, 30.0f); },
                                      juce::Colours::white);
    // The control case: the same shape in grey must show the highlight. Without it the black check
    // could pass simply because no highlight is ever drawn.
    const auto grey = renderDrawing (80, 40, [&] (juce::Graphics& g) { laf.drawGradientShape (g, rect, juce::Colour (0xFFC0C0C0), 30.0f); },
                                     juce::Colours::white);

    // Black brightened by 0.06 is 0x0E at the top of the gradient: nothing
    // inside gets lighter than that.
    for (int y = 6; y < 34; ++y)
        EXPECT_LE (black.getPixelAt (40, y).getRed(), 0x0F) << "y " << y;

    // The grey shape's highlight (a white stroke pushed 1 pixel down) makes
    // the rows just inside its top edge lighter than the fill below them.
    EXPECT_GT (grey.getPixelAt (40, 6).getBrightness(), grey.getPixelAt (40, 8).getBrightness());
}

// Values outside 0 to 1 are clamped, and the fraction is cut off: 0.5 x 255 = 127.5 becomes 127,
// which is 0x7F, where rounding would give 128.
TEST (AlphaByte, TruncatesLikeTheDrawingsExpect)
{
    EXPECT_EQ (WymCLAF_Draw::alphaByte (-1.0f), 0);
    EXPECT_EQ (WymCLAF_Draw::alphaByte (0.0f), 0);
    EXPECT_EQ (WymCLAF_Draw::alphaByte (0.5f), 0x7F);
    EXPECT_EQ (WymCLAF_Draw::alphaByte (0.4f), 102);
    EXPECT_EQ (WymCLAF_Draw::alphaByte (1.0f), 255);
    EXPECT_EQ (WymCLAF_Draw::alphaByte (3.0f), 255);
}

//==============================================================================
class Bubble : public LookAndFeelTest
{
protected:
    // BubbleComponent is abstract, so its two pure virtual methods need bodies. The tests pass tip
    // and body to drawBubble themselves and use the component as the source of the colours.
    struct TestBubble : juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    };
};

TEST_F (Bubble, FillsAndOutlinesWithTheBubbleColours)
{
    WymCLAF_Base laf;
    TestBubble bubble;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xFF204060));
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xFFFFFF00));

    // The body covers y 5 to 35 and the tip lies at y 45, so the arrow has 10 rows below the body.
    // Pixel (30, 40) is halfway down on its axis.
    const auto image = renderDrawing (60, 50, [&] (juce::Graphics& g)
    {
        laf.drawBubble (g, bubble, { 30.0f, 45.0f }, { 5.0f, 5.0f, 50.0f, 30.0f });
    });
    writePng (image, "bubble");

    // The middle of the body shows the pure fill. The edge check further down allows a distance of
    // 90, because the outline may blend with the fill or the empty ground beside it.
    EXPECT_TRUE (pixelIs (image, 30, 20, juce::Colour (0xFF204060)));
    // Almost square corner: the body reaches (5.5, 5.5) closely.
    EXPECT_GT (image.getPixelAt (6, 6).getAlpha(), 200);
    // The arrow reaches towards the tip below the body.
    EXPECT_GT (image.getPixelAt (30, 40).getAlpha(), 100);
    // Outline on the body's edge.
    EXPECT_GT (countPixelsNear (image, { 5, 5, 50, 2 }, juce::Colour (0xFFFFFF00), 90), 20);
}

TEST_F (Bubble, EmptyBodyDrawsFromTheTipAlone)
{
    WymCLAF_Base laf;
    TestBubble bubble;
    const auto image = renderDrawing (20, 20, [&] (juce::Graphics& g)
    {
        laf.drawBubble (g, bubble, { 10.0f, 10.0f }, {});
    });
    // With an empty body a faint trace near the tip is accepted; only pixels above the high
    // threshold of 200 count as a failure.
    EXPECT_EQ (countVisiblePixels (image, { 0, 0, 20, 20 }, 200), 0);
}

TEST_F (Bubble, LassoIsFilledAndOutlined)
{
    WymCLAF_Base laf;
    juce::Component lasso;
    lasso.setSize (20, 10);
    // A plain component can stand in for the lasso because setColour stores a colour under any id.
    // The checks below expect the first id as the fill and the second as the outline.
    lasso.setColour (0x1000440, juce::Colour (0x40FF0000));
    lasso.setColour (0x1000441, juce::Colour (0xFF00FF00));

    const auto image = renderDrawing (20, 10, [&] (juce::Graphics& g) { laf.drawLasso (g, lasso); });
    // The image starts transparent, so the fill keeps its own alpha of 0x40. The outline is opaque
    // and must replace the fill at the left edge and in the last corner pixel.
    EXPECT_TRUE (pixelIs (image, 10, 5, juce::Colour (0x40FF0000)));
    EXPECT_TRUE (pixelIs (image, 0, 5, juce::Colour (0xFF00FF00)));
    EXPECT_TRUE (pixelIs (image, 19, 9, juce::Colour (0xFF00FF00)));
    EXPECT_EQ (laf.getPopupMenuBorderSize(), 0);
}

//==============================================================================
TEST (Palette, HoldsTheAreaColours)
{
    using namespace Orvanta_Palette;
    EXPECT_EQ (backgroundColour().getARGB(), 0xFF0A0A0Au);
    EXPECT_EQ (seqAccentColour().getARGB(), 0xFF25B7C0u);
    // The same red, green and blue as the accent above, but with alpha 0x28, about 16 percent. The
    // other colours checked here are opaque.
    EXPECT_EQ (seqAccentTintColour().getARGB(), 0x2825B7C0u);
    EXPECT_EQ (mod1Colour().getARGB(), 0xFF3CD37Au);
    EXPECT_EQ (mod2Colour().getARGB(), 0xFFFFF352u);
    EXPECT_EQ (modMatrixColour().getARGB(), 0xFFED6D46u);
    EXPECT_EQ (patternColour().getARGB(), 0xFFF19CA7u);
    EXPECT_EQ (settingColour().getARGB(), 0xFFE9DACBu);
    EXPECT_EQ (modGeneratorColour (0), mod1Colour());
    EXPECT_EQ (modGeneratorColour (1), mod2Colour());
}

TEST (Palette, ShadesFollowTheFrameworkRule)
{
    using namespace Orvanta_Palette;
    // Brightening by 0.2 divides the distance to 255 by 1.2. For red, 0x25 is 37: 218 / 1.2 =
    // 181.7, and 255 - 181.7 = 73.3, cut to 73 or 0x49.
    EXPECT_EQ (seqAccentColour().brighter (0.2f).getARGB(), 0xFF49C3CAu);
    // The top menu bar's shades.
    EXPECT_EQ (settingColour().darker (0.28f).getARGB(), juce::Colour (0xFFB6AA9E).getARGB());
}

//==============================================================================
namespace
{
// Walks the component tree from the root down, the root included, because a drawable may itself be
// the path or hold it several levels deep. The array gets plain pointers without ownership, so
// they are valid only while the drawable lives.
void collectPaths (juce::Component& c, juce::Array<juce::DrawablePath*>& paths)
{
    if (auto* p = dynamic_cast<juce::DrawablePath*> (&c))
        paths.add (p);

    for (auto* child : c.getChildren())
        collectPaths (*child, paths);
}

// The fill is a full ARGB value. The name becomes both the suffix of the test name and part of the
// picture's file name, so it may hold only letters, digits and underscores.
struct IconCase
{
    Orvanta_Resources::Icon icon;
    juce::uint32 fill;
    const char* name;
};

class Icons : public ::testing::TestWithParam<IconCase> {};
} // namespace

TEST_P (Icons, ParseIntoOnePathWithTheirFill)
{
    const auto& c = GetParam();
    auto drawable = Orvanta_Resources::createIconDrawable (c.icon);
    ASSERT_NE (drawable, nullptr);

    juce::Array<juce::DrawablePath*> paths;
    collectPaths (*drawable, paths);
    // Exactly one path is required, and the test stops otherwise, because the next line reads
    // paths[0].
    ASSERT_EQ (paths.size(), 1);
    EXPECT_EQ (paths[0]->getFill().colour.getARGB(), c.fill);

    // Drawn into 64 x 64 so a person can look at it.
    const auto image = renderDrawing (64, 64, [&] (juce::Graphics& g)
    {
        // The blue ground sets off white and grey icons alike and gives the corner check a known
        // colour.
        g.fillAll (juce::Colour (0xFF3060A0));
        drawable->drawWithin (g, { 0.0f, 0.0f, 64.0f, 64.0f }, juce::RectanglePlacement::centred, 1.0f);
    });
    writePng (image, juce::String ("icon-") + c.name);

    // The shape is filled in the middle of its body and leaves the corners.
    EXPECT_TRUE (pixelIs (image, 0, 0, juce::Colour (0xFF3060A0)));
}

INSTANTIATE_TEST_SUITE_P (Embedded, Icons,
                          ::testing::Values (IconCase { Orvanta_Resources::Icon::info, 0xFFFFFFFF, "info" },
                                             IconCase { Orvanta_Resources::Icon::lockOpen, Orvanta_Resources::lockIconGrey, "lockopen" },
                                             IconCase { Orvanta_Resources::Icon::lockClose, Orvanta_Resources::lockIconGrey, "lockclose" }),
                          [] (const auto& info) { return std::string (info.param.name); });

// Uses the bare suite name Icons, while the parameterised tests run under Embedded/Icons. The two
// therefore stay separate although they have different fixtures.
TEST (Icons, PadlockGreyIsRecolouredByTheTopBar)
{
    for (auto [icon, shown] : { std::pair { Orvanta_Resources::Icon::lockOpen, Orvanta_Resources::lockOpenShownGrey },
                                std::pair { Orvanta_Resources::Icon::lockClose, Orvanta_Resources::lockClosedShownGrey } })
    {
        auto drawable = Orvanta_Resources::createIconDrawable (icon);
        // replaceColour returns true only if it found the old colour. The icon must therefore be
        // filled with exactly lockIconGrey; another grey would leave it unchanged and fail here.
        EXPECT_TRUE (drawable->replaceColour (juce::Colour (Orvanta_Resources::lockIconGrey), juce::Colour (shown)));

        juce::Array<juce::DrawablePath*> paths;
        collectPaths (*drawable, paths);
        ASSERT_EQ (paths.size(), 1);
        EXPECT_EQ (paths[0]->getFill().colour.getARGB(), shown);
    }
}

TEST (Icons, InfoSignIsCutOutOfTheDisc)
{
    auto drawable = Orvanta_Resources::createIconDrawable (Orvanta_Resources::Icon::info);
    const juce::Colour background (0xFF3060A0);
    // The ground colour is handed to the renderer as well, so the holes can be told from painted
    // areas. At 128 pixels they are wide enough to probe away from their smoothed edges.
    const auto image = renderDrawing (128, 128, [&] (juce::Graphics& g)
    {
        drawable->drawWithin (g, { 0.0f, 0.0f, 128.0f, 128.0f }, juce::RectanglePlacement::centred, 1.0f);
    }, background);
    writePng (image, "icon-info-large");

    // Disc filled left of the sign; the dot and the stem of the "i" are holes.
    EXPECT_TRUE (pixelIs (image, 30, 64, juce::Colours::white));
    // Background inside the disc means that the sign is really cut out. A sign painted in some
    // other colour would fail at both points.
    EXPECT_TRUE (pixelIs (image, 70, 34, background));
    EXPECT_TRUE (pixelIs (image, 62, 75, background));
    // Outside the disc.
    EXPECT_TRUE (pixelIs (image, 3, 3, background));
}

TEST (StoredShapes, LoadingReplacesThePath)
{
    juce::Path triangle;
    triangle.addTriangle (0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 10.0f);
    juce::MemoryOutputStream stored;
    // The triangle is written in the framework's own path format, which provides input for the
    // loader without any embedded data.
    triangle.writePathToStream (stored);

    juce::Path path;
    WymCLAF_Draw::loadStoredShape (path, stored.getData(), stored.getDataSize());
    // The same shape is loaded a second time on purpose. If the loader appended to the path, it
    // would now hold two triangles.
    WymCLAF_Draw::loadStoredShape (path, stored.getData(), stored.getDataSize());

    juce::MemoryOutputStream reloaded;
    path.writePathToStream (reloaded);
    // The size is what reveals an appended copy: two triangles in the same place have the same
    // bounds as one, but take more bytes when stored.
    EXPECT_EQ (reloaded.getDataSize(), stored.getDataSize());
    EXPECT_EQ (path.getBounds(), triangle.getBounds());
}

//==============================================================================
// Shared drawing helpers.

namespace
{
// The flags are the connected-edge bits of the button; the four booleans say which corners must
// then still be round.
struct ConnectedCase
{
    int flags;
    bool topLeftRound, topRightRound, bottomLeftRound, bottomRightRound;
};

class ConnectedCorners : public ::testing::TestWithParam<ConnectedCase> {};
} // namespace

TEST_P (ConnectedCorners, StaySquareOnConnectedEdges)
{
    const auto& c = GetParam();

    juce::TextButton button;
    button.setSize (41, 21);
    button.setConnectedEdges (c.flags);

    const auto shape = WymCLAF_Draw::flatButtonShape (button);
    // The shape is inset by half a pixel on each side, so 41 x 21 gives 40 x 20 from (0.5, 0.5).
    // An outline 1 pixel thick along it then falls on whole pixels.
    EXPECT_EQ (shape.getBounds(), juce::Rectangle<float> (0.5f, 0.5f, 40.0f, 20.0f));

    // A point just inside a corner lies inside the shape only when that
    // corner is square.
    EXPECT_EQ (! shape.contains (0.8f, 0.8f), c.topLeftRound);
    // Each probe lies 0.3 inside the bounds in both directions, here 40.5 - 40.2. A round corner
    // leaves that point out once its radius is more than about 1.
    EXPECT_EQ (! shape.contains (40.2f, 0.8f), c.topRightRound);
    EXPECT_EQ (! shape.contains (0.8f, 20.2f), c.bottomLeftRound);
    EXPECT_EQ (! shape.contains (40.2f, 20.2f), c.bottomRightRound);
}

// A connected edge squares both corners that touch it: the left edge affects top left and bottom
// left. Flags add up, so left and right together leave no round corner.
INSTANTIATE_TEST_SUITE_P (
    Flags, ConnectedCorners,
    ::testing::Values (ConnectedCase { 0, true, true, true, true },
                       ConnectedCase { juce::Button::ConnectedOnLeft, false, true, false, true },
                       ConnectedCase { juce::Button::ConnectedOnRight, true, false, true, false },
                       ConnectedCase { juce::Button::ConnectedOnTop, false, false, true, true },
                       ConnectedCase { juce::Button::ConnectedOnBottom, true, true, false, false },
                       ConnectedCase { juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, false, false, false, false }));

TEST (FlatButtonShape, IsEmptyForAButtonOnePixelWideOrHigh)
{
    juce::TextButton button;
    // The half-pixel inset on each side uses up a whole pixel: a width of 1 leaves 0, so there is
    // no shape. At 2 x 2 a square of 1 x 1 remains, the smallest case that draws.
    button.setSize (1, 20);
    EXPECT_TRUE (WymCLAF_Draw::flatButtonShape (button).isEmpty());
    button.setSize (20, 1);
    EXPECT_TRUE (WymCLAF_Draw::flatButtonShape (button).isEmpty());
    button.setSize (2, 2);
    EXPECT_FALSE (WymCLAF_Draw::flatButtonShape (button).isEmpty());
}

TEST (CornerMarks, AreFourOpenLShapes)
{
    juce::Path marks;
    WymCLAF_Draw::addCornerMarks (marks, { 10.0f, 20.0f, 100.0f, 40.0f }, 12.0f);

    // Each mark is one sub-path with two lines, so four marks give 4 starts and 8 lines. A
    // closePath element would turn an L into a triangle.
    int subPaths = 0, lines = 0;
    bool closed = false;

    for (juce::Path::Iterator it (marks); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath) ++subPaths;
        if (it.elementType == juce::Path::Iterator::lineTo) ++lines;
        if (it.elementType == juce::Path::Iterator::closePath) closed = true;
    }

    EXPECT_EQ (subPaths, 4);
    EXPECT_EQ (lines, 8);
    EXPECT_FALSE (closed);
    // The corners of the marks sit exactly on the rectangle, without any inset.
    EXPECT_EQ (marks.getBounds(), juce::Rectangle<float> (10.0f, 20.0f, 100.0f, 40.0f));

    // Stroked 1 pixel thick: the corners are marked, the middles of the edges not.
    const auto image = renderDrawing (130, 70, [&] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        g.strokePath (marks, WymCLAF_Draw::mitredStroke (1.0f));
    });
    // With a length of 12 the top left mark runs from x 10 to 22, so x 15 is on it and x 60 is
    // not. Only alpha above 0 is asked for, because a 1-pixel line on whole coordinates covers two
    // rows by half.
    EXPECT_GT (image.getPixelAt (15, 20).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (110, 55).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (60, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 40).getAlpha(), 0);
}

class ButtonColourHelpers : public LookAndFeelTest {};

TEST_F (ButtonColourHelpers, FollowTheToggleStateAndTheButtonsOwnColours)
{
    juce::TextButton button;
    // Four different colours, so a helper that mixes up on and off, or text and body, cannot
    // return the expected value by chance.
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF111111));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF222222));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF404040));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF444444));

    EXPECT_EQ (WymCLAF_Draw::toggledButtonColour (button).getARGB(), 0xFF111111u);
    EXPECT_EQ (WymCLAF_Draw::toggledTextColour (button).getARGB(), 0xFF404040u);
    // Not under the mouse: the off text colour unchanged.
    EXPECT_EQ (WymCLAF_Draw::offTextColour (button).getARGB(), 0xFF404040u);

    // The same button is toggled without notifying listeners; the helpers have to read the state
    // anew at each call.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (WymCLAF_Draw::toggledButtonColour (button).getARGB(), 0xFF222222u);
    EXPECT_EQ (WymCLAF_Draw::toggledTextColour (button).getARGB(), 0xFF444444u);

    // Unset colours fall back to the look-and-feel (the editor's default).
    juce::TextButton plain;
    // The expected white has alpha 0xBB, so the fallback colour is translucent, unlike the four
    // set above.
    EXPECT_EQ (WymCLAF_Draw::toggledTextColour (plain).getARGB(), 0xBBFFFFFFu);
}

TEST_F (ButtonColourHelpers, BoldFontByPointHeight)
{
    const auto font = WymCLAF_Draw::boldFontWithPointHeight ("Robot Bold", 17.0f);
    EXPECT_EQ (font.getTypefaceName(), "Robot Bold");
    EXPECT_TRUE (font.isBold());
    // The point height is compared with a small tolerance, because the font stores its full height
    // and the points are calculated back from it.
    EXPECT_NEAR (font.getHeightInPoints(), 17.0f, 1.0e-3f);
    // The point height is smaller than the font height (ascent + descent).
    EXPECT_GT (font.getHeight(), 17.0f);

    // This helper sets the font height itself, so no conversion is involved and the value has to
    // come back as given.
    const auto byHeight = WymCLAF_Draw::boldFontWithHeight ("Robot Medium", 12.0f);
    EXPECT_FLOAT_EQ (byHeight.getHeight(), 12.0f);
    EXPECT_TRUE (byHeight.isBold());
}

TEST_F (ButtonColourHelpers, FittedLineSqueezesTextOntoOneLine)
{
    const auto image = renderDrawing (60, 20, [] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        g.setFont (WymCLAF_Draw::boldFontWithPointHeight ("Robot Bold", 11.0f));
        // The caption is too long for 60 pixels at 11 points. It may be squeezed down to 0.3 of
        // its width, but it must not wrap.
        WymCLAF_Draw::drawFittedLine (g, "A rather long caption", { 0, 0, 60, 20 }, 0.3f);
    });
    writePng (image, "fitted-line", 4);

    // Everything stays inside the row band of one line.
    EXPECT_GT (countVisiblePixels (image, { 0, 3, 60, 14 }), 30);
    // A second line of text would reach into the top or bottom two rows, so both bands have to
    // stay empty.
    EXPECT_EQ (countVisiblePixels (image, { 0, 0, 60, 2 }), 0);
    EXPECT_EQ (countVisiblePixels (image, { 0, 18, 60, 2 }), 0);
}
