#pragma once

// The limits of WymXmlReader, free of the framework (the VST2 host tests
// include them too). See WymXmlReader.h for what they bound.

#include <cstddef>

namespace WymXmlReader
{
// Largest document, in bytes (a state document is about 126 kB).
constexpr size_t maxDocumentBytes = 16 * 1024 * 1024;
// Deepest nesting of elements, the root being 1 (the state document is 3 deep).
constexpr int maxDepth = 8;
// Elements in one document (the state document has 66).
constexpr int maxElements = 1024;
// Attributes of one element (the state document's root has 596, a full
// MIDI-learn table at most 768).
constexpr int maxAttributesPerElement = 2048;
// Attributes in one document (the state document has 5252). Each distinct
// attribute name is interned by the framework, at a cost that grows with
// their number, so this stays modest.
constexpr int maxAttributes = 8192;
// Longest element or attribute name, in bytes.
constexpr int maxNameBytes = 128;
// Longest attribute value, in characters (Unicode code points): longer ones
// are cut to this length. It holds any preset name (a file name) and preset
// folder path; written back, such a value takes at most 160 kB.
constexpr int maxValueCharacters = 16384;
// Characters of all attribute values of one document together (after the
// cut): documents beyond it are refused. The state document holds about
// 100,000. Written back, the values of a document at this limit take at most
// 2.6 MB, and its names, tags and layout at most 2.6 MB more (every
// attribute and element at the limits above), so whatever is accepted is
// written in under a third of maxDocumentBytes.
constexpr int maxValueCharactersInDocument = 256 * 1024;
} // namespace WymXmlReader
