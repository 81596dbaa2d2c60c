#pragma once

// What the fuzz targets share: the check that ends a run as a finding, the
// process set-up, and the checks on files the plug-in reads.
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "common/TempHome.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymXmlFile.h"

namespace orvanta::fuzz
{
// A property that does not hold is a finding.
inline void require (bool condition)
{
    if (! condition)
        std::abort();
}

// For LLVMFuzzerInitialize: a temporary HOME, and the message manager, created
// on this thread, which becomes the message thread. Both live until the
// process ends (no teardown at exit).
inline void initialiseProcess()
{
    orvanta::test::installTemporaryHome();
    static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInitialiser);
}

// Makes the input the content of file and removes the damaged copy that an
// earlier input left; returns where the damaged copy goes.
inline juce::File writeInputFile (const juce::File& file, const std::uint8_t* data, size_t size)
{
    require (file.getParentDirectory().createDirectory().wasOk());
    require (file.replaceWithData (data, size));
    const auto damaged = WymXmlFile::damagedCopyOf (file);
    require (damaged.deleteFile());
    return damaged;
}

// A refused file is kept byte for byte as the damaged copy; an accepted one
// leaves none.
inline void requireDamagedCopyOnlyIfRefused (const juce::File& damaged, bool refused, const std::uint8_t* data,
                                             size_t size)
{
    if (refused)
    {
        juce::MemoryBlock kept;
        require (damaged.loadFileAsData (kept) && kept == juce::MemoryBlock (data, size));
    }
    else
    {
        require (! damaged.exists());
    }
}

// Every parameter holds a finite normalised value in 0..1.
inline void requireParametersInRange (OrvantaAudioProcessor& p)
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto v = p.getParameterNormalised (i);
        require (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
    }
}
} // namespace orvanta::fuzz
