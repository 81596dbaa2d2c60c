// The reader of untrusted XML: what it accepts comes out as the framework's
// parser would build it; everything outside the accepted kind is refused
// quickly, whatever it is.
#include <gtest/gtest.h>

#include <string>

#include "common/HostileXml.h"
#include "common/Watchdog.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymXmlFile.h"
#include "processor/WymXmlReader.h"

using namespace orvanta::test;

namespace
{
// Hands over pointer and length, so a zero byte inside the text reaches the reader as data and
// does not end the input.
std::unique_ptr<juce::XmlElement> readText (const std::string& text, WymXmlReader::Refusal* refusal = nullptr)
{
    return WymXmlReader::read (text.data(), text.size(), refusal);
}

// The framework's parser on the same text (without a leading byte-order
// mark, which it does not skip in a string).
std::unique_ptr<juce::XmlElement> frameworkParse (std::string text)
{
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test for the three bytes of the mark.
    if (text.rfind ("\xef\xbb\xbf", 0) == 0)
        text.erase (0, 3);
    return juce::parseXML (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
}

// Takes the text from a real processor, so the tests follow the state the plug-in saves now and
// not a stored copy.
std::string stateChunkText()
{
    OrvantaAudioProcessor processor;
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    // Skips eight bytes before the text and drops one after it: a chunk of 109 bytes gives 100
    // bytes of text.
    return std::string (static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() - 9);
}

//==============================================================================
struct AcceptedCase
{
    const char* name;
    // A function and not a string, so the text is built when the test runs. The state chunk needs
    // a whole processor, which should not be created while tests are being registered.
    std::function<std::string()> text;
    // May be empty (nullptr in the list). The comparison with the framework's parser is then the
    // only check of the content.
    std::function<void (const juce::XmlElement&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the bytes of the struct.
void PrintTo (const AcceptedCase& c, std::ostream* os) { *os << c.name; }

class AcceptedXml : public ::testing::TestWithParam<AcceptedCase>
{
};

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
} // namespace

// Each case goes through three steps: the reader must accept the text, the result must equal the
// framework's tree, and writing then parsing it again must give an equal tree.
TEST_P (AcceptedXml, ReadsAsTheFrameworkParserBuildsIt)
{
    const auto& c = GetParam();
    const auto text = c.text();
    WymXmlReader::Refusal refusal;
    const auto document = readText (text, &refusal);
    ASSERT_NE (document, nullptr) << refusal.reason << " at " << refusal.offset;
    if (c.check)
        c.check (*document);

    const auto expected = frameworkParse (text);
    ASSERT_NE (expected, nullptr);
    // The false means that the order of attributes counts, so the reader has to keep them in
    // document order.
    EXPECT_TRUE (document->isEquivalentTo (expected.get(), false)) << document->toString();

    // What the plug-in writes of it reads back the same.
    const auto written = WymXmlFile::toText (*document);
    const auto again = WymXmlFile::parse (written);
    ASSERT_NE (again, nullptr) << written;
    EXPECT_TRUE (again->isEquivalentTo (document.get(), false));
}

INSTANTIATE_TEST_SUITE_P (
    Reader, AcceptedXml,
    ::testing::Values (
        AcceptedCase { "StateChunkText", stateChunkText, [] (const juce::XmlElement& e)
                       {
                           EXPECT_EQ (e.getTagName(), "ORVANTA");
                           // These counts pin the shape of the saved state and have to be updated
                           // when attributes or children are added or removed.
                           EXPECT_EQ (e.getNumAttributes(), 596);
                           EXPECT_EQ (e.getNumChildElements(), 5);
                           EXPECT_EQ (e.getChildElement (4)->getNumChildElements(), 12);
                       } },
        AcceptedCase { "WrittenFile", [] {
                           juce::XmlElement e ("ORVANTA");
                           // A character outside ASCII next to those that need escaping in an
                           // attribute value: angle brackets, ampersand, quotes and a line feed.
                           e.setAttribute ("presetName", juce::String::fromUTF8 ("Bass \xe2\x99\xaf <1> & \"2\"\n"));
                           // Sevenths have no exact decimal form, so these values are written with
                           // many digits.
                           for (int i = 0; i < 20; ++i)
                               e.setAttribute ("param_" + juce::String (i), i / 7.0);
                           auto* child = e.createNewChildElement ("snapshot_acid");
                           child->createNewChildElement ("snap1")->setAttribute ("acid_gate", 0.5);
                           child->createNewChildElement ("snap2");
                           return WymXmlFile::toText (e).toStdString();
                       }, [] (const juce::XmlElement& e)
                       {
                           EXPECT_EQ (e.getStringAttribute ("presetName"), juce::String::fromUTF8 ("Bass \xe2\x99\xaf <1> & \"2\"\n"));
                           EXPECT_EQ (e.getChildByName ("snapshot_acid")->getChildByName ("snap1")->getDoubleAttribute ("acid_gate"), 0.5);
                       } },
        AcceptedCase { "LineFeedsAndTabs", [] { return std::string ("<?xml version=\"1.0\"?>\n<A\n\ta=\"1\"\n\tb=\"2\">\n\t<B/>\n</A>\n"); }, nullptr },
        AcceptedCase { "NoDeclaration", [] { return std::string ("<A a=\"1\"/>"); }, nullptr },
        AcceptedCase { "DeclarationVariants", [] { return std::string ("<?xml version='1.0' encoding='utf-8' standalone='yes' ?><A/>"); }, nullptr },
        AcceptedCase { "DeclarationWithoutEncoding", [] { return std::string ("<?xml version=\"1.0\" standalone=\"no\"?>\r\n<A/>"); }, nullptr },
        AcceptedCase { "ByteOrderMark", [] { return std::string ("\xef\xbb\xbf" + declaration + "<A a=\"1\"/>"); }, [] (const juce::XmlElement& e)
                       { EXPECT_EQ (e.getStringAttribute ("a"), "1"); } },
        AcceptedCase { "ByteOrderMarkWithoutDeclaration", [] { return std::string ("\xef\xbb\xbf<A/>"); }, nullptr },
        AcceptedCase { "Comments", [] { return std::string (declaration + "<!-- before --><!---->\r\n<A><!-- in -->\r\n<B/><!-- <C/> -->\r\n</A><!-- after -->\r\n"); }, [] (const juce::XmlElement& e)
                       { EXPECT_EQ (e.getNumChildElements(), 1); } },
        AcceptedCase { "SpacesAroundEquals", [] { return std::string ("<A a = \"1\"  b\t=\t'2' ></A >"); }, [] (const juce::XmlElement& e)
                       { EXPECT_EQ (e.getStringAttribute ("b"), "2"); } },
        AcceptedCase { "Entities", [] { return std::string ("<A a=\"&amp;&lt;&gt;&quot;&apos;\" b='\"' c=\"'>\"/>"); }, [] (const juce::XmlElement& e)
                       {
                           EXPECT_EQ (e.getStringAttribute ("a"), "&<>\"'");
                           // A double quote may stand unescaped in a value that is enclosed in
                           // single quotes.
                           EXPECT_EQ (e.getStringAttribute ("b"), "\"");
                           // A ">" inside quotes belongs to the value and must not end the tag.
                           EXPECT_EQ (e.getStringAttribute ("c"), "'>");
                       } },
        AcceptedCase { "CharacterReferences", [] { return std::string ("<A a=\"&#65;&#x42;&#xe9;&#9;&#10;&#13;&#128512;&#x10FFFF;&#0000065;\"/>"); }, [] (const juce::XmlElement& e)
                       {
                           // Decimal and hexadecimal references, from one to four bytes in UTF-8:
                           // 128512 is 0x1F600 and becomes f0 9f 98 80, and 10FFFF is the highest
                           // code point. The leading zeros of the last reference change nothing,
                           // so it gives "A". That "A" is a separate literal because it would
                           // otherwise be read as another digit of the \xbf escape.
                           EXPECT_EQ (e.getStringAttribute ("a"),
                                      juce::String::fromUTF8 ("AB\xc3\xa9\t\n\r\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf" "A"));
                       } },
        AcceptedCase { "Utf8InValuesAndComments", [] { return std::string ("<!-- \xe2\x82\xac --><A a=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9\"/>"); }, [] (const juce::XmlElement& e)
                       { EXPECT_EQ (e.getStringAttribute ("a"), juce::String::fromUTF8 ("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9")); } },
        AcceptedCase { "EmptyValuesAndElements", [] { return std::string ("<A a=\"\"><B></B><C/></A>"); }, [] (const juce::XmlElement& e)
                       {
                           // An empty value still makes an attribute, which getStringAttribute
                           // alone could not tell from a missing one.
                           EXPECT_TRUE (e.hasAttribute ("a"));
                           EXPECT_EQ (e.getNumChildElements(), 2);
                       } },
        AcceptedCase { "NamesWithDotsAndHyphens", [] { return std::string ("<A_b.c-d x.y-z_1=\"1\"/>"); }, nullptr },
        AcceptedCase { "EightDeep", [] { return std::string ("<a1><a2><a3><a4><a5><a6><a7><a8/></a7></a6></a5></a4></a3></a2></a1>"); }, nullptr }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
class RefusedXml : public ::testing::TestWithParam<HostileXml>
{
};

TEST_P (RefusedXml, IsRefusedQuickly)
{
    const auto text = GetParam().make();
    WymXmlReader::Refusal refusal;
    {
        // The inner block limits the watchdog to the read, so building a large input beforehand
        // does not count against it.
        const Watchdog watchdog ("reading " + GetParam().name);
        EXPECT_EQ (readText (text, &refusal), nullptr);
    }
    EXPECT_NE (refusal.reason, nullptr);
    // An offset equal to the size is allowed: it points at the end of the input, where a truncated
    // document fails.
    EXPECT_LE (refusal.offset, text.size());
}

INSTANTIATE_TEST_SUITE_P (Reader, RefusedXml, ::testing::ValuesIn (hostileXmlInputs ("ORVANTA", "presetName=\"x\"")),
                          [] (const auto& info) { return info.param.name; });

//==============================================================================
// Each limit: the largest accepted document and one step beyond it.
namespace
{
// Each attribute starts with a space, so the result can follow a tag name directly: two give '
// a0="0" a1="1"'. The index keeps the names distinct, as XML forbids duplicates within an element.
std::string attributes (int count, const std::string& prefix = "a")
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += " " + prefix + std::to_string (i) + "=\"" + std::to_string (i % 10) + "\"";
    return out;
}

std::string nested (int depth)
{
    std::string out;
    for (int d = 0; d < depth; ++d)
        out += "<e>";
    for (int d = 0; d < depth; ++d)
        out += "</e>";
    return out;
}

// Counting starts at 1 because the root is an element too: three give "<root><c/><c/></root>".
std::string elements (int count)
{
    std::string out = "<root>";
    for (int i = 1; i < count; ++i)
        out += "<c/>";
    return out + "</root>";
}

std::string manyAttributes (int count)
{
    // Spread over elements that each stay within their own limit.
    std::string out = "<root>";
    int index = 0;
    while (index < count)
    {
        // Fills each element up to its own limit and puts the remainder in the last. With a limit
        // of 100, a count of 250 would give elements with 100, 100 and 50 attributes.
        const int here = std::min (WymXmlReader::maxAttributesPerElement, count - index);
        out += "<c" + attributes (here, "a" + std::to_string (index) + "_") + "/>";
        index += here;
    }
    return out + "</root>";
}

// Fills the value so that the whole document has exactly the given size. Head and tail take 9
// bytes, so 100 leaves 91 for the value. A size below 9 would wrap around in the unsigned
// subtraction.
std::string ofSize (size_t size)
{
    const std::string head = "<A a=\"", tail = "\"/>";
    return head + std::string (size - head.size() - tail.size(), 'v') + tail;
}

struct LimitCase
{
    const char* name;
    std::function<std::string (int more)> make; // the largest accepted, and beyond it for more = 1
};

void PrintTo (const LimitCase& c, std::ostream* os) { *os << c.name; }

class ReaderLimit : public ::testing::TestWithParam<LimitCase>
{
};
} // namespace

// Testing both sides of the boundary catches a limit that is off by one in either direction.
TEST_P (ReaderLimit, LargestIsAcceptedOneMoreIsRefused)
{
    const auto& c = GetParam();
    const Watchdog watchdog (std::string ("limit ") + c.name);
    WymXmlReader::Refusal refusal;
    EXPECT_NE (readText (c.make (0), &refusal), nullptr) << refusal.reason;
    EXPECT_EQ (readText (c.make (1), &refusal), nullptr);
}

// The accepted document of each case has to stay within all the other limits as well. Changing one
// limit can therefore make another case fail, for example when many attributes no longer fit into
// the document size.
INSTANTIATE_TEST_SUITE_P (
    Reader, ReaderLimit,
    ::testing::Values (
        LimitCase { "Depth", [] (int more) { return nested (WymXmlReader::maxDepth + more); } },
        LimitCase { "Elements", [] (int more) { return elements (WymXmlReader::maxElements + more); } },
        LimitCase { "AttributesOfOneElement", [] (int more) { return "<A" + attributes (WymXmlReader::maxAttributesPerElement + more) + "/>"; } },
        LimitCase { "Attributes", [] (int more) { return manyAttributes (WymXmlReader::maxAttributes + more); } },
        LimitCase { "NameLength", [] (int more) { return "<A " + std::string (WymXmlReader::maxNameBytes + more, 'n') + "=\"1\"/>"; } },
        LimitCase { "DocumentSize", [] (int more) { return ofSize (WymXmlReader::maxDocumentBytes + more); } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (XmlReader, RefusalSaysWhereAndWhy)
{
    // The stray "a" after the instruction would be refused as text, so this also checks that the
    // first problem is the one reported.
    const std::string text = declaration + "<ORVANTA presetName=\"x\"><?pi?>a</ORVANTA>";
    WymXmlReader::Refusal refusal;
    EXPECT_EQ (readText (text, &refusal), nullptr);
    EXPECT_STREQ (refusal.reason, "processing instruction");
    // The declaration also begins with "<?", so the search includes the "pi" to find the right
    // place.
    EXPECT_EQ (refusal.offset, text.find ("<?pi"));

    // A null pointer is refused with a reason, even when the length claims that there is data.
    EXPECT_EQ (WymXmlReader::read (nullptr, 10, &refusal), nullptr);
    EXPECT_NE (refusal.reason, nullptr);
}

// Room for parameters and children added later: the plug-in's largest
// document stays well inside every limit.
TEST (XmlReader, StateDocumentStaysWellInsideTheLimits)
{
    const auto text = stateChunkText();
    const auto document = readText (text);
    ASSERT_NE (document, nullptr);

    // Inside this test these counters hide the helper functions elements and attributes.
    int elements = 0, attributes = 0, mostAttributes = 0, depth = 0;
    // A std::function, since the lambda calls itself and needs a name it can capture.
    std::function<void (const juce::XmlElement&, int)> count = [&] (const juce::XmlElement& e, int level)
    {
        ++elements;
        attributes += e.getNumAttributes();
        mostAttributes = std::max (mostAttributes, e.getNumAttributes());
        depth = std::max (depth, level);
        for (auto* c : e.getChildIterator())
            count (*c, level + 1);
    };
    // The root is level 1, so a document with only a root has depth 1, as in nested (1).
    count (*document, 1);

    // The factors are the room that has to remain: the text may grow 64 times before it reaches
    // the size limit.
    EXPECT_LE (text.size() * 64, WymXmlReader::maxDocumentBytes);
    EXPECT_LE (depth * 2, WymXmlReader::maxDepth);
    EXPECT_LE (elements * 8, WymXmlReader::maxElements);
    // The root alone has 596 attributes, so the limit for one element must be at least 1788.
    EXPECT_LE (mostAttributes * 3, WymXmlReader::maxAttributesPerElement);
    // Multiplying before dividing keeps the factor at one and a half in integer arithmetic, where
    // 3 / 2 alone would be 1.
    EXPECT_LE (attributes * 3 / 2, WymXmlReader::maxAttributes);
}
