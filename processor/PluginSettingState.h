#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

#include "engine/HandOverFifo.h"
#include "engine/WymRootScaleHandler.h"
#include "processor/MidiWorkQueue.h"
#include "processor/ParameterIndices.h"

// Base of the processor holding what outlives one host project or is shared
// with the editor: the settings file values, the preset name and folder, the
// display values of root and scale, and the MIDI-input state.
//
// Settings file: "Orvanta.settings" (root "ORVANTA" with "presetLocation",
// "window_width", "window_height" and "openglonoff") in the folder "Tarnwick"
// of the user's application-data folder. Several plug-in instances share it:
// a save re-reads the file and writes only what this instance changed.
// The settings operations belong to the message thread.
//
// Display values: parameter changes may arrive on any thread. The display
// handler's setters are lock-free; the juce::Values are written on the
// message thread only: directly when the change comes from it, otherwise
// shortly afterwards (requestMessageThreadWork, then flushDisplayUpdate).
class PluginSettingState : private juce::Value::Listener
{
public:
    PluginSettingState();
    ~PluginSettingState() override;

    struct MidiKeyEntry
    {
        int parameterIndex = -1;
        float normalisedValue = 0.0f;
    };

    struct WindowSize
    {
        int width = 0;
        int height = 0;
    };

    static constexpr int defaultWindowWidth = 900;
    static constexpr int defaultWindowHeight = 468;
    // A stored size beyond what the editor allows is treated as damaged.
    static constexpr int maximumWindowWidth = 9008;
    static constexpr int maximumWindowHeight = 4688;

    //==============================================================================
    // Settings file (message thread).

    // <application data>/Tarnwick; the MIDI-learn table file lives there too.
    static juce::File getSettingsFolder();
    // <documents>/Tarnwick/Orvanta, the preset folder of a first start.
    static juce::File getDefaultPresetFolder();

    // The settings file. Creates the folder when missing, and replaces a
    // missing, empty, unparseable or foreign file by the default document.
    juce::File getSettingsFile();

    // Reads the settings file into the members. A damaged or implausible
    // window size restores the default size and writes it back.
    void loadSettings();

    // Writes the fields that this instance changed since it last read or
    // wrote them into the current file; everything else in it stays.
    void saveSettings();

    // Opens an asynchronous folder chooser; a chosen folder becomes the
    // preset folder and is saved. Cancelling changes nothing.
    void choosePresetFolder();
    // What the chooser's callback does with its result (empty: cancelled).
    void onPresetFolderChosen (const juce::File& folder);

    // The stored size when its width is at least 1, else the default.
    WindowSize getWindowSize() const noexcept;
    // Stores both and saves when the width differs from the stored width
    // (the editor keeps a fixed aspect ratio, so the width decides).
    void setWindowSize (int width, int height);

    void setCurrentPresetFile (const juce::String& path) { currentPresetFile = path; }
    // Any thread but the audio thread (a state restore may run on a host
    // thread): presetNameValue itself is written on the message thread.
    void setPresetName (const juce::String& name);
    // The latest preset name, on any thread but the audio thread (also one
    // set on a host thread that presetNameValue does not show yet).
    juce::String getPresetName();

    bool isOpenGlRendererOn() const noexcept { return openGlRendererOn; }

    //==============================================================================
    // Display of root, scale and custom scale (any thread).

    // Refreshes scaleMapValue and rootDisplayValue from displayRootScale
    // (the scale text shown follows the custom-scale switch).
    void updateScaleDisplay();
    // rootDisplayValue := root while root transpose is on, else -1.
    void updateRootDisplay();
    // darkKnobRangeValue := range.
    void setDarkKnobRangeDisplay (int range);

    // Handles the parameters that drive the display, by index: "global_root",
    // "global_scale", "roottransp_onoff", "customscale_onoff",
    // "customscale_button1".."12" and "dark_knobrange" (v is the real value).
    // The display follows them whatever "scalelock" says. Returns false for
    // every other index.
    bool handleDisplayParameterChange (int index, float v);

    // The display handler's scale-map text for its current custom switch.
    juce::String getScaleMapText() const;

    // Message thread: copies display changes and a preset name set on other
    // threads into the Values.
    void flushDisplayUpdate();

    // Asks for flushDisplayUpdate on the message thread soon (any thread,
    // also the audio thread; never blocks). The processor provides it.
    virtual void requestMessageThreadWork() {}

    //==============================================================================
    juce::String currentPresetFile;
    // Folder of the last "Save as..." (empty at first); the next save dialog starts there.
    juce::String lastSaveFolder;

    juce::Value presetNameValue { juce::var ("Preset") };
    juce::Value presetFolderValue { juce::var (juce::String()) };

    // Root, scale, root transpose and custom scale as the editor shows them;
    // the engine has its own handler.
    WymRootScaleHandler displayRootScale;
    juce::Value scaleMapValue;
    juce::Value rootDisplayValue;
    juce::Value darkKnobRangeValue { juce::var (0) };

    std::atomic<bool> scaleLocked { false };
    std::atomic<bool> keyControlEnabled { false };
    std::atomic<bool> stepRecordEnabled { false };
    std::atomic<bool> midiChannelLocked { false };
    std::atomic<bool> initialLoadPending { true };
    const int triggerNote = 48;

    // Note number -> (parameter index, normalised value); filled once by the
    // processor's constructor, read on the message thread.
    std::array<MidiKeyEntry, 128> midiKeyTable {};

    // Key-control notes, step-record notes and controllers, in arrival order.
    MidiWorkQueue midiWork;
    TriggerPositionQueue triggerPositionQueue;

private:
    // The four settings as this instance holds them, or as the file held
    // them when last read or written.
    struct SettingsFields
    {
        juce::String presetLocation;
        int windowWidth = -1;
        int windowHeight = -1;
        bool openGl = false;
    };

    // Creates the settings folder when missing; returns the file's path.
    static juce::File prepareSettingsFolder();
    static juce::XmlElement createDefaultSettingsDocument();
    // The parsed settings file; a missing or damaged file is replaced by the
    // default document first (wasReplaced tells), a damaged one kept beside
    // it as "Orvanta.settings.damaged". writable is false when a damaged file
    // could not be kept and so must not be written over. Never null.
    std::unique_ptr<juce::XmlElement> readOrReplaceSettingsDocument (const juce::File& file, bool& wasReplaced,
                                                                     bool& writable);
    static SettingsFields fieldsOf (const juce::XmlElement& document);
    SettingsFields currentFields() const;

    void requestDisplayUpdate();
    void applyDisplayUpdate();

    bool openGlRendererOn = false;
    int windowWidth = defaultWindowWidth;
    int windowHeight = defaultWindowHeight;
    SettingsFields fieldsInFile;

    std::unique_ptr<juce::FileChooser> presetFolderChooser;

    std::atomic<int> darkKnobRange { 0 };
    // Message thread, pendingPresetNameLock held: a name set on another
    // thread becomes the Value and the name other threads read.
    void applyPendingPresetName();

    juce::CriticalSection pendingPresetNameLock;
    juce::String pendingPresetName;
    bool presetNamePending = false;
    // presetNameValue as last known, for other threads.
    juce::String knownPresetName;

    void valueChanged (juce::Value& value) override;
    std::atomic<bool> displayUpdatePending { false };

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
