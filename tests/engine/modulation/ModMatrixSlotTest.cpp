/*
 * Checks how one ModMatrixSlot turns its raw menu, depth, min and range parameters into an active
 * flag, a target id and a shaped signal. The first table sets the menus and the depth through the
 * setters, then reads isActive() and getTarget(). A short run of depth changes shows that a slot
 * hides its target while inactive without losing it. The last table sends constant blocks through
 * shape() and compares the result with worked values.
 */
#include <gtest/gtest.h>

#include "engine/modulation/ModMatrixSlot.h"
#include "engine/WymSeqTypes.h"

#include <string>

namespace
{
// The menus of one slot, as real parameter values, and what they resolve to.
struct SlotCase
{
    std::string name;
    float targetMenu, targetSeq, targetMidi, targetCc, seqEngineButton, targetSeqEngine, depthParameter;
    bool active;
    int target;
};

class ModMatrixSlotResolution : public ::testing::TestWithParam<SlotCase> {};

TEST_P (ModMatrixSlotResolution, ResolvesActiveFlagAndTarget)
{
    const auto& c = GetParam();
    ModMatrixSlot slot;
    slot.setDepthParameter (c.depthParameter);
    slot.setTargetSeq (c.targetSeq);
    slot.setTargetMidi (c.targetMidi);
    slot.setTargetCc (c.targetCc);
    slot.setTargetSeqEngine (c.targetSeqEngine);
    slot.setSeqEngineMenuOn (c.seqEngineButton);
    slot.setTargetMenu (c.targetMenu);

    EXPECT_EQ (slot.isActive(), c.active);
    // The target column counts only for active rows, since an inactive slot must report 0 whatever
    // its menus say. An active slot can report 0 too, as engine entries 14 and 25 do.
    EXPECT_EQ (slot.getTarget(), c.active ? c.target : 0);
}

// Depth 0.5 is the centre and switches a slot off. A CC entry n becomes id 99 + n, so entry 1
// gives 100, entry 127 gives 226, and entry 0 means no target. The engine menu wins when its
// button is on and its entry is not 0; with entry 0 the ordinary menu decides, so MIDI entry 2
// still gives pitch bend.
INSTANTIATE_TEST_SUITE_P (
    Menus, ModMatrixSlotResolution,
    ::testing::Values (
        //        name                 menu seq midi  cc   eBtn eTgt depth  active target
        SlotCase { "NoneMenu",          0,   1,  1,    1,   0,   0,   1.0f,  false, 0 },
        SlotCase { "Pitch",             1,   1,  0,    0,   0,   0,   1.0f,  true, ModTargetIds::pitch },
        SlotCase { "Gate",              1,   3,  0,    0,   0,   0,   0.0f,  true, ModTargetIds::gate },
        SlotCase { "SeqEntryFiveReadByNobody", 1, 5, 0, 0,  0,   0,   1.0f,  true, 5 },
        SlotCase { "SeqWithoutEntry",   1,   0,  0,    0,   0,   0,   1.0f,  false, 0 },
        SlotCase { "ModWheel",          2,   0,  1,    0,   0,   0,   1.0f,  true, ModTargetIds::modWheel },
        SlotCase { "PitchBend",         2,   0,  2,    0,   0,   0,   0.9f,  true, ModTargetIds::pitchBend },
        SlotCase { "MidiWithoutEntry",  2,   0,  0,    0,   0,   0,   1.0f,  false, 0 },
        SlotCase { "CcMenuOneIsController0", 3, 0, 0,  1,   0,   0,   1.0f,  true, 100 },
        SlotCase { "CcMenu127IsController126", 3, 0, 0, 127, 0,  0,   1.0f,  true, 226 },
        SlotCase { "CcMenuZeroIsNone",  3,   0,  0,    0,   0,   0,   1.0f,  false, 0 },
        SlotCase { "DepthHalfIsInactive", 3, 0,  0,   74,   0,   0,   0.5f,  false, 0 },
        SlotCase { "SwingThroughEngineMenu", 0, 0, 0,  0,   1,  13,   1.0f,  true, ModTargetIds::swingAmount },
        SlotCase { "AcidStart",         0,   0,  0,    0,   1,   1,   0.2f,  true, ModTargetIds::acidStart },
        SlotCase { "Step16RepeatProb",  0,   0,  0,    0,   1,  12,   1.0f,  true, ModTargetIds::step16RepeatProbability },
        SlotCase { "EngineEntryBeyondList", 0, 0, 0,   0,   1,  14,   1.0f,  true, 0 },
        SlotCase { "EngineEntryLast",   0,   0,  0,    0,   1,  25,   1.0f,  true, 0 },
        SlotCase { "EngineMenuWithoutEntryFallsThrough", 2, 0, 2, 0, 1, 0, 1.0f, true, ModTargetIds::pitchBend },
        SlotCase { "EngineMenuWithoutDepthFallsThrough", 2, 0, 2, 0, 1, 5, 0.5f, false, 0 },
        SlotCase { "EngineMenuWinsOverMenu", 3, 0, 0, 10,   1,   2,   1.0f,  true, ModTargetIds::acidSize }),
    [] (const auto& info) { return info.param.name; });

TEST (ModMatrixSlot, InactiveSlotKeepsItsTargetIdButReportsNone)
{
    ModMatrixSlot slot;
    slot.setDepthParameter (1.0f);
    slot.setTargetCc (75.0f);
    slot.setTargetMenu (3.0f);
    EXPECT_EQ (slot.getTarget(), 174);

    slot.setDepthParameter (0.5f);
    EXPECT_FALSE (slot.isActive());
    EXPECT_EQ (slot.getTarget(), 0);
    EXPECT_EQ (slot.getResolvedTargetId(), 174);

    // Depth 0 is full inversion, not silence, so the slot is active again with the id it kept: CC
    // entry 75 is 99 + 75 = 174.
    slot.setDepthParameter (0.0f);
    EXPECT_EQ (slot.getTarget(), 174);
}

//==============================================================================
struct ShapeCase
{
    float min, range, depthParameter, generator, expected;
};

class ModMatrixSlotShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P (ModMatrixSlotShape, MapsGeneratorValueThroughMinRangeAndDepth)
{
    const auto& c = GetParam();
    ModMatrixSlot slot;
    slot.setMin (c.min);
    slot.setRange (c.range);
    slot.setDepthParameter (c.depthParameter);

