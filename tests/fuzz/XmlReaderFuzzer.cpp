// libFuzzer target: the reader of untrusted XML alone, checked against the
// framework's parser.
//
// For every input the reader accepts:
//   - the framework's parser, run on the same text (after a byte-order mark,
//     which it does not skip), terminates (the per-input timeout catches it
//     when not) and builds the same tree;
//   - what the plug-in writes of the tree, as a file and as a host chunk,
//     is accepted again and reads back as the same tree.
// Inputs the reader refuses only need to be refused without a crash or hang.
#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "processor/WymStateChunk.h"
#include "processor/WymXmlFile.h"
#include "processor/WymXmlReader.h"

namespace
{
void require (bool condition)
{
    if (! condition)
        std::abort();
}

bool sameTree (const std::unique_ptr<juce::XmlElement>& a, const juce::XmlElement& b)
{
    return a != nullptr && a->isEquivalentTo (&b, false);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto document = WymXmlReader::read (data, size);
    if (document == nullptr)
        return 0;

    auto* text = reinterpret_cast<const char*> (data);
    if (size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }

    const auto parsed = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (size)));
    require (sameTree (parsed, *document));

    require (sameTree (WymXmlFile::parse (WymXmlFile::toText (*document)), *document));

    juce::MemoryBlock chunk;
    WymStateChunk::write (*document, chunk);
    require (sameTree (WymStateChunk::read (chunk.getData(), static_cast<int> (chunk.getSize())), *document));
    return 0;
}
