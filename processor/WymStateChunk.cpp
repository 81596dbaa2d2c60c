#include "processor/WymStateChunk.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

namespace
{
constexpr unsigned char chunkMagic[4] = { 0x56, 0x43, 0x32, 0x21 }; // "VC2!"
constexpr size_t chunkHeaderSize = 8;

using Bytes = const unsigned char*;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no zero byte.
bool isValidUtf8WithoutZero (Bytes p, size_t n)
{
    size_t i = 0;
    while (i < n)
    {
        const unsigned c = p[i];

        if (c == 0)
            return false;

        if (c < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        unsigned codePoint = 0, minimum = 0;

        if ((c & 0xe0) == 0xc0)      { extra = 1; codePoint = c & 0x1f; minimum = 0x80; }
        else if ((c & 0xf0) == 0xe0) { extra = 2; codePoint = c & 0x0f; minimum = 0x800; }
        else if ((c & 0xf8) == 0xf0) { extra = 3; codePoint = c & 0x07; minimum = 0x10000; }
        else
            return false;

        if (n - i <= extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const unsigned next = p[i + k];
            if ((next & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3f);
        }

        if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += extra + 1;
    }
    return true;
}

bool startsWith (Bytes p, size_t n, size_t at, const char* text)
{
    const auto len = std::strlen (text);
    return n - at >= len && std::memcmp (p + at, text, len) == 0;
}

// Position of text at or after from, or n when it does not occur.
size_t find (Bytes p, size_t n, size_t from, const char* text)
{
    const auto len = std::strlen (text);
    for (size_t i = from; i + len <= n; ++i)
        if (std::memcmp (p + i, text, len) == 0)
            return i;
    return n;
}

// A light look at the markup before the framework's recursive parser gets
// it: refuses document type and other declarations, unterminated markup and
// nesting deeper than the limit. Comments, CDATA and processing instructions
// are skipped; quoted attribute values may hold any character.
bool hasAcceptableStructure (Bytes p, size_t n)
{
    int depth = 0;
    size_t i = 0;

    while (i < n)
    {
        if (p[i] != '<')
        {
            ++i;
            continue;
        }

        size_t end = n;
        if (startsWith (p, n, i, "<!--"))
        {
            end = find (p, n, i + 4, "-->");
            if (end == n) return false;
            i = end + 3;
        }
        else if (startsWith (p, n, i, "<![CDATA["))
        {
            end = find (p, n, i + 9, "]]>");
            if (end == n) return false;
            i = end + 3;
        }
        else if (startsWith (p, n, i, "<!"))
        {
            return false;
        }
        else if (startsWith (p, n, i, "<?"))
        {
            end = find (p, n, i + 2, "?>");
            if (end == n) return false;
            i = end + 2;
        }
        else if (startsWith (p, n, i, "</"))
        {
            end = find (p, n, i + 2, ">");
            if (end == n) return false;
            depth = juce::jmax (0, depth - 1);
            i = end + 1;
        }
        else
        {
            unsigned char quote = 0;
            size_t j = i + 1;
            for (; j < n; ++j)
            {
                const auto c = p[j];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
            }

            if (j == n)
                return false;

            if (p[j - 1] != '/' && ++depth > WymStateChunk::maxElementDepth)
                return false;

            i = j + 1;
        }
    }

    return true;
}
} // namespace

namespace WymStateChunk
{
void write (const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    juce::AudioProcessor::copyXmlToBinary (document, destination);
}

std::unique_ptr<juce::XmlElement> parseDocument (const char* utf8, size_t numBytes)
{
    const auto* bytes = reinterpret_cast<Bytes> (utf8);

    if (utf8 == nullptr || numBytes == 0
        || numBytes > static_cast<size_t> (std::numeric_limits<int>::max())
        || ! isValidUtf8WithoutZero (bytes, numBytes)
        || ! hasAcceptableStructure (bytes, numBytes))
        return {};

    return juce::XmlDocument::parse (juce::String::fromUTF8 (utf8, static_cast<int> (numBytes)));
}

std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    return parseDocument (utf8, std::strlen (utf8));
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

    return parseDocument (reinterpret_cast<const char*> (bytes + chunkHeaderSize), length);
}
} // namespace WymStateChunk
