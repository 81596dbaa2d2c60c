/*
 * Keeps the assignments of MIDI controllers to parameters in learnTables, one table per engine and
 * one global, and mirrors them in an XML file. A menu choice either unlearns a parameter or arms a
 * learn, which ends with the next call of learnCC or with the timer. Each change is applied to
 * learnTables at once and also logged in unsavedChanges. saveMidiTable replays that log onto what
 * the file holds by then and empties it only after a successful write, so a failed save loses
 * nothing.
 */
#include "processor/WymMidiLearnHandler.h"

#include "processor/PluginSettingState.h"
#include "processor/WymXmlFile.h"
#include "processor/WymXmlReader.h"

namespace
{
const char* const tableFileName = "Orvanta.miditable";
const char* const tableRootTag = "ORVANTA_MIDITABLE";

// The controller number of a table-file value: the decimal integer of its
// leading digits, 0 when it has none ("abc" is controller 0). Numbers
// outside 0..127 are no controller number.
int parseControllerNumber (const juce::String& text)
{
    return WymXmlReader::readLeadingInteger (text, WymMidiLearnHandler::numControllers - 1);
}
} // namespace

WymMidiLearnHandler::WymMidiLearnHandler() = default;

WymMidiLearnHandler::~WymMidiLearnHandler()
{
    stopTimer();
}

//==============================================================================
juce::String WymMidiLearnHandler::findLearnableId (const juce::Component& component) const
{
    const auto ownId = component.getComponentID();
    const auto* parent = component.getParentComponent();
    // Without a parent the ID is empty, which learnableTableOf answers with -1.
    const auto parentId = parent != nullptr ? parent->getComponentID() : juce::String();

    // The clicked control's own parameter first, then its parent's (a knob's
    // text box, a button's label).
    if (learnableTableOf (ownId) >= 0)
        return ownId;
    if (learnableTableOf (parentId) >= 0)
        return parentId;
    return {};
}

void WymMidiLearnHandler::onLearnMenuRequested (const juce::MouseEvent& event, juce::Rectangle<int> editorBounds)
{
    if (event.eventComponent == nullptr)
        return;

    const auto parameterId = findLearnableId (*event.eventComponent);
    if (parameterId.isNotEmpty())
        showLearnMenu (event, editorBounds, parameterId);
}

juce::PopupMenu WymMidiLearnHandler::buildLearnMenu (const juce::String& parameterId) const
{
    // Controller 0 is a valid assignment; only a negative number means none.
    const int controller = getAssignedController (parameterId);
    const juce::String assigned = controller >= 0 ? juce::String (controller) : juce::String ("---");

    juce::PopupMenu menu;
    menu.addItem (learnItem, "Midi Learn", true);
    menu.addItem (unlearnItem, "Midi UnLearn", true);
    menu.addSeparator();
    menu.addItem (assignedItem, "Assigned CC: " + assigned, false);
    return menu;
}

void WymMidiLearnHandler::showLearnMenu (const juce::MouseEvent& event, juce::Rectangle<int> editorBounds,
                                         const juce::String& parameterId)
{
    // Sizes follow the editor and are cut to whole pixels: an editor of 1000 x 600 gives a minimum
    // width of 17 and items 24 high.
    auto options = juce::PopupMenu::Options()
                       .withMinimumWidth (static_cast<int> (editorBounds.getWidth() * 0.017))
                       .withStandardItemHeight (static_cast<int> (editorBounds.getHeight() * 0.04))
                       .withMaximumNumColumns (4);
    if (event.eventComponent != nullptr)
        options = options.withTargetComponent (event.eventComponent);

    // The menu may outlive this handler (the processor can go while it is
    // open); the choice is only acted on while the handler exists.
    // While the menu was open the control heard nothing of the mouse leaving
    // it (the framework holds such events back from everything a menu
    // blocks), so it still shows itself as under the mouse: it is drawn
    // again once the menu has closed, as the mouse stands then.
    juce::WeakReference<WymMidiLearnHandler> handler (this);
    // Held apart from the handler, since either can go without the other while the menu is open;
    // the pointer turns null when the control is deleted.
    juce::Component::SafePointer<juce::Component> control (event.eventComponent);
    presentLearnMenu (buildLearnMenu (parameterId), options, [handler, parameterId, control] (int itemId)
    {
        if (auto* h = handler.get())
            h->performLearnMenuItem (parameterId, itemId);

        if (auto* c = control.getComponent())
            c->repaint();
    });
}