    const float in[] = { c.generator, c.generator, c.generator };
    float out[3] {};
    slot.shape (in, out, 3);
    // The input is constant, so the last sample must match as well as the first. A shape() that
    // stopped early would leave the initial 0 here.
    EXPECT_NEAR (out[2], c.expected, 1.0e-6f);
}

// Expected is (min + generator x range x (1 - min)) x (2 x depth - 1). The second row gives 0.2 +
// 1 x 0.5 x 0.8 = 0.6, and depth 0 turns the same value into -0.6.
INSTANTIATE_TEST_SUITE_P (Cases, ModMatrixSlotShape,
                          ::testing::Values (ShapeCase { 0.2f, 0.5f, 1.0f, 0.0f, 0.2f },
                                             ShapeCase { 0.2f, 0.5f, 1.0f, 1.0f, 0.6f },
                                             ShapeCase { 0.2f, 0.5f, 0.0f, 0.0f, -0.2f },
                                             ShapeCase { 0.2f, 0.5f, 0.0f, 1.0f, -0.6f },
                                             ShapeCase { 0.0f, 1.0f, 1.0f, 0.5f, 0.5f },
                                             ShapeCase { 0.0f, 1.0f, 0.75f, 1.0f, 0.5f },
                                             ShapeCase { 1.0f, 0.0f, 1.0f, 0.3f, 1.0f },
                                             ShapeCase { 0.0f, 0.0f, 1.0f, 0.9f, 0.0f }));
} // namespace
