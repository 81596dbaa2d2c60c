// The picture of the editor in the README (docs/editor.png) is what a fresh
// instance draws at the default window size. The test renders the editor
// offscreen and compares every pixel with the committed picture; when they
// differ it writes its render to the build folder (readme-picture-render.png)
// for a person to look at. `cmake --build build --target readme_picture`
// renders the editor into docs/editor.png instead (the test run with
// ORVANTA_WRITE_README_PICTURE=1).
//
// ORVANTA_SOURCE_DIR and ORVANTA_BINARY_DIR come from tests/CMakeLists.txt.

#include "EditorTestSupport.h"

#include "gui/lookandfeel/LafFamilySupport.h"

#include <iostream>

using namespace orvanta::test;

namespace
{
const juce::File committedPicture = juce::File (ORVANTA_SOURCE_DIR).getChildFile ("docs/editor.png");
const juce::File renderOnMismatch = juce::File (ORVANTA_BINARY_DIR).getChildFile ("readme-picture-render.png");

class ReadmePicture : public EditorTest
{
protected:
    // The editor of a fresh instance at the default window size (other tests
    // of this process may have stored another size in the settings file),
    // with its display values and timers' work done, drawn into an image
    // without alpha channel.
    juce::Image renderDefaultEditor()
    {
        processor->setWindowSize (PluginSettingState::defaultWindowWidth, PluginSettingState::defaultWindowHeight);
        auto editor = openEditor();
        EXPECT_EQ (editor->getWidth(), PluginSettingState::defaultWindowWidth);
        EXPECT_EQ (editor->getHeight(), PluginSettingState::defaultWindowHeight);

        processor->getEngine()->publishDisplayValues();
        processor->flushDisplayUpdate();
        editor->getGuiMain()->timerCallback();
        pumpUpdates();

        const auto argb = renderComponent (*editor);
        juce::Image rgb (juce::Image::RGB, argb.getWidth(), argb.getHeight(), false);
        for (int y = 0; y < argb.getHeight(); ++y)
            for (int x = 0; x < argb.getWidth(); ++x)
            {
                const auto c = argb.getPixelAt (x, y);
                EXPECT_EQ (c.getAlpha(), 255) << "the editor leaves (" << x << ", " << y << ") unpainted";
                rgb.setPixelAt (x, y, c);
            }
        return rgb;
    }
};

bool writePicture (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile(); // a file output stream appends to an existing file
    auto stream = file.createOutputStream();
    return stream != nullptr && juce::PNGImageFormat().writeImageToStream (image, *stream);
}
} // namespace

TEST_F (ReadmePicture, IsWhatTheEditorDrawsAtItsDefaultSize)
{
    const auto render = renderDefaultEditor();

    if (juce::SystemStats::getEnvironmentVariable ("ORVANTA_WRITE_README_PICTURE", {}) == "1")
    {
        ASSERT_TRUE (writePicture (render, committedPicture)) << committedPicture.getFullPathName();
        std::cout << "Wrote " << committedPicture.getFullPathName() << "\n";
        return;
    }

    const auto committed = juce::ImageFileFormat::loadFrom (committedPicture);
    ASSERT_TRUE (committed.isValid()) << "cannot read " << committedPicture.getFullPathName();

    const bool sameSize = committed.getBounds() == render.getBounds();
    const int differing = differingPixels (committed, render, 0);
    if (differing != 0)
        writePicture (render, renderOnMismatch);

    ASSERT_TRUE (sameSize) << "docs/editor.png is " << committed.getWidth() << " x " << committed.getHeight()
                           << ", the editor " << render.getWidth() << " x " << render.getHeight();
    EXPECT_EQ (differing, 0)
        << "docs/editor.png no longer shows what the editor draws; the render is in "
        << renderOnMismatch.getFullPathName()
        << ". If the change is meant, `cmake --build build --target readme_picture` updates the picture.";
}
