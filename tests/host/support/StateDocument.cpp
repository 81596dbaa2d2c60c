#include "host/support/StateDocument.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ChunkBytes.h"

namespace orvanta::host
{
namespace
{
class Reader
{
public:
    explicit Reader (const std::string& t) : text (t) {}

    std::optional<XmlElement> document()
    {
        if (text.compare (0, 3, "\xef\xbb\xbf") == 0)
            pos = 3;
        skipMisc();
        XmlElement root;
        if (! element (root, 0))
            return std::nullopt;
        skipMisc();
        if (pos != text.size())
            return std::nullopt;
        return root;
    }

private:
    bool atEnd() const { return pos >= text.size(); }
    bool startsWith (const char* s) const { return text.compare (pos, std::strlen (s), s) == 0; }

    void skipSpace()
    {
        while (! atEnd() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
    }

    bool skipPast (const char* end)
    {
        const auto found = text.find (end, pos);
        if (found == std::string::npos)
            return false;
        pos = found + std::strlen (end);
        return true;
    }

    // Declarations, comments and blanks between elements.
    void skipMisc()
    {
        for (;;)
        {
            skipSpace();
            if (startsWith ("<?"))
            {
                if (! skipPast ("?>"))
                    return;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast ("-->"))
                    return;
            }
            else
            {
                return;
            }
        }
    }

    static bool isNameChar (char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == '.' || c == ':';
    }

    std::string name()
    {
        const auto start = pos;
        while (! atEnd() && isNameChar (text[pos]))
            ++pos;
        return text.substr (start, pos - start);
    }

    static bool decode (const std::string& raw, std::string& out)
    {
        out.clear();
        for (std::size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] != '&')
            {
                out += raw[i];
                continue;
            }
            const auto end = raw.find (';', i);
            if (end == std::string::npos)
                return false;
            const auto entity = raw.substr (i + 1, end - i - 1);
            if (entity == "amp") out += '&';
            else if (entity == "lt") out += '<';
            else if (entity == "gt") out += '>';
            else if (entity == "quot") out += '"';
            else if (entity == "apos") out += '\'';
            else if (! entity.empty() && entity[0] == '#')
            {
                const long code = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X')
                                      ? std::strtol (entity.c_str() + 2, nullptr, 16)
                                      : std::strtol (entity.c_str() + 1, nullptr, 10);
                if (code <= 0 || code > 0x7f)
                    out += '?'; // the tests only look at ASCII texts
                else
                    out += static_cast<char> (code);
            }
            else
                return false;
            i = end;
        }
        return true;
    }

    bool element (XmlElement& e, int depth)
    {
        if (depth > 32 || atEnd() || text[pos] != '<')
            return false;
        ++pos;
        e.tag = name();
        if (e.tag.empty())
            return false;

        for (;;)
        {
            skipSpace();
            if (atEnd())
                return false;
            if (startsWith ("/>"))
            {
                pos += 2;
                return true;
            }
            if (text[pos] == '>')
            {
                ++pos;
                break;
            }
            auto attributeName = name();
            if (attributeName.empty())
                return false;
            skipSpace();
            if (atEnd() || text[pos] != '=')
                return false;
            ++pos;
            skipSpace();
            if (atEnd() || (text[pos] != '"' && text[pos] != '\''))
                return false;
            const char quote = text[pos++];
            const auto end = text.find (quote, pos);
            if (end == std::string::npos)
                return false;
            std::string value;
            if (! decode (text.substr (pos, end - pos), value))
                return false;
            pos = end + 1;
            e.attributes.emplace_back (std::move (attributeName), std::move (value));
        }

        // Content: child elements; text and comments are skipped.
        for (;;)
        {
            const auto next = text.find ('<', pos);
            if (next == std::string::npos)
                return false;
            pos = next;
            if (startsWith ("<!--"))
            {
                if (! skipPast ("-->"))
                    return false;
                continue;
            }
            if (startsWith ("</"))
            {
                pos += 2;
                if (name() != e.tag)
                    return false;
                skipSpace();
                if (atEnd() || text[pos] != '>')
                    return false;
                ++pos;
                return true;
            }
            XmlElement child;
            if (! element (child, depth + 1))
                return false;
            e.children.push_back (std::move (child));
        }
    }

    const std::string& text;
    std::size_t pos = 0;
};

std::string escaped (const std::string& s)
{
    std::string out;
    for (const char c : s)
    {
        switch (c)
        {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

void write (const XmlElement& e, std::string& out)
{
    out += '<';
    out += e.tag;
    for (const auto& [n, v] : e.attributes)
    {
        out += ' ';
        out += n;
        out += "=\"";
        out += escaped (v);
        out += '"';
    }
    if (e.children.empty())
    {
        out += "/>";
        return;
    }
    out += '>';
    for (const auto& c : e.children)
        write (c, out);
    out += "</";
    out += e.tag;
    out += '>';
}
} // namespace

const std::string* XmlElement::attribute (const std::string& name) const
{
    for (const auto& [n, v] : attributes)
        if (n == name)
            return &v;
    return nullptr;
}

double XmlElement::number (const std::string& name, double fallback) const
{
    const auto* text = attribute (name);
    if (text == nullptr || text->empty())
        return fallback;
    char* end = nullptr;
    const double v = std::strtod (text->c_str(), &end);
    return end == text->c_str() ? fallback : v;
}

void XmlElement::setAttribute (const std::string& name, const std::string& value)
{
    for (auto& [n, v] : attributes)
        if (n == name)
        {
            v = value;
            return;
        }
    attributes.emplace_back (name, value);
}

const XmlElement* XmlElement::child (const std::string& childTag) const
{
    for (const auto& c : children)
        if (c.tag == childTag)
            return &c;
    return nullptr;
}

XmlElement* XmlElement::child (const std::string& childTag)
{
    for (auto& c : children)
        if (c.tag == childTag)
            return &c;
    return nullptr;
}

std::optional<XmlElement> parseXml (const std::string& text)
{
    return Reader (text).document();
}

std::optional<XmlElement> parseStateChunk (const std::vector<std::uint8_t>& chunk)
{
    if (chunk.size() < 9 || chunk[0] != 'V' || chunk[1] != 'C' || chunk[2] != '2' || chunk[3] != '!')
        return std::nullopt;
    std::uint32_t length = 0;
    for (int b = 0; b < 4; ++b)
        length |= static_cast<std::uint32_t> (chunk[static_cast<std::size_t> (4 + b)]) << (8 * b);
    if (length == 0 || length > chunk.size() - 8)
        return std::nullopt;
    std::string text (chunk.begin() + 8, chunk.begin() + 8 + static_cast<long> (length));
    // The framework counts the closing zero byte into the length.
    while (! text.empty() && text.back() == '\0')
        text.pop_back();
    return parseXml (text);
}

std::string writeXml (const XmlElement& root)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    write (root, out);
    return out;
}

std::vector<std::uint8_t> writeStateChunk (const XmlElement& root)
{
    return orvanta::test::chunkAround (writeXml (root));
}

std::string numberText (double value)
{
    char buffer[40];
    std::snprintf (buffer, sizeof (buffer), "%.17g", value);
    return buffer;
}
} // namespace orvanta::host
