/*
 * Exercises MIDI learn from the menu choice to the saved table file. A test arms a learn for a
 * parameter, sends a controller through a block, lets the pending MIDI work be applied, and then
 * looks at the assignment tables, the parameter values or the file. Tables 0 to 4 belong to the
 * engines and table 5 is global; a controller may serve several engine tables at once, but never
 * an engine table and the global one together. Processors read the file when constructed and write
 * it when an assignment changes, so a second processor in a test shows what was saved. All tests
 * share one settings folder, which is why the fixture clears it around each of them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <vector>

#include "ProcessorMidiInput.h"
#include "common/MessagePump.h"
#include "processor/OrvantaAudioProcessor.h"

namespace
{
using namespace orvanta::test;

// Derived from the handler's own path, so the tests clean and block the same folder the processor
// writes to.
juce::File settingsFolder() { return WymMidiLearnHandler::getMidiTableFile().getParentDirectory(); }

// Every test starts without a settings folder (and so without a table file)
// in the temporary home.
class MidiLearn : public ::testing::Test
{
protected:
    // Cleaning before as well as after keeps leftovers of an aborted run from being read by the
    // next processor.
    void SetUp() override { removeFolder(); }
    void TearDown() override { removeFolder(); }

    static void removeFolder()
    {
        // A test may have left the folder read-only, and then its contents could not be deleted;
        // the permissions are therefore restored first. On a missing folder the chmod fails and is
        // ignored.
        const auto folder = settingsFolder();
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
        folder.deleteRecursively();
        folder.deleteFile();
    }

    static int indexOf (OrvantaAudioProcessor& p, const juce::String& id) { return p.getParameterTable().indexOf (id); }

    static float valueOf (OrvantaAudioProcessor& p, const juce::String& id) { return p.getParameterNormalised (indexOf (p, id)); }

    // Learns a parameter as the user does: "Midi Learn" from its menu, then
    // a controller through a block and the MIDI work the wake-up thread has
    // the message thread apply (applied here directly).
    static void learn (OrvantaAudioProcessor& p, const juce::String& id, int cc)
    {
        // The controller that completes the learn is used up by it: its value 0 is not applied to
        // the parameter, nor to one that held this controller before. Cases can therefore expect
        // defaults after a learn. If the parameter cannot be learned, nothing is armed and the
        // controller is handled as an ordinary one.
        p.performLearnMenuItem (id, WymMidiLearnHandler::learnItem);
        processMidiBlockAndApply (p, { controller (cc, 0) });
    }

    static void writeTableFile (const juce::String& text)
    {
        // SetUp has removed the folder, so it must exist again before the file can be written.
        settingsFolder().createDirectory();
        ASSERT_TRUE (WymMidiLearnHandler::getMidiTableFile().replaceWithText (text));
    }

    // Every assignment of every table as (table, controller) -> ID.
    static std::map<std::pair<int, int>, juce::String> assignments (const WymMidiLearnHandler& h)
    {
        // Scans every slot of every table, so a comparison with the result also finds assignments
        // that should have been cleared.
        std::map<std::pair<int, int>, juce::String> out;
        for (int k = 0; k < WymMidiLearnHandler::numTables; ++k)
            for (int cc = 0; cc < WymMidiLearnHandler::numControllers; ++cc)
                if (const auto id = h.getLearnedParameter (k, cc); id.isNotEmpty())
                    out[{ k, cc }] = id;
        return out;
    }
};

//==============================================================================
struct LearnAction
{
    enum Kind { learnIt, unlearnIt, selectEngine, sendControllers } kind;
    const char* id;
    // The controller for a learn, the engine from 0 to 4 for a selection; the other kinds leave it
    // 0.
    int number;
    std::vector<std::pair<int, int>> controllers;
};

// These four builders let a table row read as a script of learn, unlearn, engine and controller
// steps; fields a step does not use get an empty value.
LearnAction L (const char* id, int cc) { return { LearnAction::learnIt, id, cc, {} }; }
LearnAction U (const char* id) { return { LearnAction::unlearnIt, id, 0, {} }; }
LearnAction E (int engine) { return { LearnAction::selectEngine, "", engine, {} }; }
LearnAction C (std::vector<std::pair<int, int>> ccs) { return { LearnAction::sendControllers, "", 0, std::move (ccs) }; }

struct LearnCase
{
    const char* name;
    std::vector<LearnAction> actions;
    std::map<std::pair<int, int>, juce::String> tables; // (table, cc) -> ID: every assignment
    std::map<juce::String, float> values;               // normalised; all other parameters keep their defaults
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo (const LearnCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base next to the one of MidiLearn.
class MidiLearnCases : public MidiLearn, public ::testing::WithParamInterface<LearnCase> {};

TEST_P (MidiLearnCases, TablesAndParametersFollowTheRules)
{
    const auto& c = GetParam();
    OrvantaAudioProcessor p;
    // Taken before the first action: a parameter that the case does not list must still have this
    // value at the end, which exposes a controller that reaches the wrong parameter.
    std::vector<float> before;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        before.push_back (p.getParameterNormalised (i));

    for (const auto& a : c.actions)
    {
        switch (a.kind)
        {
            case LearnAction::learnIt: learn (p, a.id, a.number); break;
            case LearnAction::unlearnIt: p.performLearnMenuItem (a.id, WymMidiLearnHandler::unlearnItem); break;
            // Five engines spread over the normalised range: engine 1 is 0.25 and engine 4 is 1.0.
            case LearnAction::selectEngine: p.setParameterNormalised (ParameterTable::seqTypeIndex, static_cast<float> (a.number) / 4.0f); break;
            // Unlike learn(), this leaves the applying to the wake-up and the message thread, so
            // the whole path from block to parameter is covered.
            case LearnAction::sendControllers:
            {
                juce::AudioBuffer<float> audio (1, 64);
                juce::MidiBuffer midi;
                for (const auto& [number, value] : a.controllers)
                {
                    const auto bytes = controller (number, value);
                    // All events are on sample 0; the buffer keeps events of equal position in the
                    // order they were added.
                    midi.addEvent (bytes.data(), 3, 0);
                }
                p.prepareToPlay (44100.0, 64);
                p.processBlock (audio, midi);
                // The work arrives asynchronously, so messages are pumped until none is pending;
                // the next action may depend on the result.
                ASSERT_TRUE (pumpMessagesUntil ([&p] { return ! p.hasMidiInputPending(); }, 2000));
                break;
            }
        }
    }

    EXPECT_EQ (assignments (p), c.tables);
    EXPECT_FALSE (p.learnArmed.load());

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = p.getParameterTable().getParameterId (i);
        // A listed value wins, otherwise the snapshot from before the actions applies.
        const auto expected = c.values.count (id) != 0 ? c.values.at (id) : before[static_cast<size_t> (i)];
        EXPECT_NEAR (p.getParameterNormalised (i), expected, 1e-6) << id;
    }
}

// In the first row controller 20 is in two engine tables. With engine 0 selected, 127 sets
// acid_velo to 127/127 = 1.0; after the switch to engine 1, 0 sets dark_velo to 0.0 and acid_velo
// stays at 1.0. The seqtype of 0.25 comes from selecting engine 1. In the snapping row 6.05 is
// rounded to 6 of 12 steps, which is 0.5.
INSTANTIATE_TEST_SUITE_P (Table, MidiLearnCases, ::testing::Values (
    LearnCase { "EachEngineHasItsOwnTable",
                { L ("acid_velo", 20), L ("dark_velo", 20), E (0), C ({ { 20, 127 } }), E (1), C ({ { 20, 0 } }) },
                { { { 0, 20 }, "acid_velo" }, { { 1, 20 }, "dark_velo" } },
                { { "acid_velo", 1.0f }, { "dark_velo", 0.0f }, { "seqtype", 0.25f } } },
    LearnCase { "GlobalLearnClearsTheControllerFromEveryEngineTable",
                { L ("acid_velo", 20), L ("dark_velo", 20), L ("global_swing", 20), C ({ { 20, 127 } }) },
                { { { 5, 20 }, "global_swing" } },
                { { "global_swing", 1.0f } } },
    LearnCase { "EngineLearnClearsTheControllerFromTheGlobalTable",
                { L ("global_swing", 20), L ("acid_velo", 20), C ({ { 20, 127 } }) },
                { { { 0, 20 }, "acid_velo" } },
                { { "acid_velo", 1.0f } } },
    LearnCase { "RelearningMovesTheController",
                { L ("acid_velo", 5), L ("acid_velo", 7), C ({ { 5, 127 } }) },
                { { { 0, 7 }, "acid_velo" } },
                {} },
    LearnCase { "TopValueSetsTheTopOfTheRange",
                { L ("global_transp", 1), C ({ { 1, 127 } }) },
                { { { 5, 1 }, "global_transp" } },
                { { "global_transp", 1.0f } } },
    LearnCase { "ValueZeroSetsTheBottomOfTheRange",
                { L ("global_transp", 1), C ({ { 1, 0 } }) },
                { { { 5, 1 }, "global_transp" } },
                { { "global_transp", 0.0f } } },
    LearnCase { "MiddleValueSnapsOntoTheRange",
                { L ("acid_pitch_step1", 3), C ({ { 3, 64 } }) }, // 64/127 x 12 = 6.05
                { { { 0, 3 }, "acid_pitch_step1" } },
                { { "acid_pitch_step1", 0.5f } } },
    LearnCase { "UnassignedControllerAfterAnAssignedOneChangesNothing",
                { L ("acid_velo", 5), C ({ { 5, 127 }, { 6, 0 }, { 127, 0 } }) },
                { { { 0, 5 }, "acid_velo" } },
                { { "acid_velo", 1.0f } } },
    LearnCase { "ControllerOfAnotherEnginesTableChangesNothing",
                { L ("acid_velo", 20), E (1), C ({ { 20, 0 } }) },
                { { { 0, 20 }, "acid_velo" } },
                { { "seqtype", 0.25f } } },
    LearnCase { "GlobalTableServesEveryEngine",
                { L ("global_swing", 30), E (4), C ({ { 30, 127 } }) },
                { { { 5, 30 }, "global_swing" } },
                { { "seqtype", 1.0f }, { "global_swing", 1.0f } } },
    LearnCase { "UnlearnRemovesTheAssignment",
                { L ("acid_velo", 5), L ("global_clock", 6), U ("acid_velo"), C ({ { 5, 0 }, { 6, 0 } }) },
                { { { 5, 6 }, "global_clock" } },
                { { "global_clock", 0.0f } } },
    LearnCase { "ParameterThatCannotBeLearnedIsNotAssigned",
                { L ("pattern_snapshot", 5), L ("midiout_ch", 6), C ({ { 5, 127 }, { 6, 127 } }) },
                {},
                {} }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (MidiLearn, ControllerOutsideTheMidiRangeIsNotLearned)
{
    OrvantaAudioProcessor p;
    for (int cc : { -1, 128, 1000 })
    {
        p.performLearnMenuItem ("acid_velo", WymMidiLearnHandler::learnItem);
        // Called directly, since a block drops data bytes above 127 before they get this far. A
        // number out of range still ends the learn, but assigns nothing.
        p.learnCC (cc);
        EXPECT_FALSE (p.learnArmed.load());
        EXPECT_EQ (p.getAssignedController ("acid_velo"), -1);
    }
    // Looking up a number outside the table gives an empty ID instead of reading past its ends.
    EXPECT_TRUE (p.findParameterForController (0, 128).isEmpty());
    EXPECT_TRUE (p.findParameterForController (0, -1).isEmpty());
}

TEST_F (MidiLearn, ControllerInTheSameBlockAsTheLearnIsAppliedRightAfterIt)
{
    OrvantaAudioProcessor p;
    p.performLearnMenuItem ("acid_gate", WymMidiLearnHandler::learnItem);
    // The first event is taken by the learn, the second is queued. The assignment has to be made
    // before the queued controllers are applied, or the 127 would find no parameter.
    processMidiBlockAndApply (p, { controller (21, 10), controller (21, 127) });
    EXPECT_EQ (p.getAssignedController ("acid_gate"), 21);
    EXPECT_NEAR (valueOf (p, "acid_gate"), 1.0f, 1e-6);
}

TEST_F (MidiLearn, ArmingRunsTheFiveSecondTimeout)
{
    OrvantaAudioProcessor p;
    EXPECT_EQ (p.getLearnTimeoutMs(), 5000);
    p.performLearnMenuItem ("acid_velo", WymMidiLearnHandler::learnItem);
    EXPECT_TRUE (p.learnArmed.load());
    // The timeout runs on the juce::Timer base, which is named explicitly in these checks.
    EXPECT_TRUE (p.juce::Timer::isTimerRunning());
    EXPECT_EQ (p.juce::Timer::getTimerInterval(), 5000);
}

TEST_F (MidiLearn, NoControllerBeforeTheTimeoutAssignsNothing)
{
    OrvantaAudioProcessor p;
    // Shortened from five seconds so the test can wait for the real timer, whose callback needs
    // the message loop pumped.
    p.setLearnTimeoutMs (20);
    p.performLearnMenuItem ("acid_velo", WymMidiLearnHandler::learnItem);
    ASSERT_TRUE (pumpMessagesUntil ([&p] { return ! p.learnArmed.load(); }, 2000));
    EXPECT_FALSE (p.juce::Timer::isTimerRunning());

    // The controller arriving late is an ordinary, unassigned controller.
    ASSERT_TRUE (processMidiBlockAndPump (p, { controller (20, 127) }));
    // The late controller is neither assigned nor left pending for a later learn, and the
    // parameter still has its default of 81/128, about 0.633.
    EXPECT_EQ (p.getAssignedController ("acid_velo"), -1);
    EXPECT_EQ (p.learnedControllerPending.load(), -1);
    EXPECT_NEAR (valueOf (p, "acid_velo"), 81.0f / 128.0f, 1e-6);
}

TEST_F (MidiLearn, ArmingAgainRestartsTheTimeoutForTheNewParameter)
{
    OrvantaAudioProcessor p;
    p.performLearnMenuItem ("acid_velo", WymMidiLearnHandler::learnItem);
    // The second choice replaces the parameter waiting for a controller, so controller 9 goes to
    // dark_velo alone. Completing the learn also stops the timer.
    p.performLearnMenuItem ("dark_velo", WymMidiLearnHandler::learnItem);
    processMidiBlockAndApply (p, { controller (9, 0) });
    EXPECT_EQ (p.getAssignedController ("dark_velo"), 9);
    EXPECT_EQ (p.getAssignedController ("acid_velo"), -1);
    EXPECT_FALSE (p.juce::Timer::isTimerRunning());
}

//==============================================================================
struct MenuTarget
{
    const char* name;
    const char* ownId;
    const char* parentId; // nullptr: no parent
    // An empty string means that no learnable parameter was found.
    const char* expected;
};

void PrintTo (const MenuTarget& c, std::ostream* os) { *os << c.name; }

class LearnMenuTarget : public ::testing::TestWithParam<MenuTarget> {};

TEST_P (LearnMenuTarget, ControlOrItsParentNamesTheParameter)
{
    const auto& c = GetParam();
    OrvantaAudioProcessor p;
    juce::Component parent, child;
    child.setComponentID (c.ownId);
    if (c.parentId != nullptr)
    {
        parent.setComponentID (c.parentId);
        // Adding the child creates the parent link that the lookup follows; without it only the
        // child's own ID counts.
        parent.addAndMakeVisible (child);
    }
    EXPECT_EQ (p.findLearnableId (child), juce::String (c.expected));
}

// A child's own ID comes first if it can be learned. An ID that cannot be learned is passed over
// just like an empty one, so pattern_snapshot inside global_swing gives global_swing.
INSTANTIATE_TEST_SUITE_P (Table, LearnMenuTarget, ::testing::Values (
    MenuTarget { "OwnId", "acid_velo", nullptr, "acid_velo" },
    MenuTarget { "ParentIdForAChildWithoutId", "", "dark_pitch_step3", "dark_pitch_step3" },
    MenuTarget { "ParentIdForAChildWithAnUnlearnableId", "pattern_snapshot", "global_swing", "global_swing" },
    MenuTarget { "OwnIdBeforeTheParents", "hexa_prob1", "acid_velo", "hexa_prob1" },
    MenuTarget { "NeitherLearnable", "steprec_step1", "chainer_onoff", "" },
    MenuTarget { "NoIdsAtAll", "", "", "" }),
    [] (const auto& info) { return std::string (info.param.name); });

// Flattens a menu into tuples of item ID, text, enabled and separator, so that whole menus can be
// compared at once.
std::vector<std::tuple<int, juce::String, bool, bool>> menuItems (const juce::PopupMenu& menu)
{
    std::vector<std::tuple<int, juce::String, bool, bool>> items;
    // The iterator starts before the first item, so next() has to be called before getItem().
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.emplace_back (item.itemID, item.text, item.isEnabled, item.isSeparator);
    }
    return items;
}

TEST_F (MidiLearn, MenuShowsTheAssignedControllerOrDashes)
{
    OrvantaAudioProcessor p;
    using Item = std::tuple<int, juce::String, bool, bool>;
    // The separator takes up position 2, which puts the line with the controller at position 3.
    // That line is disabled, as it only informs.
    EXPECT_EQ (menuItems (p.buildLearnMenu ("global_swing")),
               (std::vector<Item> { { 1, "Midi Learn", true, false }, { 2, "Midi UnLearn", true, false },
                                    { 0, "", true, true }, { 3, "Assigned CC: ---", false, false } }));

    learn (p, "global_swing", 74);
    EXPECT_EQ (std::get<1> (menuItems (p.buildLearnMenu ("global_swing"))[3]), "Assigned CC: 74");
    // Controller 0 is a real assignment and must be shown as a number; unassigned is -1, not 0.
    learn (p, "acid_velo", 0);
    EXPECT_EQ (std::get<1> (menuItems (p.buildLearnMenu ("acid_velo"))[3]), "Assigned CC: 0");
}

TEST_F (MidiLearn, DismissedMenuAndUnlearnOfAnUnassignedParameterChangeNothing)
{
    OrvantaAudioProcessor p;
    learn (p, "acid_velo", 5);
    // A popup menu reports 0 when it is dismissed without a choice.
    p.performLearnMenuItem ("acid_velo", 0);
    p.performLearnMenuItem ("dark_velo", WymMidiLearnHandler::unlearnItem);
    EXPECT_FALSE (p.learnArmed.load());
    EXPECT_EQ (p.getAssignedController ("acid_velo"), 5);
}

TEST_F (MidiLearn, UnlearnDisarmsAPendingLearn)
{
    OrvantaAudioProcessor p;
    learn (p, "acid_velo", 5);
    p.performLearnMenuItem ("dark_velo", WymMidiLearnHandler::learnItem);
    // The unlearn names a different parameter than the pending learn, and still cancels it along
    // with its timer.
    p.performLearnMenuItem ("acid_velo", WymMidiLearnHandler::unlearnItem);
    EXPECT_FALSE (p.learnArmed.load());
    EXPECT_FALSE (p.juce::Timer::isTimerRunning());
}

//==============================================================================
TEST_F (MidiLearn, MissingFileIsCreatedEmptyAtConstruction)
{
    // Constructing the processor is enough to create both the folder and the file; no learn is
    // needed.
    OrvantaAudioProcessor p;
    const auto file = WymMidiLearnHandler::getMidiTableFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Tarnwick");
    EXPECT_EQ (file.getFileName(), "Orvanta.miditable");
    const auto document = juce::XmlDocument::parse (file);
    ASSERT_NE (document, nullptr);
    EXPECT_TRUE (document->hasTagName ("ORVANTA_MIDITABLE"));
    EXPECT_EQ (document->getNumAttributes(), 0);
}

TEST_F (MidiLearn, AssignmentsSurviveInTheFile)
{
    {
        OrvantaAudioProcessor p;
        // The learning order differs from the order of the tables, so the position checks below
        // show that the file is written by table and not by time of learning.
        learn (p, "global_swing", 74);
        learn (p, "dark_velo", 20);
        learn (p, "acid_velo", 20);
        learn (p, "hexa_prob1", 0);
        learn (p, "m5816_gate", 127);
    }

    const auto text = WymMidiLearnHandler::getMidiTableFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    // With every CR LF pair taken out, a remaining LF would be a line ending without its CR.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << text;
    // Table by table, controller by controller.
    EXPECT_LT (text.indexOf ("acid_velo=\"20\""), text.indexOf ("dark_velo=\"20\""));
    EXPECT_LT (text.indexOf ("dark_velo=\"20\""), text.indexOf ("m5816_gate=\"127\""));
    EXPECT_LT (text.indexOf ("m5816_gate=\"127\""), text.indexOf ("hexa_prob1=\"0\""));
    EXPECT_LT (text.indexOf ("hexa_prob1=\"0\""), text.indexOf ("global_swing=\"74\""));

    // A fresh processor has no assignments of its own, so what it reports was read from the file.
    OrvantaAudioProcessor again;
    EXPECT_EQ (assignments (again), (std::map<std::pair<int, int>, juce::String> {
                                        { { 0, 20 }, "acid_velo" }, { { 1, 20 }, "dark_velo" }, { { 2, 127 }, "m5816_gate" },
                                        { { 4, 0 }, "hexa_prob1" }, { { 5, 74 }, "global_swing" } }));
}

struct FileValueCase
{
    const char* value;
    int expected; // -1: not assigned
};

void PrintTo (const FileValueCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class MidiTableFileValues : public MidiLearn, public ::testing::WithParamInterface<FileValueCase> {};

TEST_P (MidiTableFileValues, OnlyControllerNumbersAreRead)
{
    const auto& c = GetParam();
    juce::XmlElement document ("ORVANTA_MIDITABLE");
    // Set through XmlElement, so the value is escaped as needed and the file is well formed
    // whatever the case holds.
    document.setAttribute ("acid_velo", c.value);
    writeTableFile (document.toString());

    OrvantaAudioProcessor p;
    EXPECT_EQ (p.getAssignedController ("acid_velo"), c.expected);
}

// Text without leading digits reads as 0, which is a valid controller, so "abc" and the empty
// value assign controller 0. Leading digits count and the rest is ignored: "74xyz" gives 74.
// Numbers outside 0 to 127 leave the parameter unassigned, including one too long for an int.
INSTANTIATE_TEST_SUITE_P (Table, MidiTableFileValues, ::testing::Values (
    FileValueCase { "20", 20 }, FileValueCase { "0", 0 }, FileValueCase { "127", 127 },
    FileValueCase { "128", -1 }, FileValueCase { "300", -1 }, FileValueCase { "99999999999999999999", -1 },
    FileValueCase { "-3", -1 }, FileValueCase { "", 0 }, FileValueCase { "abc", 0 }, FileValueCase { "-0", 0 },
    FileValueCase { "74xyz", 74 }, FileValueCase { " 12", 12 }));

TEST_F (MidiLearn, AttributesOfParametersThatCannotBeLearnedAreIgnored)
{
    // Two of the attributes name no learnable parameter and must be skipped without stopping the
    // reading of those after them.
    writeTableFile ("<?xml version=\"1.0\"?>\r\n<ORVANTA_MIDITABLE pattern_snapshot=\"5\" unknown=\"6\" "
                    "acid_velo=\"7\" acid_gate=\"7\" global_swing=\"8\"/>");
    OrvantaAudioProcessor p;
    // A later ID of the same list naming the same controller replaces the earlier one.
    EXPECT_EQ (assignments (p), (std::map<std::pair<int, int>, juce::String> {
                                    { { 0, 7 }, "acid_gate" }, { { 5, 8 }, "global_swing" } }));
}

TEST_F (MidiLearn, UnparseableFileCountsAsEmptyAndIsReplacedOnSave)
{
    writeTableFile ("this is <<< not a table");
    OrvantaAudioProcessor p;
    EXPECT_TRUE (assignments (p).empty());

    // Saving must get past the unreadable file too; the second processor can find the assignment
    // only if the file was replaced by a valid one.
    learn (p, "acid_velo", 3);
    OrvantaAudioProcessor again;
    EXPECT_EQ (again.getAssignedController ("acid_velo"), 3);
}

TEST_F (MidiLearn, SaveWithoutAFileKeepsTheAssignments)
{
    OrvantaAudioProcessor p;
    learn (p, "acid_velo", 3);
    learn (p, "global_swing", 4);
    ASSERT_TRUE (WymMidiLearnHandler::getMidiTableFile().deleteFile());

    // Saving takes in what the file holds. A missing file must not be taken for a file in which
    // everything was unlearned, or controllers 3 and 4 would be lost here.
    learn (p, "dark_velo", 5);
    EXPECT_EQ (p.getAssignedController ("acid_velo"), 3);
    EXPECT_EQ (p.getAssignedController ("global_swing"), 4);

    OrvantaAudioProcessor again;
    EXPECT_EQ (assignments (again), (std::map<std::pair<int, int>, juce::String> {
                                        { { 0, 3 }, "acid_velo" }, { { 1, 5 }, "dark_velo" }, { { 5, 4 }, "global_swing" } }));
}

TEST_F (MidiLearn, InstancesSharingTheFileKeepEachOthersAssignments)
{
    // Both are constructed before any learn and so start with empty tables; later changes reach
    // the other instance only by way of the file.
    OrvantaAudioProcessor first, second;

    learn (first, "acid_velo", 20);
    learn (second, "dark_velo", 21);
    // The second instance took over the first one's assignment on saving.
    EXPECT_EQ (second.getAssignedController ("acid_velo"), 20);

    // A learn in the first instance that excludes the second one's newer
    // assignment wins, being newer still.
    learn (first, "global_swing", 21);
    first.performLearnMenuItem ("acid_velo", WymMidiLearnHandler::unlearnItem);
    // The second instance had acid_velo on 20 and dark_velo on 21. Its save has to take over their
    // removal from the file before adding controller 22, otherwise it would write the old
    // assignments back.
    learn (second, "hexa_prob1", 22);

    OrvantaAudioProcessor third;
    EXPECT_EQ (assignments (third), (std::map<std::pair<int, int>, juce::String> {
                                        { { 4, 22 }, "hexa_prob1" }, { { 5, 21 }, "global_swing" } }));
    // The tables in memory must match the file as well, not just the file be right.
    EXPECT_EQ (assignments (second), assignments (third));
}

// Makes the settings folder unusable: a plain file in its place, and where
// permissions apply (not for root) also a read-only folder.
enum class Blocked { fileInPlaceOfFolder, readOnlyFolder };

class MidiLearnUnwritable : public MidiLearn, public ::testing::WithParamInterface<Blocked>
{
protected:
    void block()
    {
        const auto folder = settingsFolder();
        if (GetParam() == Blocked::fileInPlaceOfFolder)
        {
            // Only the parent is created, so that the settings folder's own name is free for a
            // plain file.
            folder.getParentDirectory().createDirectory();
            ASSERT_TRUE (folder.replaceWithText ("not a folder"));
            return;
        }

        // The folder is created first and made read-only after; the missing write permission then
        // keeps files from being created in it.
        ASSERT_TRUE (folder.createDirectory());
        ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
        // Trying to create a file is the reliable test, since root is not bound by the permission
        // bits. TearDown removes the probe with the folder.
        if (folder.getChildFile ("probe").create().wasOk())
            GTEST_SKIP() << "permissions do not restrict this user";
    }
};

TEST_P (MidiLearnUnwritable, ProcessorStartsWithEmptyTablesAndLearningStillWorks)
{
    block();
    // GTEST_SKIP inside block() returns from that function only, so the test body has to leave by
    // itself.
    if (IsSkipped())
        return;

    OrvantaAudioProcessor p;
    // The constructor could not create the file, and must carry on without it.
    EXPECT_FALSE (WymMidiLearnHandler::getMidiTableFile().existsAsFile());
    EXPECT_TRUE (assignments (p).empty());

    learn (p, "acid_velo", 9);
    EXPECT_EQ (p.getAssignedController ("acid_velo"), 9);
    // The save reports its failure, yet the assignment stays in memory and goes on working:
    // controller 9 with value 0 still moves acid_velo to the bottom.
    EXPECT_FALSE (p.saveMidiTable());
    processMidiBlockAndApply (p, { controller (9, 0) });
    EXPECT_NEAR (valueOf (p, "acid_velo"), 0.0f, 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Table, MidiLearnUnwritable,
                          ::testing::Values (Blocked::fileInPlaceOfFolder, Blocked::readOnlyFolder),
                          [] (const auto& info)
                          { return info.param == Blocked::fileInPlaceOfFolder ? std::string ("FileInPlaceOfFolder")
                                                                               : std::string ("ReadOnlyFolder"); });

// Learns once while a plain file blocks the folder and once after it is gone. The second save must
// create the folder and write both assignments, including the one whose own save failed.
TEST_F (MidiLearn, ChangesMadeWhileTheFolderWasUnwritableAreSavedLater)
{
    const auto folder = settingsFolder();
    folder.getParentDirectory().createDirectory();
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    OrvantaAudioProcessor p;
    learn (p, "acid_velo", 9);
    ASSERT_TRUE (folder.deleteFile());

    learn (p, "dark_velo", 10);
    OrvantaAudioProcessor again;
    EXPECT_EQ (again.getAssignedController ("acid_velo"), 9);
    EXPECT_EQ (again.getAssignedController ("dark_velo"), 10);
}

// A processor whose learn menu is not shown: the test sees what would be
// shown and picks the item itself.
class MenuProbe : public OrvantaAudioProcessor
{
public:
    void presentLearnMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                           std::function<void (int)> onResult) override
    {
        // Keeps copies of what would be shown and returns at once, leaving the choice open as a
        // menu still on screen would.
        shownMenu = menu;
        shownOptions = std::make_unique<juce::PopupMenu::Options> (options);
        pick = std::move (onResult);
    }

    juce::PopupMenu shownMenu;
    std::unique_ptr<juce::PopupMenu::Options> shownOptions;
    // Empty until a menu is presented, which is how a test tells that none was.
    std::function<void (int)> pick;
};

// Builds a single right click by hand; the component is both the receiver and the origin of the
// event, so no window or real mouse input is needed.
juce::MouseEvent rightClickOn (juce::Component& component)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    return { source, {}, juce::ModifierKeys::rightButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false };
}

// A control bound to a parameter with a child part that has no ID of its own.
struct BoundControl
{
    explicit BoundControl (const char* parameterId)
    {
        control.setComponentID (parameterId);
        control.addAndMakeVisible (part);
    }

    juce::Component control, part;
};

TEST_F (MidiLearn, RightClickOffersTheMenuOfTheControlsParameterAndActsOnTheChoice)
{
    MenuProbe p;
    BoundControl knob ("acid_gate");
    auto& textBox = knob.part;

    p.onLearnMenuRequested (rightClickOn (textBox), { 0, 0, 1000, 500 });
    ASSERT_TRUE (p.pick != nullptr);
    EXPECT_EQ (std::get<1> (menuItems (p.shownMenu)[3]), "Assigned CC: ---");
    // The menu is attached to the part that was clicked, although the parameter was found through
    // its parent.
    EXPECT_EQ (p.shownOptions->getTargetComponent(), &textBox);
    EXPECT_EQ (p.shownOptions->getMinimumWidth(), 17);
    EXPECT_EQ (p.shownOptions->getStandardItemHeight(), 20);
    EXPECT_EQ (p.shownOptions->getMaximumNumColumns(), 4);

    // Nothing happens until the user picks.
    EXPECT_FALSE (p.learnArmed.load());
    // Stands for the user's choice; from here on the learn runs as it does from
    // performLearnMenuItem.
    p.pick (WymMidiLearnHandler::learnItem);
    EXPECT_TRUE (p.learnArmed.load());
    processMidiBlockAndApply (p, { controller (33, 0) });
    EXPECT_EQ (p.getAssignedController ("acid_gate"), 33);
}

TEST_F (MidiLearn, RightClickOnAControlWithoutParameterShowsNoMenu)
{
    MenuProbe p;
    BoundControl chainerSwitch ("chainer_onoff");
    // Neither the part, which has no ID, nor its parent names a learnable parameter, so the
    // request ends before a menu is presented.
    p.onLearnMenuRequested (rightClickOn (chainerSwitch.part), { 0, 0, 900, 468 });
    EXPECT_TRUE (p.pick == nullptr);
}

TEST_F (MidiLearn, ChoiceArrivingAfterTheProcessorIsGoneIsIgnored)
{
    // Declared outside the block so that the callback outlives the processor, as with a menu still
    // open when the plug-in is removed.
    std::function<void (int)> pick;
    {
        MenuProbe p;
        juce::Component knob;
        knob.setComponentID ("acid_gate");
        p.onLearnMenuRequested (rightClickOn (knob), { 0, 0, 900, 468 });
        pick = p.pick;
    }
    ASSERT_TRUE (pick != nullptr);
    // Both choices would act on the processor's tables and timer, so the callback has to notice
    // that it is gone. No expectation follows: the test passes if these calls return without
    // touching the destroyed object.
    pick (WymMidiLearnHandler::unlearnItem);
    pick (WymMidiLearnHandler::learnItem);
}
} // namespace
