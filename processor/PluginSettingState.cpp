/*
 * Keeps the settings stored in an XML file (preset folder, window size, OpenGL switch) and the
 * juce::Values that show preset name, scale map, root and Dark knob range. Loading remembers the
 * file's fields as a baseline; saving reads the file again and changes only the fields that differ
 * from that baseline. The Values are written on the message thread: other threads store their
 * state, mark it pending and request work there, and flushDisplayUpdate applies it. The preset
 * name and its pending copy are guarded by pendingPresetNameLock, the other pending data is
 * atomic.
 */
#include "processor/PluginSettingState.h"

#include "processor/WymMessageThread.h"
#include "processor/WymXmlFile.h"
#include "processor/WymXmlReader.h"

#include <utility>

namespace
{
// The tag and the attribute names below are the file format. Renaming one means that settings in
// existing files are no longer found.
constexpr const char* settingsTag = "ORVANTA";
constexpr const char* presetLocationAttribute = "presetLocation";
constexpr const char* windowWidthAttribute = "window_width";
constexpr const char* windowHeightAttribute = "window_height";
constexpr const char* openGlAttribute = "openglonoff";


// A window dimension as stored in the file: plain decimal digits giving
// 1..maximum. Anything else (missing, empty, signed, text, huge) is -1.
int parseWindowDimension (const juce::XmlElement& document, const char* attribute, int maximum)
{
    if (! document.hasAttribute (attribute))
        return -1;

    const auto text = document.getStringAttribute (attribute).trim();
    // Six digits at most keep the number below 1000000, well inside an int, before it is
    // converted. "800px" and "-800" fail here, while " 800 " passes because it was trimmed.
    if (text.isEmpty() || text.length() > 6 || ! text.containsOnly ("0123456789"))
        return -1;

    const int value = WymXmlReader::readLeadingInteger (text, maximum);
    // A text of zeros passes the digit test, so the lower bound is needed too.
    return value >= 1 && value <= maximum ? value : -1;
}
} // namespace

PluginSettingState::PluginSettingState()
{
    // Nobody observes the Values yet, so they may be filled on any thread.
    applyDisplayUpdate();
    triggerPositionQueue.clear();
    // Gives other threads a name to read before the first setPresetName.
    knownPresetName = presetNameValue.toString();
    presetNameValue.addListener (this);
}

PluginSettingState::~PluginSettingState()
{
    presetNameValue.removeListener (this);
    // The chooser's callback captures this, so a dialog that is still open is dropped while the
    // other members still exist.
    presetFolderChooser.reset();
}

//==============================================================================
juce::File PluginSettingState::getSettingsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Tarnwick");
}

juce::File PluginSettingState::getDefaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Tarnwick")
        .getChildFile ("Orvanta");
}

juce::XmlElement PluginSettingState::createDefaultSettingsDocument()
{
    juce::XmlElement document (settingsTag);
    document.setAttribute (presetLocationAttribute, getDefaultPresetFolder().getFullPathName());
    document.setAttribute (windowWidthAttribute, defaultWindowWidth);
    document.setAttribute (windowHeightAttribute, defaultWindowHeight);
    document.setAttribute (openGlAttribute, "0");
    return document;
}

// Returns a document in every case, so callers dereference it unchecked. wasReplaced says that it
// holds the defaults, not that these reached the disk, as the result of the write is not reported.
std::unique_ptr<juce::XmlElement> PluginSettingState::readOrReplaceSettingsDocument (const juce::File& file,
                                                                                     bool& wasReplaced, bool& writable)
{
    wasReplaced = false;
    if (auto document = WymXmlFile::readOrSetAside (file, settingsTag, writable))
        return document;

    // Missing, empty, refused or foreign (and then kept aside): start again
    // from the defaults. When they cannot be written, carry on with the
    // defaults in memory.
    auto defaults = std::make_unique<juce::XmlElement> (createDefaultSettingsDocument());
    if (writable)
        WymXmlFile::write (*defaults, file);
    wasReplaced = true;
    return defaults;
}

// Returns the settings file, not the folder, which is created first if missing. The file itself
// may not exist yet.
juce::File PluginSettingState::prepareSettingsFolder()
{
    const auto folder = getSettingsFolder();
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder.getChildFile ("Orvanta.settings");
}

juce::File PluginSettingState::getSettingsFile()
{
    const auto file = prepareSettingsFolder();
    bool replaced = false, writable = true;
    // Called for its side effect of putting defaults in place of a missing or rejected file. The
    // path is returned even if they could not be written.
    readOrReplaceSettingsDocument (file, replaced, writable);
    return file;
}

