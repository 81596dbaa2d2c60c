#pragma once

#include "engine/WymPatternSeqUnit.h"

// A unit that plays the steps of its pattern once per cycle, in an order its
// pick builds (Dark, M5816, Step16).
//
// Besides one record per snapshot it keeps a display copy (record 12): while
// the chainer plays another snapshot, the copy takes the own snapshot's order
// settings at every step start and runs alongside for the step display. Two
// command parameters follow the pattern values: restart (a new cycle in
// every record, so a chained snapshot restarts as well as the own one) and
// resync.
template <typename Pattern>
class WymCycleSeqUnit : public WymPatternSeqUnit<Pattern, WymSeqUnitBase::numSnapshots + 1>
{
    using Base = WymPatternSeqUnit<Pattern, WymSeqUnitBase::numSnapshots + 1>;

public:
    static constexpr int displayPattern = WymSeqUnitBase::numSnapshots;

protected:
    // The table's commands are restart and resync, after its pattern values.
    explicit WymCycleSeqUnit (const typename Base::FieldTable& table)
        : Base (table), restartCommand (table.numValues()), resyncCommand (table.numValues() + 1)
    {
        jassert (table.numCommands == 2);
    }

    // "restart" changed, before every record is asked for a new cycle.
    virtual void restartRequested() noexcept {}

    // The own snapshot's settings that decide the order (the table's rows
    // marked orderSetting), into the display copy.
    void followOwnSnapshot (int ownSnapshot) noexcept override
    {
        const auto& own = Base::patterns[static_cast<size_t> (ownSnapshot)];
        auto& display = Base::patterns[static_cast<size_t> (displayPattern)];
        for (const auto& row : Base::fieldTable)
            if (row.role == FieldRole::orderSetting)
                row.copy (own, display);
    }

    void handleCommand (int localIndex, float value) override
    {
        if (localIndex == restartCommand)
        {
            // Any value restarts.
            restartRequested();
            for (auto& pattern : Base::patterns)
                pattern.restartPending = true;
        }
        else if (localIndex == resyncCommand)
        {
            this->requestResync (value);
        }
    }

    int lastPattern = -1; // record the last advancing pick came from

private:
    const int restartCommand, resyncCommand; // their local indices
};

//==============================================================================
// The play-order state of a windowed cycle unit's pattern record: the restart
// request (set from the parameter thread) and what the picks keep on the
// audio thread. A record adds its own fields and may extend beginCycle().
struct WindowCyclePlayOrder
{
    static constexpr int numSteps = 16;

    RelaxedAtomic<bool> restartPending { false };

    std::array<bool, numSteps> available = filledArray<bool, numSteps> (true); // not yet played in this cycle
    bool runsBackward = false; // the cycle runs backwards (ping-pong phase, or back from a turn step)
    int holdRemaining = -1;   // clock steps (or repeats) the held step still lasts
    int heldStep = 0;
    float currentGate = 0.5f; // length in steps of the last note started

    // A new cycle (the running direction is kept).
    void beginCycle() noexcept
    {
        available.fill (true);
        holdRemaining = 0;
        restartPending = false;
    }
    void startForwards() noexcept { runsBackward = false; }
};

//==============================================================================
// A cycle unit whose steps play over a window (a start step and a size that
// the unit's start and size targets move) and may hold for several clock
// steps (M5816, Step16).
//
// The pattern record is a WindowCyclePlayOrder with `start` and `size`.
template <typename Pattern>
class WymWindowCycleSeqUnit : public WymCycleSeqUnit<Pattern>
{
    using Base = WymCycleSeqUnit<Pattern>;

public:
    using Base::displayPattern;
    using Base::numPatterns;

    // Forgets the pending notes without MIDI and begins a new cycle, forwards,
    // in every record.
    void resetPlayback() noexcept
    {
        this->dropPendingNotes();
        Base::lastPattern = -1;
        for (int i = 0; i < numPatterns; ++i)
        {
            resetPlayOrder (i);
            record (i).startForwards();
        }
    }

    // Begins a new cycle of one record (the running direction is kept).
    void resetPlayOrder (int patternIndex) noexcept { record (patternIndex).beginCycle(); }

    // The result of one clock step of a record over the window of `size`
    // steps from `start`: the step whose note plays now (or plays again), or
    // -1 when no note starts. `advance` is set for the record that plays (a
    // change of that record begins a new cycle) and clear for the display copy.
    int pickNextStep (int patternIndex, int start, int size, bool advance) noexcept
    {
        const int index = juce::jlimit (0, numPatterns - 1, patternIndex);
        return pickInWindow (index, record (index), pickWindow (start, size), advance);
    }

    void transportStopped() override { resetPlayback(); }

protected:
    WymWindowCycleSeqUnit (const typename Base::FieldTable& table, int startTargetId, int sizeTargetId)
        : Base (table), startTarget (startTargetId), sizeTarget (sizeTargetId)
    {
    }

    // The window of a pick: position i (0..size-1) is step (start + i) mod 16.
    struct PickWindow
    {
        int start, size;
        int step (int i) const noexcept { return (start + i) % WymSeqUnitBase::numSteps; }
    };

    static PickWindow pickWindow (int start, int size) noexcept
    {
        return { juce::jlimit (0, WymSeqUnitBase::numSteps - 1, start), juce::jlimit (0, WymSeqUnitBase::numSteps, size) };
    }

    // The unit's pick (pickNextStep) from record `index` over `window`.
    virtual int pickInWindow (int index, Pattern& pattern, PickWindow window, bool advance) noexcept = 0;

    Pattern& record (int patternIndex) noexcept
    {
        return Base::patterns[static_cast<size_t> (juce::jlimit (0, numPatterns - 1, patternIndex))];
    }

    // The start of a pick: a restart request, and for the advancing pick a
    // change of the played record, begin a new cycle. True on such a change.
    bool beginPick (int patternIndex, bool advance) noexcept
    {
        if (record (patternIndex).restartPending.get())
            resetPlayOrder (patternIndex);
        if (! advance || patternIndex == Base::lastPattern)
            return false;
        Base::lastPattern = patternIndex;
        resetPlayOrder (patternIndex);
        return true;
    }

    StepWindow windowAt (const StepRecords& records, const ModSignalView& mod, int offset) const noexcept override
    {
        // The window, moved and resized by modulation within the sixteen steps.
        const auto& pattern = Base::patterns[static_cast<size_t> (records.played)];
        return { 0, this->modulatedWindowValue (mod, startTarget, offset, pattern.start, 0, WymSeqUnitBase::numSteps - 1),
                 this->modulatedWindowValue (mod, sizeTarget, offset, pattern.size, 0, WymSeqUnitBase::numSteps) };
    }

    // A resync: a fresh cycle in every record, brought to the clock position
    // by the replayed picks.
    void restartForResync() noexcept override
    {
        for (int i = 0; i < numPatterns; ++i)
            resetPlayOrder (i);
    }

    int pickStep (const StepRecords& records, const StepWindow& window, int) noexcept override
    {
        return pickNextStep (records.played, window.start, window.size, true);
    }

    // A pick without a new note shows the held step.
    int pickShownStep (const StepRecords& records, int, int picked) noexcept override
    {
        if (! records.chained)
            return picked >= 0 ? picked : record (records.played).heldStep;
        auto& display = record (displayPattern);
        const int shown = pickNextStep (displayPattern, display.start, display.size, false);
        return shown >= 0 ? shown : display.heldStep;
    }

private:
    const int startTarget, sizeTarget;
};
