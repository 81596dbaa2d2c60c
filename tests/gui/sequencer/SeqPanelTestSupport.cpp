/*
 * These helpers put a live processor and its panels into a known state, change parameters from the
 * host or control side, and read back what the controls show. Writes go through the processor's
 * own parameters, so bound controls react as they would in the plug-in, and asynchronous reactions
 * need a message pump before they can be checked. The tree walkers and part finders look up
 * components on demand, so the components they refer to must still exist at that moment.
 */
#include "SeqPanelTestSupport.h"
#include "processor/WymParameterState.h"

namespace orvanta::test
{
void pumpUpdates()
{
    pumpMessages (40);
}

std::vector<std::set<int>> dimmedSteps (const std::function<std::vector<juce::Component*> (int)>& cellsOfStep,
                                        int firstStep)
{
    std::vector<std::set<int>> rows;

    for (int i = 0; i < 16; ++i)
    {
        const auto cells = cellsOfStep (i);
        // The number of rows is learned from the callback, which must return the same count for
        // each step: a shorter list later would cut off rows already filled. With firstStep 1, a
        // dimmed cell at i = 3 is recorded as step 4.
        rows.resize (cells.size());

        for (size_t r = 0; r < cells.size(); ++r)
            if (cells[r]->getAlpha() < 0.5f)
                rows[r].insert (i + firstStep);
    }

    return rows;
}

// stepPosition is declared before frame, so it is already constructed when the frame's constructor
// receives it.
FrameOnProcessor::FrameOnProcessor (SeqPanelProcessor& p, juce::Rectangle<int> bounds)
    : frame (p.state(), nullptr, stepPosition, p.processor->scaleMapValue, p.processor->rootDisplayValue,
             p.processor->darkKnobRangeValue)
{
    frame.setBounds (bounds);
}

void FrameOnProcessor::buildHidden (int engine)
{
    // Each switch is followed by its own update. Without the one in the middle, switching away
    // again would cancel the engine's turn and its page would never be built.
    frame.handleUpdateNowIfNeeded();
    const int shown = frame.getSeqType();
    frame.setSeqType (engine);
    frame.handleUpdateNowIfNeeded();
    frame.setSeqType (shown);
    frame.handleUpdateNowIfNeeded();
    pumpUpdates();
}

SeqPanelProcessor::SeqPanelProcessor()
    : processor (std::make_unique<OrvantaAudioProcessor>())
{
    // Undo steps recorded during construction must not count towards a test's total.
    clearUndo();
}

SeqPanelProcessor::~SeqPanelProcessor()
{
    // The panels of derived fixtures are gone by now, while the look-and-feel member still exists
    // as the processor goes.
    processor.reset();
}

void SeqPanelProcessor::setFromHost (const juce::String& id, float realValue)
{
    auto* parameter = state().getParameter (id);
    // A failed assertion leaves only this function; the calling test carries on.
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
}

void SeqPanelProcessor::setFromHost (std::initializer_list<std::pair<const char*, float>> idsAndRealValues)
{
    for (const auto& [id, realValue] : idsAndRealValues)
        setFromHost (id, realValue);
}

void SeqPanelProcessor::expectSliderFollowsItsParameter (juce::Slider& slider, const juce::String& id)
{
    const double top = slider.getMaximum();
    // Synchronous notification makes the parameter change before the next line reads it. Going to
    // the top first also makes the host's 0 a real change, provided the maximum isn't 0 itself.
    slider.setValue (top, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (valueOf (id), static_cast<float> (top)) << id;

    setFromHost (id, 0.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0) << id;
}

int SeqPanelProcessor::expectControlsShowTheirParameters (juce::Component& root)
{
    int checked = 0;
    for (auto* c : allDescendants (root))
    {
        // A radio row is checked through the ID of its first button. Its descendants still come up
        // later in the flat list, so a hidden slider bound to the same parameter adds to the count
        // separately.
        if (auto* row = dynamic_cast<Orvanta_RadioSelectorRow*> (c); row != nullptr && row->isAttached())
        {
            const auto id = row->getButton (0)->getComponentID();
            EXPECT_EQ (litButton (*row), (int) valueOf (id)) << id;
            ++checked;
            continue;
        }

        const auto id = c->getComponentID();
        if (state().getParameter (id) == nullptr)
            continue;

        if (auto* slider = dynamic_cast<juce::Slider*> (c))
            EXPECT_FLOAT_EQ ((float) slider->getValue(), valueOf (id)) << id;
        else if (auto* menu = dynamic_cast<juce::ComboBox*> (c))
            EXPECT_EQ (menu->getSelectedItemIndex(), juce::roundToInt (valueOf (id))) << id;
        else if (auto* button = dynamic_cast<juce::Button*> (c); button != nullptr && button->getRadioGroupId() == 0)
            EXPECT_EQ (button->getToggleState(), valueOf (id) > 0.5f) << id;
        else
            continue;

        ++checked;
    }
    return checked;
}

// An unknown ID gives -1, which can't be told from a parameter that really stands at -1.
float SeqPanelProcessor::valueOf (const juce::String& id)
{
    auto* parameter = state().getParameter (id);
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : -1.0f;
}

int SeqPanelProcessor::undoTransactions()
{
    return undoManager().getUndoDescriptions().size();
}

void SeqPanelProcessor::clearUndo()
{
    undoManager().clearUndoHistory();
}

ParameterWriteCounter::ParameterWriteCounter (WymParameterState& state, const juce::String& parameterId)
    : processor (state.processor), parameterIndex (state.parameters.getParameterTable().indexOf (parameterId))
{
    // An index below 0 would match no callback, leaving both counters at 0, and a test expecting
    // no writes would pass for nothing.
    jassert (parameterIndex >= 0);
    processor.addListener (this);
}

ParameterWriteCounter::~ParameterWriteCounter()
{
    // The processor keeps a plain pointer to its listeners, so the counter must be removed here
    // and must not outlive the processor.
    processor.removeListener (this);
}

void ParameterWriteCounter::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float)
{
    if (index == parameterIndex)
        ++valueChanges;
}

// Counts gestures begun, not values sent: one gesture carrying two values adds 1 here and 2 to
// valueChanges.
void ParameterWriteCounter::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (index == parameterIndex)
        ++gestureWrites;
}

