// libFuzzer target: the reader of untrusted XML alone, checked against the
// framework's parser.
//
// For every input the reader accepts:
//   - the framework's parser, run on the same text (after a byte-order mark,
//     which it does not skip), terminates (the per-input timeout catches it
//     when not) and builds the same tree, once its attribute values are cut
//     to the reader's bound;
//   - what the plug-in writes of the tree, as a file and as a host chunk,
//     is byte for byte what the framework's writer makes of it, is accepted
//     again, reads back as the same tree and is written again byte for byte
//     the same (save, load, save).
// Inputs the reader refuses only need to be refused without a crash or hang.
#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "processor/WymStateChunk.h"
#include "processor/WymXmlFile.h"
#include "processor/WymXmlReader.h"
#include "processor/WymXmlWriter.h"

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

// Cuts every attribute value to the reader's bound, as the reader does.
void cutValues (juce::XmlElement& e)
{
    for (int i = 0; i < e.getNumAttributes(); ++i)
        if (e.getAttributeValue (i).length() > WymXmlReader::maxValueCharacters)
            e.setAttribute (e.getAttributeName (i), e.getAttributeValue (i).substring (0, WymXmlReader::maxValueCharacters));
    for (auto* child : e.getChildIterator())
        cutValues (*child);
}

// Written in a format, read and written again: the framework's bytes, the
// same tree, the same bytes.
void requireRoundTrip (const juce::XmlElement& document, const juce::XmlElement::TextFormat& format)
{
    const auto written = WymXmlWriter::toText (document, format);
    require (written == document.toString (format).toStdString());
    require (written.size() <= WymXmlReader::maxDocumentBytes);
    const auto again = WymXmlReader::read (written.data(), written.size());
    require (sameTree (again, document));
    require (WymXmlWriter::toText (*again, format) == written);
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

    auto parsed = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (size)));
    require (parsed != nullptr);
    cutValues (*parsed);
    require (parsed->isEquivalentTo (document.get(), false));

    requireRoundTrip (*document, WymXmlFile::textFormat());
    requireRoundTrip (*document, juce::XmlElement::TextFormat().singleLine());
    require (sameTree (WymXmlFile::parse (WymXmlFile::toText (*document)), *document));

    juce::MemoryBlock chunk, again;
    WymStateChunk::write (*document, chunk);
    const auto read = WymStateChunk::read (chunk.getData(), static_cast<int> (chunk.getSize()));
    require (sameTree (read, *document));
    WymStateChunk::write (*read, again);
    require (again == chunk);
    return 0;
}
