/*
 * Drives a handler that maps MIDI notes onto a root and scale, or onto a user-made custom scale,
 * and compares its answers with fixed tables. Most cases are parameterised: a row of settings goes
 * into a fresh handler, and a shared list of probe notes is mapped and compared position by
 * position. The remaining tests cover button lookup by parameter id, out-of-range settings, the
 * switches and the text form of the maps. The last one reads the custom map on one thread while
 * another keeps changing it.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "engine/WymRootScaleHandler.h"

namespace
{
// Notes 60..71 (every key of one octave) followed by the extremes 0 and 127.
constexpr std::array<int, 14> probeNotes { 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 0, 127 };

// One handler configuration and the notes it must produce. The fields are filled by position in
// the table below, so their order here must match the rows.
struct ScaleCase
{
    int scale;
    int root;
    // Off means the key is pulled to a scale note but otherwise stays where it is; on means the
    // key is read as if the scale began on C and the result is then shifted up by the root. In
    // Major with root 2, note 62 stays 62 when off, but becomes 62 + 2 = 64 when on.
    bool rootTranspose;
    // Entry i belongs to probeNotes[i], so the first twelve are the keys 60 to 71 and the last two
    // are notes 0 and 127. Values may lie outside 0..127, because the mapping is expected not to
    // clamp: Chromatic with root 11 transposed turns 127 into 138, and Major with root 2 turns 0
    // into -1.
    std::array<int, 14> expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it a failing case would be shown as raw bytes.
void PrintTo (const ScaleCase& c, std::ostream* os)
{
    *os << "scale " << c.scale << " root " << c.root << (c.rootTranspose ? " transposed" : "");
}

// Expected results worked out from the published scale tables, independently
// of the handler's code.
const ScaleCase scaleCases[] = {
    {  0,  2, false, {  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,   0, 127 } }, // Chromatic
    {  0,  2, true , {  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,   2, 129 } }, // Chromatic
    {  0, 11, false, {  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,   0, 127 } }, // Chromatic
    {  0, 11, true , {  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  11, 138 } }, // Chromatic
    {  1,  2, false, {  59,  61,  62,  62,  64,  64,  66,  67,  67,  69,  69,  71,  -1, 127 } }, // Major
    {  1,  2, true , {  62,  62,  64,  64,  66,  67,  67,  69,  69,  71,  83,  73,   2, 129 } }, // Major
    {  1, 11, false, {  59,  61,  61,  63,  64,  64,  66,  66,  68,  68,  70,  71,  -1, 126 } }, // Major
    {  1, 11, true , {  71,  83,  73,  73,  75,  76,  76,  78,  78,  80,  80,  82,  11, 138 } }, // Major
    {  2,  2, false, {  58,  61,  62,  62,  63,  63,  66,  67,  67,  69,  69,  70,  -2, 127 } }, // Double Major
    {  2,  2, true , {  62,  62,  63,  63,  66,  67,  67,  69,  69,  70,  82,  73,   2, 129 } }, // Double Major
    {  2, 11, false, {  59,  60,  60,  63,  64,  64,  66,  66,  67,  67,  70,  71,  -1, 126 } }, // Double Major
    {  2, 11, true , {  71,  83,  72,  72,  75,  76,  76,  78,  78,  79,  79,  82,  11, 138 } }, // Double Major
    {  3,  2, false, {  60,  60,  62,  62,  64,  65,  65,  67,  67,  69,  70,  70,   0, 127 } }, // Natural Minor
    {  3,  2, true , {  62,  62,  64,  65,  65,  67,  67,  69,  70,  70,  72,  72,   2, 129 } }, // Natural Minor
    {  3, 11, false, {  59,  61,  62,  62,  64,  64,  66,  67,  67,  69,  69,  71,  -1, 127 } }, // Natural Minor
    {  3, 11, true , {  71,  83,  73,  74,  74,  76,  76,  78,  79,  79,  81,  81,  11, 138 } }, // Natural Minor
    {  4,  2, false, {  61,  61,  62,  62,  64,  65,  65,  67,  67,  69,  70,  70,   1, 127 } }, // Harmonic Minor
    {  4,  2, true , {  62,  62,  64,  65,  65,  67,  67,  69,  70,  70,  73,  73,   2, 129 } }, // Harmonic Minor
    {  4, 11, false, {  59,  61,  62,  62,  64,  64,  66,  67,  67,  70,  70,  71,  -1, 127 } }, // Harmonic Minor
    {  4, 11, true , {  71,  83,  73,  74,  74,  76,  76,  78,  79,  79,  82,  82,  11, 138 } }, // Harmonic Minor
    {  5,  2, false, {  61,  61,  62,  62,  64,  65,  65,  67,  67,  69,  69,  71,   1, 127 } }, // Melodic Minor
    {  5,  2, true , {  62,  62,  64,  65,  65,  67,  67,  69,  69,  71,  73,  73,   2, 129 } }, // Melodic Minor
    {  5, 11, false, {  59,  61,  62,  62,  64,  64,  66,  66,  68,  70,  70,  71,  -1, 126 } }, // Melodic Minor
    {  5, 11, true , {  71,  83,  73,  74,  74,  76,  76,  78,  78,  80,  82,  82,  11, 138 } }, // Melodic Minor
    {  6,  2, false, {  60,  60,  62,  62,  64,  65,  65,  67,  67,  69,  69,  71,   0, 127 } }, // Dorian
    {  6,  2, true , {  62,  62,  64,  65,  65,  67,  67,  69,  69,  71,  72,  72,   2, 129 } }, // Dorian
    {  6, 11, false, {  59,  61,  62,  62,  64,  64,  66,  66,  68,  69,  69,  71,  -1, 126 } }, // Dorian
    {  6, 11, true , {  71,  83,  73,  74,  74,  76,  76,  78,  78,  80,  81,  81,  11, 138 } }, // Dorian
    {  7,  2, false, {  60,  60,  62,  63,  63,  65,  65,  67,  67,  69,  70,  70,   0, 127 } }, // Phrygian
    {  7,  2, true , {  62,  63,  63,  65,  65,  67,  67,  69,  70,  70,  72,  72,   2, 129 } }, // Phrygian
    {  7, 11, false, {  60,  60,  62,  62,  64,  64,  66,  67,  67,  69,  69,  71,   0, 127 } }, // Phrygian
    {  7, 11, true , {  71,  72,  72,  74,  74,  76,  76,  78,  79,  79,  81,  81,  11, 138 } }, // Phrygian
    {  8,  2, false, {  59,  61,  62,  62,  64,  64,  66,  66,  68,  69,  69,  71,  -1, 126 } }, // Lydian
    {  8,  2, true , {  62,  62,  64,  64,  66,  66,  68,  69,  69,  71,  83,  73,   2, 129 } }, // Lydian
    {  8, 11, false, {  59,  61,  61,  63,  63,  65,  66,  66,  68,  68,  70,  71,  -1, 126 } }, // Lydian
    {  8, 11, true , {  71,  83,  73,  73,  75,  75,  77,  78,  78,  80,  80,  82,  11, 138 } }, // Lydian
    {  9,  2, false, {  60,  60,  62,  62,  64,  64,  66,  67,  67,  69,  69,  71,   0, 127 } }, // Mixolydian
    {  9,  2, true , {  62,  62,  64,  64,  66,  67,  67,  69,  69,  71,  72,  72,   2, 129 } }, // Mixolydian
    {  9, 11, false, {  59,  61,  61,  63,  64,  64,  66,  66,  68,  69,  69,  71,  -1, 126 } }, // Mixolydian
    {  9, 11, true , {  71,  83,  73,  73,  75,  76,  76,  78,  78,  80,  81,  81,  11, 138 } }, // Mixolydian
    { 10,  2, false, {  59,  59,  62,  62,  64,  64,  66,  66,  66,  69,  69,  71,  -1, 126 } }, // Major Pentatonic
    { 10,  2, true , {  62,  62,  64,  64,  66,  66,  66,  69,  69,  71,  83,  83,   2, 129 } }, // Major Pentatonic
    { 10, 11, false, {  59,  61,  61,  63,  63,  63,  66,  66,  68,  68,  68,  71,  -1, 126 } }, // Major Pentatonic
    { 10, 11, true , {  71,  83,  73,  73,  75,  75,  75,  78,  78,  80,  80,  80,  11, 138 } }, // Major Pentatonic
    { 11,  2, false, {  60,  60,  62,  62,  62,  65,  65,  67,  67,  69,  69,  69,   0, 127 } }, // Minor Pentatonic
    { 11,  2, true , {  62,  62,  62,  65,  65,  67,  67,  69,  69,  69,  72,  72,   2, 129 } }, // Minor Pentatonic
    { 11, 11, false, {  59,  59,  62,  62,  64,  64,  66,  66,  66,  69,  69,  71,  -1, 126 } }, // Minor Pentatonic
    { 11, 11, true , {  71,  83,  83,  74,  74,  76,  76,  78,  78,  78,  81,  81,  11, 138 } }, // Minor Pentatonic
    { 12,  2, false, {  60,  60,  62,  62,  64,  64,  66,  66,  68,  68,  70,  70,   0, 126 } }, // Wholetone
    { 12,  2, true , {  62,  62,  64,  64,  66,  66,  68,  68,  70,  70,  72,  72,   2, 128 } }, // Wholetone
    { 12, 11, false, {  59,  61,  61,  63,  63,  65,  65,  67,  67,  69,  69,  71,  -1, 127 } }, // Wholetone
    { 12, 11, true , {  71,  83,  73,  73,  75,  75,  77,  77,  79,  79,  81,  81,  11, 137 } }, // Wholetone
    { 13,  2, false, {  60,  60,  62,  63,  63,  65,  65,  66,  68,  68,  70,  70,   0, 126 } }, // Altered
    { 13,  2, true , {  62,  63,  63,  65,  65,  66,  68,  68,  70,  70,  72,  72,   2, 128 } }, // Altered
    { 13, 11, false, {  60,  60,  62,  62,  63,  65,  65,  67,  67,  69,  69,  71,   0, 127 } }, // Altered
    { 13, 11, true , {  71,  72,  72,  74,  74,  75,  77,  77,  79,  79,  81,  81,  11, 137 } }, // Altered
    { 14,  2, false, {  60,  60,  62,  62,  62,  65,  65,  67,  68,  69,  69,  69,   0, 127 } }, // Blues
    { 14,  2, true , {  62,  62,  62,  65,  65,  67,  68,  69,  69,  69,  72,  72,   2, 129 } }, // Blues
    { 14, 11, false, {  59,  59,  62,  62,  64,  65,  66,  66,  66,  69,  69,  71,  -1, 126 } }, // Blues
    { 14, 11, true , {  71,  83,  83,  74,  74,  76,  77,  78,  78,  78,  81,  81,  11, 138 } }, // Blues
    { 15,  2, false, {  61,  61,  62,  63,  63,  66,  66,  67,  67,  69,  70,  70,   1, 127 } }, // Flamenco
    { 15,  2, true , {  62,  63,  63,  66,  66,  67,  67,  69,  70,  70,  73,  73,   2, 129 } }, // Flamenco
    { 15, 11, false, {  60,  60,  63,  63,  64,  64,  66,  67,  67,  70,  70,  71,   0, 127 } }, // Flamenco
    { 15, 11, true , {  71,  72,  72,  75,  75,  76,  76,  78,  79,  79,  82,  82,  11, 138 } }, // Flamenco
    { 16,  2, false, {  60,  60,  62,  63,  63,  63,  66,  66,  68,  68,  69,  69,   0, 126 } }, // Tritone
    { 16,  2, true , {  62,  63,  63,  63,  66,  66,  68,  68,  69,  69,  72,  72,   2, 128 } }, // Tritone
    { 16, 11, false, {  60,  60,  60,  63,  63,  65,  65,  66,  66,  69,  69,  71,   0, 126 } }, // Tritone
    { 16, 11, true , {  71,  72,  72,  72,  75,  75,  77,  77,  78,  78,  81,  81,  11, 137 } }, // Tritone
    { 17,  2, false, {  60,  60,  62,  62,  64,  65,  65,  68,  68,  69,  70,  70,   0, 128 } }, // Gipsy
    { 17,  2, true , {  62,  62,  64,  65,  65,  68,  68,  69,  70,  70,  72,  72,   2, 129 } }, // Gipsy
    { 17, 11, false, {  59,  61,  62,  62,  65,  65,  66,  67,  67,  69,  69,  71,  -1, 127 } }, // Gipsy
    { 17, 11, true , {  71,  83,  73,  74,  74,  77,  77,  78,  79,  79,  81,  81,  11, 138 } }, // Gipsy
    { 18,  2, false, {  60,  60,  62,  63,  63,  67,  67,  67,  69,  69,  70,  70,   0, 127 } }, // Insen
    { 18,  2, true , {  62,  63,  63,  67,  67,  67,  69,  69,  70,  70,  72,  72,   2, 129 } }, // Insen
    { 18, 11, false, {  60,  60,  64,  64,  64,  66,  66,  67,  67,  69,  69,  71,   0, 127 } }, // Insen
    { 18, 11, true , {  71,  72,  72,  76,  76,  76,  78,  78,  79,  79,  81,  81,  11, 138 } }, // Insen
    { 19,  2, false, {  60,  60,  62,  63,  63,  63,  67,  67,  68,  68,  68,  72,   0, 127 } }, // Iwato
    { 19,  2, true , {  62,  63,  63,  63,  67,  67,  68,  68,  68,  60,  72,  72,   2, 128 } }, // Iwato
    { 19, 11, false, {  60,  60,  60,  64,  64,  65,  65,  65,  69,  69,  69,  71,   0, 125 } }, // Iwato
    { 19, 11, true , {  71,  72,  72,  72,  76,  76,  77,  77,  77,  81,  81,  81,  11, 137 } }, // Iwato
    { 20,  2, false, {  61,  61,  62,  62,  66,  66,  66,  67,  67,  69,  69,  69,   1, 127 } }, // Ryukyu
    { 20,  2, true , {  62,  62,  66,  66,  66,  67,  67,  69,  69,  69,  73,  73,   2, 129 } }, // Ryukyu
    { 20, 11, false, {  59,  63,  63,  63,  64,  64,  66,  66,  66,  70,  70,  71,  -1, 126 } }, // Ryukyu
    { 20, 11, true , {  71,  83,  75,  75,  75,  76,  76,  78,  78,  78,  82,  82,  11, 138 } }, // Ryukyu
    { 21,  2, false, {  59,  61,  62,  62,  64,  65,  65,  67,  68,  68,  70,  71,  -1, 127 } }, // Octatonic w-h
    { 21,  2, true , {  62,  62,  64,  65,  65,  67,  68,  68,  70,  71,  83,  73,   2, 128 } }, // Octatonic w-h
    { 21, 11, false, {  59,  61,  62,  62,  64,  65,  65,  67,  68,  68,  70,  71,  -1, 127 } }, // Octatonic w-h
    { 21, 11, true , {  71,  83,  73,  74,  74,  76,  77,  77,  79,  80,  80,  82,  11, 137 } }, // Octatonic w-h
    { 22,  2, false, {  60,  60,  62,  63,  65,  65,  66,  68,  68,  69,  69,  71,   0, 128 } }, // Octatonic h-w
    { 22,  2, true , {  62,  63,  65,  65,  66,  68,  68,  69,  69,  71,  72,  72,   2, 129 } }, // Octatonic h-w
    { 22, 11, false, {  60,  62,  62,  63,  65,  65,  66,  66,  68,  69,  69,  71,   0, 126 } }, // Octatonic h-w
    { 22, 11, true , {  71,  72,  74,  74,  75,  77,  77,  78,  78,  80,  81,  81,  11, 138 } }, // Octatonic h-w
    { 23,  2, false, {  59,  61,  62,  62,  64,  64,  66,  67,  68,  69,  69,  71,  -1, 127 } }, // Ichikosucho
    { 23,  2, true , {  62,  62,  64,  64,  66,  67,  68,  69,  69,  71,  83,  73,   2, 129 } }, // Ichikosucho
    { 23, 11, false, {  59,  61,  61,  63,  64,  65,  66,  66,  68,  68,  70,  71,  -1, 126 } }, // Ichikosucho
    { 23, 11, true , {  71,  83,  73,  73,  75,  76,  77,  78,  78,  80,  80,  82,  11, 138 } }, // Ichikosucho

};

class MapNoteScaleTest : public ::testing::TestWithParam<ScaleCase>
{
};

// Each row runs as its own test with its own handler, so no setting carries over from one row to
// the next.
TEST_P (MapNoteScaleTest, MapsEveryKeyAndTheExtremes)
{
    const auto& c = GetParam();
    WymRootScaleHandler handler;
    handler.setScale (c.scale);
    handler.setRoot (c.root);
    // The setter takes a float, as a parameter value would arrive, hence the conversion from the
    // bool of the table.
    handler.setRootTranspose (c.rootTranspose ? 1.0f : 0.0f);

    // The index pairs probe and expectation, so adding a probe note means extending the expected
    // array of every row, here and in the custom cases. EXPECT rather than ASSERT lets one run
    // report all the wrong notes of a row.
    for (size_t i = 0; i < probeNotes.size(); ++i)
        EXPECT_EQ (handler.mapNote (probeNotes[i]), c.expected[i]) << "note " << probeNotes[i];
}

// The parameterised test runs only through this instantiation. ValuesIn walks the whole array, so
// a new row becomes a new test without further changes.
INSTANTIATE_TEST_SUITE_P (AllScalesTwoRoots, MapNoteScaleTest, ::testing::ValuesIn (scaleCases));

// Nothing is configured before the first loop, so this also fixes the state of a new handler: its
// root, scale and custom switch must together leave notes alone.
TEST (WymRootScaleHandler, ChromaticAtRootCLeavesEveryNoteUnchanged)
{
    WymRootScaleHandler handler;
    for (int note = 0; note <= 127; ++note)
        EXPECT_EQ (handler.mapNote (note), note);

    // Transposing adds the root, and the root is still 0, so the result must be the same as
    // before.
    handler.setRootTranspose (1.0f);
    for (int note = 0; note <= 127; ++note)
        EXPECT_EQ (handler.mapNote (note), note);
}

// One pattern of custom scale buttons, with the result given twice: as a map within the octave and
// as full notes.
struct CustomCase
{
    const char* name;
    // Index 0 is C and index 11 is B; true means the semitone belongs to the scale.
    std::array<bool, 12> buttons;
    // The semitone that each of the twelve semitones is sent to, always within 0..11.
    std::array<int, 12> expectedMap;
    // Octave start plus map entry, in the order of probeNotes. The octave of the played key is
    // kept even when the nearest semitone was found across the wrap: with C E G, note 70 has
    // semitone 10, whose entry is 0, so it becomes 60 and not 72.
    std::array<int, 14> expectedNotes;
};

void PrintTo (const CustomCase& c, std::ostream* os) { *os << c.name; }

// Short names that let a row of twelve buttons be read like a picture of the keyboard.
constexpr bool X = true;
constexpr bool o = false;

// With no button on there is no semitone to move to, and the expected map is the same identity as
// with all twelve on. The single-button rows show the octave arithmetic at the top end: 127 is 10
// * 12 + 7, so F# alone gives 120 + 6 = 126 and B alone gives 120 + 11 = 131.
const CustomCase customCases[] = {
    { "none enabled: identity",
      { o, o, o, o, o, o, o, o, o, o, o, o },
      { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },
      { 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 0, 127 } },
    { "all twelve: identity",
      { X, X, X, X, X, X, X, X, X, X, X, X },
      { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },
      { 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 0, 127 } },
    { "C E G",
      { X, o, o, o, X, o, o, X, o, o, o, o },
      { 0, 0, 4, 4, 4, 4, 7, 7, 7, 7, 0, 0 },
      { 60, 60, 64, 64, 64, 64, 67, 67, 67, 67, 60, 60, 0, 127 } },
    { "only F#: everything within the octave of the note",
      { o, o, o, o, o, o, X, o, o, o, o, o },
      { 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6 },
      { 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 6, 126 } },
    { "only B: note 127 leaves the MIDI range",
      { o, o, o, o, o, o, o, o, o, o, o, X },
      { 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11 },
      { 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 11, 131 } },
};

class MapNoteCustomTest : public ::testing::TestWithParam<CustomCase>
{
};

TEST_P (MapNoteCustomTest, MapIgnoresRootAndScale)
{
    const auto& c = GetParam();
    WymRootScaleHandler handler;
    // Root, scale and root transpose must not matter while the custom scale is on.
    handler.setRoot (5);
    // A scale with gaps, a root other than C and transposition on would each change the notes if
    // they leaked into the custom path; the default values would hide such a leak.
    handler.setScale (14);
    handler.setRootTranspose (1.0f);
    // All twelve buttons are written, the off ones included, because a new handler starts with
    // every button on.
    for (int k = 0; k < 12; ++k)
        handler.setCustomScaleButton (k, c.buttons[static_cast<size_t> (k)]);
    handler.setCustomScaleOn (true);

    // The map is checked before the notes, so a failure tells whether the nearest-semitone search
    // or the octave arithmetic is at fault.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (handler.getCustomMapEntry (k), c.expectedMap[static_cast<size_t> (k)]) << "semitone " << k;
    for (size_t i = 0; i < probeNotes.size(); ++i)
        EXPECT_EQ (handler.mapNote (probeNotes[i]), c.expectedNotes[i]) << "note " << probeNotes[i];
}

INSTANTIATE_TEST_SUITE_P (CustomScales, MapNoteCustomTest, ::testing::ValuesIn (customCases));

// Looks at the search by itself. It measures distance around the octave in both directions and
// takes the nearer enabled semitone, excluding the one it starts from.
TEST (WymRootScaleHandler, NearestEnabledSemitonePrefersUpwardAndWraps)
{
    WymRootScaleHandler handler;
    for (int k = 0; k < 12; ++k)
        handler.setCustomScaleButton (k, k == 0 || k == 4 || k == 7);

    EXPECT_EQ (handler.nextEnabledCustomNote (2), 4); // C and E equally near: upward wins
    // From 10, C is two steps up and G is three steps down.
    EXPECT_EQ (handler.nextEnabledCustomNote (10), 0); // across the wrap
    // G is three steps up and C four steps down. Since the start is skipped, a caller that wants
    // an enabled semitone to map to itself must test that first.
    EXPECT_EQ (handler.nextEnabledCustomNote (4), 7); // k itself is not tested
    // -2 becomes 10, so the answer is the same as for 10 above.
    EXPECT_EQ (handler.nextEnabledCustomNote (-2), 0); // wrapped into the octave first

    for (int k = 0; k < 12; ++k)
        handler.setCustomScaleButton (k, false);
    // With nothing enabled the search falls back to 0. The identity map expected for an empty
    // button set therefore cannot come from this result and needs a case of its own.
    EXPECT_EQ (handler.nextEnabledCustomNote (5), 0);
}

TEST (WymRootScaleHandler, CustomButtonsByParameterId)
{
    struct IdCase
    {
        const char* id;
        // Zero-based button number, or -1 when the id does not name a button.
        int index;
    };
    // Ids count from 1 and indices from 0, so "customscale_button10" gives 9. The number must be
    // the entire rest of the id, from 1 to 12 and without a leading zero: "01", "1x" and an empty
    // rest all give -1, as do other parameters.
    const IdCase ids[] = { { "customscale_button1", 0 }, { "customscale_button9", 8 }, { "customscale_button10", 9 },
                           { "customscale_button12", 11 }, { "customscale_button0", -1 },
                           { "customscale_button13", -1 }, { "customscale_button01", -1 },
                           { "customscale_button", -1 }, { "customscale_button1x", -1 },
                           { "customscale_onoff", -1 }, { "global_root", -1 } };
    for (const auto& c : ids)
        EXPECT_EQ (WymRootScaleHandler::customScaleButtonIndex (c.id), c.index) << c.id;

    WymRootScaleHandler handler;
    handler.setCustomScaleButton ("customscale_button2", 0.0f);
    EXPECT_FALSE (handler.isCustomScaleButtonOn (1));
    // The map follows each button change at once. With C# off, C and D are both one step away and
    // the upward one wins, giving 2.
    EXPECT_EQ (handler.getCustomMapEntry (1), 2);
    handler.setCustomScaleButton ("customscale_button2", 1.0f);
    EXPECT_TRUE (handler.isCustomScaleButtonOn (1));
    EXPECT_EQ (handler.getCustomMapEntry (1), 1);
    handler.setCustomScaleButton ("customscale_button13", 0.0f); // ignored
    // Shows that the rejected id changed nothing, and that the buttons not touched here were on
    // from the start.
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE (handler.isCustomScaleButtonOn (k));
}

// The two setters treat bad values differently: the root wraps around the octave, while the scale
// is held at the nearest end of its range.
TEST (WymRootScaleHandler, OutOfRangeRootAndScaleStayInsideTheTables)
{
    WymRootScaleHandler handler;
    // 14 - 12 = 2.
    handler.setRoot (14);
    EXPECT_EQ (handler.getRoot(), 2);
    // In C++ -1 % 12 is -1, which would index before a table, so a negative root needs more than a
    // plain remainder to reach 11.
    handler.setRoot (-1);
    EXPECT_EQ (handler.getRoot(), 11);
    // 23 is the last of the 24 scale numbers, 0 to 23, that scaleCases covers.
    handler.setScale (99);
    EXPECT_EQ (handler.getScale(), 23);
    handler.setScale (-3);
    EXPECT_EQ (handler.getScale(), 0);
    EXPECT_EQ (handler.getRoot(), 11); // the scale setter keeps the root
}

TEST (WymRootScaleHandler, SwitchesReportTheirState)
{
    WymRootScaleHandler handler;
    EXPECT_FALSE (handler.isRootTransposeOn());
    EXPECT_FALSE (handler.isCustomScaleOn());
    // A value halfway between 0 and 1 already counts as on.
    handler.setRootTranspose (0.5f);
    handler.setCustomScaleOn (true);
    EXPECT_TRUE (handler.isRootTransposeOn());
    EXPECT_TRUE (handler.isCustomScaleOn());
    handler.setRootTranspose (0.0f);
    EXPECT_FALSE (handler.isRootTransposeOn());
}

// The text lists twelve pairs, semitone then target, all joined by underscores. The argument
// selects the map: false for root and scale, true for the custom buttons.
TEST (WymRootScaleHandler, ScaleMapText)
{
    WymRootScaleHandler handler;
    EXPECT_EQ (handler.getScaleMapString (false), "0_0_1_1_2_2_3_3_4_4_5_5_6_6_7_7_8_8_9_9_10_10_11_11");

    handler.setScale (1);
    handler.setRoot (2);
    // Targets are wrapped into the octave. Note 60 maps to 59 in the matching row of scaleCases,
    // and here 0 is paired with 11.
    EXPECT_EQ (handler.getScaleMapString (false), "0_11_1_1_2_2_3_2_4_4_5_4_6_6_7_7_8_7_9_9_10_9_11_11");

    // The custom text ignores root and scale and does not depend on the switch.
    for (int k = 0; k < 12; ++k)
        handler.setCustomScaleButton (k, k == 0 || k == 4 || k == 7);
    // Same map as the "C E G" row of customCases: 2 goes up to 4 on the tie, while 10 and 11 go to
    // 0 across the wrap.
    EXPECT_EQ (handler.getScaleMapString (true), "0_0_1_0_2_4_3_4_4_4_5_4_6_7_7_7_8_7_9_7_10_0_11_0");
    handler.setCustomScaleOn (true);
    EXPECT_EQ (handler.getScaleMapString (false), "0_11_1_1_2_2_3_2_4_4_5_4_6_6_7_7_8_7_9_9_10_9_11_11");
}

// A reader on another thread sees the custom map of one button mask or
// another, never a mixture, while a writer keeps switching buttons.
TEST (WymRootScaleHandler, CustomMapIsReplacedWhole)
{
    WymRootScaleHandler handler;
    // Sets the two buttons this test plays with and returns the resulting text. It writes to the
    // handler, so it is used only before the writer thread starts.
    const auto textFor = [&handler] (bool c, bool fSharp)
    {
        handler.setCustomScaleButton (0, c);
        handler.setCustomScaleButton (6, fSharp);
        return handler.getScaleMapString (true);
    };
    // Has to run before the first textFor call, since the ten buttons that textFor leaves alone
    // must be off in the reference texts.
    for (int k = 0; k < 12; ++k)
        handler.setCustomScaleButton (k, false);
    // The braces evaluate the calls from left to right, so both buttons are on when the writer
    // starts. C alone sends every semitone to 0, while C and F# together send 3 to 8 to 6; a text
    // with 3 going to 6 but 8 going to 0 would be a mixture and matches none of the four.
    const juce::StringArray validTexts { textFor (false, false), textFor (true, false),
                                         textFor (false, true), textFor (true, true) };

    // Atomic because the writer sets it while the reader polls it; with a plain bool that would be
    // a data race.
    std::atomic<bool> done { false };
    std::thread writer ([&]
    {
        // Each call changes at most one button, so the handler moves between both on, C alone,
        // both on and F# alone, and every state on the way has its text in validTexts.
        for (int i = 0; i < 20000; ++i)
        {
            handler.setCustomScaleButton (0, true);
            handler.setCustomScaleButton (6, false);
            handler.setCustomScaleButton (6, true);
            handler.setCustomScaleButton (0, false);
        }
        done = true;
    });

    // Keeps the first text that matches no valid map, so the failure message can show it. Only the
    // reading thread touches it.
    juce::String mixed;
    // Ends when the writer has finished or at the first mixture, whichever comes first.
    while (! done && mixed.isEmpty())
    {
        const auto text = handler.getScaleMapString (true);
        if (! validTexts.contains (text))
            mixed = text;
    }
    // Needed on both ways out of the loop: destroying a joinable std::thread ends the program, and
    // the writer still uses handler and done by reference. The check comes after the join for the
    // same reason.
    writer.join();
    EXPECT_TRUE (mixed.isEmpty()) << mixed;
}
} // namespace
