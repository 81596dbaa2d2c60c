// The reader of untrusted XML: the plug-in's own state document, and the
// costliest documents it still accepts or must refuse. Hostile input must
// never cost a host more than a moment.
#include <benchmark/benchmark.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymXmlReader.h"

namespace
{
void readEach (benchmark::State& state, const std::string& text, bool accepted)
{
    for (auto _ : state)
    {
        const auto document = WymXmlReader::read (text.data(), text.size());
        if ((document != nullptr) != accepted)
            state.SkipWithError ("unexpected result");
        benchmark::DoNotOptimize (document.get());
    }
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * text.size()));
}

// Elements that each hold the most attributes allowed, up to the total
// allowed, named in descending order (the framework interns every name).
std::string mostAttributes (const std::string& prefix)
{
    std::string text = "<root>";
    for (int e = 0; e < WymXmlReader::maxAttributes / WymXmlReader::maxAttributesPerElement; ++e)
    {
        text += "<e";
        for (int a = WymXmlReader::maxAttributesPerElement; --a >= 0;)
            text += " " + prefix + std::to_string (e) + "_" + std::to_string (a) + "=\"1\"";
        text += "/>";
    }
    return text + "</root>";
}
} // namespace

static void BM_ReadStateDocument (benchmark::State& state)
{
    juce::MemoryBlock chunk;
    {
        OrvantaAudioProcessor p;
        juce::Random random (5);
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            p.setParameterNormalised (i, random.nextFloat());
        p.getStateInformation (chunk);
    }
    readEach (state, std::string (static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() - 9), true);
}
BENCHMARK (BM_ReadStateDocument)->Unit (benchmark::kMillisecond);

static void BM_ReadLargestValue (benchmark::State& state)
{
    const std::string head = "<A a=\"", tail = "\"/>";
    readEach (state, head + std::string (WymXmlReader::maxDocumentBytes - head.size() - tail.size(), 'v') + tail, true);
}
BENCHMARK (BM_ReadLargestValue)->Unit (benchmark::kMillisecond);

static void BM_ReadMostAttributes (benchmark::State& state)
{
    readEach (state, mostAttributes ("a"), true);
}
BENCHMARK (BM_ReadMostAttributes)->Unit (benchmark::kMillisecond);

// Names the process has not seen yet, as a hostile file brings them: one
// document per repetition (the framework's string pool keeps the names for
// up to 30 s, so a run of such documents costs more each time).
static void BM_ReadMostAttributesWithNewNames (benchmark::State& state)
{
    static int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto text = mostAttributes ("r" + std::to_string (round++) + "_");
        state.ResumeTiming();
        benchmark::DoNotOptimize (WymXmlReader::read (text.data(), text.size()).get());
    }
}
BENCHMARK (BM_ReadMostAttributesWithNewNames)->Unit (benchmark::kMillisecond)->Iterations (1)->Repetitions (3);

static void BM_RefuseUnterminatedComment (benchmark::State& state)
{
    readEach (state, "<A><!--" + std::string (WymXmlReader::maxDocumentBytes - 7, 'c'), false);
}
BENCHMARK (BM_RefuseUnterminatedComment)->Unit (benchmark::kMillisecond);
