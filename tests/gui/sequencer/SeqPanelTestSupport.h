#pragma once

// Helpers for the sequencer panel tests: a processor whose parameters the
// panels bind to, host-side parameter changes, counters of the writes a
// control makes, and message pumping for the asynchronous updates.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/MessagePump.h"
#include "gui/lookandfeel/LafTestSupport.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "gui/sequencer/Orvanta_SeqPanel_Main.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/ParameterTable.h"

namespace orvanta::test
{
// Pumps messages long enough for asynchronous updates and the clicks they
// trigger (both are posted messages) to be delivered.
void pumpUpdates();

// A processor for binding panels, with the plug-in's look-and-feel as the
// framework default while it lives.
class SeqPanelProcessor
{
public:
    SeqPanelProcessor();
    virtual ~SeqPanelProcessor();

    WymParameterState& state() { return *processor->getParameterState(); }
    juce::UndoManager& undoManager() { return processor->getUndoManager(); }

    // Sets a parameter to a real value the way host automation does (no
    // undo step); the value is copied into the state tree at once, as the
    // state's timer soon would.
    void setFromHost (const juce::String& id, float realValue);
    // Several, in order.
    void setFromHost (std::initializer_list<std::pair<const char*, float>> idsAndRealValues);
    // The parameter's real value.
    float valueOf (const juce::String& id);

    // Number of undo steps recorded since the last clearUndo.
    int undoTransactions();
    void clearUndo();

    // Moves a bound slider to its top, then sets its parameter to 0 from the
    // host: the move must reach the parameter and the host change the slider.
    void expectSliderFollowsItsParameter (juce::Slider& slider, const juce::String& id);

    // Every control below root that is bound to a parameter shows the
    // parameter's value: sliders (the hidden sliders of radio rows among
    // them) their value, menus the item of their value, toggles on above 0.5,
    // radio rows the button of their value. Returns the number checked.
    int expectControlsShowTheirParameters (juce::Component& root);

    Orvanta_DefaultLookAndFeel defaultLookAndFeel;
    std::unique_ptr<OrvantaAudioProcessor> processor;
};

class SeqPanelTest : public ::testing::Test, public SeqPanelProcessor {};

// The page frame built as the main GUI builds it, on the processor's shared
// Values, at its size in the default 900 x 468 window unless told otherwise.
struct FrameOnProcessor
{
    explicit FrameOnProcessor (SeqPanelProcessor& processor, juce::Rectangle<int> bounds = { 0, 0, 886, 226 });

    // Pages are built when first shown: shows the page of an engine once,
    // then the page that showed before again, so that the engine's page is
    // built and hidden.
    void buildHidden (int engine);

    // Stands for the engine's step position (whose own timer would keep
    // writing the stopped engine's step into it).
    juce::Value stepPosition { juce::var (-1) };
    Orvanta_SeqPanel_Main frame;
};

// Counts what reaches the host of one parameter (the processor's listeners):
// every value change, and the changes made inside a change gesture (what
// attachments write; host automation in these tests sets values without
// gestures).
class ParameterWriteCounter : private juce::AudioProcessorListener
{
public:
    ParameterWriteCounter (WymParameterState&, const juce::String& parameterId);
    ~ParameterWriteCounter() override;

    int valueChanges = 0;
    int gestureWrites = 0;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;

