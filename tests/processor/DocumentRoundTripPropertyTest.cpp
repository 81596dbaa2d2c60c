// Whatever the reader accepts, the plug-in saves so that it loads again:
// for generated documents (values with the characters the writer expands
// most, values around the length bounds, layouts of every kind) the written
// document is accepted, reads back as the same tree, and is written again
// byte for byte. The same for state documents through the host chunk: save,
// load into another instance, save again gives the same bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "StateTestSupport.h"
#include "processor/WymStateChunk.h"
#include "processor/WymXmlFile.h"
#include "processor/WymXmlReader.h"
#include "processor/WymXmlWriter.h"

using namespace orvanta::test;

namespace
{
// Pieces of attribute values as they may stand in a document, between
// single quotes: the characters the writer expands most (a quote becomes
// &quot;, U+10FFFF &#1114111;), references (tab, LF and CR only stand in a
// value as references), plain text.
const char* const valuePieces[] = {
    "\"", "\"\"\"\"", "&quot;", "&#34;", "\xf4\x8f\xbf\xbf", "&#x10FFFF;", "&#1114111;", "&#9;", "&#10;", "&#13;",
    "&amp;", "&lt;", "&gt;", ">", "&apos;", "^", "`", "\x7f", "\xc3\xa9", "\xe2\x82\xac", "\xef\xbf\xbd", "&#xFFFD;",
    "a", "Preset 1", " ", "0.5", "1e309", "-", "\\", "/home/user/Tarnwick/Orvanta",
};

class DocumentGenerator
{
public:
    explicit DocumentGenerator (unsigned seed) : random (seed) {}

    int below (int n) { return std::uniform_int_distribution<int> (0, n - 1) (random); }
    bool chance (int percent) { return below (100) < percent; }

    // A value of about the given number of pieces.
    std::string value (int pieces)
    {
        std::string out;
        for (int i = 0; i < pieces; ++i)
            out += valuePieces[below (static_cast<int> (std::size (valuePieces)))];
        return out;
    }

    // A value length: mostly short, sometimes around the reader's bound.
    int valueLength()
    {
        switch (below (10))
        {
            case 0: return WymXmlReader::maxValueCharacters - 2 + below (4);
            case 1: return below (WymXmlReader::maxValueCharacters / 4);
            default: return below (12);
        }
    }

    std::string attribute (int index)
    {
        const auto v = value (valueLength());
        return (chance (80) ? " " : "\r\n\t") + std::string ("a") + std::to_string (index) + (chance (90) ? "=" : " = ") + "'" + v + "'";
    }

    std::string whiteSpaceOrComment()
    {
        switch (below (4))
        {
            case 0: return "";
            case 1: return "\r\n  ";
            case 2: return "<!-- note -->";
            default: return "\n\t";
        }
    }

    std::string element (int depth, int& elements)
    {
        ++elements;
        std::string out = "<e" + std::to_string (depth);
        const int numAttributes = below (6);
        for (int a = 0; a < numAttributes; ++a)
            out += attribute (a);

        const int numChildren = depth < 4 ? below (4) : 0;
        if (numChildren == 0 && chance (70))
            return out + (chance (50) ? "/>" : " />");

        out += ">";
        for (int c = 0; c < numChildren; ++c)
            out += whiteSpaceOrComment() + element (depth + 1, elements);
        return out + whiteSpaceOrComment() + "</e" + std::to_string (depth) + ">";
    }

    std::string document()
    {
        int elements = 0;
        std::string out = chance (50) ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "";
        out += whiteSpaceOrComment() + element (1, elements) + whiteSpaceOrComment();
        return chance (10) ? "\xef\xbb\xbf" + out : out;
    }

    std::mt19937 random;
};

// Saved, loaded and saved again in a format: the same tree, the same bytes,
// and the framework's layout.
void expectRoundTrip (const juce::XmlElement& document, const juce::XmlElement::TextFormat& format)
{
    const auto written = WymXmlWriter::toText (document, format);
    ASSERT_EQ (written, document.toString (format).toStdString());
    ASSERT_LE (written.size(), WymXmlReader::maxDocumentBytes);

    WymXmlReader::Refusal refusal;
    const auto again = WymXmlReader::read (written.data(), written.size(), &refusal);
    ASSERT_NE (again, nullptr) << refusal.reason << " at " << refusal.offset;
    ASSERT_TRUE (again->isEquivalentTo (&document, false));
    ASSERT_EQ (WymXmlWriter::toText (*again, format), written);
}
} // namespace

