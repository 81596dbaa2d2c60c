/*
 * Fills the output MIDI buffer of an audio block with the notes of one of five sequencer units.
 * processEngineBlock reads the host position, passes on a new tempo and hands the block, whole or
 * in slices, to processSlice. There followTransport decides whether the slice runs; modulation is
 * rendered before the notes because the clock and the units read it, and then either runSteps or
 * the stop path plays. Notes that sound are kept in heldNotes, which releaseHeldNotes empties on
 * stop, mute and resync. Parameter changes arrive through a route from routeFor and are picked up
 * by later slices, with resyncPending carrying the request to realign to the next step start.
 */
#include "engine/Orvanta_MainEngine.h"

#include <cmath>

namespace
{
// Smallest reserve for both scratch buffers. prepareToPlay allows 16 bytes per sample, so this
// floor decides up to 1024 samples and longer blocks get more.
constexpr int mutedOutputBytes = 16384;

// Builds the status byte of a note-off from a channel counted from 1: channel 10 gives 0x89. The
// clamp keeps the low four bits in range, so channel 0 gives 0x80 and channel 20 gives 0x8F, and
// the byte stays a note-off.
juce::uint8 noteOffStatus (int channel) noexcept
{
    return static_cast<juce::uint8> (0x80 | juce::jlimit (0, 15, channel - 1));
}
} // namespace

Orvanta_MainEngine::Orvanta_MainEngine()
{
    // Must come before createSubProcessors, which passes sampleRate on to the clock and the units.
    // Both calls are virtual, but inside a constructor they run this class's own versions.
    initialiseEngine();
    createSubProcessors();
    mutedOutput.ensureSize (mutedOutputBytes);
    sliceOutput.ensureSize (mutedOutputBytes);
}

Orvanta_MainEngine::~Orvanta_MainEngine() = default;

void Orvanta_MainEngine::initialiseEngine()
{
    sampleRate = currentSampleRateOrDefault();
    inverseSampleRate = 1.0f / sampleRate;
    heldNotes.clear();
}

void Orvanta_MainEngine::createSubProcessors()
{
    modProcessor = std::make_unique<WymModSigGenProc>();
    // The processor keeps a pointer to a member, not to the host's play head, so
    // processEngineBlock can show it a different position for each slice. slicePlayHead is
    // declared before modProcessor and therefore outlives it.
    modProcessor->setPlayHead (&slicePlayHead);
    modProcessor->setAlignStartToBeat (alignStartToBeat.load());
    modSignals.setSize (numModSlots, minBlockBufferSize);
    modSignals.clear();
    modTargets.fill (ModTargetIds::none);
    clock.setSampleRate (sampleRate);
    for (auto* unit : units)
        unit->setSampleRate (sampleRate);
    // Until the first slice publishes something, the display shows step 0 and accepts it for
    // whichever engine is selected.
    publishedStep = Orvanta_ShownStep::pack (Orvanta_ShownStep::anyEngine, 0);
    display.getStepPositionValue() = 0;
}

void Orvanta_MainEngine::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // A rate of zero or less becomes 44100, because the rate is a divisor here and in
    // positionAfter.
    sampleRate = newSampleRate > 0.0 ? static_cast<float> (newSampleRate) : 44100.0f;
    inverseSampleRate = 1.0f / sampleRate;
    clock.setSampleRate (sampleRate);
    for (auto* unit : units)
        unit->setSampleRate (sampleRate);
    ensureBlockBuffers (newBlockSize);
    modProcessor->prepareToPlay (static_cast<double> (sampleRate), newBlockSize);
    // A block of 2048 samples reserves 32768 bytes; one of 512 would need 8192 and gets the
    // minimum of 16384. Reserving here keeps the audio thread from growing the buffers while it
    // adds events.
    const auto outputBytes = static_cast<size_t> (juce::jmax (mutedOutputBytes, newBlockSize * 16));
    mutedOutput.ensureSize (outputBytes);
    sliceOutput.ensureSize (outputBytes);
}

