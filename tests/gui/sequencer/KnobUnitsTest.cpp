/*
 * Tests the four knob units of the sequencer pages one at a time, without a page around them. The
 * note-label tests attach a unit to a pitch parameter, change that parameter as a host would, and
 * read the label after pumpUpdates, because the label is refreshed asynchronously. Other tests
 * check binding, the double-click value, child positions for given sizes, colours as raw ARGB
 * values and child order. Tests that need parameters run on the SeqPanelTest fixture; the rest
 * build bare units.
 */
#include "SeqPanelTestSupport.h"

#include "gui/sequencer/Orvanta_KnobUnits.h"
#include "gui/sequencer/Orvanta_SeqColours.h"

using namespace orvanta::test;

namespace
{
// A scale-map text mapping every key to itself except the given pairs.
juce::String mapText (std::initializer_list<std::pair<int, int>> changes)
{
    // The keys index this array directly, so a pair's key must lie in 0 to 11; its note is free,
    // which lets a case map key 4 to 12.
    int notes[12];
    for (int k = 0; k < 12; ++k)
        notes[k] = k;
    for (auto [key, note] : changes)
        notes[key] = note;

    // Keys and notes alternate in one flat list: { { 1, 0 } } gives "0_0_1_0_2_2" and so on up to
    // "11_11".
    juce::StringArray parts;
    for (int k = 0; k < 12; ++k)
    {
        parts.add (juce::String (k));
        parts.add (juce::String (notes[k]));
    }
    return parts.joinIntoString ("_");
}

struct NoteCase
{
    const char* name;
    juce::String scaleMap; // empty: the identity map, never set
    // -1 is the value used for no transposition, and 0 gives the same label.
    int offset;
    float knob;
    const char* expected;
};

std::ostream& operator<< (std::ostream& os, const NoteCase& c) { return os << c.name; }

class KnobUnitNoteLabel : public SeqPanelTest, public ::testing::WithParamInterface<NoteCase> {};
} // namespace

TEST_P (KnobUnitNoteLabel, NamesTheNoteTheStepPlays)
{
    const auto& c = GetParam();

    Orvanta_SeqPanel_KnobUnit unit;
    unit.attachToParameter (state(), "acid_pitch_step1");
    setFromHost ("acid_pitch_step1", c.knob);

    // An empty map is left out rather than passed on, so those cases also test the map a new unit
    // starts with.
    if (c.scaleMap.isNotEmpty())
        unit.setScaleMap (c.scaleMap);
    unit.setNoteOffset (c.offset);
    // The label is rebuilt when this runs, from the knob, map and offset together; reading it
    // earlier would give the old text.
    pumpUpdates();

    EXPECT_EQ (unit.getNoteLabel().getText(), juce::String (c.expected));
}

// The key is knob plus offset, wrapped into 0 to 11, and only then looked up in the map: knob 1
// with offset 2 gives key 3, which the map sends to 2, D. Knob 9 with offset 5 gives 14, so key 2.
// In the eleven-pair text key 0 is first sent to 2, which would read D; the absent last pair reads
// as 0 and 0 and puts key 0 back on C.
INSTANTIATE_TEST_SUITE_P (
    Table, KnobUnitNoteLabel,
    ::testing::Values (
        NoteCase { "identity, root transpose off, knob 0", {}, -1, 0.0f, "C" },
        NoteCase { "identity, knob 1", {}, -1, 1.0f, "C#" },
        NoteCase { "identity, knob 11", {}, -1, 11.0f, "B" },
        NoteCase { "top of the range names the same note as 0", {}, -1, 12.0f, "C" },
        NoteCase { "offset 0 reads as transposition off", {}, 0, 7.0f, "G" },
        NoteCase { "root D moves knob 0 to D", {}, 2, 0.0f, "D" },
        NoteCase { "offset 11 and knob 12 wrap to key 11", {}, 11, 12.0f, "B" },
        NoteCase { "offset 5 and knob 9 wrap to key 2", {}, 5, 9.0f, "D" },
        NoteCase { "a scale mapping key 1 to C", mapText ({ { 1, 0 } }), -1, 1.0f, "C" },
        NoteCase { "scale map and offset together", mapText ({ { 3, 2 } }), 2, 1.0f, "D" },
        NoteCase { "eleven pairs: the missing twelfth maps key 0 back to 0",
                   "0_2_1_1_2_2_3_3_4_4_5_5_6_6_7_7_8_8_9_9_10_10", -1, 0.0f, "C" },
        NoteCase { "a mapped note outside 0..11 shows nothing", mapText ({ { 4, 12 } }), -1, 4.0f, "" },
        NoteCase { "a key outside 0..11 is not stored", "12_5_-1_7", -1, 0.0f, "C" },
        NoteCase { "non-numeric tokens read 0", "x_y_1_3", -1, 1.0f, "D#" }));

