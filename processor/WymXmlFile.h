#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one place where the plug-in's XML files (settings, MIDI-learn table,
// presets) are formatted, read and written.
namespace WymXmlFile
{
// XML declaration (UTF-8) first, "\r\n" line ends, line-wrap length 60.
juce::XmlElement::TextFormat textFormat();

// The element as the text that goes into a file (WymXmlWriter).
juce::String toText (const juce::XmlElement& element);

// A new name for the temporary file of a write to target: in the same
// folder, hidden where a leading dot hides a file, and ending in ".tmp", so
// that it never carries the target's extension.
juce::File temporaryFileFor (const juce::File& target);

// Replaces the target's content without ever leaving a half-written file:
// the data goes into a temporary file in the target's folder, which is then
// renamed over the target. On failure the old file stays as it was, no
// temporary file is left behind, and the result is false.
bool replaceFileAtomically (const juce::File& target, const void* data, size_t numBytes);

// Writes the element as an XML document (see textFormat) through
// replaceFileAtomically.
bool write (const juce::XmlElement& element, const juce::File& target);

// Reads a document with WymXmlReader, which accepts only the kind of XML
// the plug-in writes. Null when the reader refuses the bytes or (when
// requiredTag is given) the root has a different tag.
std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t numBytes, juce::StringRef requiredTag = {});
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::StringRef requiredTag = {});

// What reading a file's bytes found.
enum class FileBytes
{
    read,        // a regular file of at most the limit, read whole
    missing,     // nothing at the path (or an empty path)
    notRegular,  // a folder, pipe, device or socket: never read
    tooLarge,    // a regular file larger than the limit
    unreadable   // a regular file that could not be opened or read
};

// Reads the bytes of a regular file of at most limit bytes into bytes.
// Only regular files are read (a link is followed): the file is opened
// without waiting (a named pipe or a device opened for reading can block
// for ever) and its type checked on the opened file, so nothing is read
// from anything else, and nothing can swap the file in between.
FileBytes readRegularFile (const juce::File& source, size_t limit, juce::MemoryBlock& bytes);

// Whether the path names a regular file (a link to one counts), checked
// without opening it.
bool isRegularFile (const juce::File& file);

// Reads and parses the file; a file larger than the reader's limit is not
// read at all. Null when the file is missing, not a regular file, too large,
// unreadable or refused by parse.
std::unique_ptr<juce::XmlElement> read (const juce::File& source, juce::StringRef requiredTag = {});

// Where readOrSetAside keeps a refused file: its name followed by ".damaged",
// in the same folder.
juce::File damagedCopyOf (const juce::File& file);

// Reads the file as read does. A file that exists but is refused (a pipe or
// other non-regular file included) is moved to damagedCopyOf (file),
// replacing an earlier copy, so that the caller can write a new one without
// losing its bytes. writable tells whether the path
// is free for that: false only when the refused file could not be moved, and
// then it must stay as it is.
std::unique_ptr<juce::XmlElement> readOrSetAside (const juce::File& file, juce::StringRef requiredTag, bool& writable);
} // namespace WymXmlFile