// Prepare time only: the audio thread never resizes the buffers, it slices
// blocks that are longer.
void Orvanta_MainEngine::ensureBlockBuffers (int numSamples)
{
    // The buffers grow and never shrink. After preparing for 256 samples they still hold the
    // initial 512, and that length, not the announced one, is the slice limit in
    // processEngineBlock.
    if (numSamples <= modSignals.getNumSamples())
        return;
    modSignals.setSize (numModSlots, numSamples, false, true, false);
    modSignals.clear();
}

//==============================================================================
void Orvanta_MainEngine::parameterChanged (const juce::String& id, float v)
{
    parameterChanged (routeFor (id), v);
}

// Makes three independent lookups: engine setting, unit parameter and modulation action. One ID
// can match more than one of them, and an ID that matches none gives a route that changes no
// setting and no unit.
Orvanta_MainEngine::ParameterRoute Orvanta_MainEngine::routeFor (const juce::String& id) const
{
    struct Named
    {
        const char* id;
        Setting setting;
    };
    static constexpr Named settings[] = {
        { "seqtype", Setting::seqType },           { "pattern_snapshot", Setting::patternSnapshot },
        { "global_goct", Setting::globalOctave },  { "global_transp", Setting::globalTranspose },
        { "global_swing", Setting::globalSwing },  { "global_root", Setting::globalRoot },
        { "global_scale", Setting::globalScale },  { "chainer_onoff", Setting::chainerOn },
        { "chainer_size", Setting::chainerSize },  { "chainer_speed", Setting::chainerSpeed },
        { "midi_mute", Setting::midiMute },        { "global_clock", Setting::globalClock },
        { "midiout_ch", Setting::midiOutChannel }, { "customscale_onoff", Setting::customScaleOn },
        { "roottransp_onoff", Setting::rootTranspose }, { "miditrig_onoff", Setting::triggerOn },
        { "miditrig_mode", Setting::triggerMode },
    };

    ParameterRoute route;
    for (const auto& named : settings)
        if (id == named.id)
            route.setting = named.setting;

    if (route.setting == Setting::none)
    {
        if (id.startsWith ("chainer_step"))
        {
            route.setting = Setting::chainerStep;
            // The IDs count steps from 1 and the chainer index from 0, so "chainer_step1" gives 0
            // and "chainer_step16" gives 15.
            route.settingIndex = id.getTrailingIntValue() - 1;
        }
        else if (const int button = WymRootScaleHandler::customScaleButtonIndex (id); button >= 0)
        {
            route.setting = Setting::customScaleButton;
            route.settingIndex = button;
        }
    }

    // The first unit in engine order that knows the ID gets it; the loop ends there, so a route
    // never names two units.
    for (int u = 0; u < numUnits && route.unit < 0; ++u)
    {
        if (const int local = units[static_cast<size_t> (u)]->localIndexOf (id); local >= 0)
        {
            route.unit = u;
            route.local = local;
        }
    }

    if (modProcessor != nullptr)
        route.modulation = modProcessor->actionFor (id);

    return route;
}

