#include "processor/WymStateChunk.h"
#include "processor/WymXmlReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

namespace
{
constexpr unsigned char chunkMagic[4] = { 0x56, 0x43, 0x32, 0x21 }; // "VC2!"
constexpr size_t chunkHeaderSize = 8;

using Bytes = const unsigned char*;
} // namespace

namespace WymStateChunk
{
void write (const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    juce::AudioProcessor::copyXmlToBinary (document, destination);
}

std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9)
        return {};

    const auto size = static_cast<size_t> (sizeInBytes);
    const auto* bytes = static_cast<Bytes> (data);

    if (std::memcmp (bytes, chunkMagic, sizeof (chunkMagic)) != 0)
        return {};

    const auto length = static_cast<std::uint32_t> (bytes[4])
                      | (static_cast<std::uint32_t> (bytes[5]) << 8)
                      | (static_cast<std::uint32_t> (bytes[6]) << 16)
                      | (static_cast<std::uint32_t> (bytes[7]) << 24);

    if (length == 0 || (length & 0x80000000u) != 0)
        return {};

    // The text and its terminating zero must both lie inside the data.
    if (size - chunkHeaderSize < static_cast<size_t> (length) + 1)
        return {};

    if (bytes[chunkHeaderSize + length] != 0)
        return {};

    return WymXmlReader::read (bytes + chunkHeaderSize, length);
}
} // namespace WymStateChunk
