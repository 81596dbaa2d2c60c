/*
 * Maps notes either through a custom twelve-entry map or through a fixed scale table shifted by a
 * root. The setters pack related settings into one atomic word and replace it in compare-and-swap
 * loops; mapNote and getScaleMapString then unpack a matching set from a single load. The custom
 * map is worked out from its button mask at each button change, which leaves only shifts and masks
 * for the reading side.
 */
#include "engine/WymRootScaleHandler.h"

namespace
{
constexpr int semitones = WymRootScaleBase::numSemitones;

// Whole-number division and remainder rounding toward minus infinity, so that
// notes below the root still land on a valid table entry.
constexpr int octaveOf (int x) noexcept { return x >= 0 ? x / semitones : -((semitones - 1 - x) / semitones); }
// For x = -1, octaveOf gives -(12 / 12) = -1, so the semitone is -1 + 12 = 11.
constexpr int semitoneOf (int x) noexcept { return x - semitones * octaveOf (x); }

constexpr std::uint32_t packRootAndScale (int root, int scale) noexcept
{
    return static_cast<std::uint32_t> (root) | (static_cast<std::uint32_t> (scale) << 8);
}

constexpr int customMapShift = 16;
constexpr std::uint64_t buttonMaskBits = 0xfffu;
} // namespace

// With all twelve buttons on the map is the identity, so switching the custom scale on before any
// button changes leaves notes as they are.
WymRootScaleHandler::WymRootScaleHandler() noexcept
    : customState (buildCustomState (allCustomButtons))
{
}

void WymRootScaleHandler::setRoot (int newRoot) noexcept
{
    const int root = semitoneOf (newRoot);
    auto current = rootAndScale.load (std::memory_order_relaxed);
    // A failed exchange reloads current, so the retry keeps a scale that another thread has just
    // stored. Only the low byte is replaced; a new root of 14 is stored as 2.
    while (! rootAndScale.compare_exchange_weak (current, (current & 0xff00u) | static_cast<std::uint32_t> (root),
                                                 std::memory_order_acq_rel, std::memory_order_relaxed))
    {
    }
}

void WymRootScaleHandler::setScale (int newScale) noexcept
{
    // The clamp is what lets mapNote index scaleTables without a check of its own.
    const int scale = juce::jlimit (0, numScales - 1, newScale);
    auto current = rootAndScale.load (std::memory_order_relaxed);
    while (! rootAndScale.compare_exchange_weak (current, (current & 0xffu) | packRootAndScale (0, scale),
                                                 std::memory_order_acq_rel, std::memory_order_relaxed))
    {
    }
}

void WymRootScaleHandler::setRootTranspose (float v) noexcept
{
    rootTranspose.store (v > 0.0f, std::memory_order_release);
}

void WymRootScaleHandler::setCustomScaleOn (bool shouldBeOn) noexcept
{
    customScaleOn.store (shouldBeOn, std::memory_order_release);
}

void WymRootScaleHandler::setCustomScaleButton (int index, bool enabled) noexcept
{
    // The -1 that customScaleButtonIndex returns for an unknown ID ends here, and the shift below
    // stays within the mask.
    if (index < 0 || index >= semitones)
        return;

    const auto bit = std::uint32_t { 1 } << index;
    auto current = customState.load (std::memory_order_relaxed);
    for (;;)
    {
        auto mask = static_cast<std::uint32_t> (current & buttonMaskBits);
        mask = enabled ? (mask | bit) : (mask & ~bit);
        // Mask and map are replaced together, so the map always matches the
        // mask even when two threads switch buttons at once.
        if (customState.compare_exchange_weak (current, buildCustomState (mask),
                                               std::memory_order_acq_rel, std::memory_order_relaxed))
            return;
    }
}

void WymRootScaleHandler::setCustomScaleButton (const juce::String& parameterId, float v) noexcept
{
    setCustomScaleButton (customScaleButtonIndex (parameterId), v > 0.0f);
}

int WymRootScaleHandler::customScaleButtonIndex (const juce::String& parameterId) noexcept
{
    static constexpr const char* prefix = "customscale_button";
    static constexpr int prefixLength = 18;

    if (! parameterId.startsWith (prefix))
        return -1;

    // Parse the number after the prefix without building substrings.
    auto p = parameterId.getCharPointer();
    // startsWith has shown that these 18 characters exist, so the pointer cannot run past the
    // terminator.
    for (int i = 0; i < prefixLength; ++i)
        ++p;

    int number = 0;
    int digits = 0;
    for (; ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // The two-digit limit also keeps number from overflowing on a long run of digits.
        if (c < '0' || c > '9' || ++digits > 2)
            return -1;
        number = number * 10 + static_cast<int> (c - '0');
    }

    // Rejects a missing number, a leading zero as in 01, and anything outside 1..12. An ID ending
    // in 12 yields index 11.
    if (digits == 0 || (digits == 2 && number < 10) || number < 1 || number > semitones)
        return -1;
    return number - 1;
}

