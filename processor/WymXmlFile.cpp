#include "processor/WymXmlFile.h"
#include "processor/WymXmlReader.h"
#include "processor/WymXmlWriter.h"

#include <algorithm>
#include <cerrno>

#include "processor/WymWindowsHeaders.h"

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
using FileBytes = WymXmlFile::FileBytes;

// Reads what the file holds, up to one byte beyond the limit (in case it
// grew since its size was taken). readSome (destination, count) returns the
// bytes read, 0 at the end, or -1 on an error.
template <typename ReadSome>
FileBytes readUpToLimit (unsigned long long size, size_t limit, juce::MemoryBlock& bytes, ReadSome&& readSome)
{
    if (size > limit)
        return FileBytes::tooLarge;

    bytes.setSize (static_cast<size_t> (size) + 1);
    size_t total = 0;
    for (;;)
    {
        if (total == bytes.getSize())
        {
            if (total > limit)
                return FileBytes::tooLarge;
            bytes.setSize (std::min (limit + 1, 2 * total));
        }

        const auto got = readSome (static_cast<char*> (bytes.getData()) + total, bytes.getSize() - total);
        if (got < 0)
            return FileBytes::unreadable;
        if (got == 0)
            break;
        total += static_cast<size_t> (got);
    }

    bytes.setSize (total);
    return FileBytes::read;
}

// What an open that failed found at the path.
FileBytes failedOpen (const juce::File& source)
{
    if (! source.exists())
        return FileBytes::missing;
    return WymXmlFile::isRegularFile (source) ? FileBytes::unreadable : FileBytes::notRegular;
}

#if JUCE_WINDOWS
// An open file handle, closed when it goes.
struct OpenFile
{
    explicit OpenFile (HANDLE h) : handle (h) {}
    ~OpenFile() { if (handle != INVALID_HANDLE_VALUE) ::CloseHandle (handle); }
    OpenFile (const OpenFile&) = delete;
    OpenFile& operator= (const OpenFile&) = delete;
    HANDLE handle;
};

// Opening never waits: a pipe whose instances are busy fails at once, a
// folder does not open, and a device (CON, COM1, a pipe) opens as a handle
// of another type than a disk file.
FileBytes readFile (const juce::File& source, size_t limit, juce::MemoryBlock& bytes)
{
    OpenFile file (::CreateFileW (source.getFullPathName().toWideCharPointer(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE)
        return failedOpen (source);

    BY_HANDLE_FILE_INFORMATION info {};
    if (::GetFileType (file.handle) != FILE_TYPE_DISK || ! ::GetFileInformationByHandle (file.handle, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return FileBytes::notRegular;

    const auto size = (static_cast<unsigned long long> (info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return readUpToLimit (size, limit, bytes, [&file] (char* destination, size_t count) -> long long
    {
        DWORD got = 0;
        const auto wanted = static_cast<DWORD> (std::min<size_t> (count, 1u << 24));
        return ::ReadFile (file.handle, destination, wanted, &got, nullptr) ? static_cast<long long> (got) : -1;
    });
}
#else
// An open file descriptor, closed when it goes.
struct OpenFile
{
    explicit OpenFile (int d) : descriptor (d) {}
    ~OpenFile() { if (descriptor >= 0) ::close (descriptor); }
    OpenFile (const OpenFile&) = delete;
    OpenFile& operator= (const OpenFile&) = delete;
    int descriptor;
};

// Opened without waiting: an ordinary open of a named pipe without a writer
// blocks for ever, and so may one of a device. The type is checked on the
// open descriptor, so what is read is what was checked.
FileBytes readFile (const juce::File& source, size_t limit, juce::MemoryBlock& bytes)
{
    OpenFile file (::open (source.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.descriptor < 0)
        return failedOpen (source);

    struct stat info {};
    if (::fstat (file.descriptor, &info) != 0)
        return FileBytes::unreadable;
    if (! S_ISREG (info.st_mode))
        return FileBytes::notRegular;

    // A regular file: reading may wait for the disk as usual.
    if (const int flags = ::fcntl (file.descriptor, F_GETFL); flags >= 0)
        ::fcntl (file.descriptor, F_SETFL, flags & ~O_NONBLOCK);

    return readUpToLimit (static_cast<unsigned long long> (info.st_size), limit, bytes,
                          [&file] (char* destination, size_t count) -> long long
    {
        for (;;)
        {
            const auto got = ::read (file.descriptor, destination, count);
            if (got >= 0 || errno != EINTR)
                return static_cast<long long> (got);
        }
    });
}
#endif
} // namespace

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
    const auto text = WymXmlWriter::toText (element, textFormat());
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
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
    const auto text = WymXmlWriter::toText (element, textFormat());
    return replaceFileAtomically (target, text.data(), text.size());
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

FileBytes readRegularFile (const juce::File& source, size_t limit, juce::MemoryBlock& bytes)
{
    bytes.reset();
    if (source == juce::File())
        return FileBytes::missing;

    const auto result = readFile (source, limit, bytes);
    if (result != FileBytes::read)
        bytes.reset();
    return result;
}

bool isRegularFile (const juce::File& file)
{
    if (file == juce::File())
        return false;
   #if JUCE_WINDOWS
    const auto attributes = ::GetFileAttributesW (file.getFullPathName().toWideCharPointer());
    return attributes != INVALID_FILE_ATTRIBUTES
        && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
   #else
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #endif
}

std::unique_ptr<juce::XmlElement> read (const juce::File& source, juce::StringRef requiredTag)
{
    // The bytes go to the reader as they are.
    juce::MemoryBlock bytes;
    if (readRegularFile (source, WymXmlReader::maxDocumentBytes, bytes) != FileBytes::read)
        return {};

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