TEST_F (SeqPanelTest, KnobUnitLabelStartsAtCAndFollowsTheKnob)
{
    Orvanta_SeqPanel_KnobUnit unit;
    EXPECT_EQ (unit.getNoteLabel().getText(), "C");

    unit.attachToParameter (state(), "acid_pitch_step4");
    EXPECT_EQ (unit.getKnob().getComponentID(), "acid_pitch_step4");

    setFromHost ("acid_pitch_step4", 4.0f);
    EXPECT_EQ (unit.getNoteLabel().getText(), "C"); // refreshed asynchronously
    pumpUpdates();
    EXPECT_EQ (unit.getNoteLabel().getText(), "E");
}

TEST_F (SeqPanelTest, ScaleMapAndOffsetSetTogetherGiveOneRefreshWithBoth)
{
    Orvanta_SeqPanel_KnobUnit unit;
    unit.attachToParameter (state(), "acid_pitch_step1");
    setFromHost ("acid_pitch_step1", 1.0f);
    pumpUpdates();
    ASSERT_EQ (unit.getNoteLabel().getText(), "C#");

    // With knob 1 the offset alone would give key 3, D#, and the map alone would leave C#; E, note
    // 4, appears only when both are in place.
    unit.setScaleMap (mapText ({ { 3, 4 } }));
    unit.setNoteOffset (2);
    EXPECT_EQ (unit.getNoteLabel().getText(), "C#");
    unit.handleUpdateNowIfNeeded();
    EXPECT_EQ (unit.getNoteLabel().getText(), "E");
}

TEST_F (SeqPanelTest, KnobUnitsReadTheProcessorsScaleMapText)
{
    // Root transposition on, root E: the root display is 4 and the processor's
    // scale map is the one every knob unit is given.
    setFromHost ("global_root", 4.0f);
    setFromHost ("roottransp_onoff", 1.0f);
    processor->flushDisplayUpdate();

    Orvanta_SeqPanel_KnobUnit unit;
    unit.attachToParameter (state(), "acid_pitch_step1");
    unit.setScaleMap (processor->scaleMapValue.toString());
    // Both values travel as text, so the offset is parsed back to a number. The pitch stays at its
    // default, and the root alone moves the label to E.
    unit.setNoteOffset (processor->rootDisplayValue.toString().getIntValue());
    pumpUpdates();

    EXPECT_EQ (processor->rootDisplayValue.toString().getIntValue(), 4);
    EXPECT_EQ (unit.getNoteLabel().getText(), "E");
}

TEST_F (SeqPanelTest, DoubleClickOnAnyRotaryKnobSetsItsParameterToZero)
{
    Orvanta_SeqPanel_KnobUnit acid;
    WymM5816_KnobUnit m5816;
    WymHexaSeq_KnobUnit hexa;
    Step16_KnobUnit step16;

    acid.attachToParameter (state(), "acid_pitch_step2");
    m5816.attachToParameters (state(), "m5816_pitch_step2", "m5816_lock_step2");
    hexa.attachToParameter (state(), "hexa_pitch_step3");

    // Base pointers let one loop drive three different classes; Step16_KnobUnit stays out because
    // its knob is a bar without a double-click value.
    const std::pair<Orvanta_KnobUnitBase*, const char*> rotary[] = {
        { &acid, "acid_pitch_step2" }, { &m5816, "m5816_pitch_step2" }, { &hexa, "hexa_pitch_step3" } };

    for (auto [unit, id] : rotary)
    {
        setFromHost (id, 9.0f);
        auto& knob = unit->getKnob();
        ASSERT_TRUE (knob.isDoubleClickReturnEnabled()) << id;
        // 0.3, snapped to the parameter's whole steps by the binding.
        EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), 0.0) << id;
        // Does by hand what a double click would do; the synchronous notification reaches the
        // parameter before the next line reads it.
        knob.setValue (knob.getDoubleClickReturnValue(), juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (valueOf (id), 0.0f) << id;
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag) << id;
        EXPECT_TRUE (knob.getRotaryParameters().stopAtEnd) << id;
    }

    EXPECT_FALSE (step16.getKnob().isDoubleClickReturnEnabled());

    Orvanta_SeqPanel_KnobUnit unbound;
    // Without a parameter the knob keeps the raw 0.3, which shows that the 0.0 above comes from
    // attaching it.
    EXPECT_DOUBLE_EQ (unbound.getKnob().getDoubleClickReturnValue(), 0.3);
    EXPECT_EQ (step16.getKnob().getSliderStyle(), juce::Slider::LinearBarVertical);
}

