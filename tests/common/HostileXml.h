#pragma once

// Hostile XML for the plug-in's four untrusted inputs (host state chunk,
// preset file, settings file, MIDI-learn table file): inputs that once hung
// the framework's parser, tried to blow up memory or time, or lie just
// outside what the plug-in's reader accepts. Every one must be refused, fast,
// with the state left as it was.
//
// Each case builds its bytes on demand (some are megabytes). The documents
// use the entry point's root tag and carry attributes that would change the
// state if the document were taken, so that a reader which skipped the
// hostile part would fail the test.
//
// Header only, so that the host tests can use it too.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace orvanta::test
{
struct HostileXml
{
    std::string name;                  // usable as a test name
    std::function<std::string()> make; // the bytes
    bool tooLarge = false;             // beyond the 16 MB document limit
};

inline void PrintTo (const HostileXml& c, std::ostream* os) { *os << c.name; }

inline std::string repeated (const std::string& text, size_t times)
{
    std::string out;
    out.reserve (text.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// rootTag: the tag the entry point accepts ("ORVANTA", "ORVANTA_MIDITABLE").
// attributes: attributes that change the state when taken, such as
// presetName="x".
inline std::vector<HostileXml> hostileXmlInputs (const std::string& rootTag, const std::string& attributes)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string open = "<" + rootTag + " " + attributes + ">";
    const std::string close = "</" + rootTag + ">";
    const std::string empty = "<" + rootTag + " " + attributes + "/>";
    const std::string bom = "\xef\xbb\xbf";

    // A processing instruction followed by text once sent the framework's
    // parser into an endless loop, at any depth.
    const auto piThenText = [=] (int depth, const std::string& before)
    {
        std::string opens, closes;
        for (int d = 1; d < depth; ++d)
        {
            const auto tag = d == 1 ? std::string ("snapshot_acid") : "snap" + std::to_string (d);
            opens += "<" + tag + ">";
            closes = "</" + tag + ">" + closes;
        }
        return declaration + open + opens + before + "<?pi?>a" + closes + close;
    };

    const auto utf16 = [] (const std::string& ascii, bool bigEndian)
    {
        std::string out = bigEndian ? "\xfe\xff" : "\xff\xfe";
        for (const char c : ascii)
        {
            if (bigEndian)
                out += '\0';
            out += c;
            if (! bigEndian)
                out += '\0';
        }
        return out;
    };

    // Entities a0..a9, each ten times the one before: a9 is 10^10 "lol".
    std::string entityChain = "<!ENTITY a0 \"lol\">";
    for (int k = 1; k < 10; ++k)
        entityChain += "<!ENTITY a" + std::to_string (k) + " \"" + repeated ("&a" + std::to_string (k - 1) + ";", 10) + "\">";

    const auto withValue = [=] (const std::string& value) { return "<" + rootTag + " " + attributes + " extra=\"" + value + "\"/>"; };

    std::vector<HostileXml> cases = {
        // The processing instruction and text, as found and in variants.
        { "PiThenText", [=] { return piThenText (1, ""); } },
        { "PiThenTextDepth2", [=] { return piThenText (2, ""); } },
        { "PiThenTextDepth3", [=] { return piThenText (3, ""); } },
        { "PiThenTextDepth8", [=] { return piThenText (8, ""); } },
        { "PiThenTextAfterComment", [=] { return piThenText (1, "<!-- a comment -->"); } },
        { "PiThenTextAfterCommentDepth3", [=] { return piThenText (3, "\r\n  <!-- c --><!---->\r\n"); } },
        { "PiThenWhiteSpace", [=] { return declaration + open + "<?pi?>\r\n  " + close; } },
        { "PiBeforeTheRoot", [=] { return declaration + "<?pi?>" + empty; } },
        { "PiAfterTheRoot", [=] { return declaration + empty + "<?pi?>"; } },
        { "BomThenPiThenText", [=] { return bom + piThenText (1, ""); } },
        { "DeclarationNotAtTheStart", [=] { return "\r\n" + declaration + empty; } },
        { "DeclarationTwice", [=] { return declaration + declaration + empty; } },
        { "DeclarationWithOtherEncoding", [=] { return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + empty; } },

        // Unterminated markup.
        { "UnterminatedPi", [=] { return declaration + open + "<?pi a" + close; } },
        { "UnterminatedPiAtTheEnd", [=] { return declaration + open + "<?pi"; } },
        { "UnterminatedDeclaration", [=] { return "<?xml version=\"1.0\" " + empty; } },
        { "UnterminatedComment", [=] { return declaration + open + "<!-- a" + close; } },
        { "UnterminatedCommentBeforeTheRoot", [=] { return declaration + "<!-- " + empty; } },
        { "DoubleHyphenInComment", [=] { return declaration + "<!-- a -- b -->" + empty; } },
        { "UnterminatedElement", [=] { return declaration + open + "<snapshot_acid>"; } },
        { "UnterminatedTag", [=] { return declaration + "<" + rootTag + " " + attributes; } },
        { "UnterminatedLongValue", [=] { return declaration + "<" + rootTag + " " + attributes + " extra=\"" + std::string (4u << 20, 'x'); } },

        // Document type declarations: entity chains, recursion, other files.
        { "DoctypeEntityChain", [=] { return declaration + "<!DOCTYPE " + rootTag + " [" + entityChain + "]>" + withValue ("&a9;"); } },
        { "DoctypeRecursiveEntity", [=] { return declaration + "<!DOCTYPE " + rootTag + " [<!ENTITY e \"&e;&e;\">]>" + withValue ("&e;"); } },
        { "DoctypeSystemFile", [=] { return declaration + "<!DOCTYPE " + rootTag + " SYSTEM \"/dev/zero\">" + withValue ("&x;"); } },
        { "DoctypeUnterminated", [=] { return declaration + "<!DOCTYPE " + rootTag + " [" + repeated ("<", 100000); } },
        { "DoctypeWithoutEntities", [=] { return "<!DOCTYPE " + rootTag + ">" + empty; } },

        // Depth, breadth and size.
        { "DeepNestingUnclosed", [=] { return declaration + open + repeated ("<a>", 100000); } },
        { "DeepNestingClosed", [=] { return declaration + open + repeated ("<a>", 10000) + repeated ("</a>", 10000) + close; } },
        { "NestingNineDeep", [=] { return declaration + open + repeated ("<a>", 8) + repeated ("</a>", 8) + close; } },
        { "TooManyAttributes", [=] {
              std::string many;
              for (int i = 0; i < 3000; ++i)
                  many += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";
              return declaration + "<" + rootTag + " " + attributes + many + "/>";
          } },
        { "TooManyElements", [=] { return declaration + open + repeated ("<a/>", 2000) + close; } },
        { "LongAttributeName", [=] { return declaration + "<" + rootTag + " " + attributes + " " + std::string (1u << 20, 'n') + "=\"1\"/>"; } },
        { "LongTagName", [=] { return declaration + open + "<" + std::string (1u << 20, 't') + "/>" + close; } },
        { "OverSizeLimit", [=] { return declaration + withValue (std::string ((16u << 20) + 1, 'v')); }, true },

        // Bytes that are not UTF-8 text of XML characters.
        { "TruncatedSequenceAtTheEnd", [=] { return declaration + empty + "\xe2\x82"; } },
        { "NulAfterTheRoot", [=] { return declaration + empty + std::string ("\0", 1); } },
        { "NulBeforeTheRoot", [=] { return std::string ("\0", 1) + declaration + empty; } },

        // Byte-order marks: UTF-16 ones, and a UTF-8 one where it is no mark.
        { "Utf16LittleEndianBom", [=] { return utf16 (empty, false); } },
        { "Utf16BigEndianBom", [=] { return utf16 (empty, true); } },
        { "Utf8BomTwice", [=] { return bom + bom + declaration + empty; } },
        { "Utf8BomAfterTheDeclaration", [=] { return declaration + bom + empty; } },
        { "Utf8BomAlone", [=] { return bom; } },

        // Other markup and content outside the accepted kind.
        { "Cdata", [=] { return declaration + open + "<![CDATA[a]]>" + close; } },
        { "TextContent", [=] { return declaration + open + "text" + close; } },
        { "ReferenceAsContent", [=] { return declaration + open + "&lt;a/&gt;" + close; } },
        { "UnquotedValue", [=] { return declaration + "<" + rootTag + " " + attributes + " extra=1/>"; } },
        { "AttributeTwice", [=] { return declaration + "<" + rootTag + " " + attributes + " extra=\"1\" extra=\"2\"/>"; } },
        { "NoSpaceBetweenAttributes", [=] { return declaration + "<" + rootTag + " " + attributes + "extra=\"1\"/>"; } },
        { "NamespacedName", [=] { return declaration + "<" + rootTag + " " + attributes + " xml:extra=\"1\"/>"; } },
        { "MismatchedEndTag", [=] { return declaration + open + "<a></b>" + close; } },
        { "ContentAfterTheRoot", [=] { return declaration + empty + "<"; } },
        { "TwoRoots", [=] { return declaration + empty + empty; } },
        { "Empty", [=] { return std::string(); } },
        { "WhiteSpaceOnly", [=] { return std::string (" \r\n\t"); } },
        { "DeclarationOnly", [=] { return declaration; } },
    };

    // Attribute values outside what the reader accepts: bytes that are not
    // UTF-8 text of XML characters, references and markup.
    using namespace std::string_literals;
    const std::pair<const char*, std::string> badValues[] = {
        { "OverlongUtf8", "\xc0\xaf" },
        { "OverlongUtf8Zero", "\xc0\x80" },
        { "StrayByte", "\xff" },
        { "LoneContinuationByte", "a\x9f" },
        { "Surrogate", "\xed\xa0\x80" },
        { "BeyondUnicode", "\xf4\x90\x80\x80" },
        { "TruncatedSequence", "\xe2\x82" },
        { "NotACharacterFFFF", "\xef\xbf\xbf" },
        { "ControlCharacter", "a\x01" "b" },
        { "NulInValue", "a\0b"s },
        { "UndefinedEntity", "&x;" },
        { "EntityInCapitals", "&AMP;" },
        { "ReferenceToZero", "&#0;" },
        { "ReferenceBeyondUnicode", "&#x110000;" },
        { "ReferenceWithManyDigits", "&#000000000065;" },
        { "ReferenceWithoutSemicolon", "&#65" },
        { "LessThanInValue", "<" },
        { "RawLineFeedInValue", "a\nb" },
    };
    for (const auto& row : badValues)
    {
        const auto value = row.second;
        cases.push_back ({ row.first, [=] { return declaration + withValue (value); } });
    }
    return cases;
}
} // namespace orvanta::test
