#include "processor/WymXmlFile.h"
#include "processor/WymXmlReader.h"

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

std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t numBytes, juce::StringRef requiredTag)
{
    auto element = WymXmlReader::read (utf8, numBytes);
    if (element == nullptr || (requiredTag.isNotEmpty() && ! element->hasTagName (requiredTag)))
        return {};
    return element;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::StringRef requiredTag)
{
    return parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), requiredTag);
}

std::unique_ptr<juce::XmlElement> read (const juce::File& source, juce::StringRef requiredTag)
{
    constexpr auto limit = static_cast<juce::int64> (WymXmlReader::maxDocumentBytes);
    if (! source.existsAsFile() || source.getSize() > limit)
        return {};

    // The bytes go to the reader as they are. Reading stops one byte beyond
    // the limit, in case the file grew meanwhile.
    juce::MemoryBlock bytes;
    {
        juce::FileInputStream in (source);
        if (! in.openedOk())
            return {};
        in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (limit) + 1);
    }

    return parse (bytes.getData(), bytes.getSize(), requiredTag);
}

juce::File damagedCopyOf (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".damaged");
}

std::unique_ptr<juce::XmlElement> readOrSetAside (const juce::File& file, juce::StringRef requiredTag, bool& writable)
{
    writable = true;
    if (auto document = read (file, requiredTag))
        return document;

    if (file.existsAsFile())
        writable = file.moveFileTo (damagedCopyOf (file));

    return {};
}
} // namespace WymXmlFile