TEST_F (SeqPanelTest, M5816UnitBindsPitchAndLock)
{
    WymM5816_KnobUnit unit;
    unit.attachToParameters (state(), "m5816_pitch_step5", "m5816_lock_step5");

    EXPECT_EQ (unit.getKnob().getComponentID(), "m5816_pitch_step5");
    EXPECT_EQ (unit.getLockButton().getComponentID(), "m5816_lock_step5");

    // The lock must work in both directions: button to parameter here, then parameter to button,
    // each without pumping updates.
    unit.getLockButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (valueOf ("m5816_lock_step5"), 1.0f);
    setFromHost ("m5816_lock_step5", 0.0f);
    EXPECT_FALSE (unit.getLockButton().getToggleState());
}

//==============================================================================
namespace
{
struct UnitLayoutCase
{
    const char* variant;
    int w, h;
    juce::Rectangle<int> knob, label, extra; // extra: lock or step LED area (empty: none)
};

std::ostream& operator<< (std::ostream& os, const UnitLayoutCase& c) { return os << c.variant; }

class KnobUnitLayout : public ::testing::TestWithParam<UnitLayoutCase> {};

// A string other than the first three gives the hexa unit, so a new variant needs its own line
// here.
std::unique_ptr<Orvanta_KnobUnitBase> makeUnit (const juce::String& variant)
{
    if (variant == "acid") return std::make_unique<Orvanta_SeqPanel_KnobUnit>();
    if (variant == "m5816") return std::make_unique<WymM5816_KnobUnit>();
    if (variant == "step16") return std::make_unique<Step16_KnobUnit>();
    return std::make_unique<WymHexaSeq_KnobUnit>();
}
} // namespace

TEST_P (KnobUnitLayout, PlacesKnobLabelAndExtra)
{
    const auto& c = GetParam();
    auto unit = makeUnit (c.variant);
    unit->setBounds (0, 0, c.w, c.h);

    EXPECT_EQ (unit->getKnob().getBounds(), c.knob);
    EXPECT_EQ (unit->getNoteLabel().getBounds(), c.label);

    // The casts give null for the other variants, so extra is compared only for the units that
    // have a lock button or step label.
    if (auto* m5816 = dynamic_cast<WymM5816_KnobUnit*> (unit.get()))
        EXPECT_EQ (m5816->getLockButton().getBounds(), c.extra);
    if (auto* hexa = dynamic_cast<WymHexaSeq_KnobUnit*> (unit.get()))
        EXPECT_EQ (hexa->getStepLabel().getBounds(), c.extra);
}

// In the m5816 case label and lock share the bottom strip: 1 + 28 ends at 29, and the lock runs
// from 30 to 59, one pixel from the edge. The step16 label lies over the bar, while the hexa label
// is centred in its unit, 27 + 26 + 27 = 80. At 3 x 3 the hexa label shrinks to 0 x 0.
INSTANTIATE_TEST_SUITE_P (
    Variants, KnobUnitLayout,
    ::testing::Values (
        // A cell of the Acid knob row at 1000 x 400: 47 x 112.
        UnitLayoutCase { "acid", 47, 112, { 0, 0, 47, 90 }, { 6, 94, 35, 18 }, {} },
        UnitLayoutCase { "m5816", 60, 100, { 1, 1, 58, 78 }, { 1, 83, 28, 17 }, { 30, 83, 29, 17 } },
        UnitLayoutCase { "step16", 50, 200, { 1, 1, 48, 198 }, { 1, 144, 48, 42 }, {} },
        UnitLayoutCase { "hexa", 80, 80, { 4, 4, 72, 72 }, { 27, 27, 26, 26 }, { 0, 0, 80, 80 } },
        // Too small for the margins: nothing goes negative.
        UnitLayoutCase { "hexa", 3, 3, { 1, 1, 1, 1 }, { 2, 2, 0, 0 }, { 0, 0, 3, 3 } }));

