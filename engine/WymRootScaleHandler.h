#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

// The 24 fixed scale tables. Entry k of table s is the semitone (0..11 above
// the root) that a note k semitones above the root becomes in scale s.
class WymRootScaleBase
{
public:
    static constexpr int numScales = 24;
    static constexpr int numSemitones = 12;

    using ScaleTable = std::array<int, numSemitones>;

    static constexpr std::array<ScaleTable, numScales> scaleTables { {
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },   //  0 Chromatic
        { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 },    //  1 Major
        { 0, 0, 1, 1, 4, 5, 5, 7, 7, 8, 8, 11 },    //  2 Double Major
        { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 10, 10 },   //  3 Natural Minor
        { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 11, 11 },   //  4 Harmonic Minor
        { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 11, 11 },   //  5 Melodic Minor
        { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 10, 10 },   //  6 Dorian
        { 0, 1, 1, 3, 3, 5, 5, 7, 8, 8, 10, 10 },   //  7 Phrygian
        { 0, 0, 2, 2, 4, 4, 6, 7, 7, 9, 9, 11 },    //  8 Lydian
        { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 10, 10 },   //  9 Mixolydian
        { 0, 0, 2, 2, 4, 4, 4, 7, 7, 9, 9, 9 },     // 10 Major Pentatonic
        { 0, 0, 0, 3, 3, 5, 5, 7, 7, 7, 10, 10 },   // 11 Minor Pentatonic
        { 0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10 },   // 12 Wholetone
        { 0, 1, 1, 3, 3, 4, 6, 6, 8, 8, 10, 10 },   // 13 Altered
        { 0, 0, 0, 3, 3, 5, 6, 7, 7, 7, 10, 10 },   // 14 Blues
        { 0, 1, 1, 4, 4, 5, 5, 7, 8, 8, 11, 11 },   // 15 Flamenco
        { 0, 1, 1, 1, 4, 4, 6, 6, 7, 7, 10, 10 },   // 16 Tritone
        { 0, 0, 2, 3, 3, 6, 6, 7, 8, 8, 10, 10 },   // 17 Gipsy
        { 0, 1, 1, 5, 5, 5, 7, 7, 8, 8, 10, 10 },   // 18 Insen
        { 0, 1, 1, 1, 5, 5, 6, 6, 6, 10, 10, 10 },  // 19 Iwato
        { 0, 0, 4, 4, 4, 5, 5, 7, 7, 7, 11, 11 },   // 20 Ryukyu
        { 0, 0, 2, 3, 3, 5, 6, 6, 8, 9, 9, 11 },    // 21 Octatonic w-h
        { 0, 1, 3, 3, 4, 6, 6, 7, 7, 9, 10, 10 },   // 22 Octatonic h-w
        { 0, 0, 2, 2, 4, 5, 6, 7, 7, 9, 9, 11 },    // 23 Ichikosucho
    } };

    // Names as the scale menu shows them, in table order.
    static constexpr std::array<const char*, numScales> scaleNames {
        "Chromatic", "Major", "Double Major", "Natural Minor", "Harmonic Minor", "Melodic Minor",
        "Dorian", "Phrygian", "Lydian", "Mixolydian", "Major Pentatonic", "Minor Pentatonic",
        "Wholetone", "Altered", "Blues", "Flamenco", "Tritone", "Gipsy",
        "Insen", "Iwato", "Ryukyu", "Octatonic w-h", "Octatonic h-w", "Ichikosucho"
    };

    virtual ~WymRootScaleBase() = default;
};

// Maps the notes that the sequencer units play onto the chosen root and
// scale, or onto the user's custom scale, and describes the current mapping
// as scale-map text ("key_note_key_note...", twelve pairs) for the editor.
//
// Threads: every setter and mapNote are lock-free and never allocate, so the
// audio thread may map notes (and set root and scale) while any other thread
// switches root transpose, the custom scale or its buttons. The custom scale's
// button mask and its twelve-entry map live together in one 64-bit atomic, so
// a reader always sees one whole map. Only getScaleMapString allocates.
class WymRootScaleHandler : public WymRootScaleBase
{
public:
    WymRootScaleHandler() noexcept;

    // Root note 0..11 (0 = C); other values are wrapped into the octave.
    void setRoot (int newRoot) noexcept;
    // Scale index 0..23; other values are clamped into that range.
    void setScale (int newScale) noexcept;
    // "roottransp_onoff": notes are moved up by the root before snapping (on when v > 0).
    void setRootTranspose (float v) noexcept;
    // "customscale_onoff": the custom scale replaces root and scale.
    void setCustomScaleOn (bool shouldBeOn) noexcept;

    // Enables or disables semitone index 0..11 of the custom scale and
    // rebuilds the custom map. Out-of-range indices are ignored.
    void setCustomScaleButton (int index, bool enabled) noexcept;
    // The same by parameter ID "customscale_button1".."customscale_button12"
    // (enabled when v > 0); any other ID is ignored.
    void setCustomScaleButton (const juce::String& parameterId, float v) noexcept;

    // 0..11 for "customscale_button1".."customscale_button12", else -1.
    static int customScaleButtonIndex (const juce::String& parameterId) noexcept;

    int getRoot() const noexcept;
    int getScale() const noexcept;
    bool isRootTransposeOn() const noexcept { return rootTranspose.load (std::memory_order_acquire); }
    bool isCustomScaleOn() const noexcept { return customScaleOn.load (std::memory_order_acquire); }
    bool isCustomScaleButtonOn (int index) const noexcept;

    // Semitone 0..11 that semitone k (0..11) becomes in the custom scale.
    int getCustomMapEntry (int k) const noexcept;

    // The enabled semitone nearest to k, the upper one first at equal
    // distance, wrapping around the octave; k itself is not tested. 0 when
    // no semitone is enabled.
    int nextEnabledCustomNote (int k) const noexcept;

    // Maps one note (audio thread). The result may lie outside 0..127; the
    // callers add their offsets and clamp.
    int mapNote (int note) const noexcept;

    // Scale-map text of the custom map when custom is true, else of the
    // root map (key (i + root) mod 12 -> (table[i] + root) mod 12).
    juce::String getScaleMapString (bool custom) const;

    static constexpr std::uint32_t allCustomButtons = 0xfffu;

private:
    static int nextEnabledNote (std::uint32_t mask, int k) noexcept;
    static std::uint64_t buildCustomState (std::uint32_t mask) noexcept;
    int rootMapEntry (int key, int rootNote, int scaleIndex) const noexcept;

    // Root in bits 0..7, scale in bits 8..15: one load gives a matching pair.
    std::atomic<std::uint32_t> rootAndScale { 0 };
    std::atomic<bool> rootTranspose { false };
    std::atomic<bool> customScaleOn { false };
    // Button mask in bits 0..11, the custom map in bits 16..63 (4 bits per semitone).
    std::atomic<std::uint64_t> customState;

    JUCE_DECLARE_NON_COPYABLE (WymRootScaleHandler)
};
