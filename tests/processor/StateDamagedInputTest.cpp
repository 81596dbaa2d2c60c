// Damaged host chunks and documents: none may crash, none may leave a value
// that is not a finite number in 0..1, and the ones that fail change nothing.
#include <gtest/gtest.h>

#include <functional>

#include "StateTestSupport.h"
#include "processor/WymStateChunk.h"

using namespace orvanta::test;

namespace
{
// The chunk of a randomised source instance, shared by the cases.
const Bytes& sourceChunk()
{
    // Built once, on first use, with a fixed seed, so every case works from the same bytes. Cases
    // that damage the chunk change a copy.
    static const Bytes chunk = []
    {
        OrvantaAudioProcessor source;
        juce::Random random (4711);
        randomiseEverything (source, random);
        source.presetNameValue = "Source";
        return chunkOf (source);
    }();
    return chunk;
}

// Parses anew on each call, so a test may edit its document without affecting the others.
std::unique_ptr<juce::XmlElement> sourceDocument()
{
    return juce::parseXML (juce::String::fromUTF8 (textOf (sourceChunk()).c_str()));
}

// JUCE writes the chunk here: four bytes of magic, four of length, the text, then a zero byte. The
// text length is thus the chunk size less 9.
Bytes chunkOfDocument (const juce::XmlElement& document)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (document, block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

// Overwrites bytes 4 to 7, lowest byte first: 0x80000000 becomes 00 00 00 80. The chunk must hold
// at least eight bytes. It is taken by value, so the source chunk stays whole.
Bytes withLength (Bytes chunk, std::uint32_t length)
{
    for (int k = 0; k < 4; ++k)
        chunk[static_cast<size_t> (4 + k)] = static_cast<std::uint8_t> ((length >> (8 * k)) & 0xff);
    return chunk;
}

// Holds a function rather than the bytes, so that the processor behind sourceChunk is constructed
// when a case runs and not while cases are being registered.
struct DamagedChunk
{
    const char* name;
    std::function<Bytes()> make;
};

void PrintTo (const DamagedChunk& c, std::ostream* os) { *os << c.name; }

class RefusedChunk : public ::testing::TestWithParam<DamagedChunk>
{
};
} // namespace

TEST_P (RefusedChunk, ChangesNothing)
{
    // The target is randomised with another seed than the source, so even a partly applied restore
    // would show as a difference.
    OrvantaAudioProcessor target;
    juce::Random random (5);
    randomiseEverything (target, random);
    target.presetNameValue = "Target";
    const auto before = chunkOf (target);
    const auto recordsBefore = recordsOf (target);

    const auto damaged = GetParam().make();
    // The reader is checked on its own first. It may return null or, as for a foreign root, a
    // parsed document; isStateDocument has to reject both.
    EXPECT_FALSE (OrvantaAudioProcessor::isStateDocument (WymStateChunk::read (damaged.data(), static_cast<int> (damaged.size())).get()));

    restoreChunk (target, damaged);

    EXPECT_EQ (chunkOf (target), before);
    EXPECT_EQ (recordsOf (target), recordsBefore);
    EXPECT_EQ (target.presetNameValue.toString(), "Target");
    // A refused chunk does not count as the first load; a successful restore would clear this
    // flag.
    EXPECT_TRUE (target.initialLoadPending);
}

// LengthTopBitSet carries the right length, size - 9, plus a bit that makes it negative as a
// signed int. LengthBeyondData claims size bytes where only size - 8 follow the header. Offset 100
// lies inside the text, past the eight header bytes. The bytes c0 80 are an overlong form of the
// zero character, which UTF-8 forbids. The entity in DocumentType refers to itself twice, so
// expanding it would never end.
INSTANTIATE_TEST_SUITE_P (
    DamagedChunks, RefusedChunk,
    ::testing::Values (
        DamagedChunk { "Empty", [] { return Bytes(); } },
        DamagedChunk { "EightBytes", [] { return Bytes (sourceChunk().begin(), sourceChunk().begin() + 8); } },
        DamagedChunk { "WrongMagic", [] { auto c = sourceChunk(); c[3] = '?'; return c; } },
        DamagedChunk { "LengthZero", [] { return withLength (sourceChunk(), 0); } },
        DamagedChunk { "LengthTopBitSet", [] { return withLength (sourceChunk(), 0x80000000u | static_cast<std::uint32_t> (sourceChunk().size() - 9)); } },
        DamagedChunk { "LengthBeyondData", [] { return withLength (sourceChunk(), static_cast<std::uint32_t> (sourceChunk().size())); } },
        DamagedChunk { "CutShort", [] { const auto& c = sourceChunk(); return Bytes (c.begin(), c.begin() + static_cast<long> (c.size() / 2)); } },
        DamagedChunk { "ZeroInsideText", [] { auto c = sourceChunk(); c[100] = 0; return c; } },
        DamagedChunk { "InvalidUtf8", [] { auto c = sourceChunk(); c[100] = 0xc0; c[101] = 0x80; return c; } },
        DamagedChunk { "NotXml", [] { return chunkAround ("this is not a document"); } },
        DamagedChunk { "UnclosedElement", [] { return chunkAround ("<ORVANTA seqtype=\"1.0\"><snapshot_acid>"); } },
        DamagedChunk { "ForeignRoot", [] { auto d = sourceDocument(); d->setTagName ("SOMETHING_ELSE"); return chunkOfDocument (*d); } },
        DamagedChunk { "DocumentType", [] { return chunkAround ("<!DOCTYPE ORVANTA [<!ENTITY e \"&e;&e;\">]><ORVANTA presetName=\"&e;\"/>"); } },
        DamagedChunk { "DeepNesting", [] {
            // A parser that recurses once per level could exhaust the stack on 100000 open
            // elements, so this must be refused without a crash.
            std::string text = "<ORVANTA>";
            for (int k = 0; k < 100000; ++k) text += "<a>";
            return chunkAround (text);
        } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// The text is the min (L, size - 8) bytes after the header: the zero byte
// after it may be missing, and what follows the text is not looked at.
namespace
{
// Uses the same pair of name and maker as RefusedChunk, although these chunks have to load.
class ChunkTextByLength : public ::testing::TestWithParam<DamagedChunk>
{
};
} // namespace

TEST_P (ChunkTextByLength, LoadsTheDocument)
{
    OrvantaAudioProcessor target;
    restoreChunk (target, GetParam().make());
    // Comparing whole chunks shows that the complete state arrived, not just the name.
    EXPECT_EQ (chunkOf (target), sourceChunk());
    EXPECT_EQ (target.presetNameValue.toString(), "Source");
}

// With a chunk of 1009 bytes the length field says 1000. Dropping the final zero leaves 1008 - 8 =
// 1000 bytes, exactly enough. In the other two cases the text ends before the changed or added
// bytes.
INSTANTIATE_TEST_SUITE_P (
    Chunks, ChunkTextByLength,
    ::testing::Values (
        DamagedChunk { "NoTerminatingZero", [] { auto c = sourceChunk(); c.pop_back(); return c; } },
        DamagedChunk { "TerminatorNotZero", [] { auto c = sourceChunk(); c.back() = '>'; return c; } },
        DamagedChunk { "BytesAfterTheText", [] { auto c = sourceChunk(); c.insert (c.end(), { 0xff, 0x00, '<' }); return c; } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (DamagedInput, NullDataIsRefused)
{
    OrvantaAudioProcessor target;
    const auto before = chunkOf (target);
    // Each call has one fault only: a null pointer with a positive size, then a valid pointer with
    // a negative size.
    target.setStateInformation (nullptr, 100);
    target.setStateInformation (sourceChunk().data(), -5);
    EXPECT_EQ (chunkOf (target), before);
}

TEST (DamagedInput, RestoreOfNoDocumentOrAForeignOneReportsFailure)
{
    OrvantaAudioProcessor target;
    const auto before = chunkOf (target);
    // The attributes are ones a state document also has, so the root name alone must lead to the
    // refusal.
    juce::XmlElement foreign ("PRESET");
    foreign.setAttribute ("presetName", "Other");
    foreign.setAttribute ("seqtype", 1.0);

    EXPECT_FALSE (target.restoreStateFromXml (nullptr));
    EXPECT_FALSE (target.restoreStateFromXml (&foreign));
    EXPECT_EQ (chunkOf (target), before);
    EXPECT_TRUE (target.initialLoadPending);

    // The root name is matched without regard to case, and a document with no attributes or
    // children still counts as a successful load.
    juce::XmlElement lowerCase ("orvanta");
    EXPECT_TRUE (target.restoreStateFromXml (&lowerCase));
    EXPECT_FALSE (target.initialLoadPending);
}

//==============================================================================
// Attribute texts that are not proper values, on a parameter and on a stored
// snapshot value.
namespace
{
// The two results differ where the text is not a number: the parameter falls back to its default,
// the snapshot to 0. A number out of range is clamped alike in both.
struct BadValue
{
    const char* name;
    const char* text;
    float parameterResult; // "acid_gate", default 0.5
    float snapshotResult;  // "acid_gate" of snap2, missing reads as 0
};

void PrintTo (const BadValue& c, std::ostream* os) { *os << c.name; }

class BadValueText : public ::testing::TestWithParam<BadValue>
{
};
} // namespace

TEST_P (BadValueText, IsSanitised)
{
    const auto& c = GetParam();
    auto document = sourceDocument();
    document->setAttribute ("acid_gate", c.text);
    // Child 0 is the acid block and its child 1 is snap2, read back below as (0, 1). The source's
    // current snapshot is 3, so the live values do not overwrite this one.
    document->getChildElement (0)->getChildElement (1)->setAttribute ("acid_gate", c.text);

    OrvantaAudioProcessor target;
    ASSERT_TRUE (target.restoreStateFromXml (document.get()));

    EXPECT_FLOAT_EQ (parameterValue (target, "acid_gate"), c.parameterResult);
    EXPECT_FLOAT_EQ (target.getSnapshotValue (0, 1, parameterIndex (target, "acid_gate")), c.snapshotResult);
    EXPECT_TRUE (everyValueInRange (target));

    // The same through the host chunk.
    OrvantaAudioProcessor viaChunk;
    // Here the text is also written out and parsed again before it is sanitised.
    restoreChunk (viaChunk, chunkOfDocument (*document));
    EXPECT_FLOAT_EQ (parameterValue (viaChunk, "acid_gate"), c.parameterResult);
    EXPECT_TRUE (everyValueInRange (viaChunk));
}

// 4294967296 is 2 to the power 32: an exponent kept in 32 bits would wrap to 0, turning
// 0.5e-4294967296 into 0.5 instead of 0, and 0.25e4294967296 into 0.25 instead of 1. The value
// -3.5e38 is beyond float, 1e309 beyond double as well. Overlong numbers are refused whole, not
// rounded: 3e-00000000000000001 equals 0.3 but still gives the default.
INSTANTIATE_TEST_SUITE_P (
    Texts, BadValueText,
    ::testing::Values (BadValue { "NaN", "nan", 0.5f, 0.0f },
                       BadValue { "Infinite", "inf", 0.5f, 0.0f },
                       BadValue { "Negative", "-3", 0.0f, 0.0f },
                       BadValue { "AboveOne", "7", 1.0f, 1.0f },
                       BadValue { "Empty", "", 0.5f, 0.0f },
                       BadValue { "BeyondTheFloatRange", "1e309", 1.0f, 1.0f },
                       BadValue { "NegativeBeyondTheFloatRange", "-3.5e38", 0.0f, 0.0f },
                       BadValue { "HugeNegativeExponent", "0.5e-4294967296", 0.0f, 0.0f },
                       BadValue { "HugeNegativeOddExponent", "1e-4294967295", 0.0f, 0.0f },
                       BadValue { "HugePositiveExponent", "0.25e4294967296", 1.0f, 1.0f },
                       BadValue { "HugeNegativeExponentBeyond32Bits", "0.5e-4294967297", 0.0f, 0.0f },
                       BadValue { "DigitsAtTheBound", "0.300000000000000000000000000000000000000000000000000000000000001", 0.3f, 0.3f },
                       BadValue { "TooManyDigits", "0.3000000000000000000000000000000000000000000000000000000000000001", 0.5f, 0.0f },
                       BadValue { "TooManyExponentDigits", "3e-00000000000000001", 0.5f, 0.0f },
                       BadValue { "Hexadecimal", "0x1", 0.5f, 0.0f },
                       BadValue { "Word", "loud", 0.5f, 0.0f },
                       BadValue { "TrailingText", "0.3x", 0.5f, 0.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (DamagedInput, OutOfRangeSteppedValuesAreClampedThenSnapped)
{
    auto document = sourceDocument();
    document->setAttribute ("dark_pitch_step1", "-0.5");
    document->setAttribute ("dark_pitch_step2", "12.5");
    document->setAttribute ("dark_pitch_step3", "0.5041"); // 30.246 of 60 snaps to 30
    document->getChildElement (1)->getChildElement (2)->setAttribute ("dark_pitch_step3", "0.5041");

    OrvantaAudioProcessor target;
    ASSERT_TRUE (target.restoreStateFromXml (document.get()));

    // Exact comparison is sound here, because 0, 0.5 and 1 have exact float forms.
    EXPECT_EQ (parameterValue (target, "dark_pitch_step1"), 0.0f);
    EXPECT_EQ (parameterValue (target, "dark_pitch_step2"), 1.0f);
    EXPECT_EQ (parameterValue (target, "dark_pitch_step3"), 0.5f);
    EXPECT_EQ (target.getSnapshotValue (1, 2, parameterIndex (target, "dark_pitch_step3")), 0.5f);
}

TEST (DamagedInput, MissingChildrenKeepTheTreesTheyWouldHaveFed)
{
    OrvantaAudioProcessor target;
    juce::Random random (8);
    randomiseEverything (target, random);
    chunkOf (target);
    const auto acidBefore = target.copySnapshotTree (0);
    const auto hexaBefore = target.copySnapshotTree (4);

    // Only the current snapshot (3 in both) takes the restored live values.
    const int other = 5;

    // Keeps the first two blocks, so tree 0 is fed while tree 4 is not. Index 2 is removed
    // repeatedly because later children move up; passing true deletes the element.
    auto twoChildren = sourceDocument();
    while (twoChildren->getNumChildElements() > 2)
        twoChildren->removeChildElement (twoChildren->getChildElement (2), true);
    ASSERT_TRUE (target.restoreStateFromXml (twoChildren.get()));
    ASSERT_EQ (target.getCurrentSnapshot(), 3);
    // Shows that the restore did replace the tree it had a child for; without this, a restore that
    // ignored all children would pass.
    EXPECT_FALSE (target.copySnapshotTree (0).getChild (other).isEquivalentTo (acidBefore.getChild (other)));
    EXPECT_TRUE (target.copySnapshotTree (4).getChild (other).isEquivalentTo (hexaBefore.getChild (other)));
    EXPECT_TRUE (everyValueInRange (target));

    // The baseline for tree 0 is now what the first restore put there, while tree 4 is still
    // compared with its original content.
    const auto acidFromDocument = target.copySnapshotTree (0);
    auto noChildren = sourceDocument();
    noChildren->deleteAllChildElements();
    ASSERT_TRUE (target.restoreStateFromXml (noChildren.get()));
    EXPECT_TRUE (target.copySnapshotTree (0).getChild (other).isEquivalentTo (acidFromDocument.getChild (other)));
    EXPECT_TRUE (target.copySnapshotTree (4).getChild (other).isEquivalentTo (hexaBefore.getChild (other)));
    EXPECT_TRUE (everyValueInRange (target));
}

TEST (DamagedInput, MissingSnapChildReadsAsZero)
{
    auto document = sourceDocument();
    auto* dark = document->getChildElement (1);
    dark->removeChildElement (dark->getChildByName ("snap4"), true);
    // Moves the current snapshot away from index 3, which is snap4. The current snapshot takes the
    // live values, and these would hide the missing child.
    document->setAttribute ("pattern_snapshot", 0.0);

    OrvantaAudioProcessor target;
    ASSERT_TRUE (target.restoreStateFromXml (document.get()));
    ASSERT_NE (target.getCurrentSnapshot(), 3);

    // Selecting the snapshot brings its stored values into the live parameters, where the loop can
    // read them.
    selectSnapshot (target, 3);
    const auto& dark_block = WymPatternSnapshotHandler::engineBlocks[1];
    for (int i = dark_block.first; i < dark_block.first + dark_block.count; ++i)
        EXPECT_EQ (target.getParameterNormalised (i), 0.0f) << i;
    // Checks one parameter by name as well, so the result does not rest on the block table alone.
    EXPECT_EQ (parameterValue (target, "dark_transp1"), 0.0f);
}

TEST (DamagedInput, FirstOfDuplicateSnapChildrenCounts)
{
    auto document = sourceDocument();
    auto* acid = document->getChildElement (0);
    auto* duplicate = new juce::XmlElement (*acid->getChildElement (0));
    duplicate->setAttribute ("acid_gate", 0.123);
    // The duplicate goes directly behind the original, and acid takes ownership of it, so the raw
    // pointer needs no delete.
    acid->insertChildElement (duplicate, 1);
    const auto firstValue = acid->getChildElement (0)->getDoubleAttribute ("acid_gate");

    OrvantaAudioProcessor target;
    ASSERT_TRUE (target.restoreStateFromXml (document.get()));
    EXPECT_EQ (target.getSnapshotValue (0, 0, parameterIndex (target, "acid_gate")), static_cast<float> (firstValue));
    // The duplicate must neither add a thirteenth child nor push snap2 from index 1.
    EXPECT_EQ (target.copySnapshotTree (0).getNumChildren(), 12);
    EXPECT_EQ (target.copySnapshotTree (0).getChild (1).getType().toString(), "snap2");
}

TEST (DamagedInput, VeryLongPresetNameRoundTrips)
{
    auto document = sourceDocument();
    // The unit is five characters and six bytes in UTF-8, giving 10000 characters in 12000 bytes.
    // It mixes a two-byte character with three that need escaping in an attribute.
    const auto name = juce::String::repeatedString (juce::String::fromUTF8 ("n\xc3\xa9<&\""), 2000);
    document->setAttribute ("presetName", name);

    OrvantaAudioProcessor target;
    restoreChunk (target, chunkOfDocument (*document));
    EXPECT_EQ (target.presetNameValue.toString(), name);

    // The first chunk was written by JUCE directly; this one comes from the processor, so its own
    // output must carry the name too.
    OrvantaAudioProcessor again;
    restoreChunk (again, chunkOf (target));
    EXPECT_EQ (again.presetNameValue.toString(), name);
}
