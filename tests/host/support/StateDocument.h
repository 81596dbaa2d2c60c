#pragma once

// The XML document inside a state chunk, read and written without the
// framework (the host tests do not link it): a small reader of elements and
// attributes that keeps their order, and a writer that gives a chunk the
// plug-in can load.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvanta::host
{
struct XmlElement
{
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes; // in document order
    std::vector<XmlElement> children;

    // The attribute's text, or null.
    const std::string* attribute (const std::string& name) const;
    // The attribute read as a number; fallback when it is missing or no number.
    double number (const std::string& name, double fallback = -1.0) const;
    // Sets an attribute (added at the end when it is new).
    void setAttribute (const std::string& name, const std::string& value);
    // The first child with this tag, or null.
    const XmlElement* child (const std::string& childTag) const;
    XmlElement* child (const std::string& childTag);
};

// The root element of a document; nothing when the text is not well formed.
std::optional<XmlElement> parseXml (const std::string& text);

// The root element of a state chunk (magic, length, text); nothing when the
// chunk or its text is damaged.
std::optional<XmlElement> parseStateChunk (const std::vector<std::uint8_t>& chunk);

// A document's text (XML declaration, one line) and the chunk around it.
std::string writeXml (const XmlElement& root);
std::vector<std::uint8_t> writeStateChunk (const XmlElement& root);

// A number as the document writes it: enough digits that a float survives.
std::string numberText (double value);
} // namespace orvanta::host
