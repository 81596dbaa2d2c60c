/*
 * Checks the saved state of the processor from both ends: the exact layout that a save writes, and
 * what a restore makes of a document. The round trips fill a source processor, save it as a chunk
 * or as XML, restore it into a second instance and compare parameters, snapshot trees and engine
 * records. Other tests edit the document, or set a lock on the receiving instance, between save
 * and restore to see which side wins. Each test builds its own processors, so no test depends on
 * another. Snapshots are indexed from 0 but tagged from 1, so index 4 is the element snap5.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "StateTestSupport.h"

using namespace orvanta::test;

namespace
{
// The same seed gives the same values on each run, so a failure can be repeated. The result stands
// on snapshot 3, where randomiseEverything ends, and tests below rely on that.
std::unique_ptr<OrvantaAudioProcessor> makeRandomised (std::int64_t seed, const juce::String& name)
{
    auto p = std::make_unique<OrvantaAudioProcessor>();
    juce::Random random (seed);
    randomiseEverything (*p, random);
    p->presetNameValue = name;
    return p;
}

::testing::AssertionResult sameParametersAndTrees (OrvantaAudioProcessor& a, OrvantaAudioProcessor& b)
{
    // Floats are compared exactly, without a tolerance: a value that comes back one bit off
    // already counts as a failed round trip.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (a.getParameterNormalised (i) != b.getParameterNormalised (i))
            return ::testing::AssertionFailure() << "parameter " << i << ": " << a.getParameterNormalised (i)
                                                 << " vs " << b.getParameterNormalised (i);

    // isEquivalentTo compares type, properties and children by content. The == of ValueTree would
    // only ask whether both handles share the same node, which is false for two processors.
    for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
        if (! a.copySnapshotTree (e).isEquivalentTo (b.copySnapshotTree (e)))
            return ::testing::AssertionFailure() << "snapshot tree of engine " << e << " differs";

    return ::testing::AssertionSuccess();
}
} // namespace

TEST (StateDocument, FreshProcessorWritesTheDocumentLayout)
{
    OrvantaAudioProcessor p;
    const auto document = p.createStateXml();

    EXPECT_EQ (document.getTagName(), "ORVANTA");
    // The version and the preset name take attributes 0 and 1, so parameter i sits at attribute 2
    // + i. ASSERT stops the test here, since the loop below indexes by that count.
    ASSERT_EQ (document.getNumAttributes(), 2 + ParameterTable::numParameters);
    EXPECT_EQ (document.getAttributeName (0), "pluginVersion");
    // This is 1.3 held as a float and widened to a double before printing, hence not "1.3".
    // ChunkLayout below derives the same number from the text "1.3.4".
    EXPECT_EQ (document.getAttributeValue (0), "1.299999952316284");
    EXPECT_EQ (document.getAttributeName (1), "presetName");
    EXPECT_EQ (document.getAttributeValue (1), "Preset");
    EXPECT_EQ (document.getStringAttribute ("seqtype"), "0.0");
    EXPECT_EQ (document.getStringAttribute ("acid_oct_step1"), "0.5");
    EXPECT_EQ (document.getStringAttribute ("global_transp"), "0.5");

    // Attribute order is part of the layout: it must follow the parameter table's index order, not
    // just contain the same IDs.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        ASSERT_EQ (document.getAttributeName (2 + i), p.getParameterTable().getParameterId (i)) << i;

    // The order matters as much as the names, because a restore matches these children to the
    // engines by position.
    const char* tags[] = { "snapshot_acid", "snapshot_dark", "snapshot_m5816", "snapshot_step16", "snapshot_hexa" };
    ASSERT_EQ (document.getNumChildElements(), 5);
    for (int e = 0; e < 5; ++e)
    {
        const auto* tree = document.getChildElement (e);
        EXPECT_EQ (tree->getTagName(), tags[e]);
        ASSERT_EQ (tree->getNumChildElements(), 12);
        for (int s = 0; s < 12; ++s)
        {
            const auto* snap = tree->getChildElement (s);
            EXPECT_EQ (snap->getTagName(), "snap" + juce::String (s + 1));
            EXPECT_EQ (snap->getNumAttributes(), WymPatternSnapshotHandler::engineBlocks[static_cast<size_t> (e)].count);
        }
    }

    // The stored defaults are what the parameters hold, velocity snapped to
    // its 1/128 steps included.
    EXPECT_EQ (document.getChildElement (0)->getChildElement (5)->getStringAttribute ("acid_velo"),
               document.getStringAttribute ("acid_velo"));
    EXPECT_EQ (document.getChildElement (1)->getChildElement (0)->getStringAttribute ("dark_transp1"), "0.5");
    // A snapshot element carries its engine's block and nothing more; this ID has to stay out of
    // it.
    EXPECT_FALSE (document.getChildElement (1)->getChildElement (0)->hasAttribute ("dark_restart"));
}

// The layout is four marker bytes, a four-byte length, the XML text and a closing zero byte.
TEST (StateDocument, ChunkIsTheFrameworksBinaryXml)
{
    OrvantaAudioProcessor p;
    const auto chunk = chunkOf (p);

    // Nine is the 8-byte header plus the closing zero. Anything shorter would make the indexing
    // below run past the end and let chunk.size() - 9 wrap around, as it is unsigned.
    ASSERT_GT (chunk.size(), 9u);
    EXPECT_EQ (chunk[0], 0x56);
    EXPECT_EQ (chunk[1], 0x43);
    EXPECT_EQ (chunk[2], 0x32);
    EXPECT_EQ (chunk[3], 0x21);
    // The length is little-endian, built byte by byte so that the host's own byte order plays no
    // part. Bytes 10 27 00 00 in hex give 0x2710, or 10000, for a chunk of 10009 bytes.
    const auto length = static_cast<std::uint32_t> (chunk[4]) | (static_cast<std::uint32_t> (chunk[5]) << 8)
                      | (static_cast<std::uint32_t> (chunk[6]) << 16) | (static_cast<std::uint32_t> (chunk[7]) << 24);
    EXPECT_EQ (length, chunk.size() - 9);
    EXPECT_EQ (chunk.back(), 0);

    const auto text = textOf (chunk);
    // rfind with position 0 can match only at the very start, so this is a "starts with" test that
    // doesn't search the whole text.
    EXPECT_EQ (text.rfind ("<?xml", 0), 0u);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.find ('\0'), std::string::npos);
}

//==============================================================================
class StateRoundTrip : public ::testing::TestWithParam<bool>
{
};

// Runs once with defaults and once with random values. Saving the restored instance again must
// give the identical chunk, which also catches differences in text that the value comparisons
// would not show.
TEST_P (StateRoundTrip, FreshInstanceGetsEverythingBackByteForByte)
{
    const bool randomised = GetParam();
    auto source = randomised ? makeRandomised (1234, "Round trip") : std::make_unique<OrvantaAudioProcessor>();
    const auto chunk = chunkOf (*source);

    OrvantaAudioProcessor restored;
    restoreChunk (restored, chunk);

    EXPECT_TRUE (sameParametersAndTrees (*source, restored));
    EXPECT_EQ (recordsOf (restored), recordsOf (*source));
    EXPECT_EQ (restored.presetNameValue.toString(), source->presetNameValue.toString());
    EXPECT_EQ (restored.getCurrentSnapshot(), source->getCurrentSnapshot());
    EXPECT_EQ (chunkOf (restored), chunk);
    EXPECT_TRUE (everyValueInRange (restored));
}

// The generator names the two runs after their content instead of 0 and 1, so a failure report
// says which one broke.
INSTANTIATE_TEST_SUITE_P (DefaultsAndRandomised, StateRoundTrip, ::testing::Bool(),
                          [] (const auto& info) { return info.param ? "Randomised" : "Defaults"; });

TEST (StateDocument, RestoreDoesNotCorruptTheRecordOfTheSnapshotItLeaves)
{
    // Saved on snapshot 3, restored into a fresh instance on snapshot 0: the
    // parameters come before "pattern_snapshot" in the document, yet record
    // 0 must end up holding snapshot 0 of the document, not its live values.
    auto source = makeRandomised (31, "Saved on 3");
    ASSERT_EQ (source->getCurrentSnapshot(), 3);
    const auto chunk = chunkOf (*source);
    const auto document = juce::parseXML (juce::String::fromUTF8 (textOf (chunk).c_str()));
    // Child 0 of child 0 is snap1 of the Acid engine, the stored snapshot 0. The attribute of the
    // same name on the root is the live value, which belongs to snapshot 3.
    const auto storedPitch = document->getChildElement (0)->getChildElement (0)->getDoubleAttribute ("acid_pitch_step1");
    const auto livePitch = document->getDoubleAttribute ("acid_pitch_step1");
    // If both values were equal, the checks below could not tell a correct record from an
    // overwritten one.
    ASSERT_NE (storedPitch, livePitch);

    OrvantaAudioProcessor restored;
    ASSERT_EQ (restored.getCurrentSnapshot(), 0);
    restoreChunk (restored, chunk);

    // The record holds whole steps of a 0..12 range, not the normalised value: a stored 0.5
    // becomes 6.
    EXPECT_EQ (recordValue (restored, 0, 0, "acid_pitch_step1"), static_cast<float> (juce::roundToInt (storedPitch * 12.0)));
    EXPECT_EQ (recordValue (restored, 0, 3, "acid_pitch_step1"), static_cast<float> (juce::roundToInt (livePitch * 12.0)));
    EXPECT_EQ (recordsOf (restored), recordsOf (*source));
}

TEST (StateDocument, RandomisedSnapshotsAreAllDifferent)
{
    auto p = makeRandomised (99, "Sixty");
    chunkOf (*p);

    for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
    {
        const auto tree = p->copySnapshotTree (e);
        for (int a = 0; a < 12; ++a)
            for (int b = a + 1; b < 12; ++b)
                EXPECT_FALSE (tree.getChild (a).isEquivalentTo (tree.getChild (b))) << e << " " << a << " " << b;
    }
}

// Goes through readable XML text instead of the binary chunk. The comparison is exact, so the
// decimal text has to carry enough digits to give back each float unchanged.
TEST (StateDocument, PresetRoundTripThroughXmlText)
{
    auto source = makeRandomised (77, "Through text");
    const auto text = source->createStateXml().toString();
    const auto parsed = juce::parseXML (text);

    OrvantaAudioProcessor restored;
    ASSERT_TRUE (restored.restoreStateFromXml (parsed.get()));
    EXPECT_TRUE (sameParametersAndTrees (*source, restored));
}

TEST (StateDocument, MissingAttributeTakesTheParametersDefault)
{
    OrvantaAudioProcessor source;
    source.setParameterNormalised (parameterIndex (source, "acid_oct_step1"), 1.0f);
    source.setParameterNormalised (parameterIndex (source, "acid_gate"), 0.9f);
    auto document = source.createStateXml();
    document.removeAttribute ("acid_oct_step1");

    OrvantaAudioProcessor restored;
    // Three outcomes can be told apart: 0.0 means the old value was kept, 1.0 the source's value
    // came through, and 0.5 the default was applied.
    restored.setParameterNormalised (parameterIndex (restored, "acid_oct_step1"), 0.0f);
    ASSERT_TRUE (restored.restoreStateFromXml (&document));

    EXPECT_FLOAT_EQ (parameterValue (restored, "acid_oct_step1"), 0.5f); // octave 2 of 0..4
    // The attribute that is still present must be restored as usual, so one gap does not turn the
    // rest into defaults.
    EXPECT_FLOAT_EQ (parameterValue (restored, "acid_gate"), 0.9f);
}

TEST (StateDocument, ChildrenFeedTheEnginesByPosition)
{
    OrvantaAudioProcessor source;
    // The edits are made on snapshot 4, then snapshot 0 is selected again, so the two pitches of
    // 0.5 are saved as stored values and not as live ones.
    selectSnapshot (source, 4);
    source.setParameterNormalised (parameterIndex (source, "acid_pitch_step1"), 6.0f / 12.0f);
    source.setParameterNormalised (parameterIndex (source, "dark_pitch_step1"), 30.0f / 60.0f);
    selectSnapshot (source, 0);

    auto document = source.createStateXml();
    auto* acid = document.getChildElement (0);
    auto* dark = document.getChildElement (1);
    // Swap the first two children, tags and all.
    document.removeChildElement (acid, false);
    // The element was removed without being deleted, so the pointer is still valid and the
    // document owns it again from here. With Acid gone, Dark has moved to position 0, and
    // inserting at 1 completes the swap.
    document.insertChildElement (acid, 1);
    ASSERT_EQ (document.getChildElement (0), dark);

    OrvantaAudioProcessor restored;
    ASSERT_TRUE (restored.restoreStateFromXml (&document));

    // The Acid tree was fed from the Dark element, which has no Acid IDs.
    EXPECT_EQ (restored.getSnapshotValue (0, 4, parameterIndex (restored, "acid_pitch_step1")), 0.0f);
    EXPECT_EQ (restored.getSnapshotValue (1, 4, parameterIndex (restored, "dark_pitch_step1")), 0.0f);
    // The tree keeps its own type even though it was fed from an element tagged snapshot_dark.
    EXPECT_EQ (restored.copySnapshotTree (0).getType().toString(), "snapshot_acid");
    EXPECT_TRUE (everyValueInRange (restored));
}

// The receiving instance's lock, as it stood before the restore, decides: its channel 3/15
// survives the document's 9/15. The lock switch itself is not guarded and takes the document's 0.
TEST (StateDocument, MidiChannelLockKeepsTheChannel)
{
    OrvantaAudioProcessor source;
    source.setParameterNormalised (parameterIndex (source, "midiout_ch"), 9.0f / 15.0f);
    source.setParameterNormalised (parameterIndex (source, "midiout_chlock"), 0.0f);
    const auto document = source.createStateXml();

    OrvantaAudioProcessor restored;
    restored.setParameterNormalised (parameterIndex (restored, "midiout_ch"), 3.0f / 15.0f);
    restored.setParameterNormalised (parameterIndex (restored, "midiout_chlock"), 1.0f);
    ASSERT_TRUE (restored.restoreStateFromXml (&document));

    EXPECT_FLOAT_EQ (parameterValue (restored, "midiout_ch"), 3.0f / 15.0f);
    EXPECT_FLOAT_EQ (parameterValue (restored, "midiout_chlock"), 0.0f);
}

//==============================================================================
namespace
{
const char* const scaleLockedIds[] = { "global_root", "global_scale", "roottransp_onoff", "customscale_onoff",
                                       "scalelock", "customscale_button1", "customscale_button7",
                                       "customscale_button12" };

// A document with scale settings unlike the defaults and the scale lock on.
juce::XmlElement lockedScaleDocument()
{
    OrvantaAudioProcessor source;
    for (const auto* id : scaleLockedIds)
        source.setParameterNormalised (parameterIndex (source, id), 1.0f);
    // Set apart from the list because the lock does not cover it: it shows that a restore took
    // place while the listed values held still.
    source.setParameterNormalised (parameterIndex (source, "global_transp"), 1.0f);
    return source.createStateXml();
}
} // namespace

TEST (StateDocument, ScaleLockKeepsTheScaleAfterTheInitialLoad)
{
    const auto document = lockedScaleDocument();

    OrvantaAudioProcessor restored;
    // Puts the instance in the state it has after its first restore, without running one that
    // would change its values.
    restored.initialLoadPending = false;
    restored.setParameterNormalised (parameterIndex (restored, "scalelock"), 1.0f);
    std::vector<float> before;
    for (const auto* id : scaleLockedIds)
        before.push_back (parameterValue (restored, id));

    ASSERT_TRUE (restored.restoreStateFromXml (&document));

    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ (parameterValue (restored, scaleLockedIds[k]), before[k]) << scaleLockedIds[k];
    EXPECT_FLOAT_EQ (parameterValue (restored, "global_transp"), 1.0f);
}

TEST (StateDocument, HostReloadWithScaleLockOnRestoresTheWholeScale)
{
    // The first restore of a fresh instance (the host loading its project)
    // takes the document's lock and everything it guards.
    const auto document = lockedScaleDocument();

    OrvantaAudioProcessor restored;
    // A precondition: the outcome below holds for a first restore, and this flag is what marks
    // one.
    ASSERT_TRUE (restored.initialLoadPending);
    ASSERT_TRUE (restored.restoreStateFromXml (&document));

    for (const auto* id : scaleLockedIds)
        EXPECT_FLOAT_EQ (parameterValue (restored, id), 1.0f) << id;
    // The first restore uses up the flag, so the next one treats the scale lock as a lock again.
    EXPECT_FALSE (restored.initialLoadPending);
}

TEST (StateDocument, InitialLoadTakesTheDocumentsScaleLockEvenWhenLocked)
{
    auto document = lockedScaleDocument();

    OrvantaAudioProcessor restored;
    restored.setParameterNormalised (parameterIndex (restored, "scalelock"), 1.0f);
    // The document now says unlocked while the instance is locked, and its other scale settings
    // stay at 1.0. The switch follows the document, yet global_root keeps its 0.0, since the lock
    // was on when the restore began.
    document.setAttribute ("scalelock", 0.0);
    ASSERT_TRUE (restored.restoreStateFromXml (&document));

    EXPECT_FLOAT_EQ (parameterValue (restored, "scalelock"), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue (restored, "global_root"), 0.0f); // still guarded
}

//==============================================================================
// The chunk is byte for byte what the framework writes for the same
// document built as an element tree (setAttribute with each value as a
// double, copyXmlToBinary): the processor writes the text itself, without
// the framework's element and number machinery, and hosts and stored
// projects see no difference.
class ChunkLayout : public ::testing::TestWithParam<int>
{
};

TEST_P (ChunkLayout, IsTheFrameworksBytes)
{
    const int seed = GetParam();
    // The preset name holds quotes, angle brackets, an ampersand and non-ASCII characters, so the
    // processor's own escaping is compared with the framework's as well.
    auto p = seed == 0 ? std::make_unique<OrvantaAudioProcessor>() : makeRandomised (seed, "Layout \"<&>\" \xc3\xa9");
    // Varies which snapshot is live: seed 2 selects 2 and seed 17 selects 5, while seeds 1 and 3
    // are on 3 and seed 0 on the initial one.
    if (seed > 1)
        selectSnapshot (*p, seed % 12);

    const auto chunk = chunkOf (*p);

    juce::XmlElement document ("ORVANTA");
    // Reading "1.3.4" as a number stops at the second point and gives 1.3. The step through float
    // must stay, or the printed digits would differ.
    document.setAttribute ("pluginVersion", static_cast<double> (juce::String ("1.3.4").getFloatValue()));
    document.setAttribute ("presetName", p->getPresetName());
    const int current = p->getCurrentSnapshot();
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        document.setAttribute (p->getParameterTable().getParameterId (i), static_cast<double> (p->getParameterNormalised (i)));
    for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
    {
        const auto& block = WymPatternSnapshotHandler::engineBlocks[static_cast<size_t> (e)];
        auto* tree = document.createNewChildElement (block.treeType);
        for (int s = 0; s < WymPatternSnapshotHandler::numSnapshots; ++s)
        {
            auto* snap = tree->createNewChildElement ("snap" + juce::String (s + 1));
            // For the current snapshot the live parameters are what a save must write; the other
            // snapshots come from their stored values.
            for (int i = block.first; i < block.first + block.count; ++i)
                snap->setAttribute (p->getParameterTable().getParameterId (i),
                                    static_cast<double> (s == current ? p->getParameterNormalised (i) : p->getSnapshotValue (e, s, i)));
        }
    }
    juce::MemoryBlock expected;
    juce::AudioProcessor::copyXmlToBinary (document, expected);

    // The sizes must match first, because memcmp reads the expected length from both buffers.
    ASSERT_EQ (chunk.size(), expected.getSize());
    EXPECT_EQ (std::memcmp (chunk.data(), expected.getData(), expected.getSize()), 0);
}

INSTANTIATE_TEST_SUITE_P (DefaultsAndRandomised, ChunkLayout, ::testing::Values (0, 1, 2, 3, 17));
