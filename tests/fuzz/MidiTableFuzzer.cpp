// libFuzzer target: the MIDI-learn table file "Orvanta.miditable".
//
// Each input becomes the table file and the processor loads it. Whatever the
// input:
//   - every assignment names a parameter that its table may learn, and no
//     parameter holds two controllers in one table;
//   - a file that is not a table document is kept, byte for byte, as
//     "Orvanta.miditable.damaged";
//   - the tables save, and the saved file loads into the same tables;
//   - every controller played through the loaded tables leaves every
//     parameter a finite value in 0..1;
//   - a learn and an unlearn afterwards reach the file.
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "common/TempHome.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymXmlFile.h"

namespace
{
juce::ScopedJuceInitialiser_GUI* juceInitialiser = nullptr;
OrvantaAudioProcessor* processor = nullptr;

void require (bool condition)
{
    if (! condition)
        std::abort();
}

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

void checkParameters (OrvantaAudioProcessor& p)
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto v = p.getParameterNormalised (i);
        require (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    orvanta::test::installTemporaryHome();
    juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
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
    require (file.getParentDirectory().createDirectory().wasOk());
    require (file.replaceWithData (data, size));
    const auto damaged = WymXmlFile::damagedCopyOf (file);
    require (damaged.deleteFile());
    const bool refused = size > 0 && WymXmlFile::read (file, "ORVANTA_MIDITABLE") == nullptr;

    p.loadMidiTable();
    checkTables (p);
    if (refused)
    {
        juce::MemoryBlock kept;
        require (damaged.loadFileAsData (kept) && kept == juce::MemoryBlock (data, size));
    }
    else
    {
        require (! damaged.exists());
    }
    const auto loaded = p.getLearnTables();

    require (p.saveMidiTable());
    p.loadMidiTable();
    require (p.getLearnTables() == loaded);

    // Every controller once, through the audio thread's queues, with a value
    // taken from the input.
    for (int cc = 0; cc < WymMidiLearnHandler::numControllers; ++cc)
    {
        const int value = size > 0 ? data[static_cast<size_t> (cc) % size] : cc;
        p.controllerQueue.push ({ cc, value });
        if (cc % 32 == 31)
            p.applyLearnedControllers();
    }
    p.applyLearnedControllers();
    checkParameters (p);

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
