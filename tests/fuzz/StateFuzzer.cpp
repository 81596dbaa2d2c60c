// libFuzzer target: the host's state chunk.
//
// Each input goes to setStateInformation twice: as it is (the chunk reader)
// and as the text of a well-formed chunk (the parser and the restore). After
// each, every parameter and every stored snapshot value must be a finite
// number in 0..1, and after a restore the state must write a chunk that
// reads back, and that, restored, writes the same chunk again (save, load,
// save gives the same bytes).
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymStateChunk.h"

namespace
{
using orvanta::fuzz::require;

OrvantaAudioProcessor* processor = nullptr;

bool isAccepted (const std::uint8_t* data, size_t size)
{
    return OrvantaAudioProcessor::isStateDocument (WymStateChunk::read (data, static_cast<int> (size)).get());
}

void checkInvariants (OrvantaAudioProcessor& p, bool restored)
{
    orvanta::fuzz::requireParametersInRange (p);

    for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
    {
        const auto tree = p.copySnapshotTree (e);
        require (tree.getNumChildren() == WymPatternSnapshotHandler::numSnapshots);
        for (const auto& snap : tree)
        {
            for (int k = 0; k < snap.getNumProperties(); ++k)
            {
                const auto v = static_cast<double> (snap.getProperty (snap.getPropertyName (k)));
                require (std::isfinite (v) && v >= 0.0 && v <= 1.0);
            }
        }
    }

    if (! restored)
        return;

    juce::MemoryBlock written;
    p.getStateInformation (written);
    const auto document = WymStateChunk::read (written.getData(), static_cast<int> (written.getSize()));
    require (OrvantaAudioProcessor::isStateDocument (document.get()));

    p.setStateInformation (written.getData(), static_cast<int> (written.getSize()));
    juce::MemoryBlock again;
    p.getStateInformation (again);
    require (again == written);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    orvanta::fuzz::initialiseProcess();
    processor = new OrvantaAudioProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;

    // One undo transaction per input, as an editor would begin them.
    processor->beginNewTransaction();
    processor->setStateInformation (data, static_cast<int> (size));
    checkInvariants (*processor, isAccepted (data, size));

    std::vector<std::uint8_t> chunk { 0x56, 0x43, 0x32, 0x21 };
    for (int shift = 0; shift < 32; shift += 8)
        chunk.push_back (static_cast<std::uint8_t> ((size >> shift) & 0xff));
    chunk.insert (chunk.end(), data, data + size);
    chunk.push_back (0);

    processor->setStateInformation (chunk.data(), static_cast<int> (chunk.size()));
    checkInvariants (*processor, isAccepted (chunk.data(), chunk.size()));
    return 0;
}
