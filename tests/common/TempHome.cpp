/*
 * Creates a unique folder under /tmp and points HOME at it, keeping the path in one static string
 * that is empty until the installation has run.
 */
#include "common/TempHome.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace orvanta::test
{
namespace
{
std::string& homeStorage()
{
    static std::string home;
    return home;
}
} // namespace

std::string installTemporaryHome()
{
    std::string pattern = "/tmp/orvanta-test-home-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer (pattern.begin(), pattern.end());
    buffer.push_back ('\0');
    if (mkdtemp (buffer.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary home folder");

    homeStorage() = buffer.data();
    setenv ("HOME", homeStorage().c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_DATA_HOME");
    unsetenv ("XDG_DOCUMENTS_DIR");
    return homeStorage();
}

const std::string& temporaryHome() { return homeStorage(); }
} // namespace orvanta::test