void WymMidiLearnHandler::presentLearnMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                            std::function<void (int)> onResult)
{
    menu.showMenuAsync (options, std::move (onResult));
}

void WymMidiLearnHandler::performLearnMenuItem (const juce::String& parameterId, int itemId)
{
    // A dismissed menu (0) matches neither branch, so a learn that is already armed stays armed.
    if (itemId == learnItem)
        armLearn (parameterId);
    else if (itemId == unlearnItem)
        unlearnParameter (parameterId);
}

//==============================================================================
void WymMidiLearnHandler::armLearn (const juce::String& parameterId)
{
    // Arming again while a learn is pending replaces its parameter and starts the full timeout
    // anew.
    pendingLearnId = parameterId;
    learnArmed = true;
    startTimer (learnTimeoutMs);
}

void WymMidiLearnHandler::timerCallback()
{
    // The framework's timer repeats until stopped; stopping it here makes the timeout fire once
    // per arming.
    stopTimer();
    learnArmed = false;
}

void WymMidiLearnHandler::learnCC (int controllerNumber)
{
    // Looked up from the pending ID, not from learnArmed: an empty ID gives -1, so a call with
    // nothing pending assigns nothing.
    const int table = learnableTableOf (pendingLearnId);
    if (isControllerNumber (controllerNumber) && table >= 0)
    {
        // The change holds its own copy of the ID, because pendingLearnId is cleared below to keep
        // a further controller from taking the same parameter.
        const TableChange change { pendingLearnId, table, controllerNumber };
        apply (learnTables, change);
        unsavedChanges.push_back (change);
        pendingLearnId.clear();
    }

    learnArmed = false;
    stopTimer();
    // Runs even if nothing was assigned, which also retries changes left over from a save that
    // failed.
    saveMidiTable();
}

void WymMidiLearnHandler::unlearnParameter (const juce::String& parameterId)
{
    // A parameter without assignments ends here: nothing is logged or written, and an armed learn
    // goes on.
    if (parameterId.isEmpty() || ! removeEverywhere (learnTables, parameterId))
        return;

    // Table -1 marks the entry as an unlearn for apply.
    unsavedChanges.push_back ({ parameterId, -1, -1 });
    learnArmed = false;
    stopTimer();
    saveMidiTable();
}

//==============================================================================
int WymMidiLearnHandler::getAssignedController (const juce::String& parameterId) const
{
    if (parameterId.isEmpty())
        return -1;

    for (const auto& table : learnTables)
        for (int cc = 0; cc < numControllers; ++cc)
            if (table[static_cast<size_t> (cc)] == parameterId)
                return cc;
    return -1;
}

juce::String WymMidiLearnHandler::getLearnedParameter (int table, int controllerNumber) const
{
    if (table < 0 || table >= numTables || ! isControllerNumber (controllerNumber))
        return {};
    return learnTables[static_cast<size_t> (table)][static_cast<size_t> (controllerNumber)];
}

// With engine 1 and controller 7, entry 7 of table 1 is tried, then entry 7 of table 5. An index
// outside 0..4 goes straight to the global table. assign keeps a controller out of one of the two,
// but readTables does not check this, so for a file naming both the engine's entry wins.
juce::String WymMidiLearnHandler::findParameterForController (int engineIndex, int controllerNumber) const
{
    if (! isControllerNumber (controllerNumber))
        return {};

    // Only engine tables are searched first; the global table always last.
    auto id = engineIndex >= 0 && engineIndex < globalTable ? getLearnedParameter (engineIndex, controllerNumber)
                                                             : juce::String();
    if (id.isEmpty())
        id = getLearnedParameter (globalTable, controllerNumber);
    return id;
}

int WymMidiLearnHandler::learnableTableOf (const juce::String& parameterId) const
{
    if (parameterId.isEmpty())
        return -1;

    for (int k = 0; k < numTables; ++k)
        if (learnableIds[k].contains (parameterId))
            return k;
    return -1;
}

// Learning controller 20 for a parameter of table 2 frees that parameter's old controller there,
// replaces whatever entry 20 of table 2 held and clears entry 20 of table 5. Entry 20 of the other
// engine tables stays, so one controller can serve a different parameter in each engine. Neither
// index is checked here; learnCC does so before it logs a change.
void WymMidiLearnHandler::assign (LearnTables& tables, int table, int controllerNumber, const juce::String& parameterId)
{
    const auto cc = static_cast<size_t> (controllerNumber);
    auto& own = tables[static_cast<size_t> (table)];

    // parameterId must not refer to an entry of these tables: this loop would empty it before it
    // is stored.
    for (auto& entry : own)
        if (entry == parameterId)
            entry.clear();

    own[cc] = parameterId;

    if (table == globalTable)
    {
        for (int k = 0; k < globalTable; ++k)
            tables[static_cast<size_t> (k)][cc].clear();
    }
    else
    {
        tables[static_cast<size_t> (globalTable)][cc].clear();
    }
}

