// libFuzzer target: the settings file "Orvanta.settings".
//
// Each input becomes the settings file. An instance loads it, a second
// instance sharing the file changes the window size and the preset folder,
// and a third reads the result. Whatever the input:
//   - the loaded window size lies in 1..maximum in both dimensions;
//   - after the load the file is a settings document that reads back, and a
//     document that was already sound (with a usable size) stays byte for
//     byte what it was;
//   - a file that is not a settings document is kept, byte for byte, as
//     "Orvanta.settings.damaged";
//   - the saved changes of the second instance reach the third, and what
//     the second did not change keeps the first instance's values; every
//     other attribute of an accepted file is written back with the value
//     the reader took from it.
#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "processor/PluginSettingState.h"
#include "processor/WymXmlFile.h"

namespace
{
using orvanta::fuzz::require;

juce::File settingsFile() { return PluginSettingState::getSettingsFolder().getChildFile ("Orvanta.settings"); }

bool sizeInRange (PluginSettingState::WindowSize size)
{
    return size.width >= 1 && size.width <= PluginSettingState::maximumWindowWidth
           && size.height >= 1 && size.height <= PluginSettingState::maximumWindowHeight;
}

std::unique_ptr<juce::XmlElement> readSettings() { return WymXmlFile::read (settingsFile(), "ORVANTA"); }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    orvanta::fuzz::initialiseProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;

    const auto file = settingsFile();
    const auto damaged = orvanta::fuzz::writeInputFile (file, data, size);

    // A document that reads and holds a usable size is taken as it is.
    bool soundDocument = false;
    if (const auto original = readSettings())
    {
        const auto width = original->getStringAttribute ("window_width").trim();
        const auto height = original->getStringAttribute ("window_height").trim();
        soundDocument = width.containsOnly ("0123456789") && height.containsOnly ("0123456789")
                        && width.length() <= 6 && height.length() <= 6
                        && width.getIntValue() >= 1 && width.getIntValue() <= PluginSettingState::maximumWindowWidth
                        && height.getIntValue() >= 1 && height.getIntValue() <= PluginSettingState::maximumWindowHeight;
    }

    const auto accepted = readSettings();
    const bool refused = size > 0 && accepted == nullptr;

    PluginSettingState first;
    first.loadSettings();

    orvanta::fuzz::requireDamagedCopyOnlyIfRefused (damaged, refused, data, size);

    const auto firstSize = first.getWindowSize();
    require (sizeInRange (firstSize));

    const auto afterLoad = readSettings();
    require (afterLoad != nullptr);
    require (afterLoad->getStringAttribute ("presetLocation") == first.presetFolderValue.toString());

    juce::MemoryBlock fileBytes;
    require (file.loadFileAsData (fileBytes));
    if (soundDocument)
        require (fileBytes == juce::MemoryBlock (data, size));
    else
        require (afterLoad->getIntAttribute ("window_width") == firstSize.width
                 && afterLoad->getIntAttribute ("window_height") == firstSize.height);

    // A second instance changes the size and the folder; the first one's
    // OpenGL flag must survive in the file.
    PluginSettingState second;
    second.loadSettings();
    require (second.getWindowSize().width == firstSize.width);
    require (second.getWindowSize().height == firstSize.height);
    require (second.presetFolderValue.toString() == first.presetFolderValue.toString());
    require (second.isOpenGlRendererOn() == first.isOpenGlRendererOn());

    const int newWidth = firstSize.width == 1000 ? 1100 : 1000;
    second.setWindowSize (newWidth, 520);
    second.onPresetFolderChosen (juce::File ("/tmp/orvanta-fuzz-presets"));

    PluginSettingState third;
    third.loadSettings();
    require (third.getWindowSize().width == newWidth);
    require (third.getWindowSize().height == 520);
    require (third.presetFolderValue.toString() == "/tmp/orvanta-fuzz-presets");
    require (third.isOpenGlRendererOn() == first.isOpenGlRendererOn());
    const auto written = readSettings();
    require (written != nullptr);

    if (accepted != nullptr)
    {
        for (int i = 0; i < accepted->getNumAttributes(); ++i)
        {
            const auto name = accepted->getAttributeName (i);
            if (name != "presetLocation" && name != "window_width" && name != "window_height" && name != "openglonoff")
                require (written->getStringAttribute (name) == accepted->getAttributeValue (i));
        }
    }
    return 0;
}
