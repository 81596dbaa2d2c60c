/*
 * Turns font data in memory into a typeface, through FreeType on Linux and BSD and through the
 * framework elsewhere. The FreeType class opens the face once in its constructor and then converts
 * a glyph when the framework first asks for its character: the outline becomes a path, which is
 * stored with its advance, and kerning pairs are added after that. Outlines, advances and kerning
 * are all divided by the same font height, so they stay in proportion. A face that could not be
 * opened stays null, and every glyph request then fails.
 */
#include "gui/lookandfeel/Orvanta_EmbeddedTypeface.h"

#if JUCE_LINUX || JUCE_BSD

 #include <ft2build.h>
 #include FT_FREETYPE_H

namespace
{
// Glyphs are loaded on demand, as the framework's own FreeType typeface
// loads them, and converted the same way: outlines unscaled, unhinted, in
// units of (ascender - descender), y pointing down; kerning pairs from the
// font's kern table. Message thread only, like the framework's typefaces.
class FreeTypeMemoryTypeface final : public juce::CustomTypeface
{
public:
    FreeTypeMemoryTypeface (const void* data, size_t size)
    {
        // A failed step leaves its handle null, which is what the destructor and
        // loadGlyphIfPossible test for.
        if (FT_Init_FreeType (&library) != 0)
        {
            library = nullptr;
            return;
        }

        // FreeType reads from the caller's buffer without copying it, so the data has to stay in
        // place as long as the face. Index 0 takes the first face in the data.
        if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), static_cast<FT_Long> (size), 0, &face) != 0)
        {
            face = nullptr;
            return;
        }

        // A font without a Unicode map falls back to its first map, and characters are then looked
        // up by that map's codes.
        if (FT_Select_Charmap (face, ft_encoding_unicode) != 0 && face->num_charmaps > 0)
            FT_Set_Charmap (face, face->charmaps[0]);

        // FreeType's descender is normally negative, so the difference is the full height: 800 and
        // -200 give 1000 and an ascent of 0.8.
        setCharacteristics (face->family_name, face->style_name,
                            static_cast<float> (face->ascender) / static_cast<float> (face->ascender - face->descender),
                            L' ');
    }

    ~FreeTypeMemoryTypeface() override
    {
        // The face goes first: closing the library also frees the faces it still owns, and the
        // face handle would then dangle.
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        if (face == nullptr)
            return false;

        // A character the font lacks yields index 0, the font's missing-glyph shape, which is then
        // loaded and stored under that character.
        const auto glyphIndex = FT_Get_Char_Index (face, static_cast<FT_ULong> (character));

        // Without scaling, coordinates come in font units and no pixel size has to be set.
        // Anything but an outline, such as a bitmap glyph, is refused.
        if (FT_Load_Glyph (face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
            || face->glyph->format != ft_glyph_format_outline)
            return false;

        const auto scale = 1.0f / static_cast<float> (face->ascender - face->descender);
        juce::Path shape;

        // Converted before anything is stored, so a malformed outline leaves no partial glyph
        // behind.
        if (! outlineToPath (shape, face->glyph->outline, scale))
            return false;

        // The glyph has to be stored before its kerning, because the framework attaches each pair
        // to the left character's glyph.
        addGlyph (character, shape, static_cast<float> (face->glyph->metrics.horiAdvance) * scale);

        if ((face->face_flags & FT_FACE_FLAG_KERNING) != 0)
            addKerning (static_cast<juce::uint32> (character), glyphIndex);

        return true;
    }

private:
    static bool outlineToPath (juce::Path& shape, const FT_Outline& outline, float scaleX)
    {
        // Font coordinates point up and path coordinates down: at height 1000 the point (500, 700)
        // becomes (0.5, -0.7).
        const auto scaleY = -scaleX;
        const auto* contours = outline.contours;
        const auto* tags = outline.tags;
        const auto* points = outline.points;

        for (int c = 0; c < outline.n_contours; ++c)
        {
            // contours holds the index of each contour's last point: with 3 and 9, the second
            // contour is points 4 to 9.
            const int startPoint = (c == 0) ? 0 : contours[c - 1] + 1;
            const int endPoint = contours[c];

            for (int p = startPoint; p <= endPoint; ++p)
            {
                const auto x = scaleX * static_cast<float> (points[p].x);
                const auto y = scaleY * static_cast<float> (points[p].y);

                if (p == startPoint)
                {
                    // A contour may begin on a control point. The path then starts at the
                    // contour's last point if that is on the curve, otherwise midway between the
                    // two control points.
                    if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_Conic)
                    {
                        auto x2 = scaleX * static_cast<float> (points[endPoint].x);
                        auto y2 = scaleY * static_cast<float> (points[endPoint].y);

                        if (FT_CURVE_TAG (tags[endPoint]) != FT_Curve_Tag_On)
                        {
                            x2 = (x + x2) * 0.5f;
                            y2 = (y + y2) * 0.5f;
                        }

                        shape.startNewSubPath (x2, y2);
                    }
                    else
                    {
                        shape.startNewSubPath (x, y);
                    }
                }

                if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_On)
                {
                    if (p != startPoint)
                        shape.lineTo (x, y);
                }
                else if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_Conic)
                {
                    const int nextIndex = (p == endPoint) ? startPoint : p + 1;
                    auto x2 = scaleX * static_cast<float> (points[nextIndex].x);
                    auto y2 = scaleY * static_cast<float> (points[nextIndex].y);

                    // Two conic control points in a row imply a curve point halfway between them:
                    // controls at x 10 and 20 end this curve at 15, and the second control is left
                    // for the next pass.
                    if (FT_CURVE_TAG (tags[nextIndex]) == FT_Curve_Tag_Conic)
                    {
                        x2 = (x + x2) * 0.5f;
                        y2 = (y + y2) * 0.5f;
                    }
                    else
                    {
                        // The next point is this curve's end, so it is used up here; at the last
                        // point this merely ends the loop.
                        ++p;
                    }

                    shape.quadraticTo (x, y, x2, y2);
                }
                else if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_Cubic)
                {
                    const int next1 = p + 1;
                    const int next2 = (p == (endPoint - 1)) ? startPoint : (p + 2);

                    // A cubic needs two control points and then a curve point, which may wrap
                    // round to the start. The bounds test comes first so that no tag beyond the
                    // contour is read.
                    if (p >= endPoint
                        || FT_CURVE_TAG (tags[next1]) != FT_Curve_Tag_Cubic
                        || FT_CURVE_TAG (tags[next2]) != FT_Curve_Tag_On)
                        return false;

                    shape.cubicTo (x, y,
                                   scaleX * static_cast<float> (points[next1].x), scaleY * static_cast<float> (points[next1].y),
                                   scaleX * static_cast<float> (points[next2].x), scaleY * static_cast<float> (points[next2].y));
                    // Together with the loop's own step this skips the second control point and
                    // the end point.
                    p += 2;
                }
            }

            shape.closeSubPath();
        }

        return true;
    }

    // Walks every character of the selected map as the right-hand partner, once for each glyph
    // loaded. FreeType reports glyph index 0 at the end of the map, which stops the loop. Pairs
    // without kerning are left out; -50 units at height 1000 are stored as -0.05.
    void addKerning (juce::uint32 character, FT_UInt glyphIndex)
    {
        const auto height = static_cast<float> (face->ascender - face->descender);

        FT_UInt rightGlyphIndex = 0;
        auto rightCharCode = FT_Get_First_Char (face, &rightGlyphIndex);

        while (rightGlyphIndex != 0)
        {
            FT_Vector kerning;

            if (FT_Get_Kerning (face, glyphIndex, rightGlyphIndex, ft_kerning_unscaled, &kerning) == 0
                && kerning.x != 0)
                addKerningPair (static_cast<juce::juce_wchar> (character), static_cast<juce::juce_wchar> (rightCharCode),
                                static_cast<float> (kerning.x) / height);

            rightCharCode = FT_Get_Next_Char (face, rightCharCode, &rightGlyphIndex);
        }
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;

    JUCE_DECLARE_NON_COPYABLE (FreeTypeMemoryTypeface)
};
} // namespace

juce::Typeface::Ptr Orvanta_EmbeddedTypeface::create (const void* data, size_t size)
{
    // The returned pointer takes ownership through its reference count. It is not null even if the
    // face failed to open.
    return new FreeTypeMemoryTypeface (data, size);
}

#else

juce::Typeface::Ptr Orvanta_EmbeddedTypeface::create (const void* data, size_t size)
{
    return juce::Typeface::createSystemTypefaceFor (data, size);
}

#endif
