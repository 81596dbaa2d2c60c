#include "processor/WymXmlFile.h"
#include "processor/WymStateChunk.h"

namespace WymXmlFile
{
juce::XmlElement::TextFormat textFormat()
{
    juce::XmlElement::TextFormat format;
    format.addDefaultHeader = true;
    format.customEncoding = "UTF-8";
    format.newLineChars = "\r\n";
    format.lineWrapLength = 60;
    return format;
}

juce::String toText (const juce::XmlElement& element)
{
    return element.toString (textFormat());
}

juce::File temporaryFileFor (const juce::File& target)
{
    // ".tmp" last: never the target's extension, so a folder listing by
    // extension (the preset menu) never shows it, also where a leading dot
    // does not hide a file (Windows) or where hidden files are listed.
    return target.getSiblingFile ("." + target.getFileName() + "."
                                  + juce::String::toHexString (juce::Random().nextInt64())
                                  + ".tmp");
}

bool replaceFileAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File() || target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    // Temporary file next to the target, so that the rename stays on one
    // file system and is atomic. Its destructor removes it if it is still
    // there after a failure.
    juce::TemporaryFile temporary (target, temporaryFileFor (target));

    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;
        if (numBytes > 0 && ! out.write (data, numBytes))
            return false;
        out.flush(); // also syncs the data to disk
        if (out.getStatus().failed())
            return false;
    }

    // The stream does not report a short write of its buffered data (for
    // example on a full disk), so check that everything arrived.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (numBytes))
        return false;

    return temporary.getFile().replaceFileIn (target);
}

bool write (const juce::XmlElement& element, const juce::File& target)
{
    const auto text = toText (element);
    return replaceFileAtomically (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::StringRef requiredTag)
{
    // The framework's parser can loop without end on text that is not valid
    // UTF-8 and recurses on every nesting level, so the text is screened
    // first, as a state chunk is.
    auto element = WymStateChunk::parseDocument (text);
    if (element == nullptr)
        return {};
    if (requiredTag.isNotEmpty() && ! element->hasTagName (requiredTag))
        return {};

    // The framework's parser returns what it could read of a truncated
    // document without an error, so the root element must be closed at the
    // end: by its end tag, or by "/>" when it has no content.
    const auto trimmed = text.trimEnd();
    const bool closedByEndTag = trimmed.endsWith ("</" + element->getTagName() + ">");
    const bool closedEmpty = trimmed.endsWith ("/>") && element->getFirstChildElement() == nullptr
                             && element->getAllSubText().isEmpty();
    if (! closedByEndTag && ! closedEmpty)
        return {};

    return element;
}

std::unique_ptr<juce::XmlElement> read (const juce::File& source, juce::StringRef requiredTag)
{
    if (! source.existsAsFile())
        return {};

    // The bytes are screened as they are: turning them into a string first
    // would stop at a zero byte and re-encode what is not UTF-8, hiding from
    // the screen what the framework's parser then trips over.
    juce::MemoryBlock bytes;
    if (! source.loadFileAsData (bytes) || bytes.isEmpty())
        return {};
    const auto* utf8 = static_cast<const char*> (bytes.getData());
    if (WymStateChunk::parseDocument (utf8, bytes.getSize()) == nullptr)
        return {};

    return parse (juce::String::fromUTF8 (utf8, static_cast<int> (bytes.getSize())), requiredTag);
}
} // namespace WymXmlFile
