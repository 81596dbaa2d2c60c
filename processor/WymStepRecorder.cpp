#include "processor/WymStepRecorder.h"

#include "processor/WymParamBase.h"

namespace
{
constexpr int lowestRecordedNote = 24;
constexpr int highestRecordedNote = 84;
constexpr int numSteps = 16;

using PT = ParameterTable;
} // namespace

WymStepRecorder::WymStepRecorder (WymParamBase& p) : parameters (p)
{
    // MIDI notes 24..84 to normalised pitch and octave.
    for (int i = 0; i <= highestRecordedNote - lowestRecordedNote; ++i)
    {
        const int note = i + lowestRecordedNote;
        const int group = i < 48 ? i / 12 : 4;
        noteMap.set (note, { static_cast<float> (i % 12) * 0.08333333f, static_cast<float> (group) * 0.25f });
        darkNoteMap.set (note, static_cast<float> (i) * 0.01666666f);
    }
    noteMap.set (highestRecordedNote, { 1.0f, 1.0f });
}

void WymStepRecorder::recordStepNote (int note)
{
    if (note < lowestRecordedNote || note > highestRecordedNote)
        return;

    const int step = juce::jlimit (0, numSteps - 1, position.load());

    // The last step of an engine with a size parameter is its real size; the
    // position counts from step 1 whatever the engine's start.
    const auto lastStepOf = [this] (int sizeIndex)
    {
        return static_cast<int> (parameters.getParameterNormalised (sizeIndex) * 15.9999f);
    };

    const auto writePitchAndOctave = [this, note, step] (int pitchIndex, int octaveIndex)
    {
        const auto entry = noteMap[note];
        parameters.setParameterNormalised (pitchIndex + step, entry.pitch);
        parameters.setParameterNormalised (octaveIndex + step, entry.octave);
    };

    int lastStep = numSteps - 1;
    switch (parameters.getCurrentEngine())
    {
        case 0:
            lastStep = lastStepOf (PT::acidSizeIndex);
            writePitchAndOctave (PT::acidPitchStep1, PT::acidOctaveStep1);
            break;
        case 1:
            parameters.setParameterNormalised (PT::darkPitchStep1 + step, darkNoteMap[note]);
            break;
        case 2:
            lastStep = lastStepOf (PT::m5816SizeIndex);
            writePitchAndOctave (PT::m5816PitchStep1, PT::m5816OctaveStep1);
            break;
        case 3:
            lastStep = lastStepOf (PT::step16SizeIndex);
            writePitchAndOctave (PT::step16PitchStep1, PT::step16OctaveStep1);
            break;
        default:
            break; // Hexa has no steps to record into
    }

    int next = step + 1;
    if (next > lastStep)
        next = 0;

    // Stored here as well: switching on a flag that is already on does not
    // reach parameterValueChanged.
    position = next;
    parameters.setParameterNormalised (PT::stepRecBlock.first + next, 1.0f);
}