    juce::AudioProcessor& processor;
    const int parameterIndex;
};

// Every component in the tree below root (root excluded), depth first.
juce::Array<juce::Component*> allDescendants (juce::Component& root);

// The children a row edits (its buttons or sliders), left to right.
std::vector<juce::Component*> editedChildren (juce::Component& row);

// The component IDs of the tree below root that are not empty.
std::set<juce::String> componentIdsBelow (juce::Component& root);

// What an engine page carries: the IDs of the parameters first..last of the
// table, "rnd_" and "rst_" followed by each group, and, unless told
// otherwise, the two shift commands.
std::set<juce::String> pageIds (const ParameterTable& table, int first, int last,
                                std::initializer_list<const char*> groups, bool shiftCommands = true);

// For each row, the steps (cell index + firstStep) whose cells are dimmed
// (alpha below 0.5); cellsOfStep (i) gives cell i of every row, in row order.
std::vector<std::set<int>> dimmedSteps (const std::function<std::vector<juce::Component*> (int)>& cellsOfStep,
                                        int firstStep = 0);

// Index of the lit button of a row, -1 for none, -2 for several.
int litButton (Orvanta_RadioSelectorRow& row);

// Records the commands buttons send, by component ID.
struct CommandRecorder : juce::Button::Listener
{
    void buttonClicked (juce::Button* b) override { ids.add (b->getComponentID()); }
    juce::StringArray ids;
};

// A named part of a page and where it should be.
struct PagePart
{
    const char* name;
    juce::Rectangle<int> bounds;
};

// The named parts of a page and where to find each once the page is laid
// out: a layout rectangle, a child (its bounds), or a member of an indexed
// group of children ("pair Oct": prefix "pair ", the pair of index Oct).
class PageParts
{
public:
    using Names = std::vector<std::pair<const char*, int>>;
    using GroupMember = std::function<juce::Component& (int index)>;

    PageParts& areas (std::initializer_list<std::pair<const char*, const juce::Rectangle<int>*>> namedAreas);
    PageParts& children (std::initializer_list<std::pair<const char*, juce::Component*>> namedChildren);
    // prefix + name is the member of the name's index.
    PageParts& group (const std::string& prefix, const Names& names, GroupMember member);
    // prefix + "1" .. prefix + count are the members 0 .. count - 1.
    PageParts& numbered (const std::string& prefix, int count, GroupMember member);

    // The same, the members reached by an accessor of the page
    // (page.*accessor (index)).
    template <typename Page, typename Owner, typename Child>
    PageParts& group (const std::string& prefix, const Names& names, Page& page, Child& (Owner::*accessor) (int))
    {
        return group (prefix, names, [&page, accessor] (int i) -> juce::Component& { return (page.*accessor) (i); });
    }

    template <typename Page, typename Owner, typename Child>
    PageParts& numbered (const std::string& prefix, int count, Page& page, Child& (Owner::*accessor) (int))
    {
        return numbered (prefix, count, [&page, accessor] (int i) -> juce::Component& { return (page.*accessor) (i); });
    }

    // The bounds of a part; a failure for a name the page does not have.
    juce::Rectangle<int> boundsOf (const std::string& name) const;

    // Every part at its bounds.
    template <typename Parts>
    void expectAt (const Parts& parts) const
    {
        for (const auto& part : parts)
            EXPECT_EQ (boundsOf (part.name), part.bounds) << part.name;
    }

private:
    void add (const std::string& name, std::function<juce::Rectangle<int>()> finder);

