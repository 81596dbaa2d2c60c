// What the plug-in accepts from outside, it saves so that it loads again,
// through the VST2 entry point: state chunks at each of the reader's limits
// load and save back byte for byte, or are refused whole; numbers with huge
// exponents read as 0 or the end of the range; NaN and infinity from the
// host never reach a parameter or a chunk; a chunk without its trailing
// zero byte loads; a learn-table value without digits is controller 0; and
// a named pipe at the settings or learn-table path does not stop the plug-in
// from loading.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "common/ChunkBytes.h"
#include "common/Watchdog.h"
#include "host/VstTestHost.h"
#include "host/support/ScrambledInstance.h"
#include "processor/ParameterIndices.h"
#include "processor/WymXmlLimits.h"

using namespace orvanta::host;
using namespace orvanta::test;

namespace
{
constexpr int numParameters = ParameterIndices::numParameters;

std::string replaceAttribute (std::string text, const std::string& name, const std::string& quotedValue)
{
    const auto at = text.find (" " + name + "=\"");
    const auto start = at + name.size() + 2;
    const auto end = text.find ('"', start + 1);
    return text.replace (start, end - start + 1, quotedValue);
}

std::string repeated (const std::string& piece, size_t times)
{
    std::string out;
    out.reserve (piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The characters of all attribute values of a document written by the
// plug-in (a reference counts as one character; the values are ASCII).
size_t valueCharacters (const std::string& text)
{
    size_t count = 0;
    for (size_t at = text.find ("=\"", text.find ("<ORVANTA")); at != std::string::npos; at = text.find ("=\"", at))
    {
        const auto end = text.find ('"', at + 2);
        for (size_t i = at + 2; i < end; ++i, ++count)
            if (text[i] == '&')
                i = text.find (';', i);
        at = end;
    }
    return count;
}

// The saved text with attributes added right after the root's tag, holding
// the given number of value characters in all.
std::string withValueCharacters (const std::string& text, size_t characters)
{
    std::string added;
    for (int index = 0; characters > 0; ++index)
    {
        const auto here = std::min (characters, static_cast<size_t> (WymXmlReader::maxValueCharacters));
        added += " padding" + std::to_string (index) + "='" + std::string (here, 'x') + "'";
        characters -= here;
    }
    auto out = text;
    return out.insert (out.find ("<ORVANTA") + 8, added);
}

// The saved text grown to the given size by a comment after the root.
std::string ofSize (const std::string& text, size_t size)
{
    const std::string open = "<!--", close = "-->";
    return text + open + std::string (size - text.size() - open.size() - close.size(), 'c') + close;
}

std::string presetNameOf (const std::string& text)
{
    const auto start = text.find ("presetName=\"") + 12;
    return text.substr (start, text.find ('"', start) - start);
}

using SaveAndLoadAgain = ScrambledInstance;

//==============================================================================
struct LimitDocument
{
    const char* name;
    std::function<std::string (const std::string& savedText)> make;
    bool accepted;
    std::function<void (const std::string& writtenText)> check;
};

void PrintTo (const LimitDocument& c, std::ostream* os) { *os << c.name; }

class DocumentAtALimit : public SaveAndLoadAgain, public ::testing::WithParamInterface<LimitDocument>
{
};

TEST_P (DocumentAtALimit, LoadsAndSavesBackTheSameOrIsRefusedWhole)
{
    const auto& c = GetParam();
    const auto text = c.make (textOf (*saved));

    VstTestHost first;
    ASSERT_TRUE (first.isLoaded()) << first.loadError();
    first.prepare (44100.0, 256);
    const auto before = first.getChunk();
    setChunkWithWatchdog (first, chunkAround (text), c.name);
    const auto written = first.getChunk();

    if (! c.accepted)
    {
        EXPECT_TRUE (written == before) << "a refused document changed the state";
        return;
    }

    ASSERT_FALSE (written == before) << "the document was not taken";
    EXPECT_LE (written.size(), WymXmlReader::maxDocumentBytes / 4) << "the saved chunk is near the reader's limit";
    if (c.check)
        c.check (textOf (written));
    for (int i = 0; i < numParameters; ++i)
        ASSERT_EQ (first.getParameter (i), host->getParameter (i)) << "parameter " << i;

    VstTestHost second;
    ASSERT_TRUE (second.isLoaded()) << second.loadError();
    second.prepare (44100.0, 256);
    setChunkWithWatchdog (second, written, std::string ("what was saved of ") + c.name);
    EXPECT_TRUE (second.getChunk() == written) << "loaded again, the state saves differently";
}

const std::string widestCharacter = "\xf4\x8f\xbf\xbf"; // U+10FFFF, written as &#1114111;

INSTANTIATE_TEST_SUITE_P (
    Host, DocumentAtALimit,
    ::testing::Values (
        LimitDocument { "NameOf3MBOfQuotes", [] (const std::string& t)
                        { return replaceAttribute (t, "presetName", "'" + std::string (2900000, '"') + "'"); },
                        true, [] (const std::string& w)
                        { EXPECT_EQ (presetNameOf (w), repeated ("&quot;", WymXmlReader::maxValueCharacters)); } },
        LimitDocument { "LongestNameOfTheWidestCharacter", [] (const std::string& t)
                        { return replaceAttribute (t, "presetName", "'" + repeated (widestCharacter, WymXmlReader::maxValueCharacters) + "'"); },
                        true, [] (const std::string& w)
                        { EXPECT_EQ (presetNameOf (w), repeated ("&#1114111;", WymXmlReader::maxValueCharacters)); } },
        LimitDocument { "NameOneCharacterLonger", [] (const std::string& t)
                        { return replaceAttribute (t, "presetName", "'" + repeated (widestCharacter, WymXmlReader::maxValueCharacters) + "\"'"); },
                        true, [] (const std::string& w)
                        { EXPECT_EQ (presetNameOf (w), repeated ("&#1114111;", WymXmlReader::maxValueCharacters)); } },
        LimitDocument { "ValuesAtTheLimitInAll", [] (const std::string& t)
                        { return withValueCharacters (t, WymXmlReader::maxValueCharactersInDocument - valueCharacters (t)); },
                        true, nullptr },
        LimitDocument { "ValuesOneBeyondTheLimitInAll", [] (const std::string& t)
                        { return withValueCharacters (t, WymXmlReader::maxValueCharactersInDocument - valueCharacters (t) + 1); },
                        false, nullptr },
        LimitDocument { "LargestDocument", [] (const std::string& t)
                        {
                            const auto named = replaceAttribute (t, "presetName", "'" + std::string (WymXmlReader::maxValueCharacters, '"') + "'");
                            return ofSize (named, WymXmlReader::maxDocumentBytes);
                        },
                        true, nullptr },
        LimitDocument { "OneByteLarger", [] (const std::string& t) { return ofSize (t, WymXmlReader::maxDocumentBytes + 1); },
                        false, nullptr }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Exponents beyond the float range read as 0, or as the end of the range,
// where the value is clamped as every value is.
TEST_F (SaveAndLoadAgain, HugeExponentsReadAsZeroOrTheEndOfTheRange)
{
    const struct
    {
        const char* text;
        float value;
    } cases[] = {
        { "0.5e-4294967296", 0.0f }, { "1e-4294967295", 0.0f }, { "0.25e4294967296", 1.0f }, { "0.5e-4294967297", 0.0f },
    };

    VstTestHost fresh;
    ASSERT_TRUE (fresh.isLoaded()) << fresh.loadError();
    fresh.prepare (44100.0, 256);
    for (const auto& c : cases)
    {
        fresh.setParameter (ParameterIndices::acidGateIndex, 0.5f);
        setChunkWithWatchdog (fresh, chunkAround (replaceAttribute (textOf (*saved), "acid_gate", std::string ("\"") + c.text + "\"")), c.text);
        EXPECT_EQ (fresh.getParameter (ParameterIndices::acidGateIndex), c.value) << c.text;
    }
}

// The text is min (L, size - 8) bytes: the zero byte after it may be missing.
TEST_F (SaveAndLoadAgain, ChunkWithoutItsTrailingZeroLoads)
{
    VstTestHost fresh;
    ASSERT_TRUE (fresh.isLoaded()) << fresh.loadError();
    fresh.prepare (44100.0, 256);
    auto chunk = *saved;
    chunk.pop_back();
    setChunkWithWatchdog (fresh, chunk, "a chunk without its zero byte");
    EXPECT_TRUE (fresh.getChunk() == *saved);
}

//==============================================================================
// NaN and infinity from the host: the parameter keeps its value for NaN and
// for text that is no number; an infinite normalised value is out of range
// like any other and is clamped. Nothing that is not a finite number reaches
// a parameter, the engine or a chunk.
TEST_F (SaveAndLoadAgain, NaNAndInfinityNeverReachAParameterOrAChunk)
{
    VstTestHost fresh;
    ASSERT_TRUE (fresh.isLoaded()) << fresh.loadError();
    fresh.prepare (44100.0, 256);
    scramble (fresh);

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    for (int i = 0; i < numParameters; ++i)
    {
        if (i == ParameterIndices::patternSnapshotIndex)
            continue; // switching snapshots changes the others
        const auto before = fresh.getParameter (i);

        fresh.setParameter (i, nan);
        ASSERT_EQ (fresh.getParameter (i), before) << "setParameter (NaN), parameter " << i;

        for (const char* text : { "nan", "NaN", "-nan", "inf", "-inf", "infinity", "abc", "" })
        {
            char buffer[32] = {};
            std::snprintf (buffer, sizeof (buffer), "%s", text);
            fresh.dispatch (effString2Parameter, i, 0, buffer);
            ASSERT_EQ (fresh.getParameter (i), before) << "text \"" << text << "\", parameter " << i;
        }

        fresh.setParameter (i, infinity);
        ASSERT_EQ (fresh.getParameter (i), before) << "setParameter (+inf), parameter " << i;
        fresh.setParameter (i, -infinity);
        ASSERT_EQ (fresh.getParameter (i), before) << "setParameter (-inf), parameter " << i;
        char beyond[] = "1e999";
        fresh.dispatch (effString2Parameter, i, 0, beyond);
        ASSERT_TRUE (std::isfinite (fresh.getParameter (i))) << "text 1e999, parameter " << i;
        fresh.setParameter (i, before);
    }

    fresh.idle (3);
    fresh.transport.playing = true;
    for (int block = 0; block < 8; ++block)
        EXPECT_EQ (describeOutputFaults (fresh.process (256), 256), "");

    const auto text = textOf (fresh.getChunk());
    for (const char* notANumber : { "nan", "inf", "NaN", "Inf" })
        EXPECT_EQ (text.find (notANumber), std::string::npos) << notANumber << " in the chunk";
    for (int i = 0; i < numParameters; ++i)
        ASSERT_TRUE (std::isfinite (fresh.getParameter (i)));
}

//==============================================================================
// The plug-in's files, as the constructor finds them.
std::string settingsFolder() { return std::string (std::getenv ("HOME")) + "/.config/Tarnwick"; }

bool makeFolder (const std::string& path) { return ::mkdir (path.c_str(), 0755) == 0 || errno == EEXIST; }

std::string contentOf (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}

mode_t typeAt (const std::string& path)
{
    struct stat info {};
    return ::lstat (path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Puts something at a file's path for one test and takes it away after,
// with whatever the plug-in left there (the file and its kept copy).
class FileInPlace
{
public:
    explicit FileInPlace (std::string fileName) : path (settingsFolder() + "/" + fileName)
    {
        makeFolder (std::string (std::getenv ("HOME")) + "/.config");
        makeFolder (settingsFolder());
        previous = contentOf (path);
        hadFile = typeAt (path) == S_IFREG;
        clear();
    }

    ~FileInPlace()
    {
        clear();
        if (hadFile)
            std::ofstream (path, std::ios::binary) << previous;
    }

    void clear() const
    {
        ::unlink (path.c_str());
        ::unlink ((path + ".damaged").c_str());
    }

    const std::string path;

private:
    std::string previous;
    bool hadFile = false;
};

class PipeAtAFilePath : public ::testing::TestWithParam<const char*>
{
};

TEST_P (PipeAtAFilePath, LetsThePluginLoadWithinASecondWithTheDefaults)
{
    {
        // The library loaded and its framework started before the clock runs.
        VstTestHost warmUp;
        ASSERT_TRUE (warmUp.isLoaded()) << warmUp.loadError();
    }

    const FileInPlace file (GetParam());
    ASSERT_EQ (::mkfifo (file.path.c_str(), 0644), 0);

    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<VstTestHost> host;
    {
        const Watchdog watchdog (std::string ("loading the plug-in with a named pipe as ") + GetParam());
        host = std::make_unique<VstTestHost>();
    }
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (1));
    ASSERT_TRUE (host->isLoaded()) << host->loadError();

    // The pipe is kept aside as a damaged file; the defaults took its place.
    EXPECT_EQ (typeAt (file.path + ".damaged"), S_IFIFO);
    EXPECT_EQ (typeAt (file.path), S_IFREG);
    const auto content = contentOf (file.path);
    if (std::string (GetParam()) == "Orvanta.settings")
        EXPECT_NE (content.find ("window_width=\"900\" window_height=\"468\""), std::string::npos) << content;
    else
        EXPECT_NE (content.find ("<ORVANTA_MIDITABLE/>"), std::string::npos) << content;

    host->prepare (44100.0, 256);
    EXPECT_EQ (describeOutputFaults (host->process (256), 256), "");
}

INSTANTIATE_TEST_SUITE_P (Host, PipeAtAFilePath, ::testing::Values ("Orvanta.settings", "Orvanta.miditable"),
                          [] (const auto& info) { return std::string (info.param).substr (8); });

// A learn-table value without digits is controller 0.
TEST (MidiLearnTableHost, ValueWithoutDigitsIsController0)
{
    const FileInPlace file ("Orvanta.miditable");
    std::ofstream (file.path, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ORVANTA_MIDITABLE acid_velo=\"abc\"/>\r\n";

    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    host.prepare (44100.0, 256);

    int acidVelocity = -1;
    for (int i = 0; i < numParameters && acidVelocity < 0; ++i)
        if (host.getParameterName (i) == "Acid Velo")
            acidVelocity = i;
    ASSERT_GE (acidVelocity, 0);
    host.setParameter (acidVelocity, 0.0f);

    // Controller 0 at 127 on channel 1; the message thread applies it.
    host.queueMidi (0, 0xb0, 0, 127);
    host.process (256);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    while (host.getParameter (acidVelocity) != 1.0f && std::chrono::steady_clock::now() < deadline)
    {
        host.idle();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    EXPECT_EQ (host.getParameter (acidVelocity), 1.0f);
}
} // namespace
