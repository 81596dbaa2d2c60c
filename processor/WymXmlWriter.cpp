#include "processor/WymXmlWriter.h"
#include "processor/WymXmlReader.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace
{
// The characters the framework writes as they are (its "legal" table):
// ASCII letters and digits, the space and . , ; : - ( ) _ + = ? ! $ # @ [ ]
// / | * % ~ { } ' and the backslash.
constexpr std::array<bool, 128> plainCharacters = []
{
    std::array<bool, 128> plain {};
    for (int c = 0; c < 128; ++c)
        plain[static_cast<size_t> (c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    for (const char c : std::string_view (" .,;:-()_+=?!$#@[]/|*%~{}'\\"))
        plain[static_cast<size_t> (c)] = true;
    return plain;
}();

constexpr juce::juce_wchar replacementCharacter = 0xfffd;

void appendText (std::string& out, const juce::String& text)
{
    out.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void appendSpaces (std::string& out, int count)
{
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

    const int attributeIndentation = indentation + tag.length() + 1;
    size_t lineLength = 0;

    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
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
} // namespace

namespace WymXmlWriter
{
void appendAttributeValue (std::string& out, const juce::String& value)
{
    auto p = value.getCharPointer();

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
    const auto separator = newLine == nullptr ? std::string (" ") : std::string (newLine) + newLine;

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
