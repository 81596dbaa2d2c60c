/*
 * Looks up the fonts and icons embedded in the binary and turns them into typefaces and drawables.
 * A typeface name goes through fontForTypefaceName to a table entry, and keptTypeface uses that
 * entry's position in the table as the slot of its cache. Icons go from SVG text through XML to a
 * drawable and are parsed again at each call, so each caller owns its own copy.
 */
#include "gui/lookandfeel/Orvanta_Resources.h"

#include "gui/lookandfeel/Orvanta_EmbeddedTypeface.h"

#include "BinaryData.h"

#include <tuple>
#include <type_traits>

namespace Orvanta_Resources
{
const std::array<EmbeddedFont, 7>& typefaceTable()
{
    // The order matters beyond the search: fontForTypefaceName falls back to index 2, so Robot
    // Medium has to stay third. The entries point at the embedded bytes and copy nothing.
    static const std::array<EmbeddedFont, 7> table {{
        { Orvanta_Typeface::robotBold,         "RobotoBold_ttf",         BinaryData::RobotoBold_ttf,         (size_t) BinaryData::RobotoBold_ttfSize },
        { Orvanta_Typeface::robotBlack,        "RobotoBlack_ttf",        BinaryData::RobotoBlack_ttf,        (size_t) BinaryData::RobotoBlack_ttfSize },
        { Orvanta_Typeface::robotMedium,       "RobotoMedium_ttf",       BinaryData::RobotoMedium_ttf,       (size_t) BinaryData::RobotoMedium_ttfSize },
        { Orvanta_Typeface::robotMediumItalic, "RobotoMediumItalic_ttf", BinaryData::RobotoMediumItalic_ttf, (size_t) BinaryData::RobotoMediumItalic_ttfSize },
        { Orvanta_Typeface::robotRegular,      "RobotoRegular_ttf",      BinaryData::RobotoRegular_ttf,      (size_t) BinaryData::RobotoRegular_ttfSize },
        { Orvanta_Typeface::robotBoldItalic,   "RobotoBoldItalic_ttf",   BinaryData::RobotoBoldItalic_ttf,   (size_t) BinaryData::RobotoBoldItalic_ttfSize },
        { Orvanta_Typeface::gloria,            "HumorSans_ttf",          BinaryData::HumorSans_ttf,          (size_t) BinaryData::HumorSans_ttfSize },
    }};
    return table;
}

const EmbeddedFont& fontForTypefaceName (const juce::String& typefaceName) noexcept
{
    const auto& table = typefaceTable();

    for (const auto& entry : table)
        if (typefaceName == entry.typefaceName)
            return entry;

    // An empty or unknown name ends here as well, so the caller gets a valid entry in every case.
    return table[2]; // Robot Medium
}

juce::Typeface::Ptr createTypeface (const EmbeddedFont& font)
{
    return Orvanta_EmbeddedTypeface::create (font.data, font.size);
}

// Pass the reference that typefaceTable or fontForTypefaceName gave, not a copy of the entry,
// because the slot is worked out from its address.
juce::Typeface::Ptr keptTypeface (const EmbeddedFont& font)
{
    // Message thread only, like all typeface lookups of the look-and-feel.
    static std::array<juce::Typeface::Ptr, std::tuple_size_v<std::decay_t<decltype (typefaceTable())>>> kept;
    const auto& table = typefaceTable();
    const auto index = static_cast<size_t> (&font - table.data());

    // A typeface made here is not kept, so each such call creates another.
    if (index >= table.size())
        return createTypeface (font);

    // A slot is filled at the first request for its font; if creation gave null, the next request
    // tries again.
    if (kept[index] == nullptr)
        kept[index] = createTypeface (font);

    return kept[index];
}

juce::String iconSvgText (Icon icon)
{
    // There is no default case; a value outside the enumeration leaves the switch and gets an
    // empty string, which createIconDrawable turns into an empty drawable.
    switch (icon)
    {
        case Icon::info:      return juce::String::fromUTF8 (BinaryData::info_svg,      BinaryData::info_svgSize);
        case Icon::lockOpen:  return juce::String::fromUTF8 (BinaryData::lockopen_svg,  BinaryData::lockopen_svgSize);
        case Icon::lockClose: return juce::String::fromUTF8 (BinaryData::lockclose_svg, BinaryData::lockclose_svgSize);
    }

    return {};
}

std::unique_ptr<juce::Drawable> createIconDrawable (Icon icon)
{
    // Both steps can yield null, for text that is not XML and for XML that is not an SVG; either
    // way control falls through to the empty drawable.
    if (auto xml = juce::XmlDocument::parse (iconSvgText (icon)))
        if (auto drawable = juce::Drawable::createFromSVG (*xml))
            return drawable;

    // The icons are part of the library; an unparsable one still yields an
    // empty drawable so callers never hold a null pointer.
    return std::make_unique<juce::DrawableComposite>();
}
} // namespace Orvanta_Resources
