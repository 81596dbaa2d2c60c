#pragma once

#include <juce_core/juce_core.h>

#include <string>

// The one writer of the plug-in's XML: host chunks, presets, the settings
// file and the MIDI-learn table. Its documents are elements with attributes
// and child elements (no text nodes), which it writes exactly as the
// framework's XmlElement::writeTo lays them out, so the bytes of every
// document the plug-in wrote before stay the same.
//
// It writes nothing that WymXmlReader refuses or changes: every attribute
// value goes through appendAttributeValue, which keeps at most
// WymXmlReader::maxValueCharacters characters and replaces characters XML
// cannot carry (control characters other than tab, LF and CR, U+FFFE,
// U+FFFF, surrogates and numbers beyond U+10FFFF, which a text taken from a
// file name can hold) by U+FFFD. So a value written and read back is the
// value written, and whatever the reader accepted is written back in at most
// 10 bytes per character.
namespace WymXmlWriter
{
// Appends the value as it stands between the quotes of an attribute:
// letters, digits, blanks and the framework's other plain punctuation as
// they are; "&", "\"", "<" and ">" as &amp; &quot; &lt; &gt;; every other
// character as a decimal reference (&#10; &#233; ...).
void appendAttributeValue (std::string& destination, const juce::String& value);

// The same, as a string.
std::string attributeValue (const juce::String& value);

// Appends a number as the framework writes a double attribute
// (XmlElement::setAttribute): whole numbers with one decimal ("0.0", "1.0"),
// others with a number of decimals chosen by magnitude (16 for 0.1 up to 1,
// 17 below, 15 from 1 to 10, ...) without trailing zeros, and magnitudes at
// or below 0.00001 or from 1000000 on in scientific form. The same text,
// without building a framework string for it.
void appendNumber (std::string& destination, double number);

// The element as a document in the given format (the header options, the
// new-line characters or none for a single line, the line-wrap length of
// the attributes). Text nodes are not written.
std::string toText (const juce::XmlElement& element, const juce::XmlElement::TextFormat& format);
} // namespace WymXmlWriter
