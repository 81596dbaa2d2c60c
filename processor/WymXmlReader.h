#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// The one reader for XML that the plug-in did not necessarily write itself:
// host state chunks, presets, the settings file and the MIDI-learn table.
//
// It accepts only the kind of document the plug-in's own writers produce and
// refuses everything else; it never hands a byte to the framework's parser,
// but builds the element tree itself, in one pass over the bytes, without
// recursion. The pass takes time linear in the input; building the tree
// with the framework's element calls adds a cost per attribute and child
// that grows with the element's size, which the limits below bound.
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
// documents beyond the limits below.
namespace WymXmlReader
{
// Largest document, in bytes (a state document is about 126 kB).
constexpr size_t maxDocumentBytes = 16 * 1024 * 1024;
// Deepest nesting of elements, the root being 1 (the state document is 3 deep).
constexpr int maxDepth = 8;
// Elements in one document (the state document has 66).
constexpr int maxElements = 1024;
// Attributes of one element (the state document's root has 596, a full
// MIDI-learn table at most 768).
constexpr int maxAttributesPerElement = 2048;
// Attributes in one document (the state document has 5252). Each distinct
// attribute name is interned by the framework, at a cost that grows with
// their number, so this stays modest.
constexpr int maxAttributes = 8192;
// Longest element or attribute name, in bytes.
constexpr int maxNameBytes = 128;

// Why a document was refused: a short description and the byte offset at
// which the reader stopped.
struct Refusal
{
    const char* reason = nullptr;
    size_t offset = 0;
};

// The document's root element with its attributes and child elements (no
// text nodes), or null when the bytes are not an accepted document; then
// refusal, when given, says why.
std::unique_ptr<juce::XmlElement> read (const void* utf8, size_t numBytes, Refusal* refusal = nullptr);
} // namespace WymXmlReader
