// How long the editor takes to open from outside, the first time in a fresh
// host process and the times after, against the empty JUCE plug-in of
// tests/host/empty (an editor of the same size) in the same run. Each
// process is the editor-open host of bench/editoropen (orvanta_editor_open):
// it loads the plug-in, then times effEditGetRect to the complete window for
// a number of opens. The plug-in and the empty one alternate, process by
// process. Needs DISPLAY (run it under xvfb-run).
//
// Cases: InstalledFonts (the machine's fonts as they are) and
// With500UserFonts (500 more font files in the user's ~/.fonts, links to the
// system's font files under /usr/share/fonts, cycled through when there are
// fewer): the first open must not grow with the fonts installed.
//
// Targets (not asserted): firstOpenVsEmpty below 1.5 in both cases,
// laterOpenVsEmpty below 1.3.
//
// Counters (medians, milliseconds): firstOpenMs, emptyFirstOpenMs,
// laterOpenMs, emptyLaterOpenMs, and the ratios firstOpenVsEmpty,
// laterOpenVsEmpty. ORVANTA_OPEN_ROUNDS sets the processes per plug-in
// (default 7), ORVANTA_BENCH_PLUGIN another build of the plug-in to open.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempHome.h"

// The editor-open host is built only where the build is not sanitized.
#ifdef ORVANTA_EDITOR_OPEN_HOST

namespace fs = std::filesystem;

namespace
{
constexpr int opensPerProcess = 4;

std::string pluginPath()
{
    const char* path = std::getenv ("ORVANTA_BENCH_PLUGIN");
    return path != nullptr && *path != 0 ? path : ORVANTA_PLUGIN_PATH;
}

int rounds()
{
    if (const char* text = std::getenv ("ORVANTA_OPEN_ROUNDS"))
        if (const int n = std::atoi (text); n > 0)
            return n;
    return 7;
}

std::string quoted (const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return out + "'";
}

// Runs a command through the shell, returning its standard output, or
// nothing (and the reason in error) when it fails.
bool run (const std::string& command, std::string& output, std::string& error)
{
    FILE* pipe = popen ((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return error = "cannot start " + command, false;

    char buffer[256];
    output.clear();
    while (std::fgets (buffer, sizeof (buffer), pipe) != nullptr)
        output += buffer;

    if (pclose (pipe) != 0)
        return error = "failed: " + command, false;
    return true;
}

double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n % 2 != 0 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The system's font files, for the user's font folder.
std::vector<fs::path> systemFontFiles()
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it ("/usr/share/fonts", ec), end; it != end; it.increment (ec))
    {
        const auto extension = it->path().extension().string();
        if (it->is_regular_file (ec) && (extension == ".ttf" || extension == ".otf" || extension == ".pfb" || extension == ".pcf"))
            files.push_back (it->path());
    }
    std::sort (files.begin(), files.end());
    return files;
}

// A home folder for the host processes; with extraFonts, that many font
// files in its ~/.fonts (links named apart, cycling through the system's).
bool makeHome (const fs::path& home, int extraFonts, std::string& error)
{
    std::error_code ec;
    fs::remove_all (home, ec);
    fs::create_directories (home / ".fonts", ec);
    if (ec)
        return error = "cannot create " + home.string(), false;

    if (extraFonts == 0)
        return true;

    const auto fonts = systemFontFiles();
    if (fonts.empty())
        return error = "no font files under /usr/share/fonts", false;

    for (int i = 0; i < extraFonts; ++i)
    {
        const auto& source = fonts[static_cast<size_t> (i) % fonts.size()];
        const auto name = "extra-" + std::to_string (i) + "-" + source.filename().string();
        fs::create_symlink (source, home / ".fonts" / name, ec);
        if (ec)
            return error = "cannot link " + source.string(), false;
    }
    return true;
}

// Opens in fresh processes of one plug-in: the first open of each process and
// every later one, in milliseconds.
struct Opens
{
    std::vector<double> first, later;

    bool parse (const std::string& output)
    {
        std::istringstream lines (output);
        std::string word;
        int index = 0;
        double ms = 0.0;
        bool any = false;
        while (lines >> word)
            if (word == "open" && lines >> index >> ms)
            {
                (index == 0 ? first : later).push_back (ms);
                any = true;
            }
        return any;
    }
};

void BM_EditorOpen (benchmark::State& state, int extraFonts)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("no X display");
        return;
    }

    const fs::path work = fs::path (orvanta::test::temporaryHome()) / ("editor-open-" + std::to_string (extraFonts));
    const auto home = work / "home";
    std::string error, output;
    if (! makeHome (home, extraFonts, error))
    {
        state.SkipWithError (error.c_str());
        return;
    }

    const std::string host = quoted (ORVANTA_EDITOR_OPEN_HOST);
    const std::string env = "HOME=" + quoted (home.string()) + " ";
    const std::string timeLimit = "timeout 300 ";
    const std::string plugin = quoted (pluginPath()), empty = quoted (ORVANTA_EMPTY_PLUGIN_PATH);
    const std::string pluginRef = quoted ((work / "plugin.ref").string()), emptyRef = quoted ((work / "empty.ref").string());

    // The empty editor takes the size the plug-in's editor opens at.
    if (! run (env + timeLimit + host + " --plugin " + plugin + " --calibrate " + pluginRef, output, error))
    {
        state.SkipWithError (error.c_str());
        return;
    }
    int width = 0, height = 0;
    if (std::sscanf (output.c_str(), "editor %d x %d", &width, &height) != 2)
    {
        state.SkipWithError ("the plug-in reports no editor size");
        return;
    }
    const std::string emptyEnv = env + "ORVANTA_EMPTY_EDITOR_SIZE=" + std::to_string (width) + "x" + std::to_string (height) + " " + timeLimit;
    if (! run (emptyEnv + host + " --plugin " + empty + " --calibrate " + emptyRef, output, error))
    {
        state.SkipWithError (error.c_str());
        return;
    }

    const std::string opens = " --opens " + std::to_string (opensPerProcess);
    Opens ours, theirs;

    for (auto _ : state)
    {
        for (int r = 0; r < rounds(); ++r)
        {
            if (! run (env + timeLimit + host + " --plugin " + plugin + " --reference " + pluginRef + opens, output, error)
                || ! ours.parse (output)
                || ! run (emptyEnv + host + " --plugin " + empty + " --reference " + emptyRef + opens, output, error)
                || ! theirs.parse (output))
            {
                state.SkipWithError (error.empty() ? "no open timed" : error.c_str());
                return;
            }
        }
    }

    const double first = median (ours.first), emptyFirst = median (theirs.first);
    const double later = median (ours.later), emptyLater = median (theirs.later);
    state.counters["firstOpenMs"] = first;
    state.counters["emptyFirstOpenMs"] = emptyFirst;
    state.counters["firstOpenVsEmpty"] = emptyFirst > 0.0 ? first / emptyFirst : 0.0;
    state.counters["laterOpenMs"] = later;
    state.counters["emptyLaterOpenMs"] = emptyLater;
    state.counters["laterOpenVsEmpty"] = emptyLater > 0.0 ? later / emptyLater : 0.0;
    state.counters["userFonts"] = extraFonts;

    std::error_code ec;
    fs::remove_all (work, ec);
}

BENCHMARK_CAPTURE (BM_EditorOpen, InstalledFonts, 0)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (BM_EditorOpen, With500UserFonts, 500)->Iterations (1)->Unit (benchmark::kSecond);
} // namespace

#endif