std::vector<juce::Component*> editedChildren (juce::Component& row)
{
    std::vector<juce::Component*> cells;

    for (auto* child : row.getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr)
            cells.push_back (child);

    return cells;
}

// A parent comes directly before its own subtree: children A (holding A1) and B give A, A1, B.
juce::Array<juce::Component*> allDescendants (juce::Component& root)
{
    juce::Array<juce::Component*> result;

    for (auto* child : root.getChildren())
    {
        result.add (child);
        result.addArray (allDescendants (*child));
    }

    return result;
}

std::set<juce::String> componentIdsBelow (juce::Component& root)
{
    std::set<juce::String> ids;
    for (auto* c : allDescendants (root))
        if (c->getComponentID().isNotEmpty())
            ids.insert (c->getComponentID());
    return ids;
}

std::set<juce::String> pageIds (const ParameterTable& table, int first, int last,
                                std::initializer_list<const char*> groups, bool shiftCommands)
{
    std::set<juce::String> ids;
    for (int i = first; i <= last; ++i)
        ids.insert (table.getParameterId (i));

    for (auto* group : groups)
    {
        ids.insert (juce::String ("rnd_") + group);
        ids.insert (juce::String ("rst_") + group);
    }

    if (shiftCommands)
    {
        ids.insert ("shiftStepValues_left");
        ids.insert ("shiftStepValues_right");
    }

    return ids;
}

int litButton (Orvanta_RadioSelectorRow& row)
{
    int lit = -1;
    // With buttons 1 and 4 lit, the result goes from -1 to 1 to -2; a third lit button leaves it
    // at -2.
    for (int i = 0; i < row.getNumButtons(); ++i)
        if (row.getButton (i)->getToggleState())
            lit = lit == -1 ? i : -2;
    return lit;
}

juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // The press position equals the current position, so the event carries no drag distance, and
    // it counts as a single click.
    return juce::MouseEvent (source, position, mods, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &component, &component, now, position, now, 1, false);
}
PageParts& PageParts::areas (std::initializer_list<std::pair<const char*, const juce::Rectangle<int>*>> namedAreas)
{
    for (const auto& [name, area] : namedAreas)
        add (name, [area = area] { return *area; });
    return *this;
}

PageParts& PageParts::children (std::initializer_list<std::pair<const char*, juce::Component*>> namedChildren)
{
    for (const auto& [name, child] : namedChildren)
        add (name, [child = child] { return child->getBounds(); });
    return *this;
}

PageParts& PageParts::group (const std::string& prefix, const Names& names, GroupMember member)
{
    for (const auto& [name, index] : names)
        add (prefix + name, [member, index = index] { return member (index).getBounds(); });
    return *this;
}

PageParts& PageParts::numbered (const std::string& prefix, int count, GroupMember member)
{
    for (int i = 0; i < count; ++i)
        add (prefix + std::to_string (i + 1), [member, i] { return member (i).getBounds(); });
    return *this;
}

void PageParts::add (const std::string& name, std::function<juce::Rectangle<int>()> finder)
{
    // A repeated name fails the test, and the later finder replaces the earlier one.
    EXPECT_EQ (finders.count (name), 0u) << "two parts named " << name;
    finders[name] = std::move (finder);
}

juce::Rectangle<int> PageParts::boundsOf (const std::string& name) const
{
    const auto finder = finders.find (name);
    if (finder == finders.end())
    {
        // The empty rectangle lets the caller go on to the remaining parts after the failure is
        // recorded.
        ADD_FAILURE() << "the page has no part " << name;
        return {};
    }
    return finder->second();
}

} // namespace orvanta::test