void Orvanta_MainEngine::parameterChanged (const ParameterRoute& route, float v)
{
    // Truncates toward zero, so 2.9 selects entry 2. Settings that need the fraction use v itself.
    const int whole = static_cast<int> (v);

    switch (route.setting)
    {
        case Setting::seqType:
            // Only a real change asks for a resync; sending the current type again leaves the
            // sounding notes alone.
            if (seqType.get() != whole)
                resyncPending = true;
            seqType = whole;
            break;
        case Setting::patternSnapshot:
            for (auto* unit : units)
                unit->setSnapshotIndex (v);
            break;
        case Setting::globalOctave:
            for (auto* unit : units)
                unit->setOctaveOffset (v);
            break;
        case Setting::globalTranspose:
            for (auto* unit : units)
                unit->setTransposeOffset (v);
            break;
        case Setting::globalSwing:       clock.setSwing (v); break;
        case Setting::globalRoot:        root = whole; break;
        case Setting::globalScale:       scale = whole; break;
        case Setting::chainerOn:         chainer.setEnabled (v); break;
        case Setting::chainerSize:       chainer.setSize (v); break;
        case Setting::chainerSpeed:      clock.setChainerSpeed (v); break;
        case Setting::chainerStep:       chainer.setStep (route.settingIndex, v); break;
        case Setting::midiMute:          midiMute = v > 0.0f; break;
        case Setting::globalClock:
            // The division goes to the clock, which places the steps, and to the units as well, so
            // both must be set together to agree on the step length.
            clock.setClockDivision (v);
            for (auto* unit : units)
                unit->setDivisionIndex (v);
            break;
        // The parameter counts channels from 0 and the engine from 1: value 0 becomes channel 1,
        // value 15 becomes channel 16, and larger values stay at 16.
        case Setting::midiOutChannel:    outputChannel = juce::jlimit (1, 16, whole + 1); break;
        case Setting::customScaleButton: rootScale.setCustomScaleButton (route.settingIndex, v > 0.0f); break;
        case Setting::customScaleOn:     rootScale.setCustomScaleOn (v > 0.0f); break;
        case Setting::rootTranspose:     rootScale.setRootTranspose (v); break;
        case Setting::triggerOn:         triggerModes.setEnabled (v > 0.0f); break;
        case Setting::triggerMode:       triggerModes.setMode (whole); break;
        case Setting::none:              break;
    }

    // Runs in addition to the switch, not instead of it, since a route can carry both a setting
    // and a unit parameter. A route without a unit has index -1, for which getUnit returns null.
    if (auto* unit = getUnit (route.unit))
        unit->setParameterAt (route.local, v);
    if (modProcessor != nullptr)
        modProcessor->applyAction (route.modulation, v);
}

void Orvanta_MainEngine::setSnapshotValue (int engineIndex, int snapshot, const juce::String& id, float value)
{
    if (auto* unit = getUnit (engineIndex))
        unit->setSnapshotParameter (snapshot, id, value);
}

// Does the same as the overload above without a string lookup: the route already holds the unit
// and its local index. A route without a unit is ignored.
void Orvanta_MainEngine::setSnapshotValue (int snapshot, const ParameterRoute& route, float value)
{
    if (auto* unit = getUnit (route.unit))
        unit->setSnapshotParameterAt (snapshot, route.local, value);
}

void Orvanta_MainEngine::setDisplayActive (bool active)
{
    display.setActive (active);
    modProcessor->setDisplayActive (active);
}

void Orvanta_MainEngine::setRandomSeed (juce::int64 seed)
{
    // Each source gets its own offset so that they do not all draw the same sequence. With seed
    // 100 the units take 100 to 104, the LFOs start at 110, the step generators at 120 and the
    // grid generators at 130.
    for (int u = 0; u < numUnits; ++u)
        units[static_cast<size_t> (u)]->setRandomSeed (seed + u);
    for (int g = 0; g < WymModSigGenProc::numGenerators; ++g)
    {
        modProcessor->getLfoUnit (g).setRandomSeed (seed + 10 + g);
        modProcessor->getStepUnit (g).setRandomSeed (seed + 20 + g);
        modProcessor->getGridUnit (g).setRandomSeed (seed + 30 + g);
    }
}

void Orvanta_MainEngine::setAlignStartToBeat()
{
    // Kept here for followTransport and passed to the modulation processor, so that both apply the
    // same start rule. Nothing in this class switches it off again.
    alignStartToBeat = true;
    modProcessor->setAlignStartToBeat();
}

void Orvanta_MainEngine::setEnginePlayHead (juce::AudioPlayHead* newPlayHead) noexcept
{
    enginePlayHead = newPlayHead;
}

// Callers depend on null for an index outside 0 to 4. An unknown engine type then plays no notes,
// while the clock, the triggers and the stop sequence carry on.
WymSeqUnitBase* Orvanta_MainEngine::getUnit (int engineIndex) noexcept
{
    return engineIndex >= 0 && engineIndex < numUnits ? units[static_cast<size_t> (engineIndex)] : nullptr;
}

const WymSeqUnitBase* Orvanta_MainEngine::getUnit (int engineIndex) const noexcept
{
    return engineIndex >= 0 && engineIndex < numUnits ? units[static_cast<size_t> (engineIndex)] : nullptr;
}

