// Step recording of the parameter base: one incoming note is written into
// the current step of the current engine, and the step-record position moves
// on, wrapping after the engine's last step.
#include "processor/WymParamBase.h"

namespace
{
constexpr int lowestRecordedNote = 24;
constexpr int highestRecordedNote = 84;
constexpr int numSteps = 16;

constexpr int acidSize = ParameterTable::acidSizeIndex, m5816Size = ParameterTable::m5816SizeIndex,
              step16Size = ParameterTable::step16SizeIndex;
constexpr int acidPitch = ParameterTable::acidPitchStep1, acidOctave = ParameterTable::acidOctaveStep1;
constexpr int darkPitch = ParameterTable::darkPitchStep1;
constexpr int m5816Pitch = ParameterTable::m5816PitchStep1, m5816Octave = ParameterTable::m5816OctaveStep1;
constexpr int step16Pitch = ParameterTable::step16PitchStep1, step16Octave = ParameterTable::step16OctaveStep1;
} // namespace

void WymParamBase::recordStepNote (int note)
{
    if (note < lowestRecordedNote || note > highestRecordedNote)
        return;

    const int position = juce::jlimit (0, numSteps - 1, stepRecordPosition.load());

    // The last step of an engine with a size parameter is its real size; the
    // position counts from step 1 whatever the engine's start.
    const auto lastStepOf = [this] (int sizeIndex)
    {
        return static_cast<int> (getParameterNormalised (sizeIndex) * 15.9999f);
    };

    const auto writePitchAndOctave = [this, note, position] (int pitchIndex, int octaveIndex)
    {
        const auto entry = stepRecordNoteMap[note];
        setParameterNormalised (pitchIndex + position, entry.pitch);
        setParameterNormalised (octaveIndex + position, entry.octave);
    };

    int lastStep = numSteps - 1;
    switch (currentEngine.load())
    {
        case 0:
            lastStep = lastStepOf (acidSize);
            writePitchAndOctave (acidPitch, acidOctave);
            break;
        case 1:
            setParameterNormalised (darkPitch + position, darkStepRecordNoteMap[note]);
            break;
        case 2:
            lastStep = lastStepOf (m5816Size);
            writePitchAndOctave (m5816Pitch, m5816Octave);
            break;
        case 3:
            lastStep = lastStepOf (step16Size);
            writePitchAndOctave (step16Pitch, step16Octave);
            break;
        default:
            break; // Hexa has no steps to record into
    }

    int next = position + 1;
    if (next > lastStep)
        next = 0;

    // Stored here as well: switching on a flag that is already on does not
    // reach parameterChanged.
    stepRecordPosition = next;
    setParameterNormalised (ParameterTable::stepRecFirst + next, 1.0f);
}