    std::map<std::string, std::function<juce::Rectangle<int>()>> finders;
};

// The names of a column page's parts (Acid, M5816, Step16): its two frames,
// the prefix of its row names ("pair " is that of the randomise/clear
// pairs), and the names of its row names, side-column captions and number
// boxes with their indices.
struct ColumnPageNames
{
    const char* stepsFrame;
    const char* sideFrame;
    const char* rowNamePrefix;
    PageParts::Names rowNames, captions, boxes;
};

// The parts every column page has: the frames, the LED, knob and octave
// rows, the shift arrows "<" and ">", the row names, the randomise/clear
// pairs, the captions (reached through the page's own accessor) and the
// number boxes.
template <typename Page, typename Owner>
PageParts columnPageParts (Page& p, const ColumnPageNames& names, juce::Label& (Owner::*caption) (int))
{
    return PageParts()
        .areas ({ { names.stepsFrame, &p.frameArea }, { names.sideFrame, &p.sideArea } })
        .children ({ { "LED row", &p.getLedRow() },
                     { "knob row", &p.getKnobRow() },
                     { "octave row", &p.getOctaveRow() },
                     { "<", &p.getShiftLeft() },
                     { ">", &p.getShiftRight() } })
        .group (names.rowNamePrefix, names.rowNames, p, &Page::getRowName)
        .group ("pair ", names.rowNames, p, &Page::getRandomiseClearPair)
        .group ("", names.captions, p, caption)
        .group ("", names.boxes, p, &Page::getNumberBox);
}

// One move of a step position and what is lit after it.
template <typename Lit>
struct LightMove
{
    int position;
    Lit lit;
};

// Moves the position to each value in turn, lets the lights follow and
// compares what lit () reports after each move.
template <typename Lit, typename LitFn>
void expectLightsFollow (juce::Value& position, std::initializer_list<LightMove<Lit>> moves, LitFn lit)
{
    for (const auto& move : moves)
    {
        position = move.position;
        pumpUpdates();
        EXPECT_EQ (lit(), move.lit) << "position " << move.position;
    }
}

// A move to newPosition while the component is disabled leaves the lights
// as litWhileDisabled; enabled again, they show litOnceEnabled.
template <typename Lit, typename LitFn>
void expectLightsWaitWhileDisabled (juce::Component& component, juce::Value& position, int newPosition,
                                    const Lit& litWhileDisabled, const Lit& litOnceEnabled, LitFn lit)
{
    component.setEnabled (false);
    position = newPosition;
    pumpUpdates();
    EXPECT_EQ (lit(), litWhileDisabled) << "disabled";

    component.setEnabled (true);
    pumpUpdates();
    EXPECT_EQ (lit(), litOnceEnabled) << "enabled again";
}

// An engine page built as the page frame builds it, with a command recorder
// as its command listener and a step position of its own (stopped), placed
// at the given bounds and visible.
template <typename Page>
class SeqPageTest : public SeqPanelTest
{
protected:
    explicit SeqPageTest (juce::Rectangle<int> bounds, bool pumpAfterShowing = false)
        : page (*(owned = makePage()))
    {
        page.setBounds (bounds);
        page.setVisible (true);

        if (pumpAfterShowing)
            pumpUpdates();
    }

    // Clicks every randomise/clear pair (groups in the page's order), then
    // the two shift arrows, and lets the clicks arrive; returns the commands
    // the clicks should have sent.
    juce::StringArray clickEveryCommand (std::initializer_list<const char*> groups)
    {
        juce::StringArray expected;
        int i = 0;

        for (auto* group : groups)
        {
            auto& pair = page.getRandomiseClearPair (i++);
            pair.getRandomiseButton().triggerClick();
            pair.getClearButton().triggerClick();
            expected.add (juce::String ("rnd_") + group);
            expected.add (juce::String ("rst_") + group);
        }

        page.getShiftLeft().triggerClick();
        page.getShiftRight().triggerClick();
        expected.add ("shiftStepValues_left");
        expected.add ("shiftStepValues_right");
        pumpUpdates();
        return expected;
    }

    // Each of ReStart and ReSync, pressed twice, is off again after every
    // press with its parameter at 0, and every press wrote it once.
    void expectMomentaryButtonsActOncePerPress()
    {
        for (auto* button : { &page.getRestartButton(), &page.getResyncButton() })
        {
            const auto id = button->getComponentID();
            ParameterWriteCounter writes (state(), id);

            for (int press = 1; press <= 2; ++press)
            {
                button->triggerClick();
                pumpUpdates();
                EXPECT_FALSE (button->getToggleState()) << id;
                EXPECT_FLOAT_EQ (valueOf (id), 0.0f) << id;
                EXPECT_EQ (writes.gestureWrites, press) << id;
            }
        }
    }