//==============================================================================
ModSignalView Orvanta_MainEngine::makeModulationView (int numSamples) const noexcept
{
    // The view points into modSignals and does not copy the samples, so it is valid only until the
    // buffer is resized. The targets are copied, which is why processSlice builds the view after
    // runModulation has written them.
    ModSignalView view;
    for (int i = 0; i < numModSlots; ++i)
    {
        view.channels[static_cast<size_t> (i)] = modSignals.getReadPointer (i);
        view.targets[static_cast<size_t> (i)] = modTargets[static_cast<size_t> (i)];
    }
    view.numSamples = numSamples;
    return view;
}

void Orvanta_MainEngine::runModulation (int numSamples) noexcept
{
    modProcessor->processModulation (modSignals, modTargets.data(), numSamples);
}

void Orvanta_MainEngine::emitModulationMidi (juce::MidiBuffer& out, bool running, int numSamples) noexcept
{
    modMidiOutput.emitModulationMidi (out, makeModulationView (numSamples), juce::jlimit (1, 16, outputChannel.get()),
                                      running, numSamples);
}

//==============================================================================
void Orvanta_MainEngine::releaseHeldNotes (juce::MidiBuffer& out, int offset) noexcept
{
    HeldNote held;
    while (heldNotes.pop (held))
    {
        // Uses the channel stored with the note, not the current output channel, so a note still
        // ends on its own channel after the setting has changed.
        const juce::uint8 bytes[] = { noteOffStatus (held.channel), static_cast<juce::uint8> (held.note & 0x7f), 0 };
        out.addEvent (bytes, 3, offset);
    }
    // Pending notes belong to the playback that has just ended; left in the units, they could
    // still act after the release.
    dropAllPendingNotes();
}

void Orvanta_MainEngine::dropAllPendingNotes() noexcept
{
    for (auto* unit : units)
        unit->dropPendingNotes();
}

void Orvanta_MainEngine::sendAllNotesOff (juce::MidiBuffer& out, int channel) noexcept
{
    // Sends a separate note-off for each of the 128 notes, so it also reaches receivers that
    // ignore the all-notes-off controller.
    for (int note = 0; note < 128; ++note)
    {
        const juce::uint8 bytes[] = { noteOffStatus (channel), static_cast<juce::uint8> (note), 0 };
        out.addEvent (bytes, 3, 0);
    }
}

