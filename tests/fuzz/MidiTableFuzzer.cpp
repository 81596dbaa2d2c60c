// libFuzzer target: the MIDI-learn table file "Orvanta.miditable".
//
// Each input becomes the table file and the processor loads it. Whatever the
// input:
//   - every assignment names a parameter that its table may learn, and no
//     parameter holds two controllers in one table;
//   - a file that is not a table document is kept, byte for byte, as
//     "Orvanta.miditable.damaged";
//   - the tables save, the saved file loads into the same tables and saves
//     again byte for byte the same;
//   - every controller played through the loaded tables leaves every
//     parameter a finite value in 0..1;
//   - a learn and an unlearn afterwards reach the file.
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "fuzz/FuzzSupport.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymXmlFile.h"

namespace
{
using orvanta::fuzz::require;

OrvantaAudioProcessor* processor = nullptr;

void checkTables (const WymMidiLearnHandler& h)
{
    const auto& tables = h.getLearnTables();
    for (int k = 0; k < WymMidiLearnHandler::numTables; ++k)
    {
        std::set<juce::String> seen;
        for (const auto& id : tables[static_cast<size_t> (k)])
        {
            if (id.isEmpty())
                continue;
            require (h.learnableIds[k].contains (id));
            require (seen.insert (id).second);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    orvanta::fuzz::initialiseProcess();
    processor = new OrvantaAudioProcessor();
    processor->prepareToPlay (44100.0, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;

    auto& p = *processor;
    const auto file = WymMidiLearnHandler::getMidiTableFile();
    const auto damaged = orvanta::fuzz::writeInputFile (file, data, size);
    const bool refused = size > 0 && WymXmlFile::read (file, "ORVANTA_MIDITABLE") == nullptr;

    p.loadMidiTable();
    checkTables (p);
    orvanta::fuzz::requireDamagedCopyOnlyIfRefused (damaged, refused, data, size);
    const auto loaded = p.getLearnTables();

    require (p.saveMidiTable());
    juce::MemoryBlock saved, savedAgain;
    require (file.loadFileAsData (saved));
    p.loadMidiTable();
    require (p.getLearnTables() == loaded);
    require (p.saveMidiTable());
    require (file.loadFileAsData (savedAgain) && savedAgain == saved);

    // Every controller once, through the audio thread's queues, with a value
    // taken from the input.
    for (int cc = 0; cc < WymMidiLearnHandler::numControllers; ++cc)
    {
        const int value = size > 0 ? data[static_cast<size_t> (cc) % size] : cc;
        p.midiWork.pushController (cc, value);
        if (cc % 32 == 31)
            p.applyPendingMidiInput();
    }
    p.applyPendingMidiInput();
    orvanta::fuzz::requireParametersInRange (p);

    // A learn and an unlearn of parameters picked by the input.
    const auto& globals = p.learnableIds[WymMidiLearnHandler::globalTable];
    const auto& learnId = globals[static_cast<int> (size % static_cast<size_t> (globals.size()))];
    const int learnCc = static_cast<int> ((size * 7) % 128);
    p.armLearn (learnId);
    p.learnCC (learnCc);
    require (p.getLearnedParameter (WymMidiLearnHandler::globalTable, learnCc) == learnId);

    p.unlearnParameter (p.learnableIds[0][0]);
    require (p.getAssignedController (p.learnableIds[0][0]) < 0);
    checkTables (p);

    const auto afterLearn = p.getLearnTables();
    p.loadMidiTable();
    require (p.getLearnTables() == afterLearn);
    return 0;
}
