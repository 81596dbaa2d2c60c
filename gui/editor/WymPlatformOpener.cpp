#include "gui/editor/WymPlatformOpener.h"

#include "processor/WymWindowsHeaders.h"

#if ! JUCE_WINDOWS
 #include <climits>
 #include <cstdlib>
 #include <fcntl.h>
 #include <sys/wait.h>
 #include <unistd.h>
extern char** environ;
#endif

#include <vector>

#if JUCE_WINDOWS
//==============================================================================
bool WymPlatformOpener::open (const juce::String& pathOrUrl)
{
    // A folder goes to the shell as a document (Explorer shows it); an
    // address to the default web browser.
    if (juce::File::isAbsolutePath (pathOrUrl))
        return juce::Process::openDocument (pathOrUrl, {});
    return juce::URL (pathOrUrl).launchInDefaultBrowser();
}

juce::String wymResolvedFolderPath (const juce::File& folder)
{
    const auto path = folder.getFullPathName();

    // Opening a folder needs backup semantics; sharing everything keeps the
    // folder usable by others while the handle is open.
    const auto handle = ::CreateFileW (path.toWideCharPointer(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return path;

    std::vector<wchar_t> buffer (1024);
    auto length = ::GetFinalPathNameByHandleW (handle, buffer.data(), (DWORD) buffer.size(), FILE_NAME_NORMALIZED);
    if (length >= buffer.size())
    {
        buffer.resize ((size_t) length + 1);
        length = ::GetFinalPathNameByHandleW (handle, buffer.data(), (DWORD) buffer.size(), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle (handle);

    if (length == 0 || length >= buffer.size())
        return path;

    return juce::String (buffer.data(), (size_t) length);
}

#else
//==============================================================================
namespace
{
// The first executable file of that name in the folders of PATH.
std::string findInPath (const char* name)
{
    const char* path = std::getenv ("PATH");
    for (const auto& folder : juce::StringArray::fromTokens (path != nullptr ? path : "/usr/bin:/bin", ":", {}))
    {
        const auto candidate = (folder.isEmpty() ? juce::String (".") : folder) + "/" + name;
        if (::access (candidate.toRawUTF8(), X_OK) == 0 && ! juce::File (candidate).isDirectory())
            return candidate.toStdString();
    }
    return {};
}

// Starts "xdg-open <location>" (an argument list, no shell: the location
// reaches it as it is; callers pass absolute paths and full addresses, so it
// never starts with '-') so that nothing is left for this process to collect.
// An intermediate child starts the opener and exits at once; this process
// waits for that child only. The opener, an orphan from then on, is reaped
// by init (or the session's subreaper) whenever it ends, however long it
// runs, whether the editor, or the plug-in, is still there or not.
// Returns false when the opener could not be started.
bool startDetachedOpener (const juce::String& location)
{
    // Everything the children use is made here: after fork () they call only
    // async-signal-safe functions.
    const auto program = findInPath ("xdg-open");
    if (program.empty())
        return false;

    std::string argument = location.toStdString();
    char name[] = "xdg-open";
    char* const argv[] = { name, argument.data(), nullptr };

    // Closed by a successful exec; otherwise the opener's errno comes through it.
    int failure[2];
    if (::pipe2 (failure, O_CLOEXEC) != 0)
        return false;

    // Passes errno through the pipe and ends the child (async-signal-safe).
    const auto failAndExit = [] (int fd)
    {
        const int error = errno;
        [[maybe_unused]] const auto written = ::write (fd, &error, sizeof (error));
        ::_exit (127);
    };

    const pid_t intermediate = ::fork();

    if (intermediate == 0)
    {
        const pid_t opener = ::fork();

        if (opener == 0)
        {
            const int devNull = ::open ("/dev/null", O_RDWR);
            if (devNull >= 0)
            {
                ::dup2 (devNull, STDIN_FILENO);
                ::dup2 (devNull, STDOUT_FILENO);
                ::dup2 (devNull, STDERR_FILENO);
                if (devNull > STDERR_FILENO)
                    ::close (devNull);
            }

            ::execve (program.c_str(), argv, environ);
            failAndExit (failure[1]);
        }

        if (opener < 0)
            failAndExit (failure[1]);

        ::_exit (0);
    }

    ::close (failure[1]);
    bool started = false;

    if (intermediate > 0)
    {
        int status = 0;
        while (::waitpid (intermediate, &status, 0) < 0 && errno == EINTR) {}

        int error = 0;
        ssize_t got = 0;
        do
            got = ::read (failure[0], &error, sizeof (error));
        while (got < 0 && errno == EINTR);

        started = got == 0;
    }

    ::close (failure[0]);
    return started;
}
} // namespace

bool WymPlatformOpener::open (const juce::String& pathOrUrl) { return startDetachedOpener (pathOrUrl); }

juce::String wymResolvedFolderPath (const juce::File& folder)
{
    char resolved[PATH_MAX];
    if (::realpath (folder.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return folder.getFullPathName();
    return juce::String::fromUTF8 (resolved);
}
#endif