int WymRootScaleHandler::getRoot() const noexcept
{
    return static_cast<int> (rootAndScale.load (std::memory_order_acquire) & 0xffu);
}

int WymRootScaleHandler::getScale() const noexcept
{
    return static_cast<int> ((rootAndScale.load (std::memory_order_acquire) >> 8) & 0xffu);
}

bool WymRootScaleHandler::isCustomScaleButtonOn (int index) const noexcept
{
    if (index < 0 || index >= semitones)
        return false;
    return ((customState.load (std::memory_order_acquire) >> index) & 1u) != 0;
}

int WymRootScaleHandler::getCustomMapEntry (int k) const noexcept
{
    const auto state = customState.load (std::memory_order_acquire);
    // k is wrapped first, so 14 reads entry 2, which sits in bits 24..27.
    return static_cast<int> ((state >> (customMapShift + 4 * semitoneOf (k))) & 0xfu);
}

int WymRootScaleHandler::nextEnabledCustomNote (int k) const noexcept
{
    return nextEnabledNote (static_cast<std::uint32_t> (customState.load (std::memory_order_acquire) & buttonMaskBits), k);
}

int WymRootScaleHandler::nextEnabledNote (std::uint32_t mask, int k) noexcept
{
    const auto enabled = [mask] (int semitone) { return ((mask >> semitone) & 1u) != 0; };

    // Distances 1 to 6 in both directions reach all eleven other semitones. With 2 and 4 enabled,
    // k = 3 finds 4, because the upper side is tested first.
    for (int d = 1; d <= semitones / 2; ++d)
    {
        const int up = semitoneOf (k + d);
        if (enabled (up))
            return up;
        const int down = semitoneOf (k - d);
        if (enabled (down))
            return down;
    }
    return 0;
}

std::uint64_t WymRootScaleHandler::buildCustomState (std::uint32_t mask) noexcept
{
    mask &= static_cast<std::uint32_t> (buttonMaskBits);
    std::uint64_t state = mask;

    for (int k = 0; k < semitones; ++k)
    {
        int target = k;
        // An enabled semitone maps to itself. An empty mask keeps the identity map instead of
        // sending every note to 0. With 0, 4 and 7 enabled, entry 2 becomes 4 and entry 10 wraps
        // around to 0.
        if (mask != 0 && ((mask >> k) & 1u) == 0)
            target = nextEnabledNote (mask, k);
        state |= static_cast<std::uint64_t> (target) << (customMapShift + 4 * k);
    }
    return state;
}

int WymRootScaleHandler::rootMapEntry (int key, int rootNote, int scaleIndex) const noexcept
{
    const auto& table = scaleTables[static_cast<size_t> (scaleIndex)];
    // The key is measured from the root, looked up, and moved back up by the root. In table 1 with
    // root 2, key 3 reads entry 1, which is 0, and returns 2.
    return semitoneOf (table[static_cast<size_t> (semitoneOf (key - rootNote))] + rootNote);
}

int WymRootScaleHandler::mapNote (int note) const noexcept
{
    if (customScaleOn.load (std::memory_order_acquire))
        return semitones * octaveOf (note) + getCustomMapEntry (semitoneOf (note));

    const auto packed = rootAndScale.load (std::memory_order_acquire);
    const int root = static_cast<int> (packed & 0xffu);
    const int scale = static_cast<int> ((packed >> 8) & 0xffu);

    if (rootTranspose.load (std::memory_order_acquire))
    {
        // Moved up by the root, then snapped into the scale on that root; the
        // octave is the one of the moved note.
        const int t = note + root;
        // With root 2 and table 1, note 61 moves to 63, semitone 3 snaps to 2, and the result is
        // 60 + 2 = 62.
        return semitones * octaveOf (t) + rootMapEntry (semitoneOf (t), root, scale);
    }

    // Here octaves are counted from the root, not from C. With root 2 and table 1, note 60 gives s
    // = 58, octave 4 and semitone 10; entry 10 is 9, so the result is 2 + 48 + 9 = 59.
    const int s = note - root;
    return root + semitones * octaveOf (s) + scaleTables[static_cast<size_t> (scale)][static_cast<size_t> (semitoneOf (s))];
}

juce::String WymRootScaleHandler::getScaleMapString (bool custom) const
{
    const auto packed = rootAndScale.load (std::memory_order_acquire);
    const int root = static_cast<int> (packed & 0xffu);
    const int scale = static_cast<int> ((packed >> 8) & 0xffu);
    // Both words are loaded once before the loop, so the twelve pairs cannot mix two settings of
    // the same map.
    const auto state = customState.load (std::memory_order_acquire);

    juce::String text;
    // Keys take 14 digits, values at most 24 and separators 23, so the text has at most 61
    // characters and fits without growing.
    text.preallocateBytes (64);
    for (int key = 0; key < semitones; ++key)
    {
        const int value = custom ? static_cast<int> ((state >> (customMapShift + 4 * key)) & 0xfu)
                                 : rootMapEntry (key, root, scale);
        if (key > 0)
            text << '_';
        text << key << '_' << value;
    }
    return text;
}
