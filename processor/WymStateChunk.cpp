/*
 * Wraps a document's text in an eight-byte header and a closing zero, and unwraps it again.
 * Reading checks the header in textOf before the XML reader sees the text, so a bad header and a
 * refused document both end as null. The view that textOf returns points into the caller's bytes
 * and is valid only as long as they are.
 */
#include "processor/WymStateChunk.h"
#include "processor/WymXmlReader.h"
#include "processor/WymXmlWriter.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr unsigned char chunkMagic[4] = { 0x56, 0x43, 0x32, 0x21 }; // "VC2!"
constexpr size_t chunkHeaderSize = 8;

using Bytes = const unsigned char*;
} // namespace

namespace WymStateChunk
{
void writeText (const std::string& text, juce::MemoryBlock& destination)
{
    const auto length = static_cast<std::uint32_t> (text.size());
    destination.setSize (chunkHeaderSize + text.size() + 1);
    auto* bytes = static_cast<unsigned char*> (destination.getData());

    std::memcpy (bytes, chunkMagic, sizeof (chunkMagic));
    // Lowest byte first, whatever the machine's own order: length 300 (0x12c) is written as 2c 01
    // 00 00.
    for (int k = 0; k < 4; ++k)
        bytes[4 + k] = static_cast<unsigned char> ((length >> (8 * k)) & 0xff);
    std::memcpy (bytes + chunkHeaderSize, text.data(), text.size());
    bytes[chunkHeaderSize + text.size()] = 0;
}

void write (const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    writeText (WymXmlWriter::toText (document, juce::XmlElement::TextFormat().singleLine()), destination);
}

std::string_view textOf (const void* data, int sizeInBytes)
{
    // Nine bytes are the header and one byte of text. A negative size also ends here, before the
    // cast below would make it huge.
    if (data == nullptr || sizeInBytes < 9)
        return {};

    const auto size = static_cast<size_t> (sizeInBytes);
    const auto* bytes = static_cast<Bytes> (data);

    if (std::memcmp (bytes, chunkMagic, sizeof (chunkMagic)) != 0)
        return {};

    // Each byte is widened to unsigned before its shift; as a promoted int, a high fourth byte
    // would run into the sign bit.
    const auto length = static_cast<std::uint32_t> (bytes[4])
                      | (static_cast<std::uint32_t> (bytes[5]) << 8)
                      | (static_cast<std::uint32_t> (bytes[6]) << 16)
                      | (static_cast<std::uint32_t> (bytes[7]) << 24);

    if (length == 0 || (length & 0x80000000u) != 0)
        return {};

    // The text ends where L says, or earlier where the data ends.
    return { reinterpret_cast<const char*> (bytes + chunkHeaderSize),
             std::min (static_cast<size_t> (length), size - chunkHeaderSize) };
}

std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes)
{
    const auto text = textOf (data, sizeInBytes);
    if (text.empty())
        return {};
    return WymXmlReader::read (text.data(), text.size());
}
} // namespace WymStateChunk