    // ReStart and ReSync carry their texts and are joined: side by side
    // (ReStart on the left) or stacked (ReStart above).
    void expectRestartAndResyncJoined (bool sideBySide)
    {
        auto& restart = page.getRestartButton();
        auto& resync = page.getResyncButton();
        EXPECT_EQ (restart.getButtonText(), "ReStart");
        EXPECT_EQ (resync.getButtonText(), "ReSync");
        EXPECT_EQ (restart.isConnectedOnRight(), sideBySide);
        EXPECT_EQ (resync.isConnectedOnLeft(), sideBySide);
        EXPECT_EQ (restart.isConnectedOnBottom(), ! sideBySide);
        EXPECT_EQ (resync.isConnectedOnTop(), ! sideBySide);
        EXPECT_FALSE (restart.isConnectedOnLeft() || restart.isConnectedOnTop());
        EXPECT_FALSE (resync.isConnectedOnRight() || resync.isConnectedOnBottom());
    }

    // Moves every bound slider to its top and every bound toggle outside a
    // radio group over, then sets each back from the host; each move must
    // reach its parameter and each host change the control. ReStart and
    // ReSync are left alone.
    void expectBoundSlidersAndTogglesFollowTheirParameters (int& checkedSliders, int& checkedToggles)
    {
        for (auto* c : allDescendants (page))
        {
            const auto id = c->getComponentID();
            auto* parameter = state().getParameter (id);
            if (parameter == nullptr || id.endsWith ("restart") || id.endsWith ("resync"))
                continue;

            if (auto* slider = dynamic_cast<juce::Slider*> (c))
            {
                expectSliderFollowsItsParameter (*slider, id);
                ++checkedSliders;
            }
            else if (auto* button = dynamic_cast<juce::Button*> (c); button != nullptr && button->getRadioGroupId() == 0)
            {
                const bool wasOn = button->getToggleState();
                button->setToggleState (! wasOn, juce::sendNotificationSync);
                EXPECT_FLOAT_EQ (valueOf (id), wasOn ? 0.0f : 1.0f) << id;

                setFromHost (id, wasOn ? 1.0f : 0.0f);
                EXPECT_EQ (button->getToggleState(), wasOn) << id;
                ++checkedToggles;
            }
        }
    }

    // Sets the step position and lets the page follow.
    void moveTo (int step)
    {
        position = step;
        pumpUpdates();
    }

    // Lays the page out at the bounds, draws it and writes the PNG.
    juce::Image renderAt (juce::Rectangle<int> bounds, const juce::String& pngName, int pngScale = 1)
    {
        page.setBounds (bounds);
        auto image = renderComponent (page);
        writePng (image, pngName, pngScale);
        return image;
    }

    CommandRecorder commands;
    juce::Value position { juce::var (-1) };

private:
    std::unique_ptr<Page> makePage()
    {
        // The Dark page also follows the processor's knob range.
        if constexpr (std::is_constructible_v<Page, WymParameterState&, juce::Button::Listener*,
                                              juce::Value, juce::Value>)
            return std::make_unique<Page> (state(), &commands, position, processor->darkKnobRangeValue);
        else
            return std::make_unique<Page> (state(), &commands, position);
    }

    std::unique_ptr<Page> owned;

protected:
    Page& page;
};

// A page test whose page stands at (0, 0, width, height), messages pumped
// after it is shown when pumpAfterShowing is set.
template <typename Page, int width, int height, bool pumpAfterShowing = false>
class SeqPageTestAt : public SeqPageTest<Page>
{
protected:
    SeqPageTestAt() : SeqPageTest<Page> ({ 0, 0, width, height }, pumpAfterShowing) {}
};

// A mouse event on a component at a local position with the given modifiers
// (a held left button unless told otherwise).
juce::MouseEvent mouseEventAt (juce::Component&, juce::Point<float> position,
                               juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
} // namespace orvanta::test
