/*
 * Turns the bytes of an XML document into calls on a handler, or into a juce::XmlElement tree, and
 * reads numbers from attribute text. A read first checks the size and encoding of the whole input,
 * then walks it with one position that the parsing methods share and move forward. A start tag is
 * checked completely before the handler hears of it, but elements ahead of a fault have been
 * handed over by the time a document is refused. TreeBuilder is the handler that makes the tree.
 * The number functions stand apart from the parser and keep no state.
 */
#include "processor/WymXmlReader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
using Byte = unsigned char;

using WymXmlReader::isXmlCharacter;

// Strict UTF-8 of XML characters only. Returns the offset of the first byte
// that breaks it, or n.
size_t findInvalidUtf8 (const Byte* p, size_t n) noexcept
{
    size_t i = 0;
    while (i < n)
    {
        const std::uint32_t c = p[i];

        if (c < 0x80)
        {
            if (! isXmlCharacter (c))
                return i;
            ++i;
            continue;
        }

        // minimum is the smallest code point that needs this many bytes. C0 80 would decode to 0,
        // below the 0x80 required of two bytes, so such an overlong form is refused.
        size_t extra = 0;
        std::uint32_t codePoint = 0, minimum = 0;

        if ((c & 0xe0) == 0xc0)      { extra = 1; codePoint = c & 0x1f; minimum = 0x80; }
        else if ((c & 0xf0) == 0xe0) { extra = 2; codePoint = c & 0x0f; minimum = 0x800; }
        else if ((c & 0xf8) == 0xf0) { extra = 3; codePoint = c & 0x07; minimum = 0x10000; }
        else
            return i;

        // The sequence takes extra + 1 bytes, so this keeps p[i + k] inside the buffer when the
        // input ends in the middle of a character.
        if (n - i <= extra)
            return i;

        for (size_t k = 1; k <= extra; ++k)
        {
            const std::uint32_t next = p[i + k];
            if ((next & 0xc0) != 0x80)
                return i;
            codePoint = (codePoint << 6) | (next & 0x3f);
        }

        // Surrogates are caught by value: ED A0 80 decodes to 0xD800. So are the lead bytes F5 to
        // F7, which pass the test above but decode beyond 0x10FFFF.
        if (codePoint < minimum || ! isXmlCharacter (codePoint))
            return i;

        i += extra + 1;
    }
    return n;
}

