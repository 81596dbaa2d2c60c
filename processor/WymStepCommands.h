#pragma once

#include <juce_core/juce_core.h>

class WymParamBase;

// The step editing commands of the editor's buttons: shift the current
// engine's steps, randomise or reset groups of step rows. Message thread;
// every value is read and written through the parameter base, so each
// change is an ordinary, undoable parameter change.
class WymStepCommands
{
public:
    explicit WymStepCommands (WymParamBase& parameters);

    // Performs the command of an editor button by its component name
    // ("shiftStepValues_left", "rnd_acid_pitch", "rst_dark_all", ...).
    // Returns false when the name is no step editing command.
    bool performStepCommand (const juce::String& commandName);

    // Shifts the current engine's step rows one step inside its window.
    void shiftStepValues (bool right);
    void shiftAcidSteps (bool right);
    void shiftDarkSteps (bool right);
    void shiftM5816Steps (bool right);
    void shiftStep16Steps (bool right);

    // Randomise (reset = false) or reset one group of step rows of an engine.
    void randomiseOrResetAcid (bool reset, int group);
    void randomiseOrResetDark (bool reset, int group);
    void randomiseOrResetM5816 (bool reset, int group);
    void randomiseOrResetStep16 (bool reset, int group);
    void randomiseOrResetHexaPitch (bool reset);

    // The randomise commands draw from one generator, seeded once at
    // construction; tests seed it to get known sequences.
    void seedRandomForTesting (juce::int64 seed) { random.setSeed (seed); }

private:
    WymParamBase& parameters;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE (WymStepCommands)
};