// A damaged dimension becomes -1, which differs from any real size, so the next save sees a change
// and repairs it.
PluginSettingState::SettingsFields PluginSettingState::fieldsOf (const juce::XmlElement& document)
{
    SettingsFields fields;
    fields.presetLocation = document.getStringAttribute (presetLocationAttribute);
    fields.windowWidth = parseWindowDimension (document, windowWidthAttribute, maximumWindowWidth);
    fields.windowHeight = parseWindowDimension (document, windowHeightAttribute, maximumWindowHeight);
    fields.openGl = document.getBoolAttribute (openGlAttribute);
    return fields;
}

PluginSettingState::SettingsFields PluginSettingState::currentFields() const
{
    // Filled by position, so the order must follow the declaration of SettingsFields.
    return { presetFolderValue.toString(), windowWidth, windowHeight, openGlRendererOn };
}

void PluginSettingState::loadSettings()
{
    const auto file = prepareSettingsFolder();
    bool replaced = false, writable = true;
    const auto document = readOrReplaceSettingsDocument (file, replaced, writable);

    // The baseline and the two members below must be set before the window size, because that can
    // call saveSettings. An old openGlRendererOn would otherwise count as a change and overwrite
    // the file's value.
    fieldsInFile = fieldsOf (*document);
    presetFolderValue = fieldsInFile.presetLocation;
    openGlRendererOn = fieldsInFile.openGl;

    // The size is accepted only as a pair: a width of 900 with an unreadable height restores both
    // defaults.
    if (fieldsInFile.windowWidth > 0 && fieldsInFile.windowHeight > 0)
    {
        setWindowSize (fieldsInFile.windowWidth, fieldsInFile.windowHeight);
    }
    else
    {
        // A damaged size restores the default and puts it into the file.
        windowWidth = defaultWindowWidth;
        windowHeight = defaultWindowHeight;
        saveSettings();
    }
}

void PluginSettingState::saveSettings()
{
    const auto file = prepareSettingsFolder();
    bool replaced = false, writable = true;
    // Read afresh so that changes made by others since loading survive. If this instance changed
    // only its width and another one the preset folder, just the window attributes are replaced
    // and the new folder stays.
    auto document = readOrReplaceSettingsDocument (file, replaced, writable);
    // The baseline is left alone, so a later save finds the same differences again.
    if (! writable)
        return;

    // After a replacement the file holds the defaults, so everything this
    // instance holds differently is written.
    if (replaced)
        fieldsInFile = fieldsOf (*document);

    const auto current = currentFields();
    bool changed = false;

    if (current.presetLocation != fieldsInFile.presetLocation)
    {
        document->setAttribute (presetLocationAttribute, current.presetLocation);
        changed = true;
    }
    // Width and height are written together, so the file does not end up with a mix of two
    // instances' sizes.
    if (current.windowWidth != fieldsInFile.windowWidth || current.windowHeight != fieldsInFile.windowHeight)
    {
        document->setAttribute (windowWidthAttribute, current.windowWidth);
        document->setAttribute (windowHeightAttribute, current.windowHeight);
        changed = true;
    }
    if (current.openGl != fieldsInFile.openGl)
    {
        document->setAttribute (openGlAttribute, current.openGl ? "1" : "0");
        changed = true;
    }

    // A failed write keeps the old baseline, so the next save tries again.
    if (changed && WymXmlFile::write (*document, file))
        fieldsInFile = current;
}

//==============================================================================
void PluginSettingState::choosePresetFolder()
{
    const auto currentPath = presetFolderValue.toString();
    // juce::File expects an absolute path, so an empty or relative one falls back to the default.
    // The dialog opens one level up, where the current folder can be seen and picked.
    const auto start = juce::File::isAbsolutePath (currentPath) ? juce::File (currentPath).getParentDirectory()
                                                                 : getDefaultPresetFolder().getParentDirectory();

    // Held in a member because launchAsync returns at once; a local chooser would be destroyed,
    // and its dialog with it.
    presetFolderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of Orvanta", start, juce::String());
    presetFolderChooser->launchAsync (juce::FileBrowserComponent::openMode
                                          | juce::FileBrowserComponent::canSelectDirectories,
                                      [this] (const juce::FileChooser& chooser)
                                      { onPresetFolderChosen (chooser.getResult()); });
}

void PluginSettingState::onPresetFolderChosen (const juce::File& folder)
{
    // A cancelled dialog yields an empty File, and the current folder stays.
    if (folder == juce::File())
        return;

    presetFolderValue = folder.getFullPathName();
    saveSettings();
}

void PluginSettingState::setPresetName (const juce::String& name)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        const juce::ScopedLock sl (pendingPresetNameLock);
        // Drops a name still queued by another thread, which would otherwise replace this newer
        // one at the next flush.
        presetNamePending = false;
        knownPresetName = name;
        presetNameValue = name;
        return;
    }

    {
        // There is one slot, not a queue: of several names set before the next flush, the last one
        // wins.
        const juce::ScopedLock sl (pendingPresetNameLock);
        pendingPresetName = name;
        presetNamePending = true;
    }
    requestMessageThreadWork();
}

