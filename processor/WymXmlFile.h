#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one place where the plug-in's XML files (settings, MIDI-learn table,
// presets) are formatted, read and written.
namespace WymXmlFile
{
// XML declaration (UTF-8) first, "\r\n" line ends, line-wrap length 60.
juce::XmlElement::TextFormat textFormat();

// The element as the text that goes into a file.
juce::String toText (const juce::XmlElement& element);

// A new name for the temporary file of a write to target: in the same
// folder, hidden where a leading dot hides a file, and ending in ".tmp", so
// that it never carries the target's extension.
juce::File temporaryFileFor (const juce::File& target);

// Replaces the target's content without ever leaving a half-written file:
// the data goes into a temporary file in the target's folder, which is then
// renamed over the target. On failure the old file stays as it was, no
// temporary file is left behind, and the result is false.
bool replaceFileAtomically (const juce::File& target, const void* data, size_t numBytes);

// Writes the element as an XML document (see textFormat) through
// replaceFileAtomically.
bool write (const juce::XmlElement& element, const juce::File& target);

// Parses a document from its text (no file is read; references to other
// files are never followed). Null when the text is empty, not XML, not a
// complete document, or (when requiredTag is given) has a different root tag.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::StringRef requiredTag = {});

// Parses the file. Null when the file is missing, empty, not XML, or (when
// requiredTag is given) has a different root tag.
std::unique_ptr<juce::XmlElement> read (const juce::File& source, juce::StringRef requiredTag = {});
} // namespace WymXmlFile
