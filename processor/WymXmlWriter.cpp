/*
 * Turns a tree of XML elements into UTF-8 text by appending to a std::string. toText writes the
 * header and DTD, then hands the root to writeElement, which calls itself for child elements and
 * sends attribute values through appendAttributeValue, where the escaping takes place.
 * appendNumber stands apart from that path: it formats a double with std::to_chars and lets
 * appendReduced strip the spare zeros.
 */
#include "processor/WymXmlWriter.h"
#include "processor/WymXmlReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace
{
// The characters the framework writes as they are (its "legal" table):
// ASCII letters and digits, the space and . , ; : - ( ) _ + = ? ! $ # @ [ ]
// / | * % ~ { } ' and the backslash.
constexpr std::array<bool, 128> plainCharacters = []
{
    // All entries start as false, so a character left out below is escaped: ^ becomes &#94;.
    std::array<bool, 128> plain {};
    for (int c = 0; c < 128; ++c)
        plain[static_cast<size_t> (c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    for (const char c : std::string_view (" .,;:-()_+=?!$#@[]/|*%~{}'\\"))
        plain[static_cast<size_t> (c)] = true;
    return plain;
}();

constexpr juce::juce_wchar replacementCharacter = 0xfffd;

// Copies the bytes without escaping, so attribute values must go through appendAttributeValue
// instead.
void appendText (std::string& out, const juce::String& text)
{
    out.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void appendSpaces (std::string& out, int count)
{
    // Single-line mode passes an indentation of -1, which cast to size_t would ask for an enormous
    // string.
    if (count > 0)
        out.append (static_cast<size_t> (count), ' ');
}

// The framework's element layout (XmlElement::writeElementAsText): with
// indentation < 0 everything on one line; otherwise the element at that
// indentation, attributes wrapped after lineWrapLength bytes of a line, each
// child element on a line of its own two spaces further in.
void writeElement (std::string& out, const juce::XmlElement& element, int indentation, int lineWrapLength,
                   const char* newLine)
{
    appendSpaces (out, indentation);

    const auto& tag = element.getTagName();
    out += '<';
    appendText (out, tag);

    // The blank written before each attribute adds one more column, so a wrapped attribute lands
    // under the first. For tag AB at indentation 2 that is 5 spaces and a blank, equal to the 6
    // characters before the first attribute.
    const int attributeIndentation = indentation + tag.length() + 1;
    size_t lineLength = 0;

    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        // Tested before an attribute is written, so a line may run over the limit by its last
        // attribute: with a limit of 60 and attributes of 25 bytes, the third brings the length to
        // 75 and the fourth wraps. The signed cast keeps a negative limit from turning into a huge
        // unsigned one.
        if (static_cast<long long> (lineLength) > lineWrapLength && indentation >= 0)
        {
            out += newLine;
            appendSpaces (out, attributeIndentation);
            lineLength = 0;
        }

        const auto start = out.size();
        out += ' ';
        appendText (out, element.getAttributeName (i));
        out += "=\"";
        WymXmlWriter::appendAttributeValue (out, element.getAttributeValue (i));
        out += '"';
        lineLength += out.size() - start;
    }

    const auto children = element.getChildIterator();
    // An element that holds only text nodes counts as childless and gets the short form without an
    // end tag.
    if (std::none_of (children.begin(), children.end(), [] (const auto* child) { return ! child->isTextElement(); }))
    {
        out += "/>";
        return;
    }

    out += '>';
    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
            continue;

        // newLine is null when indentation is negative, so the indentation tests here and below
        // also keep a null pointer from being appended.
        if (indentation >= 0)
            out += newLine;
        writeElement (out, *child, indentation >= 0 ? indentation + 2 : -1, lineWrapLength, newLine);
    }

    if (indentation >= 0)
    {
        out += newLine;
        appendSpaces (out, indentation);
    }

    out += "</";
    appendText (out, tag);
    out += '>';
}
// The framework's shortening of a printed number: trailing zeros of the
// fraction go (one stays after the point), and so do leading zeros and a
// plus sign of the exponent (an exponent of zero goes entirely).
void appendReduced (std::string& out, const char* start, const char* end)
{
    // Two ranges may be cut: trimStart to trimEnd holds zeros of the fraction, exponentTrimStart
    // to exponentTrimEnd the plus sign and leading zeros of the exponent. An empty range cuts
    // nothing. So 1.500000000000000e+06 becomes 1.5e6.
    auto trimStart = end, trimEnd = end, exponentTrimStart = end, exponentTrimEnd = end;
    char current = '\0';

    for (auto c = end - 1; c > start; --c)
    {
        current = *c;

        // Only an unbroken run of zeros counts, so 1.050 loses its last zero and keeps the inner
        // one.
        if (current == '0' && c + 1 == trimStart)
        {
            --trimStart;
        }
        else if (current == '.')
        {
            // All decimals were zeros, so one is given back: 1.000 ends as 1.0.
            if (trimStart == c + 1 && trimStart != end && *trimStart == '0')
                ++trimStart;
            break;
        }
        else if (current == 'e' || current == 'E')
        {
            auto next = c + 1;
            if (next != end)
            {
                if (*next == '-')
                    ++next;
                exponentTrimStart = next;
                if (next != end && *next == '+')
                    ++next;
                exponentTrimEnd = next;
            }

            while (next != end && *next++ == '0')
                exponentTrimEnd = next;

            // The exponent is nothing but zeros, so the cut starts at the e itself:
            // 0.000000000000000e+00 becomes 0.0.
            if (exponentTrimEnd == end)
                exponentTrimStart = c;

            // The backward scan meets the exponent first, and a closing zero as in e+10 has
            // already moved trimStart. Starting again at the e drops that and aims the cut at the
            // fraction.
            trimStart = c;
            trimEnd = trimStart;
        }
    }

    // Without a decimal point the trailing zeros belong to the whole number, so 100 stays intact.
    if ((trimStart != trimEnd && current == '.') || exponentTrimStart != exponentTrimEnd)
    {
        if (trimStart == trimEnd)
        {
            out.append (start, exponentTrimStart);
            out.append (exponentTrimEnd, end);
        }
        else if (exponentTrimStart == exponentTrimEnd)
        {
            out.append (start, trimStart);
            out.append (trimEnd, end);
        }
        else if (trimEnd == exponentTrimStart)
        {
            out.append (start, trimStart);
            out.append (exponentTrimEnd, end);
        }
        else
        {
            out.append (start, trimStart);
            out.append (trimEnd, exponentTrimStart);
            out.append (exponentTrimEnd, end);
        }
        return;
    }

    out.append (start, end);
}
} // namespace

namespace WymXmlWriter
{
void appendNumber (std::string& out, double number)
{
    // Printed as the C library prints in the "C" locale, as the framework's
    // stream does, whatever locale the host or the windowing code set for
    // the process (to_chars never reads it; a comma would make the text
    // unreadable).
    char text[400];
    const auto magnitude = std::abs (number);
    int length = 0;
    const auto print = [&text] (std::chars_format format, int precision, double value)
    {
        const auto result = std::to_chars (text, text + sizeof (text), value, format, precision);
        return result.ec == std::errc() ? static_cast<int> (result.ptr - text) : 0;
    };

    // Tested first because NaN fails both range comparisons and would reach the cast to int, which
    // is undefined for it. length stays 0 and the fallback below writes the text.
    if (! std::isfinite (number))
    {
    }
    else if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
    {
        // Zero comes here too, as its magnitude is under the lower limit; appendReduced makes it
        // 0.0.
        length = print (std::chars_format::scientific, 15, number);
    }
    else if (static_cast<double> (static_cast<int> (number)) == number)
    {
        // Magnitudes from 1000000 on were taken above, so the cast to int fits. The text, such as
        // 120.0, needs no reduction.
        length = print (std::chars_format::fixed, 1, number);
        out.append (text, static_cast<size_t> (length));
        return;
    }
    else
    {
        // Every range works out to 16 significant digits: 0.25 gets 16 decimals, 2.5 gets 15 and
        // 123456.5 gets 10.
        const int decimals = magnitude < 1.0 ? (magnitude >= 1.0e-3 ? (magnitude >= 1.0e-1 ? 16 : magnitude >= 1.0e-2 ? 17 : 18)
                                                                    : (magnitude >= 1.0e-4 ? 19 : 20))
                           : magnitude < 1.0e3 ? (magnitude < 1.0e1 ? 15 : magnitude < 1.0e2 ? 14 : 13)
                           : magnitude < 1.0e4 ? 12
                           : magnitude < 1.0e5 ? 11
                                               : 10;
        length = print (std::chars_format::fixed, decimals, number);
    }

    if (! std::isfinite (number) || length <= 0 || static_cast<size_t> (length) >= sizeof (text))
    {
        // Nothing the plug-in writes: the framework's own text.
        appendText (out, juce::var (number).toString());
        return;
    }

    appendReduced (out, text, text + length);
}

void appendAttributeValue (std::string& out, const juce::String& value)
{
    auto p = value.getCharPointer();

    // The limit counts characters, not bytes, so a long value is never cut inside a UTF-8
    // sequence.
    for (int characters = 0; characters < WymXmlReader::maxValueCharacters; ++characters)
    {
        auto c = p.getAndAdvance();
        if (c == 0)
            break;

        if (static_cast<std::uint32_t> (c) < plainCharacters.size() && plainCharacters[static_cast<size_t> (c)])
        {
            out += static_cast<char> (c);
            continue;
        }

        switch (c)
        {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '>': out += "&gt;"; break;
            case '<': out += "&lt;"; break;
            default:
            {
                if (! WymXmlReader::isXmlCharacter (static_cast<std::uint32_t> (c)))
                    c = replacementCharacter;

                char digits[16];
                // A line feed becomes &#10; because an XML parser turns a raw one in a value into
                // a blank. Sixteen bytes are ample, as a 32-bit number has at most ten digits.
                const auto end = std::to_chars (digits, digits + sizeof (digits), static_cast<std::uint32_t> (c)).ptr;
                out += "&#";
                out.append (digits, end);
                out += ';';
                break;
            }
        }
    }
}

std::string attributeValue (const juce::String& value)
{
    std::string out;
    appendAttributeValue (out, value);
    return out;
}

std::string toText (const juce::XmlElement& element, const juce::XmlElement::TextFormat& format)
{
    std::string out;
    const char* newLine = format.newLineChars;
    // Two line ends leave an empty line after the header. The null test must come first, as a
    // std::string cannot be built from a null pointer.
    const auto separator = newLine == nullptr ? std::string (" ") : std::string (newLine) + newLine;

    // A custom header wins over the default one and is written as it is, so customEncoding has no
    // effect beside it.
    if (format.customHeader.isNotEmpty())
    {
        appendText (out, format.customHeader);
        out += separator;
    }
    else if (format.addDefaultHeader)
    {
        out += "<?xml version=\"1.0\" encoding=\"";
        appendText (out, format.customEncoding.isNotEmpty() ? format.customEncoding : juce::String ("UTF-8"));
        out += "\"?>";
        out += separator;
    }

    if (format.dtd.isNotEmpty())
    {
        appendText (out, format.dtd);
        out += newLine == nullptr ? " " : newLine;
    }

    writeElement (out, element, newLine == nullptr ? -1 : 0, format.lineWrapLength, newLine);

    if (newLine != nullptr)
        out += newLine;

    return out;
}
} // namespace WymXmlWriter
