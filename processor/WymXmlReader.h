#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "processor/WymXmlLimits.h"

// The one reader for XML that the plug-in did not necessarily write itself:
// host state chunks, presets, the settings file and the MIDI-learn table.
//
// It accepts only the kind of document the plug-in's own writers produce and
// refuses everything else; it never hands a byte to the framework's parser,
// but builds the element tree itself, in one pass over the bytes, without
// recursion. The pass takes time linear in the input; building the tree
// with the framework's element calls adds a cost per attribute and child
// that grows with the element's size, which the limits bound.
//
// Accepted:
//   document   := BOM? declaration? misc* element misc*
//   BOM        := EF BB BF (a leading UTF-8 byte-order mark is skipped)
//   declaration:= "<?xml" S version (S encoding)? (S standalone)? S? "?>",
//                 only at the very start; version "1.0", encoding "UTF-8"
//                 (any case), standalone "yes" or "no", quoted with ' or "
//   misc       := white space | comment
//   comment    := "<!--" text without "--" "-->"
//   element    := "<" name (S attribute)* S? ("/>" | ">" content "</" name S? ">")
//   content    := (white space | comment | element)*
//   attribute  := name S? "=" S? quoted value, every name once per element
//   value      := characters other than "<", "&", the quote and control
//                 characters, and the references &amp; &lt; &gt; &quot;
//                 &apos; &#decimal; (up to 7 digits) &#xhex; (up to 6)
//                 naming an XML character
//   name       := [A-Za-z_][A-Za-z0-9_.-]*
//   S          := space, tab, CR, LF
// The bytes are strict UTF-8 (no overlong forms, surrogates, values above
// U+10FFFF, U+FFFE or U+FFFF) without control characters other than tab, CR
// and LF, so never a zero byte.
//
// Refused, among everything else: document type declarations (and so every
// entity but the five above), processing instructions after the
// declaration, CDATA sections, text content other than white space, and
// documents beyond the limits (WymXmlLimits.h).
//
// Attribute values are free text and are bounded on reading: a value longer
// than maxValueCharacters characters is cut to its first maxValueCharacters
// characters (never inside a character), and a document whose values hold
// more than maxValueCharactersInDocument characters in all (after the cut)
// is refused whole. The writer (WymXmlWriter) never writes a character as
// more than 10 bytes, so whatever this reader accepts is written back well
// inside maxDocumentBytes and reads back as the same tree.
namespace WymXmlReader
{
// Why a document was refused: a short description and the byte offset at
// which the reader stopped.
struct Refusal
{
    const char* reason = nullptr;
    size_t offset = 0;
};

// What a reading hands over, in document order: each element's start (its
// tag), its attributes (name and decoded value, UTF-8; every name once),
// then its child elements, then its end. Only an accepted document has been
// handed over whole: a handler keeps what it gathers until read returns
// true.
class Handler
{
public:
    virtual ~Handler() = default;
    virtual void startElement (std::string_view tag) = 0;
    virtual void attribute (std::string_view name, std::string_view value) = 0;
    virtual void endElement() = 0;
};

// Reads a document into a handler: true when the bytes are an accepted
// document; otherwise refusal, when given, says why.
bool read (const void* utf8, size_t numBytes, Handler& handler, Refusal* refusal = nullptr);

// The document's root element with its attributes and child elements (no
// text nodes), or null when the bytes are not an accepted document; then
// refusal, when given, says why.
std::unique_ptr<juce::XmlElement> read (const void* utf8, size_t numBytes, Refusal* refusal = nullptr);

// Whether XML can carry the character (Unicode code point): tab, LF, CR,
// U+0020..U+D7FF, U+E000..U+FFFD, U+10000..U+10FFFF. The reader accepts
// exactly these, as bytes and as references.
constexpr bool isXmlCharacter (std::uint32_t c) noexcept
{
    return c == 0x09 || c == 0x0a || c == 0x0d
        || (c >= 0x20 && c <= 0xd7ff)
        || (c >= 0xe000 && c <= 0xfffd)
        || (c >= 0x10000 && c <= 0x10ffff);
}

//==============================================================================
// Numbers in attribute values. Every number the plug-in reads from a
// document goes through one of these; the framework's number parsers never
// see digits from outside.

// Most digits a decimal number may have before its exponent, and in its
// exponent (the writer uses at most 17 and 3).
constexpr int maxNumberDigits = 64;
constexpr int maxExponentDigits = 16;

// A decimal number: blanks? ("+" | "-")? digits with at most one "."
// (at least one digit) (("e" | "E") ("+" | "-")? digits)? blanks?, where
// blanks are space, tab, CR and LF, within the digit bounds above; anything
// else (empty text, words, "nan", "inf", hexadecimal, a second point,
// trailing text) is no number. Read correctly rounded, in the range of a
// float: a number beyond it reads as the largest float of its sign (so that
// clamping takes it to the end of the caller's range), one closer to zero
// than the smallest float reads as 0, and so does a negative zero.
std::optional<double> readNumber (std::string_view utf8) noexcept;
std::optional<double> readNumber (const juce::String& text) noexcept;

// An integer read by its leading digits: blanks? "-"? digits, anything after
// the digits ignored; a text without leading digits reads as 0. The result
// saturates: a number above largest reads as largest + 1, one below
// -largest as -largest - 1 (largest >= 0).
int readLeadingInteger (std::string_view utf8, int largest) noexcept;
int readLeadingInteger (const juce::String& text, int largest) noexcept;
} // namespace WymXmlReader
