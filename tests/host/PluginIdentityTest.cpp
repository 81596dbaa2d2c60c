// The plug-in as a VST2 host first meets it: loaded with dlopen, created
// through VSTPluginMain, and asked for its identity, capabilities and
// parameters through the dispatcher.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/VstTestHost.h"

using namespace Vst2;

using orvanta::host::VstLibrary;
using orvanta::host::VstTestHost;

namespace
{
constexpr VstInt32 orvantaUniqueId = CCONST ('V', 'q', '2', '3');
constexpr VstIntPtr orvantaVersion = 0x10304;
// Hosts store automation and projects under these parameter numbers, so this
// file pins the numbering as plain numbers instead of reading it from the
// plug-in's own headers: a renumbering there must fail here.
constexpr int publishedParameterCount = 594;

class PluginIdentity : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (host.isLoaded()) << host.loadError(); }

    VstTestHost host;
};

TEST_F (PluginIdentity, EffectHeaderCarriesUniqueIdVersionAndLayout)
{
    const AEffect& fx = *host.getEffect();
    EXPECT_EQ (fx.magic, kEffectMagic);
    EXPECT_EQ (fx.uniqueID, orvantaUniqueId);
    EXPECT_EQ (fx.uniqueID, 0x56713233);
    EXPECT_EQ (fx.version, orvantaVersion);
    EXPECT_EQ (fx.numPrograms, 1);
    EXPECT_EQ (fx.numParams, publishedParameterCount);
    EXPECT_EQ (fx.numInputs, 2);
    EXPECT_EQ (fx.numOutputs, 2);
    EXPECT_EQ (fx.initialDelay, 0);
    EXPECT_NE (fx.processReplacing, nullptr);
}

TEST_F (PluginIdentity, FlagsAreEditorReplacingChunksAndSynthOnly)
{
    const auto flags = host.getEffect()->flags;
    EXPECT_NE (flags & effFlagsHasEditor, 0);
    EXPECT_NE (flags & effFlagsCanReplacing, 0);
    EXPECT_NE (flags & effFlagsProgramChunks, 0);
    EXPECT_NE (flags & effFlagsIsSynth, 0);
    EXPECT_EQ (flags & effFlagsCanDoubleReplacing, 0);
}

TEST_F (PluginIdentity, DispatcherReportsNamesVendorVersionAndCategory)
{
    EXPECT_EQ (host.getString (effGetEffectName), "Orvanta");
    EXPECT_EQ (host.getString (effGetVendorString), "Tarnwick");
    EXPECT_EQ (host.getString (effGetProductString), "Orvanta");
    EXPECT_EQ (host.dispatch (effGetVendorVersion), orvantaVersion);
    EXPECT_EQ (host.dispatch (effGetPlugCategory), kPlugCategSynth);
    EXPECT_EQ (host.dispatch (effGetPlugCategory), 2);
    EXPECT_EQ (host.dispatch (effGetVstVersion), 2400);
    EXPECT_EQ (host.dispatch (effGetProgram), 0);
}

