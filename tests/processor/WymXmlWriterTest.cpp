// The writer of the plug-in's XML: byte for byte the framework's layout for
// every document the plug-in writes, and never anything the reader refuses
// or changes. The reader's bounds on free text and its number reader.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "StateTestSupport.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymStateChunk.h"
#include "processor/WymXmlFile.h"
#include "processor/WymXmlReader.h"
#include "processor/WymXmlWriter.h"

namespace
{
// The length goes along with the pointer, so the reader is given the exact bytes and needs no
// terminator. A null refusal means the caller only wants to know whether a document came back.
std::unique_ptr<juce::XmlElement> readText (const std::string& text, WymXmlReader::Refusal* refusal = nullptr)
{
    return WymXmlReader::read (text.data(), text.size(), refusal);
}

// Builds the string from raw code points, so a test can name characters that a source literal
// cannot hold, such as lone surrogates or values past 0x10ffff.
juce::String fromCodePoints (std::initializer_list<juce::juce_wchar> codePoints)
{
    std::vector<juce::juce_wchar> text (codePoints);
    // The UTF-32 pointer carries no length and is read up to a zero. Without this one the read
    // would run past the vector, and a zero within the list would end the text there.
    text.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (text.data())));
}

// Every character the framework writes in its own way, in and around ASCII.
juce::String everyKindOfCharacter()
{
    juce::String text;
    // Of the characters below 0x20 only tab, line feed and carriage return are legal in XML 1.0.
    // The others would be replaced on writing, and the comparison with the framework would fail.
    for (juce::juce_wchar c = 0x09; c < 0x80; ++c)
        if (c >= 0x20 || c == 0x09 || c == 0x0a || c == 0x0d)
            text += juce::String::charToString (c);
    // Most of these sit at the edges of an encoding: 0x7ff and 0x800 are the last two-byte and
    // first three-byte characters in UTF-8, 0xd7ff and 0xe000 enclose the surrogates, and 0x10000
    // and 0x10ffff are the first and last of four bytes.
    return text + fromCodePoints ({ 0x80, 0xe9, 0x7ff, 0x800, 0x20ac, 0xd7ff, 0xe000, 0xfffd, 0x10000, 0x1f3b9, 0x10ffff });
}

std::unique_ptr<juce::XmlElement> stateDocument()
{
    OrvantaAudioProcessor processor;
    // The fixed seed gives the same parameter values on every run, so a layout difference can be
    // reproduced.
    juce::Random random (17);
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (i != ParameterTable::patternSnapshotIndex)
            processor.setParameterNormalised (i, random.nextFloat());
    // The name mixes a three-byte character, XML's markup characters and 0x7f, so the state
    // document also exercises escaping and not just numbers.
    processor.presetNameValue = juce::String::fromUTF8 ("Bass \xe2\x99\xaf <1> & \"2\" ^`\x7f");
    return std::make_unique<juce::XmlElement> (processor.createStateXml());
}

