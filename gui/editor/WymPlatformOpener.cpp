#include "gui/editor/WymPlatformOpener.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #include <windows.h>
#else
 #include <climits>
 #include <cstdlib>
 #include <fcntl.h>
 #include <spawn.h>
 #include <sys/wait.h>
 #include <unistd.h>
extern char** environ;
#endif

#include <vector>

#if JUCE_WINDOWS
//==============================================================================
struct WymPlatformOpener::Children
{
};

WymPlatformOpener::WymPlatformOpener() = default;
WymPlatformOpener::~WymPlatformOpener() = default;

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
struct WymPlatformOpener::Children
{
    std::vector<pid_t> running;

    // The opener hands the location to the desktop and exits; its exit
    // status is collected here so that it does not linger.
    void reapFinished()
    {
        std::vector<pid_t> stillRunning;
        for (auto pid : running)
        {
            int status = 0;
            if (::waitpid (pid, &status, WNOHANG) == 0)
                stillRunning.push_back (pid);
        }
        running.swap (stillRunning);
    }
};

WymPlatformOpener::WymPlatformOpener() : children (std::make_unique<Children>()) {}

WymPlatformOpener::~WymPlatformOpener() { children->reapFinished(); }

bool WymPlatformOpener::open (const juce::String& pathOrUrl)
{
    children->reapFinished();

    // An argument list, no shell: the path reaches xdg-open as it is.
    // Callers pass absolute paths and full addresses, so it never starts
    // with '-'.
    const juce::String program ("xdg-open");
    std::vector<char*> argv { const_cast<char*> (program.toRawUTF8()),
                              const_cast<char*> (pathOrUrl.toRawUTF8()), nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t pid = 0;
    const auto result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);

    if (result != 0)
        return false;

    children->running.push_back (pid);
    return true;
}

juce::String wymResolvedFolderPath (const juce::File& folder)
{
    char resolved[PATH_MAX];
    if (::realpath (folder.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return folder.getFullPathName();
    return juce::String::fromUTF8 (resolved);
}
#endif