//==============================================================================
void Orvanta_MainEngine::processEngineBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& out,
                                             int numSamples, TriggerPositionQueue& triggerPositions)
{
    out.clear();
    // An empty block still drops its triggers; otherwise they would be read as positions in the
    // next block.
    if (numSamples <= 0)
    {
        triggerPositions.clear();
        return;
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> hostPosition;
    if (enginePlayHead != nullptr)
        hostPosition = enginePlayHead->getPosition();
    followHostTempo (hostPosition);

    // At least 512, because the buffers start at that size and never shrink, so the slice loop
    // below always moves forward. With 512, a block of 1200 samples becomes slices at 0, 512 and
    // 1024 with lengths 512, 512 and 176.
    const int sliceLength = modSignals.getNumSamples();
    if (numSamples <= sliceLength)
    {
        slicePlayHead.position = hostPosition;
        processSlice (out, 0, numSamples, triggerPositions);
    }
    else
    {
        // Longer than announced: slices of the prepared size, each played
        // as a block of its own at its own host position.
        for (int start = 0; start < numSamples; start += sliceLength)
        {
            const int length = juce::jmin (sliceLength, numSamples - start);
            slicePlayHead.position = positionAfter (hostPosition, start);
            sliceOutput.clear();
            processSlice (sliceOutput, start, length, triggerPositions);
            // Events in the slice buffer count from the slice's first sample; adding start turns
            // them into block positions. An event at 10 in the slice starting at 512 lands at 522.
            out.addEvents (sliceOutput, 0, length, start);
        }
        sliceOutput.clear();
    }

    triggerPositions.clear();
}

void Orvanta_MainEngine::followHostTempo (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    if (! position.hasValue())
        return;
    if (const auto bpm = position->getBpm())
    {
        const auto newTempo = static_cast<float> (*bpm);
        // Zero, negative, infinite and NaN tempos are ignored and the last good tempo stays.
        // Comparing with the stored value spares the clock, the units and the modulation processor
        // an update in every block.
        if (newTempo > 0.0f && std::isfinite (newTempo) && newTempo != tempo)
        {
            tempo = newTempo;
            clock.setTempo (newTempo);
            for (auto* unit : units)
                unit->setTempo (newTempo);
            modProcessor->setTempo (newTempo);
        }
    }
}

juce::Optional<juce::AudioPlayHead::PositionInfo>
    Orvanta_MainEngine::positionAfter (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int samples) const noexcept
{
    if (! position.hasValue())
        return position;

    // Moves only the fields the host supplied; a missing one stays missing, so readers can still
    // tell that the host did not give it.
    auto info = *position;
    const auto seconds = static_cast<double> (samples) / static_cast<double> (sampleRate);
    if (const auto ppq = info.getPpqPosition())
    {
        const auto bpm = info.getBpm();
        // Falls back to the clock's tempo when the host gives none that is usable. At 120 BPM and
        // 48000 Hz, 512 samples last about 0.01067 seconds and move the position by about 0.0213
        // beats.
        const double beatsPerMinute = bpm.hasValue() && *bpm > 0.0 && std::isfinite (*bpm) ? *bpm : clock.getTempo();
        info.setPpqPosition (*ppq + seconds * beatsPerMinute / 60.0);
    }
    if (const auto time = info.getTimeInSamples())
        info.setTimeInSamples (*time + samples);
    if (const auto time = info.getTimeInSeconds())
        info.setTimeInSeconds (*time + seconds);
    return info;
}

bool Orvanta_MainEngine::followTransport (double& ppq) noexcept
{
    // Playing counts only together with a finite beat position; a host that plays without one is
    // treated as stopped.
    bool hostPlaying = false;
    ppq = 0.0;
    if (const auto& position = slicePlayHead.position; position.hasValue() && position->getIsPlaying())
    {
        if (const auto hostPpq = position->getPpqPosition(); hostPpq.hasValue() && std::isfinite (*hostPpq))
        {
            hostPlaying = true;
            ppq = *hostPpq;
        }
    }

    bool running = false;
    if (hostPlaying)
    {
        // Before position 0 neither the start nor the stop state changes. At -0.5 the slice does
        // not run, but a clock restart that is due stays due until the first slice at 0 or later.
        if (ppq >= 0.0)
        {
            if (resetClockOnPlay)
            {
                resetClockOnPlay = false;
                clock.restart();
            }

            if (! alignStartToBeat.load (std::memory_order_relaxed) || startAlignment.accept (ppq))
            {
                wasPlaying = true;
                // Renewed in every running slice, so runStopSequence always counts from the last
                // one that ran.
                stopCountdown = 2;
                running = true;
            }
        }
    }
    else
    {
        // Prepares the next start: the clock restarts, the start alignment begins afresh, and the
        // first step played resyncs its unit.
        triggerModes.hostStopped();
        resetClockOnPlay = true;
        startAlignment.hostStopped();
        resyncPending = true;
    }
    return running;
}

void Orvanta_MainEngine::processSlice (juce::MidiBuffer& out, int sliceStart, int numSamples, TriggerPositionQueue& triggerPositions)
{
    double ppq = 0.0;
    const bool running = followTransport (ppq);

    // Mute: the notes that sound now end at once; the block then plays into
    // a scratch buffer that is thrown away, so the units keep their place.
    const bool muted = midiMute.get();
    if (muted)
    {
        // Goes to the real output, not to the scratch buffer, because the receiver has to hear
        // these note-offs.
        releaseHeldNotes (out, 0);
        mutedOutput.clear();
    }
    juce::MidiBuffer& target = muted ? mutedOutput : out;

    runModulation (numSamples);
    const ModSignalView modulation = makeModulationView (numSamples);

    // Root and scale follow their parameters once per block.
    if (rootScale.getRoot() != root.get())
        rootScale.setRoot (root.get());
    if (rootScale.getScale() != scale.get())
        rootScale.setScale (scale.get());

    // An engine switch ends the notes of the previous unit and re-aligns the
    // new one at its first step start. The audio thread sees the switch
    // itself: the request flag that parameterChanged raises alongside the new
    // type may be taken by a step of the previous unit in a block that read
    // the type just before it changed.
    //
    // The unit switched in shows no step until its first step starts: the
    // step it stood on when it last ran is a step from before the switch (at
    // a slow division it would stay lit for seconds), and the previous
    // unit's step is not its own.
    const int activeType = seqType.get();
    if (activeType != lastActiveType)
    {
        // Must be set before publishStep, which packs lastActiveType as the engine the step
        // belongs to.
        lastActiveType = activeType;
        resyncPending = true;
        publishStep (-1);
    }
    WymSeqUnitBase* unit = getUnit (activeType);
    const int channel = juce::jlimit (1, 16, outputChannel.get());
    UnitBlock block { target, modulation, heldNotes, &rootScale, sampleClock, numSamples, channel };

    if (running)
    {
        runSteps (block, unit, ppq, triggerPositions, sliceStart);
    }
    else
    {
        const auto triggerSettings = triggerModes.getSettings();
        // Triggers are consumed while stopped too, so the trigger modes know about keys pressed or
        // released before playback starts.
        TriggerEvents::takeBefore (triggerPositions, sliceStart + numSamples,
                                   [&] (bool noteOn) { triggerModes.followWhileStopped (noteOn, triggerSettings); });
        chainer.patternForCounter (0);
        if (unit != nullptr)
            unit->stopBlock (block);
    }

    // Writes to the same target as the notes, so mute silences the modulation MIDI as well.
    emitModulationMidi (target, running, numSamples);

    if (! running)
        runStopSequence (target, channel);

    if (muted)
    {
        // Nothing of the muted block sounded.
        mutedOutput.clear();
        // The receiver never got the note-ons of the muted slice, so the notes are forgotten
        // without note-offs. Kept, they would be released later as if they had sounded.
        heldNotes.clear();
        dropAllPendingNotes();
    }

    // Advances whether or not the slice runs, so the sample time given to the units keeps
    // increasing across stops and mutes.
    sampleClock += numSamples;
}

// A slice that does not run: no step shows, the held notes end, and the
// second such slice after playback sends the all-notes-off.
void Orvanta_MainEngine::runStopSequence (juce::MidiBuffer& out, int channel) noexcept
{
    publishStep (-1);
    releaseHeldNotes (out, 0);
    // The countdown starts at 2: the first stopped slice lowers it to 1, the second to 0 and
    // sends. After that wasPlaying is false, so the count is not touched and nothing is sent again
    // until playback has run.
    if (wasPlaying && --stopCountdown <= 0)
    {
        wasPlaying = false;
        sendAllNotesOff (out, channel);
    }
}

//==============================================================================
void Orvanta_MainEngine::advanceUnitTo (UnitBlock& block, WymSeqUnitBase* unit, int sample) noexcept
{
    // The cursor never moves back, so asking twice for the same sample does nothing and no stretch
    // of the slice is played twice.
    if (sample <= cursor)
        return;
    if (unit != nullptr)
        unit->advance (block, cursor, sample);
    cursor = sample;
}

void Orvanta_MainEngine::playStep (UnitBlock& block, WymSeqUnitBase* unit, int offset, int number) noexcept
{
    if (offset == lastStepStart)
        return; // one step start per sample

    // The unit must finish everything due before this step first; otherwise its earlier events
    // would be produced after the resync or the new step had changed its state.
    advanceUnitTo (block, unit, offset);

    // Reading and clearing in one operation means a request from another thread is either taken
    // here or kept for the next step, never lost in between.
    if (resyncPending.exchange (false))
    {
        if (unit != nullptr)
            unit->engineResync();
        releaseHeldNotes (block.out, offset);
    }

    lastStepStart = offset;
    if (unit == nullptr)
        return;

    // A negative step number is played as step 0. A negative result means there is no step to
    // show, and the display keeps the last one.
    const int shown = unit->startStep (block, { offset, juce::jmax (0, number), blockChainPattern });
    if (shown >= 0)
        publishStep (shown);
}

void Orvanta_MainEngine::startTriggeredRun (UnitBlock& block, WymSeqUnitBase* unit, int offset) noexcept
{
    // Raised before playStep so that the step it starts resyncs the unit and releases the held
    // notes at the trigger's sample.
    resyncPending = true;
    const auto step = clock.startStepAt (offset);
    blockChainPattern = chainer.patternForCounter (step.chainCounter);
    playStep (block, unit, offset, step.number);
}

void Orvanta_MainEngine::stopTriggeredRun (UnitBlock& block, WymSeqUnitBase* unit, int offset) noexcept
{
    advanceUnitTo (block, unit, offset);
    // Shows the first step instead of -1, because the transport is still running and only the
    // triggered run has ended.
    publishStep (0);
    releaseHeldNotes (block.out, offset);
}

void Orvanta_MainEngine::handleTrigger (UnitBlock& block, WymSeqUnitBase* unit, const TriggerEvent& trigger, int mode) noexcept
{
    using Action = WymTriggerModeState::Action;
    // The trigger's sample counts from the slice start; adding blockStart gives a time that can be
    // compared across slices.
    const auto action = triggerModes.handle (trigger.noteOn, block.blockStart + trigger.sample, mode);
    switch (action.kind)
    {
        case Action::startRun: startTriggeredRun (block, unit, trigger.sample); break;
        case Action::stopRun:  stopTriggeredRun (block, unit, trigger.sample); break;
        case Action::playStep: playStep (block, unit, trigger.sample, action.stepNumber); break;
        case Action::none:     break;
    }
}

void Orvanta_MainEngine::runSteps (UnitBlock& block, WymSeqUnitBase* unit, double ppq, TriggerPositionQueue& triggers,
                                   int sliceStart) noexcept
{
    const int numSamples = block.numSamples;
    // Offsets count from the slice start, so both markers begin again here. With lastStepStart at
    // -1, a step at sample 0 is not mistaken for a repeat.
    cursor = 0;
    lastStepStart = -1;

    // Must come before getChainCounter, so the chain pattern is chosen from the clock's state for
    // this slice.
    clock.beginBlock (ppq, block.modulation, numSamples);
    blockChainPattern = chainer.patternForCounter (clock.getChainCounter());

    const auto triggerSettings = triggerModes.getSettings();
    // With triggering off, this slice's entries are removed first, so the loop below finds none
    // and the clock steps run undisturbed.
    if (! triggerSettings.enabled)
        TriggerEvents::takeBefore (triggers, sliceStart + numSamples, [] (bool) {});

    // Clock steps and trigger events in time order; at one sample the
    // trigger comes first (a step it starts there is not started again).
    for (int from = 0;;)
    {
        TriggerEvent trigger;
        const bool haveTrigger = TriggerEvents::peek (triggers, sliceStart, numSamples, trigger);

        WymMasterClock::Step clockStep;
        // The search stops at the next trigger. With clock steps at 40 and 100 and a trigger at
        // 100, step 40 plays, then the trigger is handled, and the step at 100 is looked at last.
        if (clock.nextStep (from, haveTrigger ? trigger.sample : numSamples, clockStep))
        {
            // The pattern follows the clock even when the trigger mode keeps the clock step
            // silent, so a step played by a trigger later in the slice uses the current pattern.
            blockChainPattern = chainer.patternForCounter (clockStep.chainCounter);
            if (triggerModes.clockPlays (triggerSettings))
                playStep (block, unit, clockStep.offset, clockStep.number);
            // Continues one sample later, or the same clock step would be found again without end.
            from = clockStep.offset + 1;
            continue;
        }

        if (! haveTrigger)
            break;
        // peek leaves the entry in the queue, so it has to be popped here for the loop to reach
        // the next trigger.
        std::int32_t taken = 0;
        triggers.pop (taken);
        handleTrigger (block, unit, trigger, triggerSettings.mode);
        // Without the +1 used for clock steps: a clock step at the trigger's sample still has to
        // be passed, and playStep ignores it if the trigger already started one there.
        from = trigger.sample;
    }

    // Plays the rest of the slice after the last step, such as notes that end before the next one.
    // In a slice without steps it covers the whole length.
    advanceUnitTo (block, unit, numSamples);
}