//==============================================================================
TEST (KnobUnitColours, VariantsUseTheGivenBytes)
{
    Orvanta_SeqPanel_KnobUnit acid;
    Step16_KnobUnit step16;
    WymHexaSeq_KnobUnit hexa;
    WymM5816_KnobUnit m5816;

    // findColour falls back to the look-and-feel when a component has no colour of its own;
    // getARGB puts alpha in the top byte, so 0x3F is about a quarter opaque.
    auto argb = [] (juce::Component& c, int id) { return c.findColour (id).getARGB(); };

    EXPECT_EQ (argb (acid.getKnob(), juce::Slider::trackColourId), 0xFF49C3CAu);
    EXPECT_EQ (argb (acid.getKnob(), juce::Slider::textBoxOutlineColourId), 0x3F25B7C0u);
    EXPECT_EQ (argb (acid.getKnob(), juce::Slider::textBoxTextColourId), 0xBF25B7C0u);
    EXPECT_EQ (argb (acid.getKnob(), juce::Slider::textBoxHighlightColourId), 0xB325B7C0u);
    EXPECT_EQ (argb (acid.getNoteLabel(), juce::Label::backgroundColourId), 0x6625B7C0u);
    EXPECT_EQ (argb (acid.getKnob(), juce::Slider::trackColourId), argb (m5816.getKnob(), juce::Slider::trackColourId));
    EXPECT_EQ (argb (m5816.getLockButton(), juce::TextButton::buttonColourId), 0x3F25B7C0u);

    EXPECT_EQ (argb (step16.getKnob(), juce::Slider::trackColourId), 0xFF21A6AEu);
    EXPECT_EQ (argb (step16.getKnob(), juce::Slider::backgroundColourId), 0x1C25B7C0u);
    EXPECT_EQ (argb (step16.getNoteLabel(), juce::Label::textColourId), 0xB325B7C0u);

    EXPECT_EQ (argb (hexa.getKnob(), juce::Slider::rotarySliderFillColourId), 0xFF38BDC5u);
    EXPECT_EQ (argb (hexa.getStepLabel(), juce::Label::textColourId), 0xFF6DCFD5u);
    EXPECT_EQ (hexa.ledOnColour.getARGB(), 0xFF57C7CEu);
    EXPECT_EQ (hexa.ledOffColour.getARGB(), 0x4A25B7C0u);

    // The LED is the step label's background, switched between the two colour fields checked
    // above.
    hexa.setLedOn (true);
    EXPECT_EQ (argb (hexa.getStepLabel(), juce::Label::backgroundColourId), 0xFF57C7CEu);
    hexa.setLedOn (false);
    EXPECT_EQ (argb (hexa.getStepLabel(), juce::Label::backgroundColourId), 0x4A25B7C0u);
}

TEST (KnobUnitHexa, StepTextCountsFromZero)
{
    WymHexaSeq_KnobUnit hexa;
    // Of the listed texts "1", "4" and "7" come out one lower, while the others pass through
    // unchanged: "07" is not treated as 7.
    const std::pair<const char*, const char*> cases[] = {
        { "1", "0" }, { "4", "3" }, { "7", "6" }, { "8", "8" }, { "", "" }, { "0", "0" }, { "07", "07" } };

    for (auto [in, out] : cases)
    {
        hexa.setStepText (in);
        EXPECT_EQ (hexa.getStepLabel().getText(), juce::String (out)) << in;
    }
}

TEST (KnobUnitChildren, AddedInTheirOrderWithTheKnobNamedZero)
{
    WymHexaSeq_KnobUnit hexa;
    WymM5816_KnobUnit m5816;

    // JUCE paints later children over earlier ones, so the step label with its LED colour lies
    // behind the knob.
    EXPECT_EQ (hexa.getChildComponent (0), &hexa.getStepLabel());
    EXPECT_EQ (hexa.getChildComponent (1), &hexa.getKnob());
    EXPECT_EQ (m5816.getChildComponent (2), &m5816.getLockButton());
    EXPECT_EQ (hexa.getKnob().getName(), "0");
    EXPECT_TRUE (hexa.getKnob().getTooltip().isEmpty());
    EXPECT_EQ (m5816.getKnob().getTooltip(), "base pitch of this step");
}
