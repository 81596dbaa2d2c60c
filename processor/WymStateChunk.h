#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The host chunk around the state document: the framework's binary XML
// layout
//
//   offset 0      4 bytes   magic "VC2!" (56 43 32 21)
//   offset 4      4 bytes   L, 32-bit little-endian: length of the text
//   offset 8      L bytes   the document as UTF-8 text
//   offset 8 + L  1 byte    zero
//
// The reader trusts nothing in the data: it never reads outside the bytes it
// is given and returns null for anything that is not a chunk whose text
// WymXmlReader accepts.
namespace WymStateChunk
{
// Writes the chunk for a document: the text as WymXmlWriter writes it on a
// single line, beginning with the XML declaration (byte for byte the
// framework's copyXmlToBinary).
void write (const juce::XmlElement& document, juce::MemoryBlock& destination);

// The chunk around a document's text.
void writeText (const std::string& text, juce::MemoryBlock& destination);

// Decodes a chunk: the text is the min (L, size - 8) bytes from offset 8,
// so the zero byte after it may be missing (and whatever follows the text
// is not looked at). Null when size is below 9, the magic is wrong, L is 0
// or has its top bit set, or WymXmlReader refuses the text.
std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

// The text of a chunk (as read takes it), or an empty view when size is
// below 9, the magic is wrong, or L is 0 or has its top bit set. The text
// itself is not looked at.
std::string_view textOf (const void* data, int sizeInBytes);
} // namespace WymStateChunk