juce::String PluginSettingState::getPresetName()
{
    const juce::ScopedLock sl (pendingPresetNameLock);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Applied first, so the message thread also sees a name another thread has just set. Other
        // threads do not touch the Value and read the plain copies below.
        applyPendingPresetName();
        return presetNameValue.toString();
    }

    return presetNamePending ? pendingPresetName : knownPresetName;
}

void PluginSettingState::valueChanged (juce::Value& value)
{
    // presetNameValue written directly on the message thread.
    const juce::ScopedLock sl (pendingPresetNameLock);
    // A pending name is newer than the one reported here and must stay the one other threads read.
    if (! presetNamePending)
        knownPresetName = value.toString();
}

PluginSettingState::WindowSize PluginSettingState::getWindowSize() const noexcept
{
    if (windowWidth >= 1)
        return { windowWidth, windowHeight };
    return { defaultWindowWidth, defaultWindowHeight };
}

void PluginSettingState::setWindowSize (int width, int height)
{
    if (width == windowWidth)
        return;

    windowWidth = width;
    windowHeight = height;
    saveSettings();
}

//==============================================================================
void PluginSettingState::updateScaleDisplay()
{
    requestDisplayUpdate();
}

void PluginSettingState::updateRootDisplay()
{
    requestDisplayUpdate();
}

void PluginSettingState::setDarkKnobRangeDisplay (int range)
{
    // Stored before the request, so the update it triggers reads the new range.
    darkKnobRange.store (range, std::memory_order_release);
    requestDisplayUpdate();
}

// Returns true if the parameter affects the display. v is in real units: root 7 arrives as 7,
// whereas its normalised 7 / 11 would truncate to 0.
bool PluginSettingState::handleDisplayParameterChange (int index, float v)
{
    using PI = ParameterIndices;
    const int intValue = static_cast<int> (v);
    const bool on = v > 0.0f;

    switch (index)
    {
        case PI::globalRootIndex:
            displayRootScale.setRoot (intValue);
            updateScaleDisplay();
            return true;
        case PI::globalScaleIndex:
            displayRootScale.setScale (intValue);
            updateScaleDisplay();
            return true;
        case PI::rootTransposeOnIndex:
            displayRootScale.setRootTranspose (v);
            updateRootDisplay();
            return true;
        case PI::darkKnobRangeIndex:
            setDarkKnobRangeDisplay (intValue);
            return true;
        case PI::customScaleOnIndex:
            displayRootScale.setCustomScaleOn (on);
            updateScaleDisplay();
            return true;
        default:
            break;
    }

    if (index < PI::customScaleButtonFirst || index > PI::customScaleButtonLast)
        return false;

    // Turns the indices 564..575 into buttons 0..11, so 569 is button 5.
    displayRootScale.setCustomScaleButton (index - PI::customScaleButtonFirst, on);
    updateScaleDisplay();
    return true;
}

juce::String PluginSettingState::getScaleMapText() const
{
    return displayRootScale.getScaleMapString (displayRootScale.isCustomScaleOn());
}

void PluginSettingState::requestDisplayUpdate()
{
    // Every display value is recomputed from the handler's current state,
    // so a pending update carries no data of its own. The audio thread
    // (host automation of root or scale) asks no lock of the framework here.
    if (WymMessageThread::isMessageThreadContext())
    {
        // The direct update below covers a pending one too, so its flag is cleared.
        displayUpdatePending.exchange (false, std::memory_order_acq_rel);
        applyDisplayUpdate();
    }
    else
    {
        // Set before work is requested, so that the work finds it. Several requests before the
        // next flush merge into one update.
        displayUpdatePending.store (true, std::memory_order_release);
        requestMessageThreadWork();
    }
}

void PluginSettingState::flushDisplayUpdate()
{
    // The flag is cleared before the values are read. A change arriving meanwhile sets it again
    // and gets its own pass; clearing it afterwards could lose that change.
    if (displayUpdatePending.exchange (false, std::memory_order_acq_rel))
        applyDisplayUpdate();

    const juce::ScopedLock sl (pendingPresetNameLock);
    applyPendingPresetName();
}

// The caller must hold pendingPresetNameLock and be on the message thread, since this writes the
// Value.
void PluginSettingState::applyPendingPresetName()
{
    if (std::exchange (presetNamePending, false))
    {
        knownPresetName = pendingPresetName;
        presetNameValue = pendingPresetName;
    }
}

void PluginSettingState::applyDisplayUpdate()
{
    const auto text = getScaleMapText();
    // An empty text leaves the last scale map on display.
    if (text.isNotEmpty())
        scaleMapValue = text;

    // Roots run from 0 to 11, so -1 can stand for root transpose being off.
    rootDisplayValue = displayRootScale.isRootTransposeOn() ? displayRootScale.getRoot() : -1;
    darkKnobRangeValue = darkKnobRange.load (std::memory_order_acquire);
}
