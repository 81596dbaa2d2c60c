#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Keeps every parameter's value a finite number, whatever a host sends.
//
// A host can set a parameter to NaN (setParameter) or give it a text that
// is no number ("nan" through effString2Parameter). The framework hands
// such a value to the parameter unchecked; the parameter would hold NaN,
// pass it to its listeners (and so to the engine) and write it into the
// next state document. A parameter set up here keeps the value it had
// instead, before anything sees the change: the framework then reports no
// change at all. (An infinite normalised value is clamped to 0..1 by the
// framework before the parameter sees it, like any value out of range, so
// +inf sets the top of the range and -inf the bottom.)
namespace WymFiniteParameter
{
// Makes the parameter keep its value when it is set to a value that is not
// a finite number: its range snaps such a value to the parameter's current
// value (finite values snap as before, to the interval and into the range).
// Call once, right after the parameter is created.
void keepFinite (juce::AudioParameterFloat& parameter);

// The real value of a parameter text from the host: a decimal number as
// WymXmlReader::readNumber reads it; any other text ("nan", "inf", words,
// trailing units) gives NaN, so the parameter keeps its value.
float realValueFromText (const juce::String& text);
} // namespace WymFiniteParameter
