#pragma once

// The indices of the plug-in's host-automatable parameters that code names:
// the blocks of the parameter space and the single parameters and step rows
// used outside the table. Free of the framework, so that tests that load the
// plug-in as a host does can name the indices too.
struct ParameterIndices
{
    static constexpr int numParameters = 594;

    // A block of consecutive indices, first to last.
    struct IndexBlock
    {
        int first, last;

        constexpr bool contains (int index) const noexcept { return index >= first && index <= last; }
        constexpr int size() const noexcept { return last - first + 1; }
    };

    // The blocks of the parameter space, and the engine selector and pattern
    // snapshot between them.
    static constexpr IndexBlock acidBlock { 1, 102 }, darkBlock { 103, 159 }, m5816Block { 160, 294 },
                                step16Block { 295, 365 }, hexaBlock { 366, 394 }, modGenBlock { 395, 488 },
                                modMatrixBlock { 489, 512 }, chainerBlock { 514, 532 }, midiSwitchBlock { 533, 536 },
                                stepRecBlock { 537, 552 }, globalBlock { 553, 577 }, modMatrix2Block { 578, 593 };
    static constexpr int seqTypeIndex = 0, patternSnapshotIndex = 513;
    // The engine blocks' bounds by name (the page tests read them).
    static constexpr int acidFirst = acidBlock.first, acidLast = acidBlock.last, darkFirst = darkBlock.first,
                         darkLast = darkBlock.last, m5816First = m5816Block.first, m5816Last = m5816Block.last,
                         step16First = step16Block.first, step16Last = step16Block.last,
                         hexaFirst = hexaBlock.first, hexaLast = hexaBlock.last;

    // Single parameters and the first index of step rows (16 steps each
    // unless said otherwise), named where code outside the table needs them.
    // Acid.
    static constexpr int acidPitchStep1 = 1, acidOctaveStep1 = 17, acidAccentStep1 = 33, acidSlideStep1 = 49,
                         acidOnOffStep1 = 65, acidLockStep1 = 81, acidStartIndex = 98, acidSizeIndex = 99,
                         acidGateIndex = 101;
    // Dark (the snapshot block ends before restart and resync).
    static constexpr int darkPitchStep1 = 103, darkButton1Step1 = 119, darkButton2Step1 = 135, darkKnobRangeIndex = 157,
                         darkRestartIndex = 158, darkResyncIndex = 159;
    // M5816.
    static constexpr int m5816PitchStep1 = 160, m5816OctaveStep1 = 176, m5816VelocityStep1 = 192,
                         m5816StepCountStep1 = 208, m5816GateActionStep1 = 224, m5816SlideStep1 = 240,
                         m5816SkipStep1 = 256, m5816LockStep1 = 272, m5816StartIndex = 289, m5816SizeIndex = 290,
                         m5816RestartIndex = 293, m5816ResyncIndex = 294;
    // Step16.
    static constexpr int step16PitchStep1 = 295, step16OctaveStep1 = 311, step16ActionStep1 = 327,
                         step16LockStep1 = 343, step16StartIndex = 359, step16SizeIndex = 360,
                         step16RestartIndex = 364, step16ResyncIndex = 365;
    // Hexa: seven pitches (steps 0..6).
    static constexpr int hexaPitchStep0 = 366, numHexaPitches = 7;
    // The on/off switches of the two modulation generators (host automation
    // only: the editor has no control for them).
    static constexpr int modOnOff1Index = 395, modOnOff2Index = 396;
    // The first slot of the modulation matrix (the other three follow, six
    // apart).
    static constexpr int modMatrix1SourceIndex = 489, modMatrix1TargetIndex = 490, modMatrix1TargetSeqIndex = 491,
                         modMatrix1TargetMidiIndex = 492, modMatrix1TargetCcIndex = 493, modMatrix1DepthIndex = 494;
    // MIDI switches and global settings.
    static constexpr int midiInputIndex = 533, midiMuteIndex = 534, midiLearnIndex = 535, midiStepRecIndex = 536;
    static constexpr int globalOctaveIndex = 553, globalTransposeIndex = 554, globalSwingIndex = 555,
                         globalRootIndex = 556, globalScaleIndex = 557, globalClockIndex = 558,
                         midiOutChannelIndex = 559, midiOutChannelLockIndex = 560, rootTransposeOnIndex = 561,
                         customScaleOnIndex = 562, scaleLockIndex = 563,
                         customScaleButtonFirst = 564, customScaleButtonLast = 575,
                         midiTrigOnIndex = 576, midiTrigModeIndex = 577;
};