// Encodes one code point in one to four bytes. U+20AC takes the three-byte branch: 0xE0 | 0x02,
// 0x80 | 0x02, 0x80 | 0x2C, that is E2 82 AC. It checks nothing itself, so the caller must have
// passed c through isXmlCharacter.
void appendUtf8 (std::string& out, std::uint32_t c)
{
    if (c < 0x80)
    {
        out += static_cast<char> (c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char> (0xc0 | (c >> 6));
        out += static_cast<char> (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char> (0xe0 | (c >> 12));
        out += static_cast<char> (0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char> (0x80 | (c & 0x3f));
    }
    else
    {
        out += static_cast<char> (0xf0 | (c >> 18));
        out += static_cast<char> (0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char> (0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char> (0x80 | (c & 0x3f));
    }
}

bool isSpace (Byte c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Names are ASCII without a colon, so a prefixed name such as a:b ends at the colon and is refused
// by whatever has to follow a name.
bool isNameStart (Byte c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar (Byte c) noexcept { return isNameStart (c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

int hexValue (Byte c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reader proper. Every loop moves the position on or ends; nested
// elements live on an explicit stack, never on the call stack.
class Reader
{
public:
    // Borrows the bytes and the handler, which must both outlive the reader. The counters start at
    // zero and are not reset, so one Reader reads one document.
    Reader (const Byte* data, size_t size, WymXmlReader::Handler& h) : start (data), p (data), end (data + size), handler (h) {}

    bool read() { return readDocument(); }

    WymXmlReader::Refusal refusal;

private:
    struct Attribute
    {
        // A view into the document's bytes. value has to be a copy, because its references are
        // decoded.
        std::string_view name;
        std::string value; // UTF-8
    };

    struct OpenElement
    {
        std::string_view name;
    };

    bool refuse (const char* reason)
    {
        // The first refusal wins, so a later call cannot replace its reason and offset. The result
        // is false either way, which lets callers return it directly.
        if (refusal.reason == nullptr)
            refusal = { reason, static_cast<size_t> (p - start) };
        return false;
    }

    bool atEnd() const noexcept { return p >= end; }
    size_t remaining() const noexcept { return static_cast<size_t> (end - p); }

    bool startsWith (std::string_view text) const noexcept
    {
        // The length test comes first so that memcmp does not read past end.
        return remaining() >= text.size() && std::memcmp (text.data(), p, text.size()) == 0;
    }

    bool skipSpace() noexcept
    {
        // The result tells callers whether there was any white space, which the declaration and
        // the start tag require before an attribute.
        const auto* before = p;
        while (! atEnd() && isSpace (*p))
            ++p;
        return p != before;
    }

    bool expect (std::string_view text, const char* reason)
    {
        if (! startsWith (text))
            return refuse (reason);
        p += text.size();
        return true;
    }

    //==========================================================================
    bool readDocument()
    {
        if (remaining() > WymXmlReader::maxDocumentBytes)
            return refuse ("document too large");

        // Checking the whole input first lets the rest work byte by byte: in valid UTF-8 every
        // byte of a multi-byte character is 0x80 or higher, so none can be mistaken for "<", a
        // quote or a space.
        const auto invalid = findInvalidUtf8 (p, remaining());
        if (invalid != remaining())
        {
            p += invalid;
            return refuse ("not UTF-8 text of XML characters");
        }

        // start stays where it is, so the offset in a refusal counts these three bytes too.
        if (startsWith ("\xef\xbb\xbf"))
            p += 3;

        // The white space test keeps a target such as "<?xml-stylesheet" from being taken for the
        // declaration; it is refused as a processing instruction below.
        if (startsWith ("<?xml") && remaining() > 5 && isSpace (p[5]) && ! readDeclaration())
            return false;

        if (! skipMisc())
            return false;

        // This form and the next would fail in readElements anyway, as no name follows the "<".
        // Testing for them here gives a more exact reason.
        if (startsWith ("<!DOCTYPE"))
            return refuse ("document type declaration");
        if (startsWith ("<?"))
            return refuse ("processing instruction");
        if (atEnd() || *p != '<')
            return refuse ("expected the root element");

        if (! readElements())
            return false;

        if (! skipMisc())
            return false;

        // A second root element ends up here too, since readElements stops once the first is
        // closed.
        if (! atEnd())
            return refuse ("content after the root element");

        return true;
    }

    // White space and comments, outside the root or between elements.
    bool skipMisc()
    {
        for (;;)
        {
            skipSpace();

            if (! startsWith ("<!--"))
                return true;

            if (! readComment())
                return false;
        }
    }

    bool readComment()
    {
        p += 4;
        for (;;)
        {
            // Three bytes must remain because p[2] is read below.
            if (remaining() < 3)
                return refuse ("unterminated comment");

            if (p[0] == '-' && p[1] == '-')
            {
                // A comment ending in "--->" is refused as well: at the first "--" the third byte
                // is "-", not ">".
                if (p[2] != '>')
                    return refuse ("\"--\" inside a comment");
                p += 3;
                return true;
            }
            ++p;
        }
    }

    //==========================================================================
    // "<?xml" S version (S encoding)? (S standalone)? S? "?>"
    bool readDeclaration()
    {
        p += 5;

        static constexpr std::string_view pseudoAttributes[] = { "version", "encoding", "standalone" };
        // Index of the first pseudo-attribute still allowed. After version and standalone it is 3,
        // so an encoding that follows finds no match and is refused, as is a repeated name.
        size_t next = 0;

        for (;;)
        {
            const bool hadSpace = skipSpace();

            if (startsWith ("?>"))
            {
                p += 2;
                return next > 0 ? true : refuse ("declaration without version");
            }

            if (! hadSpace)
                return refuse ("malformed declaration");

            // The pseudo-attributes in their fixed order, version first.
            size_t k = next;
            while (k < std::size (pseudoAttributes) && ! startsWith (pseudoAttributes[k]))
                ++k;
            if (k == std::size (pseudoAttributes) || (next == 0 && k != 0))
                return refuse ("malformed declaration");
            p += pseudoAttributes[k].size();
            next = k + 1;

            std::string_view value;
            if (! readPlainQuoted (value))
                return false;

            const bool valid = k == 0 ? value == "1.0"
                             : k == 1 ? juce::String (value.data(), value.size()).equalsIgnoreCase ("UTF-8")
                                      : (value == "yes" || value == "no");
            if (! valid)
                return refuse ("unsupported declaration value");
        }
    }

    // S? "=" S? and the opening quote, which it returns (0 when refused).
    Byte readEqualsAndQuote()
    {
        skipSpace();
        if (! expect ("=", "expected \"=\""))
            return 0;
        skipSpace();

        if (atEnd() || (*p != '"' && *p != '\''))
        {
            // refuse has recorded the reason, so callers need only test for 0, which equals
            // neither quote character.
            refuse ("expected a quoted value");
            return 0;
        }

        return *p++;
    }

    // A quoted text of name characters (declaration values only).
    bool readPlainQuoted (std::string_view& value)
    {
        const auto quote = readEqualsAndQuote();
        if (quote == 0)
            return false;

        const auto* first = p;
        // Name characters are enough for "1.0", "UTF-8", "yes" and "no". Whatever else stops the
        // loop must be the same quote that opened the value.
        while (! atEnd() && isNameChar (*p))
            ++p;

        if (atEnd() || *p != quote)
            return refuse ("malformed declaration value");

        value = std::string_view (reinterpret_cast<const char*> (first), static_cast<size_t> (p - first));
        ++p;
        return true;
    }

    //==========================================================================
    bool readName (std::string_view& name)
    {
        if (atEnd() || ! isNameStart (*p))
            return refuse ("expected a name");

        const auto* first = p;
        while (! atEnd() && isNameChar (*p))
            ++p;

        if (p - first > WymXmlReader::maxNameBytes)
            return refuse ("name too long");

        name = std::string_view (reinterpret_cast<const char*> (first), static_cast<size_t> (p - first));
        return true;
    }

    // The root and everything in it. p is at the root's "<".
    bool readElements()
    {
        std::vector<OpenElement> open;
        // readStartTag refuses to go beyond maxDepth, so this reservation covers every push.
        open.reserve (WymXmlReader::maxDepth);

        if (! readStartTag (open))
            return false;

        // An element closed by "/>" is not pushed, so a root without content leaves the stack
        // empty and the loop does not run.
        while (! open.empty())
        {
            skipSpace();

            if (atEnd())
                return refuse ("unclosed element");

            // Longer markers are tested before the shorter ones they begin with: "<!--" before
            // "<!", and all of them before the bare "<" of a start tag.
            if (startsWith ("<!--"))
            {
                if (! readComment())
                    return false;
            }
            else if (startsWith ("</"))
            {
                p += 2;
                std::string_view name;
                if (! readName (name))
                    return false;
                if (name != open.back().name)
                    return refuse ("end tag does not match");
                skipSpace();
                if (! expect (">", "expected \">\""))
                    return false;
                open.pop_back();
                handler.endElement();
            }
            else if (startsWith ("<?"))
            {
                return refuse ("processing instruction");
            }
            else if (startsWith ("<!"))
            {
                return refuse ("CDATA section or declaration inside an element");
            }
            else if (*p == '<')
            {
                if (! readStartTag (open))
                    return false;
            }
            else
            {
                return refuse ("text content");
            }
        }
        return true;
    }

    // A start tag or empty-element tag, p at its "<". Hands the element
    // and its attributes over and opens it unless it is empty.
    bool readStartTag (std::vector<OpenElement>& open)
    {
        ++p;
        std::string_view tag;
        if (! readName (tag))
            return false;

        // open does not hold this element yet. With 8 ancestors open it would be the ninth level,
        // and it is refused even when it is empty.
        if (static_cast<int> (open.size()) >= WymXmlReader::maxDepth)
            return refuse ("elements nested too deep");
        if (++numElements > WymXmlReader::maxElements)
            return refuse ("too many elements");

        attributes.clear();
        bool isEmpty = false;

        for (;;)
        {
            const bool hadSpace = skipSpace();

            if (startsWith ("/>"))
            {
                p += 2;
                isEmpty = true;
                break;
            }

            if (startsWith (">"))
            {
                ++p;
                break;
            }

            if (atEnd())
                return refuse ("unterminated tag");

            // Refuses a="1"b="2", where the second name touches the first value.
            if (! hadSpace)
                return refuse ("expected white space before an attribute");

            if (static_cast<int> (attributes.size()) >= WymXmlReader::maxAttributesPerElement)
                return refuse ("too many attributes in one element");
            // Counts over the whole document, unlike attributes.size(), which starts at zero for
            // each tag.
            if (++numAttributes > WymXmlReader::maxAttributes)
                return refuse ("too many attributes");

            Attribute attribute;
            if (! readName (attribute.name) || ! readAttributeValue (attribute.value))
                return false;
            attributes.push_back (std::move (attribute));
        }

        // Must come before the handler is called: setAttribute in TreeBuilder would let a later
        // value silently replace the earlier one.
        if (! hasUniqueAttributeNames())
            return refuse ("attribute given twice");

        handler.startElement (tag);
        for (const auto& attribute : attributes)
            handler.attribute (attribute.name, attribute.value);

        // An empty element ends at once, so the handler gets one end for each start and can keep a
        // stack of its own.
        if (isEmpty)
            handler.endElement();
        else
            open.push_back ({ tag });

        return true;
    }

    // Sorts a separate list so that equal names become neighbours, which avoids comparing every
    // pair. attributes itself keeps the document order for the handler.
    bool hasUniqueAttributeNames()
    {
        names.clear();
        for (const auto& attribute : attributes)
            names.push_back (attribute.name);
        std::sort (names.begin(), names.end());
        return std::adjacent_find (names.begin(), names.end()) == names.end();
    }

    // S? "=" S? then a quoted value, decoded.
    bool readAttributeValue (std::string& value)
    {
        const auto quote = readEqualsAndQuote();
        if (quote == 0)
            return false;

        decoded.clear();

        for (;;)
        {
            // Plain characters are copied a run at a time.
            const auto* run = p;
            // Only the quote that opened the value ends it, so the other kind is plain text
            // inside.
            while (! atEnd() && *p != quote && *p != '<' && *p != '&' && *p >= 0x20)
                ++p;
            decoded.append (reinterpret_cast<const char*> (run), static_cast<size_t> (p - run));

            if (atEnd())
                return refuse ("unterminated attribute value");

            const auto c = *p;

            if (c == quote)
            {
                ++p;
                break;
            }

            if (c == '<')
                return refuse ("\"<\" in an attribute value");

            // A raw tab or line end passes the document check but is refused here. Written as a
            // reference such as &#10; it is accepted, because readReference adds the decoded
            // character directly.
            if (c < 0x20)
                return refuse ("control character in an attribute value");

            // c is "&".
            if (! readReference())
                return false;
        }

        // Free text is bounded: cut after maxValueCharacters characters,
        // and counted against the document's budget.
        int characters = 0;
        // cut becomes the byte length to keep. Only bytes that start a character are counted,
        // those not of the form 10xxxxxx, so the break falls between characters.
        size_t cut = 0;
        for (; cut < decoded.size(); ++cut)
            if ((static_cast<Byte> (decoded[cut]) & 0xc0) != 0x80 && characters++ == WymXmlReader::maxValueCharacters)
                break;
        decoded.resize (cut);

        // When the loop breaks, characters is one past the limit, because the test itself
        // increments it; jmin takes that back. Sixteen values of 16384 characters use up the
        // budget of 262144 exactly, and one character more is refused.
        valueCharacters += juce::jmin (characters, WymXmlReader::maxValueCharacters);
        if (valueCharacters > WymXmlReader::maxValueCharactersInDocument)
            return refuse ("attribute values too long in all");

        // Copied rather than moved, so that decoded keeps its buffer for the next value.
        value.assign (decoded);
        return true;
    }

    // The five predefined entities and character references, p at "&".
    bool readReference()
    {
        static constexpr std::pair<std::string_view, char> entities[] = {
            { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' }
        };

        // The replacement is not scanned again: &amp;lt; yields the text &lt; and not "<".
        for (const auto& [text, character] : entities)
        {
            if (startsWith (text))
            {
                p += text.size();
                decoded += character;
                return true;
            }
        }

        if (! startsWith ("&#"))
            return refuse ("unknown entity");
        p += 2;

        // Only a small x marks hexadecimal. A capital X is taken as a decimal digit below and
        // refused.
        const bool hex = ! atEnd() && *p == 'x';
        if (hex)
            ++p;

        // At most 6 hexadecimal or 7 decimal digits: enough for U+10FFFF.
        const int maxDigits = hex ? 6 : 7;
        // The digit limit keeps code at or below 0xFFFFFF or 9999999, far inside 32 bits; leading
        // zeros use it up too. For &#x41; the loop computes 4 * 16 + 1 = 65.
        std::uint32_t code = 0;
        int digits = 0;

        for (; ! atEnd() && *p != ';'; ++p)
        {
            const int digit = hex ? hexValue (*p) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
            if (digit < 0 || ++digits > maxDigits)
                return refuse ("malformed character reference");
            code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t> (digit);
        }

        if (atEnd() || digits == 0)
            return refuse ("malformed character reference");
        ++p;

        // The check of the input bytes saw only the ASCII spelling of the reference, so &#0; and
        // &#xD800; have to be caught here.
        if (! isXmlCharacter (code))
            return refuse ("character reference to a character XML does not allow");

        appendUtf8 (decoded, code);
        return true;
    }

    const Byte* const start;
    const Byte* p;
    const Byte* const end;
    WymXmlReader::Handler& handler;

    int numElements = 0;
    int numAttributes = 0;
    int valueCharacters = 0;

    // Reused for every tag and value.
    std::vector<Attribute> attributes;
    std::vector<std::string_view> names;
    std::string decoded;
};

// Builds the framework's element tree from what the reader hands over.
class TreeBuilder final : public WymXmlReader::Handler
{
public:
    void startElement (std::string_view tag) override
    {
        // The views are not zero-terminated, so the length has to be passed along.
        const auto name = juce::String::fromUTF8 (tag.data(), static_cast<int> (tag.size()));
        if (open.empty())
        {
            root = std::make_unique<juce::XmlElement> (name);
            open.push_back (root.get());
        }
        else
        {
            auto* element = new juce::XmlElement (name);
            // The parent takes ownership of the new element, and open holds plain pointers only.
            // Destroying the builder therefore frees a half-built tree through root.
            open.back()->addChildElement (element);
            open.push_back (element);
        }
    }

    void attribute (std::string_view name, std::string_view value) override
    {
        // The reader calls this between an element's start and its first child, so the top of the
        // stack is the element the attribute belongs to.
        open.back()->setAttribute (juce::Identifier (juce::String::fromUTF8 (name.data(), static_cast<int> (name.size()))),
                                   juce::String::fromUTF8 (value.data(), static_cast<int> (value.size())));
    }

    void endElement() override { open.pop_back(); }

    std::unique_ptr<juce::XmlElement> root;

private:
    std::vector<juce::XmlElement*> open;
};
} // namespace

namespace WymXmlReader
{
bool read (const void* utf8, size_t numBytes, Handler& handler, Refusal* refusal)
{
    // A null pointer is read as an empty document, which is refused for want of a root element.
    if (utf8 == nullptr)
        numBytes = 0;

    Reader reader (static_cast<const Byte*> (utf8), numBytes, handler);
    const bool accepted = reader.read();

    // Written on success too, which resets an old reason in the caller's object to null.
    if (refusal != nullptr)
        *refusal = reader.refusal;

    return accepted;
}

std::unique_ptr<juce::XmlElement> read (const void* utf8, size_t numBytes, Refusal* refusal)
{
    TreeBuilder builder;
    if (! read (utf8, numBytes, builder, refusal))
        return {};
    return std::move (builder.root);
}
} // namespace WymXmlReader

//==============================================================================
namespace
{
bool isBlank (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

// The view points into the string's own storage and must not outlive it.
std::string_view utf8Of (const juce::String& text) noexcept
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
} // namespace

namespace WymXmlReader
{
// Gathers the digits without the point and folds its position into the exponent. "-12.50e1" gives
// the digits 1250, two fraction digits and exponent 1, so scale is -1 and order is 2; the
// conversion reads 1250e-1, that is 125, and the sign is applied last.
std::optional<double> readNumber (std::string_view text) noexcept
{
    size_t i = 0, n = text.size();
    while (i < n && isBlank (text[i]))
        ++i;
    while (n > i && isBlank (text[n - 1]))
        --n;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // The significant digits (leading zeros dropped) and where the point was.
    char significant[maxNumberDigits];
    int numSignificant = 0, numDigits = 0;
    long long fractionDigits = 0;
    bool point = false;

    for (; i < n; ++i)
    {
        const char c = text[i];
        if (isDigit (c))
        {
            // Counts leading zeros too, and comes before the store below, so significant cannot
            // overflow.
            if (++numDigits > maxNumberDigits)
                return std::nullopt;
            fractionDigits += point ? 1 : 0;
            // A zero dropped after the point still counts in fractionDigits: 0.05 keeps only the
            // 5, with a scale of -2.
            if (numSignificant > 0 || c != '0')
                significant[numSignificant++] = c;
        }
        else if (c == '.' && ! point)
        {
            point = true;
        }
        else
        {
            break;
        }
    }

    if (numDigits == 0)
        return std::nullopt;

    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';

        int exponentDigits = 0;
        for (; i < n && isDigit (text[i]); ++i)
        {
            // Sixteen decimal digits fit in a long long, so exponent cannot overflow.
            if (++exponentDigits > maxExponentDigits)
                return std::nullopt;
            exponent = exponent * 10 + (text[i] - '0');
        }

        if (exponentDigits == 0)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }

    // Whatever stopped the loops must be the end of the text: "1.2.3" stops at its second point,
    // "5px" at the p.
    if (i != n)
        return std::nullopt;

    // Must come before order, which assumes a leading digit. A zero with any accepted exponent,
    // such as 0e999, ends here and loses its sign.
    if (numSignificant == 0)
        return 0.0;

    // The value is significant x 10^scale; its leading digit stands at
    // 10^order. A float reaches from about 1.4e-45 to 3.4e38.
    const long long scale = exponent - fractionDigits;
    const long long order = numSignificant - 1 + scale;
    constexpr double largest = FLT_MAX;

    // An order above 38 means at least 1e39, beyond FLT_MAX. 9e38 has order 38, passes this test
    // and is clamped after the conversion.
    if (order > 38)
        return negative ? -largest : largest;
    if (order < -46)
        return 0.0;

    // Only bounded digits and a small exponent reach the conversion, which
    // rounds correctly and ignores the locale.
    char buffer[maxNumberDigits + 8];
    // After the tests on order, scale lies between -109 (order -46 with 64 digits) and 38, so the
    // "e" and the exponent need at most five of the eight spare bytes.
    std::memcpy (buffer, significant, static_cast<size_t> (numSignificant));
    char* end = buffer + numSignificant;
    *end++ = 'e';
    end = std::to_chars (end, buffer + sizeof (buffer), scale).ptr;

    double value = 0.0;
    if (std::from_chars (buffer, end, value).ec != std::errc())
        return std::nullopt;

    value = std::min (value, largest);
    return negative ? -value : value;
}

std::optional<double> readNumber (const juce::String& text) noexcept
{
    return readNumber (utf8Of (text));
}

// Reads " 42px" as 42, but "+5" as 0, because a minus is the only sign it skips.
int readLeadingInteger (std::string_view text, int largest) noexcept
{
    size_t i = 0;
    while (i < text.size() && isBlank (text[i]))
        ++i;

    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;

    // Saturates one beyond largest; the remaining digits change nothing.
    const long long beyond = static_cast<long long> (largest) + 1;
    long long value = 0;
    // With largest 127, beyond is 128: "1000" goes through 1, 10 and 100 to min (128, 1000) = 128
    // and stays there however many digits follow. Holding value at beyond also keeps the product
    // inside a long long.
    for (; i < text.size() && isDigit (text[i]); ++i)
        value = std::min (beyond, value * 10 + (text[i] - '0'));

    return static_cast<int> (negative ? -value : value);
}

int readLeadingInteger (const juce::String& text, int largest) noexcept
{
    return readLeadingInteger (utf8Of (text), largest);
}
} // namespace WymXmlReader
