// The embedded fonts are the files of Debian's font packages, taken from
// their install location when the library is built; the repository keeps the
// licence texts that ship with them and no font file of its own.
//
// ORVANTA_FONT_DIR (the build's font folder) and ORVANTA_SOURCE_DIR come
// from tests/CMakeLists.txt.

#include <gtest/gtest.h>

#include "gui/lookandfeel/Orvanta_Resources.h"

namespace
{
struct PackagedFont
{
    const char* resourceName;
    const char* package;
    const char* path; // under ORVANTA_FONT_DIR
};

const PackagedFont packagedFonts[] = {
    { "RobotoBold_ttf", "fonts-roboto-unhinted", "roboto/unhinted/RobotoTTF/Roboto-Bold.ttf" },
    { "RobotoBlack_ttf", "fonts-roboto-unhinted", "roboto/unhinted/RobotoTTF/Roboto-Black.ttf" },
    { "RobotoMedium_ttf", "fonts-roboto-unhinted", "roboto/unhinted/RobotoTTF/Roboto-Medium.ttf" },
    { "RobotoMediumItalic_ttf", "fonts-roboto-unhinted", "roboto/unhinted/RobotoTTF/Roboto-MediumItalic.ttf" },
    { "RobotoRegular_ttf", "fonts-roboto-unhinted", "roboto/unhinted/RobotoTTF/Roboto-Regular.ttf" },
    { "RobotoBoldItalic_ttf", "fonts-roboto-unhinted", "roboto/unhinted/RobotoTTF/Roboto-BoldItalic.ttf" },
    { "HumorSans_ttf", "fonts-humor-sans", "humor-sans/Humor-Sans.ttf" },
};

const juce::File sourceFolder (ORVANTA_SOURCE_DIR);
} // namespace

TEST (EmbeddedFonts, AreTheFilesOfDebiansFontPackages)
{
    ASSERT_EQ (Orvanta_Resources::typefaceTable().size(), std::size (packagedFonts));

    for (const auto& entry : Orvanta_Resources::typefaceTable())
    {
        SCOPED_TRACE (entry.typefaceName);
        const auto packaged = std::find_if (std::begin (packagedFonts), std::end (packagedFonts),
                                            [&] (const PackagedFont& f) { return juce::String (f.resourceName) == entry.resourceName; });
        ASSERT_NE (packaged, std::end (packagedFonts));

        const auto file = juce::File (ORVANTA_FONT_DIR).getChildFile (packaged->path);
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName() << " of " << packaged->package;

        juce::MemoryBlock fileBytes;
        ASSERT_TRUE (file.loadFileAsData (fileBytes));
        EXPECT_TRUE (fileBytes == juce::MemoryBlock (entry.data, entry.size)) << file.getFullPathName();
    }
}

TEST (EmbeddedFonts, TheRepositoryKeepsTheirLicenceTextsAndNoFontFile)
{
    const auto resources = sourceFolder.getChildFile ("resources");
    ASSERT_TRUE (resources.isDirectory()) << resources.getFullPathName();

    juce::StringArray fontFiles;
    for (const auto& entry : juce::RangedDirectoryIterator (resources, true, "*.ttf;*.otf;*.ttc;*.woff;*.woff2",
                                                            juce::File::findFiles))
        fontFiles.add (entry.getFile().getRelativePathFrom (sourceFolder));
    EXPECT_TRUE (fontFiles.isEmpty()) << fontFiles.joinIntoString (", ");

    // The Apache licence in full (the Roboto copyright file only names it),
    // and each package's copyright file as the package installs it.
    const auto licences = resources.getChildFile ("licenses");
    EXPECT_TRUE (licences.getChildFile ("Apache-2.0.txt").loadFileAsString().contains ("Apache License"));

    for (const auto* package : { "fonts-roboto-unhinted", "fonts-humor-sans" })
    {
        SCOPED_TRACE (package);
        const auto kept = licences.getChildFile (juce::String (package) + ".copyright");
        ASSERT_TRUE (kept.existsAsFile());
        EXPECT_GT (kept.getSize(), 0);

        const auto installed = juce::File ("/usr/share/doc").getChildFile (package).getChildFile ("copyright");
        if (installed.existsAsFile())
            EXPECT_EQ (kept.loadFileAsString(), installed.loadFileAsString());
    }
    EXPECT_TRUE (licences.getChildFile ("fonts-humor-sans.copyright").loadFileAsString().contains ("SIL OPEN FONT LICENSE"));
}