TEST (DocumentRoundTripProperty, WhatTheReaderAcceptsIsSavedAndLoadsBackTheSame)
{
    DocumentGenerator generator (20240611);
    int accepted = 0;

    for (int k = 0; k < 300; ++k)
    {
        const auto text = generator.document();
        const auto document = WymXmlReader::read (text.data(), text.size());
        if (document == nullptr)
            continue;
        ++accepted;

        SCOPED_TRACE ("document " + std::to_string (k));
        expectRoundTrip (*document, WymXmlFile::textFormat());
        expectRoundTrip (*document, juce::XmlElement::TextFormat().singleLine());

        juce::MemoryBlock chunk, again;
        WymStateChunk::write (*document, chunk);
        const auto read = WymStateChunk::read (chunk.getData(), static_cast<int> (chunk.getSize()));
        ASSERT_NE (read, nullptr);
        WymStateChunk::write (*read, again);
        ASSERT_TRUE (again == chunk);
        if (HasFatalFailure())
            return;
    }

    // The generator makes mostly accepted documents; the rest are beyond
    // the bounds in all.
    EXPECT_GT (accepted, 225);
}

//==============================================================================
// State documents through the host chunk.
namespace
{
// The saved text with the preset name and some parameter values replaced,
// and attributes added.
std::string varied (const std::string& saved, DocumentGenerator& generator)
{
    auto text = saved;

    const auto nameStart = text.find ("presetName=\"") + 11;
    const auto nameEnd = text.find ('"', nameStart + 1);
    text.replace (nameStart, nameEnd - nameStart + 1, "'" + generator.value (generator.valueLength()) + "'");

    // Numbers in other forms, and some that are no numbers (the default).
    static const char* const numbers[] = { "0.5", " 0.25 ", "5e-1", "1e309", "-1e309", "0.5e-4294967296", "nan", "",
                                           "0.3x", "+1", ".75", "0.99999999999999999999999" };
    for (const char* id : { "acid_gate", "dark_velo", "global_swing", "m5816_gate", "mod_lfo1_rate" })
    {
        const auto at = text.find (std::string (" ") + id + "=\"");
        if (at == std::string::npos || generator.chance (50))
            continue;
        const auto start = at + std::string (id).size() + 3;
        text.replace (start, text.find ('"', start) - start, numbers[generator.below (static_cast<int> (std::size (numbers)))]);
    }

    // Extra free text, kept nowhere.
    text.insert (text.find ("<ORVANTA") + 8, " later_note='" + generator.value (generator.valueLength()) + "'");
    return text;
}
} // namespace

TEST (DocumentRoundTripProperty, StateDocumentsAreSavedSoThatTheyLoadAgainTheSame)
{
    OrvantaAudioProcessor source, first, second;
    juce::Random random (31);
    randomiseEverything (source, random);
    source.setParameterNormalised (ParameterTable::midiOutChannelLockIndex, 0.0f);
    source.setParameterNormalised (ParameterTable::scaleLockIndex, 0.0f);
    const auto saved = textOf (chunkOf (source));

    DocumentGenerator generator (77);
    for (int k = 0; k < 40; ++k)
    {
        SCOPED_TRACE ("document " + std::to_string (k));
        const auto chunk = chunkAround (varied (saved, generator));
        ASSERT_TRUE (OrvantaAudioProcessor::isStateDocument (WymStateChunk::read (chunk.data(), static_cast<int> (chunk.size())).get()));

        restoreChunk (first, chunk);
        const auto written = chunkOf (first);
        ASSERT_TRUE (OrvantaAudioProcessor::isStateDocument (WymStateChunk::read (written.data(), static_cast<int> (written.size())).get()));

        restoreChunk (second, written);
        ASSERT_TRUE (chunkOf (second) == written) << "saved again, the state differs";
        ASSERT_EQ (allValues (second), allValues (first));
        ASSERT_EQ (second.presetNameValue.toString(), first.presetNameValue.toString());
    }
}