bool WymMidiLearnHandler::removeEverywhere (LearnTables& tables, const juce::String& parameterId)
{
    bool removed = false;
    for (auto& table : tables)
    {
        for (auto& entry : table)
        {
            if (entry == parameterId)
            {
                entry.clear();
                removed = true;
            }
        }
    }
    return removed;
}

// Serves both the live tables and the replay in saveMidiTable, so both follow the same assignment
// rules.
void WymMidiLearnHandler::apply (LearnTables& tables, const TableChange& change)
{
    if (change.table < 0)
        removeEverywhere (tables, change.parameterId);
    else
        assign (tables, change.table, change.controllerNumber, change.parameterId);
}

void WymMidiLearnHandler::clearAll (LearnTables& tables)
{
    for (auto& table : tables)
        for (auto& entry : table)
            entry.clear();
}

//==============================================================================
juce::File WymMidiLearnHandler::getMidiTableFile()
{
    return PluginSettingState::getSettingsFolder().getChildFile (tableFileName);
}

// Looks up only learnable IDs; other attributes are ignored and vanish with the next save. If two
// parameters of one table name the same controller, the later one in the learnable list gets it.
WymMidiLearnHandler::LearnTables WymMidiLearnHandler::readTables (const juce::XmlElement& document) const
{
    LearnTables tables;
    for (int k = 0; k < numTables; ++k)
    {
        for (const auto& id : learnableIds[k])
        {
            // A missing attribute has to be skipped, as its empty text would otherwise read as
            // controller 0.
            if (! document.hasAttribute (id))
                continue;

            const int cc = parseControllerNumber (document.getStringAttribute (id));
            if (isControllerNumber (cc))
                tables[static_cast<size_t> (k)][static_cast<size_t> (cc)] = id;
        }
    }
    return tables;
}

void WymMidiLearnHandler::loadMidiTable()
{
    // Emptied first, so that every way out below without a readable file leaves empty tables.
    clearAll (learnTables);
    // Logged changes belong to the tables just dropped; kept, they would come back with the next
    // save.
    unsavedChanges.clear();

    const auto file = getMidiTableFile();
    if (! file.existsAsFile())
    {
        // Created once, empty; when it cannot be created the tables stay empty.
        file.getParentDirectory().createDirectory();
        WymXmlFile::write (juce::XmlElement (tableRootTag), file);
        return;
    }

    // A refused file counts as empty: it is kept beside as
    // "Orvanta.miditable.damaged" and replaced by an empty table.
    bool writable = true;
    if (const auto document = WymXmlFile::readOrSetAside (file, tableRootTag, writable))
        learnTables = readTables (*document);
    else if (writable)
        WymXmlFile::write (juce::XmlElement (tableRootTag), file);
}

bool WymMidiLearnHandler::saveMidiTable()
{
    const auto file = getMidiTableFile();
    file.getParentDirectory().createDirectory();

    // Without a readable file there is nothing of other instances to keep:
    // the current tables are written as they are. A refused file is kept
    // aside first, as when loading.
    auto merged = learnTables;
    bool writable = true;
    if (const auto document = WymXmlFile::readOrSetAside (file, tableRootTag, writable))
    {
        // If the file has gained A on controller 10 and this instance learned B on 11, both end up
        // in merged. Had B been learned on 10 in the same table, B would replace A.
        merged = readTables (*document);
        // Replayed in the order they were made, so a learn followed by an unlearn of the same
        // parameter ends unassigned.
        for (const auto& change : unsavedChanges)
            apply (merged, change);
    }
    // The file is left untouched and the log stays for a later save.
    if (! writable)
        return false;

    juce::XmlElement document (tableRootTag);
    for (const auto& table : merged)
        for (int cc = 0; cc < numControllers; ++cc)
            if (const auto& id = table[static_cast<size_t> (cc)]; id.isNotEmpty())
                document.setAttribute (id, cc);

    if (! WymXmlFile::write (document, file))
        return false;

    // Taken over only after the write succeeded. The log must then be emptied, or the next save
    // would replay old changes over newer ones from other instances.
    learnTables = merged;
    unsavedChanges.clear();
    return true;
}
