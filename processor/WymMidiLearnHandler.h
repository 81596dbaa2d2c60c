#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

#include "engine/HandOverFifo.h"

// MIDI learn: controller assignments per engine and global, the learn menu,
// the learn timeout and the table file. The controllers themselves reach the
// message thread through the processor's MIDI work queue.
//
// Everything except the atomics belongs to the message thread.
class WymMidiLearnHandler : public juce::Timer
{
public:
    static constexpr int numTables = 6;      // 0 Acid, 1 Dark, 2 M5816, 3 Step16, 4 Hexa, 5 global
    static constexpr int globalTable = 5;
    static constexpr int numControllers = 128;
    static constexpr int defaultLearnTimeoutMs = 5000;

    // Menu item ids of the learn menu.
    enum LearnMenuItem
    {
        learnItem = 1,
        unlearnItem = 2,
        assignedItem = 3
    };

    using LearnTable = std::array<juce::String, numControllers>;
    using LearnTables = std::array<LearnTable, numTables>;

    WymMidiLearnHandler();
    ~WymMidiLearnHandler() override;

    //==============================================================================
    // The editor calls this for a right-button mouse-down while learn mode is
    // on: finds the learnable parameter of the clicked control (or of its
    // parent) and shows the learn menu for it; the chosen item is performed
    // when the user picks it.
    void onLearnMenuRequested (const juce::MouseEvent& event, juce::Rectangle<int> editorBounds);

    // The learnable parameter ID of a control: its own component ID, else its
    // parent's; empty when neither can be learned.
    juce::String findLearnableId (const juce::Component& component) const;

    // The learn menu of one parameter: "Midi Learn", "Midi UnLearn", and the
    // disabled line "Assigned CC: " with the controller or "---".
    juce::PopupMenu buildLearnMenu (const juce::String& parameterId) const;

    // Shows the learn menu asynchronously beside the clicked control.
    void showLearnMenu (const juce::MouseEvent& event, juce::Rectangle<int> editorBounds, const juce::String& parameterId);

    // Acts on the item chosen from the learn menu of a parameter (0: dismissed).
    void performLearnMenuItem (const juce::String& parameterId, int itemId);

    //==============================================================================
    // Arms learning for a parameter: the next controller is assigned to it,
    // unless the learn timeout passes first.
    void armLearn (const juce::String& parameterId);

    // The learn timeout in milliseconds; tests shorten it.
    void setLearnTimeoutMs (int milliseconds) noexcept { learnTimeoutMs = milliseconds; }
    int getLearnTimeoutMs() const noexcept { return learnTimeoutMs; }

    // The learn timeout.
    void timerCallback() override;

    // Message thread: assigns the parameter awaiting a controller to it.
    virtual void learnCC (int controllerNumber);

    // Removes every assignment of a parameter and saves the table file.
    void unlearnParameter (const juce::String& parameterId);

    //==============================================================================
    // The controller assigned to a parameter (first table, first controller),
    // or -1.
    int getAssignedController (const juce::String& parameterId) const;

    // The parameter that a controller drives in one table ("" = none).
    juce::String getLearnedParameter (int table, int controllerNumber) const;

    // The parameter a controller drives while an engine is current: the
    // engine's table first, then the global table.
    juce::String findParameterForController (int engineIndex, int controllerNumber) const;

    const LearnTables& getLearnTables() const noexcept { return learnTables; }

    //==============================================================================
    // The table file, beside the settings file.
    static juce::File getMidiTableFile();

    // Reads the table file into the tables; creates an empty file when there
    // is none. A file that cannot be read or created leaves the tables empty;
    // one that is refused is kept as "Orvanta.miditable.damaged" and replaced
    // by an empty table.
    void loadMidiTable();

    // Writes the tables to the table file (through a temporary file). When
    // the file exists and reads, the learns and unlearns this instance made
    // since its last successful save are replayed onto the file's current
    // assignments, so that assignments other instances made meanwhile
    // survive, and this instance takes over the result. Returns false when
    // the file could not be written (the changes are then kept for the next
    // save).
    bool saveMidiTable();

    //==============================================================================
    // Learnable parameter IDs by table: 0 Acid .. 4 Hexa, 5 global.
    juce::StringArray learnableIds[numTables];

    std::atomic<bool> learnModeEnabled { false };
    std::atomic<bool> learnArmed { false };
    // Controller number that completed a learn on the audio thread, or -1.
    std::atomic<int> learnedControllerPending { -1 };

protected:
    // Shows the menu; the result callback runs when the user picks or
    // dismisses it. Tests replace this to choose an item themselves.
    virtual void presentLearnMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                   std::function<void (int)> onResult);

    static bool isControllerNumber (int number) noexcept { return number >= 0 && number < numControllers; }

    juce::String pendingLearnId;

private:
    // The table that lists a parameter as learnable, or -1.
    int learnableTableOf (const juce::String& parameterId) const;

    // Tables read from a table document, by the learnable lists.
    LearnTables readTables (const juce::XmlElement& document) const;

    // Sets one entry and clears what the assignment rules exclude: the
    // parameter's other controllers in its table, and the controller in the
    // global table (for an engine table) or in every engine table (for the
    // global table).
    static void assign (LearnTables& tables, int table, int controllerNumber, const juce::String& parameterId);

    // Removes every assignment of a parameter; false when it had none.
    static bool removeEverywhere (LearnTables& tables, const juce::String& parameterId);

    static void clearAll (LearnTables& tables);

    // One learn (table and controller) or unlearn (table -1) of this
    // instance that the table file does not hold yet.
    struct TableChange
    {
        juce::String parameterId;
        int table = -1;
        int controllerNumber = -1;
    };

    static void apply (LearnTables& tables, const TableChange& change);

    LearnTables learnTables;
    std::vector<TableChange> unsavedChanges;

    int learnTimeoutMs = defaultLearnTimeoutMs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WymMidiLearnHandler)
    JUCE_DECLARE_NON_COPYABLE (WymMidiLearnHandler)
};