// Holds a function instead of a finished document, so that the processor or settings are created
// inside the running test and not while the table is initialised at program start.
struct WrittenDocument
{
    const char* name;
    std::function<std::unique_ptr<juce::XmlElement>()> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would show the parameter as raw bytes.
void PrintTo (const WrittenDocument& c, std::ostream* os) { *os << c.name; }

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
const WrittenDocument writtenDocuments[] = {
    { "StateDocument", stateDocument },
    { "SettingsFile", []
      {
          // As the processor writes it on a first start.
          PluginSettingState settings;
          // Has to come before the parse below, which takes the document from the file on disk and
          // not from this object.
          settings.loadSettings();
          return juce::parseXML (PluginSettingState::getSettingsFolder().getChildFile ("Orvanta.settings"));
      } },
    { "MidiLearnTable", []
      {
          auto e = std::make_unique<juce::XmlElement> ("ORVANTA_MIDITABLE");
          e->setAttribute ("acid_velo", 20);
          e->setAttribute ("global_swing", 74);
          return e;
      } },
    { "EmptyRoot", [] { return std::make_unique<juce::XmlElement> ("ORVANTA_MIDITABLE"); } },
    { "EveryKindOfCharacter", []
      {
          auto e = std::make_unique<juce::XmlElement> ("ORVANTA");
          e->setAttribute ("presetName", everyKindOfCharacter());
          e->setAttribute ("presetLocation", "/home/someone/Documents/Tarnwick/Orvanta");
          return e;
      } },
    { "NestedWithWrappedAttributes", []
      {
          auto e = std::make_unique<juce::XmlElement> ("A");
          // A borrowed pointer that walks down the tree; the root in e owns every element it
          // reaches.
          auto* inner = e.get();
          for (int depth = 0; depth < 6; ++depth)
          {
              // The values grow from empty at k = 0 to 56 repeats, 112 characters, at k = 8. Each
              // quote is written as the six bytes of &quot;, so line lengths before and after
              // escaping differ widely, and the wrapping has to agree with the framework on which
              // it counts.
              for (int k = 0; k < 9; ++k)
                  inner->setAttribute ("attribute_" + juce::String (k), juce::String::repeatedString ("x\"", k * 7));
              // An empty element comes before the nested one on each level, so self-closing tags
              // and open tags follow each other at every indentation.
              inner->createNewChildElement ("empty_" + juce::String (depth));
              inner = inner->createNewChildElement ("level_" + juce::String (depth));
          }
          return e;
      } },
    { "ChildrenWithoutAttributes", []
      {
          auto e = std::make_unique<juce::XmlElement> ("A");
          // Gives A the children B and D, with C inside B: an element that closes after a child,
          // then an empty sibling, with no attribute anywhere.
          e->createNewChildElement ("B")->createNewChildElement ("C");
          e->createNewChildElement ("D");
          return e;
      } },
};

// Sets the three layout choices directly, for combinations that the ready-made formats do not
// give.
juce::XmlElement::TextFormat withNewLine (const char* newLine, bool header, int wrap)
{
    juce::XmlElement::TextFormat format;
    format.newLineChars = newLine;
    format.addDefaultHeader = header;
    format.lineWrapLength = wrap;
    return format;
}

class WriterLayout : public ::testing::TestWithParam<WrittenDocument>
{
};
} // namespace

TEST_P (WriterLayout, IsByteForByteTheFrameworksAndReadsBack)
{
    const auto document = GetParam().make();

    // Between them these cover output with and without header, on one line and on many, with both
    // kinds of line ending, and with wrap lengths of 0 and 1000.
    const juce::XmlElement::TextFormat formats[] = {
        WymXmlFile::textFormat(),
        juce::XmlElement::TextFormat().singleLine(),
        juce::XmlElement::TextFormat().singleLine().withoutHeader(),
        withNewLine ("\n", false, 0),
        withNewLine ("\r\n", true, 1000),
    };

    for (const auto& format : formats)
    {
        const auto written = WymXmlWriter::toText (*document, format);
        // The framework's own output is the expected value, so no layout is spelled out here and a
        // change in the framework's layout shows up as a failure.
        EXPECT_EQ (written, document->toString (format).toStdString());

        const auto again = readText (written);
        // Must stop the test on null, since the next two checks dereference the result.
        ASSERT_NE (again, nullptr) << written;
        // The false makes the order of attributes count, so a reader that reordered them would
        // fail here.
        EXPECT_TRUE (again->isEquivalentTo (document.get(), false));
        EXPECT_EQ (WymXmlWriter::toText (*again, format), written);
    }

    // The file helper is checked separately from the writer, because it is another entry point
    // that has to give the same text.
    EXPECT_EQ (WymXmlFile::toText (*document), document->toString (WymXmlFile::textFormat()));

    // Compares the whole binary block, so the framing around the XML has to match the framework's
    // as well as the text.
    juce::MemoryBlock ours, frameworks;
    WymStateChunk::write (*document, ours);
    juce::AudioProcessor::copyXmlToBinary (*document, frameworks);
    EXPECT_TRUE (ours == frameworks);
}