TEST_F (PluginIdentity, PublishesAllParametersWithTheirDisplayNames)
{
    ASSERT_EQ (host.getNumParameters(), publishedParameterCount);

    struct Row
    {
        int index;
        const char* name;
    };
    // Block starts and ends, and the entries whose names are easy to get
    // wrong: the trailing blank of 397, the engine-specific odd names and
    // the longest name (32 characters, the most the framework hands over).
    const Row rows[] = {
        { 0, "Seq Type" },           { 1, "Acid Pitch1" },       { 102, "Acid Acc Lev" },
        { 103, "Dark Pitch1" },      { 159, "Dark ReSync" },     { 160, "M5816 Pitch1" },
        { 288, "M5816 Direction1" }, { 294, "M5816 ReSync" },    { 295, "Step16 Pitch1" },
        { 365, "Step16 ReSync" },    { 366, "Hexa Pitch0" },     { 372, "Hexa Pitch6" },
        { 394, "Hexa Prob" },        { 397, "Mod1 Type " },      { 398, "Mod2 Type" },
        { 488, "Grid SEQ2 Step16" }, { 489, "ModMtrx1 Source" }, { 512, "ModMtrx4 Depth" },
        { 513, "Pattern Snapshot" }, { 532, "Chainer Step16" },  { 552, "StepRec Step16" },
        { 554, "Transpose" },        { 577, "Midi Trig Mode" },  { 578, "ModMtrx1 Min" },
        { 586, "ModMtrx1 Target SeqEngine ON/OFF" },             { 593, "ModMtrx4 Target SeqEngine" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (host.getParameterName (row.index), row.name) << "parameter " << row.index;

    for (int i = 0; i < publishedParameterCount; ++i)
    {
        const auto name = host.getParameterName (i);
        EXPECT_FALSE (name.empty()) << "parameter " << i;
        EXPECT_LE (name.size(), 32u) << "parameter " << i;
    }
}

TEST_F (PluginIdentity, ParameterNameWritesAtMostThirtyThreeBytes)
{
    // Hosts hand over buffers of various sizes; the framework writes up to
    // 32 characters and the terminating zero. A host with a smaller buffer
    // than that would be overrun, so the bound is pinned here.
    std::vector<char> buffer (128, '\x7f');
    host.dispatch (effGetParamName, 586, 0, buffer.data(), 0.0f);
    EXPECT_EQ (std::string (buffer.data()), "ModMtrx1 Target SeqEngine ON/OFF");
    for (std::size_t i = 33; i < buffer.size(); ++i)
        ASSERT_EQ (buffer[i], '\x7f') << "byte " << i << " was written";
}

TEST_F (PluginIdentity, RefusesToStartWhenTheHostReportsNoVersion)
{
    std::string error;
    auto entry = VstLibrary::entryPoint (ORVANTA_PLUGIN_PATH, error);
    ASSERT_NE (entry, nullptr) << error;

    auto silentHost = [] (AEffect*, int, int, VstIntPtr, void*, float) -> VstIntPtr { return 0; };
    EXPECT_EQ (entry (silentHost), nullptr);
}

//==============================================================================
struct CapabilityCase
{
    const char* capability;
    VstIntPtr answer;
};

void PrintTo (const CapabilityCase& c, std::ostream* os) { *os << '"' << c.capability << "\" -> " << c.answer; }

class PluginCapabilities : public ::testing::TestWithParam<CapabilityCase>
{
};

TEST_P (PluginCapabilities, AnswersAsPublished)
{
    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    EXPECT_EQ (host.canDo (GetParam().capability), GetParam().answer) << GetParam().capability;
}

INSTANTIATE_TEST_SUITE_P (
    CanDo, PluginCapabilities,
    ::testing::Values (CapabilityCase { "receiveVstEvents", 1 }, CapabilityCase { "receiveVstMidiEvent", 1 },
                       CapabilityCase { "receiveVstMidiEvents", 1 }, CapabilityCase { "sendVstEvents", 1 },
                       CapabilityCase { "sendVstMidiEvent", 1 }, CapabilityCase { "sendVstMidiEvents", 1 },
                       CapabilityCase { "receiveVstTimeInfo", 1 }, CapabilityCase { "conformsToWindowRules", 1 },
                       CapabilityCase { "supportsViewDpiScaling", 1 }, CapabilityCase { "bypass", 1 },
                       CapabilityCase { "openCloseAnyThread", -1 }, CapabilityCase { "MPE", 0 },
                       CapabilityCase { "offline", 0 }, CapabilityCase { "noRealTime", 0 },
                       CapabilityCase { "midiProgramNames", 0 }, CapabilityCase { "", 0 }),
    [] (const ::testing::TestParamInfo<CapabilityCase>& info) {
        std::string name = info.param.capability;
        return name.empty() ? std::string ("EmptyText") : name;
    });

//==============================================================================
// With the transport stopped the engine has nothing to play, so every block
// carries exactly the text event FF 01 01 64 at its last sample, and none of
// the incoming MIDI.
class StoppedTransportOutput : public ::testing::TestWithParam<int>
{
};

TEST_P (StoppedTransportOutput, EveryBlockCarriesOnlyTheTextEventAtItsLastSample)
{
    const int blockSize = GetParam();
    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    host.transport.playing = false;
    host.prepare (44100.0, blockSize);

    for (int block = 0; block < 8; ++block)
    {
        if (block == 3)
        {
            host.queueMidi (0, 0x90, 60, 100);              // a note
            host.queueMidi (blockSize - 1, 0xb0, 7, 64);    // a controller
            host.queueMidi (blockSize - 1, 0x80, 60, 0);
        }

        const auto& out = host.process (blockSize);
        ASSERT_EQ (out.size(), 1u) << "block " << block;
        const auto& e = out.front();
        EXPECT_FALSE (e.sysex);
        EXPECT_EQ (e.size, 4);
        EXPECT_EQ (e.deltaFrames, blockSize - 1) << "block " << block;
        EXPECT_EQ (e.bytes[0], 0xff);
        EXPECT_EQ (e.bytes[1], 0x01);
        EXPECT_EQ (e.bytes[2], 0x01);
        EXPECT_EQ (e.bytes[3], 0x64);
    }
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, StoppedTransportOutput, ::testing::Values (1, 2, 64, 441, 512, 4096));
} // namespace