INSTANTIATE_TEST_SUITE_P (Writer, WriterLayout, ::testing::ValuesIn (writtenDocuments),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Texts taken from file names can hold characters XML cannot carry; they are
// written as U+FFFD, so the document reads back, as the same text again.
TEST (XmlWriter, CharactersXmlCannotCarryAreWrittenAsReplacementCharacters)
{
    const struct
    {
        const char* name;
        juce::String text;
    } cases[] = {
        { "control characters", fromCodePoints ({ 'a', 0x01, 0x08, 0x0b, 0x0c, 0x0e, 0x1f, 'b' }) },
        { "non-characters", fromCodePoints ({ 0xfffe, 'x', 0xffff }) },
        { "lone surrogates", fromCodePoints ({ 0xd800, 'y', 0xdfff }) },
        { "beyond Unicode", fromCodePoints ({ 0x110000, 0x7fffffff }) },
        { "a file name of bytes that are no UTF-8", juce::String::fromUTF8 ("n\xff\xfe\xed\xa0\x80") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::XmlElement document ("ORVANTA");
        document.setAttribute ("presetName", c.text);

        const auto written = WymXmlWriter::toText (document, WymXmlFile::textFormat());
        // Filled in when the reader refuses; its reason goes into the failure message.
        WymXmlReader::Refusal refusal;
        const auto read = readText (written, &refusal);
        ASSERT_NE (read, nullptr) << refusal.reason << ": " << written;

        // Each character XML cannot carry became one U+FFFD, the others stayed.
        const auto value = read->getStringAttribute ("presetName");
        // Equal length shows that replacement is one for one: the control character case has eight
        // characters and must come back as a, six U+FFFD and b, with none dropped or merged. It
        // also keeps the indices below in step.
        ASSERT_EQ (value.length(), c.text.length());
        for (int i = 0; i < value.length(); ++i)
        {
            // The expectation comes from the string as the framework decoded it, so the case with
            // invalid bytes does not depend on how many characters those bytes turn into.
            const auto original = c.text[i];
            const bool carried = WymXmlReader::isXmlCharacter (static_cast<std::uint32_t> (original));
            EXPECT_EQ (value[i], carried ? original : 0xfffd) << "character " << i;
        }

        // U+FFFD is itself a legal character, so one write settles the text and a second one
        // changes nothing.
        EXPECT_EQ (WymXmlWriter::toText (*read, WymXmlFile::textFormat()), written);
    }
}

TEST (XmlWriter, WritesAtMostTheReadersLengthOfAValue)
{
    const auto longest = juce::String::repeatedString (fromCodePoints ({ 0x10ffff }), WymXmlReader::maxValueCharacters);
    // 0x10ffff is 1114111 in decimal, so each character takes ten bytes once written. The limit
    // therefore counts characters of the value, not bytes of output.
    EXPECT_EQ (WymXmlWriter::attributeValue (longest), juce::String::repeatedString ("&#1114111;", WymXmlReader::maxValueCharacters).toStdString());
    // The quote is one character past the limit and is dropped whole; no part of its entity may
    // appear.
    EXPECT_EQ (WymXmlWriter::attributeValue (longest + "\""), WymXmlWriter::attributeValue (longest));
    // The apostrophe stays as it is, since values are written in double quotes, while ^ and `
    // become references because the framework writes them so.
    EXPECT_EQ (WymXmlWriter::attributeValue ("\"&<>\t\n\r'^`"), "&quot;&amp;&lt;&gt;&#9;&#10;&#13;'&#94;&#96;");
}

//==============================================================================
// Free text is cut on reading, on a character boundary; the values of one
// document together are bounded.
namespace
{
// Repeats whole byte sequences, so a piece may be a multi-byte character or a reference. Zero or
// fewer times gives an empty string.
std::string repeatedText (const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Inserts the value without escaping, so the caller must pick a quote that the value does not
// contain.
std::string withValue (const std::string& value, char quote = '"')
{
    return std::string ("<A v=") + quote + value + quote + "/>";
}
} // namespace

TEST (XmlReaderBounds, LongValuesAreCutOnACharacterBoundary)
{
    const int limit = WymXmlReader::maxValueCharacters;
    const struct
    {
        // Piece and character differ where the document spells one character with several:
        // &#x10FFFF; is ten bytes in the document but counts as one character and is kept as four
        // bytes.
        const char* name;
        std::string piece;      // one character as it stands in the document
        std::string character;  // the character in UTF-8
    } cases[] = {
        { "plain", "v", "v" },
        { "quote in single quotes", "\"", "\"" },
        { "two-byte character", "\xc3\xa9", "\xc3\xa9" },
        { "four-byte character", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf" },
        { "character reference", "&#x10FFFF;", "\xf4\x8f\xbf\xbf" },
        { "entity", "&amp;", "&" },
    };

    for (const auto& c : cases)
    {
        // One below the limit and exactly at it must come through whole; 1 and 1000 above must
        // both be cut to the limit, not refused.
        for (const int extra : { -1, 0, 1, 1000 })
        {
            SCOPED_TRACE (std::string (c.name) + " with " + std::to_string (extra) + " characters beyond the limit");
            // Single quotes, because one of the pieces is a bare double quote.
            const auto document = readText (withValue (repeatedText (c.piece, limit + extra), '\''));
            ASSERT_NE (document, nullptr);
            const auto value = document->getStringAttribute ("v").toStdString();
            EXPECT_EQ (value, repeatedText (c.character, std::min (limit, limit + extra)));
        }
    }
}

TEST (XmlReaderBounds, ValuesOfOneDocumentAreBoundedInAll)
{
    // Attributes that each hold the longest value, and one more holding the rest.
    const auto documentWith = [] (int totalCharacters)
    {
        // No single value exceeds its own limit, so nothing is cut and the sum is exactly
        // totalCharacters. A total of twice the limit plus one gives two full attributes and a
        // third of one character. The running index keeps the names distinct, as XML forbids
        // duplicates.
        std::string text = "<A";
        int index = 0;
        for (int left = totalCharacters; left > 0; left -= WymXmlReader::maxValueCharacters)
            text += " a" + std::to_string (index++) + "='" + std::string (static_cast<size_t> (std::min (left, WymXmlReader::maxValueCharacters)), '"') + "'";
        return text + "/>";
    };

    WymXmlReader::Refusal refusal;
    EXPECT_NE (readText (documentWith (WymXmlReader::maxValueCharactersInDocument), &refusal), nullptr) << refusal.reason;
    EXPECT_EQ (readText (documentWith (WymXmlReader::maxValueCharactersInDocument + 1), &refusal), nullptr);
    // Checking the reason shows that the total caused the refusal, and not some other bound the
    // long document might have hit.
    EXPECT_STREQ (refusal.reason, "attribute values too long in all");

    // A value cut to the limit counts with the characters that are kept.
    const std::string cutValues = "<A a='" + std::string (1u << 20, 'x') + "' b='" + std::string (1u << 20, 'y') + "'/>";
    EXPECT_NE (readText (cutValues), nullptr);
}

// The document at every limit at once, with the value characters that the
// writer expands most, written in the plug-in's file layout (the widest):
// well inside the reader's size limit, and it reads back as the same tree.
TEST (XmlReaderBounds, TheLargestDocumentIsWrittenFarInsideTheLimits)
{
    // Pads every name with underscores to the longest allowed, and the number keeps names apart.
    // The letter and digits must fit within maxNameBytes, or the unsigned subtraction would wrap
    // round.
    const auto name = [] (char first, int i)
    {
        auto text = first + std::to_string (i);
        return text + std::string (static_cast<size_t> (WymXmlReader::maxNameBytes) - text.size(), '_');
    };

    // Elements nested as deep as allowed, where the indentation is widest,
    // and then side by side until there are as many as allowed.
    const int charactersPerAttribute = WymXmlReader::maxValueCharactersInDocument / WymXmlReader::maxAttributes;
    // U+10FFFF takes four bytes here and ten when written as &#1114111;. The integer divisions
    // around this line round down, so the totals can reach the limits but not pass them.
    const std::string value = repeatedText ("\xf4\x8f\xbf\xbf", charactersPerAttribute);
    const int attributesPerElement = WymXmlReader::maxAttributes / WymXmlReader::maxElements;

    std::string text, closing;
    int elements = 0;
    // Numbers the element by the current count and then raises it, so after a call the element
    // just opened is elements - 1.
    const auto openElement = [&] (bool empty)
    {
        text += "<" + name ('e', elements);
        for (int a = 0; a < attributesPerElement; ++a)
            text += " " + name ('a', a) + "='" + value + "'";
        text += empty ? "/>" : ">";
        ++elements;
    };

    // Leaves maxDepth - 1 elements open, so the empty ones added afterwards sit exactly at
    // maxDepth. With a depth limit of 4 that would be e0, e1 and e2 open and the rest on the
    // fourth level.
    for (int depth = 1; depth < WymXmlReader::maxDepth; ++depth)
    {
        openElement (false);
        // Each end tag goes in front of the earlier ones, because the innermost element has to be
        // closed first.
        closing = "</" + name ('e', elements - 1) + ">" + closing;
    }
    while (elements < WymXmlReader::maxElements)
        openElement (true);
    text += closing;

    WymXmlReader::Refusal refusal;
    const auto document = readText (text, &refusal);
    ASSERT_NE (document, nullptr) << refusal.reason;

    const auto written = WymXmlWriter::toText (*document, WymXmlFile::textFormat());
    // The factor asks for room to spare: the widest output may fill at most a third of what the
    // reader accepts.
    EXPECT_LE (written.size() * 3, WymXmlReader::maxDocumentBytes) << written.size() << " bytes";
    const auto again = readText (written);
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (again->isEquivalentTo (document.get(), false));
    EXPECT_EQ (WymXmlWriter::toText (*again, WymXmlFile::textFormat()), written);
}

//==============================================================================
namespace
{
// An empty value means that the text must be refused, which differs from being read as 0.
struct NumberCase
{
    const char* text;
    std::optional<double> value;
};

void PrintTo (const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NumberText : public ::testing::TestWithParam<NumberCase>
{
};

// The largest finite float, written as a double. The test compares with ==, so the reader has to
// return exactly this value when it clamps.
constexpr double largestFloat = 3.4028234663852886e38;
} // namespace

TEST_P (NumberText, ReadsStrictly)
{
    const auto& c = GetParam();
    const auto read = WymXmlReader::readNumber (std::string_view (c.text));
    ASSERT_EQ (read.has_value(), c.value.has_value());
    if (c.value)
    {
        EXPECT_EQ (*read, *c.value);
        // Needed besides the comparison above, because -0.0 == 0.0 holds and "-0" would pass even
        // if the sign were kept.
        EXPECT_FALSE (std::signbit (*read) && *read == 0.0) << "negative zero";
    }
}

// 4294967296 is 2 to the 32nd: an exponent kept in 32 bits would wrap to 0 and turn
// 0.5e-4294967296 into 0.5 instead of 0. Sixteen exponent digits are still read, while the last
// case has seventeen and is refused although its value would be 10. The tests are named by index,
// since the texts hold characters a test name cannot.
INSTANTIATE_TEST_SUITE_P (
    Reader, NumberText,
    ::testing::Values (
        NumberCase { "0.5", 0.5 }, NumberCase { "1.0", 1.0 }, NumberCase { "0.0", 0.0 }, NumberCase { "7", 7.0 },
        NumberCase { "0.6299999952316284", 0.6299999952316284 }, NumberCase { "0.09090909361839294", 0.09090909361839294 },
        NumberCase { "9.999999747378752e-6", 9.999999747378752e-6 }, NumberCase { "1.0e6", 1.0e6 },
        NumberCase { " \t0.25\r\n", 0.25 }, NumberCase { "+0.5", 0.5 }, NumberCase { "-3", -3.0 }, NumberCase { ".5", 0.5 },
        NumberCase { "5.", 5.0 }, NumberCase { "5E-1", 0.5 }, NumberCase { "-0", 0.0 }, NumberCase { "-0.0e5", 0.0 },
        // Exponents beyond the float range: 0, or the largest float of the sign.
        NumberCase { "0.5e-4294967296", 0.0 }, NumberCase { "1e-4294967295", 0.0 }, NumberCase { "0.25e4294967296", largestFloat },
        NumberCase { "0.5e-4294967297", 0.0 }, NumberCase { "1e309", largestFloat }, NumberCase { "-1e309", -largestFloat },
        NumberCase { "3.5e38", largestFloat }, NumberCase { "1e-50", 0.0 }, NumberCase { "-1e-50", 0.0 },
        NumberCase { "9999999999999999e9999999999999999", largestFloat }, NumberCase { "0e9999999999999999", 0.0 },
        NumberCase { "1e-45", 1e-45 },
        // No numbers.
        NumberCase { "", std::nullopt }, NumberCase { " ", std::nullopt }, NumberCase { "nan", std::nullopt },
        NumberCase { "NaN", std::nullopt }, NumberCase { "inf", std::nullopt }, NumberCase { "-infinity", std::nullopt },
        NumberCase { "0x1", std::nullopt }, NumberCase { "1.2.3", std::nullopt }, NumberCase { "0.3x", std::nullopt },
        NumberCase { "1e", std::nullopt }, NumberCase { "1e+", std::nullopt }, NumberCase { ".", std::nullopt },
        NumberCase { "-", std::nullopt }, NumberCase { "--1", std::nullopt }, NumberCase { "1 2", std::nullopt },
        NumberCase { "1,5", std::nullopt }, NumberCase { "\xc2\xa0" "1", std::nullopt },
        NumberCase { "1e00000000000000001", std::nullopt }),
    [] (const auto& info) { return "Case" + std::to_string (info.index); });

TEST (NumberReader, DigitBounds)
{
    // The leading 0, the zeros and the final 1 make exactly maxNumberDigits; the point is not
    // counted. One more digit must be refused, even though it hardly changes the value.
    const std::string atBound = "0." + std::string (WymXmlReader::maxNumberDigits - 2, '0') + "1";
    EXPECT_TRUE (WymXmlReader::readNumber (std::string_view (atBound)).has_value());
    EXPECT_FALSE (WymXmlReader::readNumber (std::string_view (atBound + "1")).has_value());

    // Leading zeros count towards the bound: this exponent has exactly maxExponentDigits digits
    // but is only -1, hence 0.1. The line after next puts one more zero in front, which leaves the
    // value alone but must be refused.
    const std::string exponentAtBound = "1e-" + std::string (WymXmlReader::maxExponentDigits - 1, '0') + "1";
    EXPECT_EQ (WymXmlReader::readNumber (std::string_view (exponentAtBound)), 0.1);
    EXPECT_FALSE (WymXmlReader::readNumber (std::string_view ("1e-0" + exponentAtBound.substr (3))).has_value());
}

// What the plug-in writes reads back exactly, as the single-precision value.
TEST (NumberReader, ReadsBackEveryWrittenFloat)
{
    juce::Random random (3);
    for (int k = 0; k < 20000; ++k)
    {
        // The first half are random values; the second half steps evenly from 0 to 9999/9999, so
        // both ends of the range are included.
        const float v = k < 10000 ? random.nextFloat() : static_cast<float> (k - 10000) / 9999.0f;
        juce::XmlElement element ("A");
        element.setAttribute ("v", static_cast<double> (v));
        const auto text = element.getStringAttribute ("v");
        const auto read = WymXmlReader::readNumber (text);
        ASSERT_TRUE (read.has_value()) << text;
        // Compared after narrowing to float, since the text need only identify the float and not
        // every digit of its double.
        ASSERT_EQ (static_cast<float> (*read), v) << text;
    }
}

TEST (NumberReader, LeadingInteger)
{
    // Unlike readNumber, this takes the digits at the start and ignores what follows, and gives 0
    // where there are none. A leading minus is accepted, a plus is not.
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        { "20", 20 }, { " 12", 12 }, { "74xyz", 74 }, { "abc", 0 }, { "", 0 }, { "-0", 0 }, { "-3", -3 },
        { "+5", 0 }, { "127", 127 }, { "128", 128 }, { "99999999999999999999", 128 }, { "-99999999999999999999", -128 },
        { "0127", 127 }, { "\t\r\n9", 9 },
    };
    // With the bound 127, anything larger comes back as 128 and anything below -128 as -128. Long
    // digit strings thus cannot overflow, and a caller can still tell 127 from too large.
    for (const auto& c : cases)
        EXPECT_EQ (WymXmlReader::readLeadingInteger (std::string_view (c.text), 127), c.value) << '"' << c.text << '"';
}

//==============================================================================
// Numbers are written as the framework writes a double attribute, whatever
// their magnitude: every kind of float the state holds (whole numbers, grid
// steps, arbitrary values, the smallest and largest, scientific ranges) and
// a broad sample of float bit patterns.
TEST (XmlWriter, NumbersAreTheFrameworksText)
{
    // The suffix matters: 1.0e-5 and 1.0e-5f are different doubles once the float is widened, and
    // may need different numbers of digits.
    std::vector<double> numbers { 0.0, 1.0, 0.5, 0.75, 1.3f, 0.63f, 1.0f / 11.0f, 1.0f / 128.0f, 1.0e-5, 1.0e-5f,
                                  9.99e-6f, 1.0e6, 999999.9f, 1.0e7f, 1.0e-30f, 123.456f, -0.25f, -1.0e-7f,
                                  std::numeric_limits<float>::min(), std::numeric_limits<float>::max() };
    for (int k = 0; k <= 1000; ++k)
        numbers.push_back (static_cast<float> (k) / 1000.0f);
    for (int d : { 11, 12, 15, 16, 23, 24, 127, 128 })
        for (int k = 0; k <= d; ++k)
            numbers.push_back (static_cast<float> (k) / static_cast<float> (d));

    juce::Random random (20261213);
    for (int k = 0; k < 200000; ++k)
    {
        // Keeps the low 32 bits of the random number as a float's bit pattern, which reaches all
        // magnitudes, both signs and subnormals, unlike nextFloat with its range of 0 to 1.
        const auto bits = static_cast<std::uint32_t> (random.nextInt64());
        float f = 0.0f;
        std::memcpy (&f, &bits, sizeof (f));
        // Patterns with all exponent bits set are infinities or NaN, which are not among the
        // numbers compared here.
        if (std::isfinite (f))
            numbers.push_back (f);
    }

    for (const auto number : numbers)
    {
        // A fresh string each time, because appendNumber adds to what is already there.
        std::string written;
        WymXmlWriter::appendNumber (written, number);
        ASSERT_EQ (written, juce::var (number).toString().toStdString()) << std::setprecision (17) << number;
    }
}

// The host or the windowing code may switch the process to a locale whose
// decimal mark is a comma (the framework does so around X11 key presses):
// the state is written the same, and reads back.
TEST (XmlWriter, NumbersAreWrittenTheSameUnderACommaLocale)
{
    // Only picks an unused path, so the folder has to be created before localedef can write into
    // it.
    const juce::File folder = juce::File::createTempFile ("locales");
    ASSERT_TRUE (folder.createDirectory());
    juce::ChildProcess localedef;
    const bool built = localedef.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8",
                                                            folder.getChildFile ("de_DE.UTF-8").getFullPathName() })
                       && localedef.waitForProcessToFinish (60000) && localedef.getExitCode() == 0;
    // A machine without localedef or the locale sources skips the test, as that says nothing about
    // the writer.
    if (! built)
    {
        folder.deleteRecursively();
        GTEST_SKIP() << "localedef could not build de_DE.UTF-8 (package locales)";
    }

    OrvantaAudioProcessor p;
    juce::Random random (11);
    // The processor is filled once, before the locale changes, so both chunks below are taken from
    // the same state.
    orvanta::test::randomiseEverything (p, random);

    // Each on a thread of its own: nothing a thread kept from an earlier
    // write hides the locale.
    std::string commaText;
    orvanta::test::Bytes underComma;
    std::thread ([&]
    {
        ::setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
        // LOCPATH has to be set by now, as the C library looks there when it loads a locale. If
        // loading fails, commaText stays empty and the assertion after the thread reports it.
        if (std::setlocale (LC_NUMERIC, "de_DE.UTF-8") != nullptr)
        {
            char text[16];
            // Probes the locale with the C library's own formatting. Without this, equal chunks
            // could simply mean that the comma was never active.
            std::snprintf (text, sizeof (text), "%.1f", 0.5);
            commaText = text;
            underComma = orvanta::test::chunkOf (p);
        }
        // The locale belongs to the whole process, not to this thread, so it must be put back
        // before the second chunk and the other tests.
        std::setlocale (LC_NUMERIC, "C");
        ::unsetenv ("LOCPATH");
    }).join();
    folder.deleteRecursively();
    ASSERT_EQ (commaText, "0,5") << "the comma locale did not take effect";

    orvanta::test::Bytes underC;
    // Joined at once, like the first thread, so the two never use the processor at the same time
    // and the captured locals outlive them.
    std::thread ([&] { underC = orvanta::test::chunkOf (p); }).join();
    EXPECT_EQ (underComma, underC);

    OrvantaAudioProcessor reloaded;
    orvanta::test::restoreChunk (reloaded, underComma);
    // Equal bytes alone could hide an error common to both writes; reloading shows that the chunk
    // made under the comma locale still carries every value.
    EXPECT_EQ (orvanta::test::allValues (reloaded), orvanta::test::allValues (p));
}
