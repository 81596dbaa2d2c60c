/*
 * Resolves the menus and depth of a modulation slot into one target, and scales a generator's
 * signal for it. Each setter that can affect the target stores its value and then calls update(),
 * which works the target out again from all the stored fields. publish() packs the result into one
 * word with a release store, and the getters unpack it with an acquire load. shape() uses only
 * minimum, range and depth, so the caller has to check whether the slot is active.
 */
#include "engine/modulation/ModMatrixSlot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/WymSeqTypes.h"
#include "engine/modulation/ModulationMath.h"

namespace
{
constexpr int numSeqEngineTargets = 13; // engine targets 1..13 -> ids 10..22
constexpr int numCcMenuEntries = 127;   // CC menu 1..127 -> controllers 0..126
} // namespace

// The source plays no part in choosing the target, so no update() is needed.
void ModMatrixSlot::setSource (float value)          { source = truncatedIndex (value); }
void ModMatrixSlot::setTargetMenu (float value)      { targetMenu = truncatedIndex (value); update(); }
void ModMatrixSlot::setTargetSeq (float value)       { targetSeq = truncatedIndex (value); update(); }
void ModMatrixSlot::setTargetMidi (float value)      { targetMidi = truncatedIndex (value); update(); }
void ModMatrixSlot::setTargetCc (float value)        { targetCc = truncatedIndex (value); update(); }
void ModMatrixSlot::setTargetSeqEngine (float value) { targetSeqEngine = truncatedIndex (value); update(); }
void ModMatrixSlot::setSeqEngineMenuOn (float value) { seqEngineMenuOn = value > 0.0f; update(); }

void ModMatrixSlot::setDepthParameter (float value)
{
    // 0.75 becomes 0.5 and 0.25 becomes -0.5. The middle, 0.5, becomes exactly 0, which update()
    // treats as no depth and so makes the slot inactive. A NaN or infinite value does the same.
    depth = std::isfinite (value) ? 2.0f * clampUnit (value) - 1.0f : 0.0f;
    update();
}

void ModMatrixSlot::setMin (float value)   { minimum = clampUnit (value); }
void ModMatrixSlot::setRange (float value) { range = clampUnit (value); }

int ModMatrixSlot::getTarget() const noexcept
{
    const auto word = activeAndTarget.load (std::memory_order_acquire);
    return (word & activeBit) != 0 ? static_cast<int> (word & ~activeBit) : ModTargetIds::none;
}

bool ModMatrixSlot::isActive() const noexcept
{
    return (activeAndTarget.load (std::memory_order_acquire) & activeBit) != 0;
}

int ModMatrixSlot::getResolvedTargetId() const noexcept
{
    return static_cast<int> (activeAndTarget.load (std::memory_order_acquire) & ~activeBit);
}

void ModMatrixSlot::publish (bool active, int targetId) noexcept
{
    // The top bit is the active flag, so the id must stay out of it; a negative id becomes 0.
    const auto id = static_cast<std::uint32_t> (juce::jmax (0, targetId)) & ~activeBit;
    activeAndTarget.store (id | (active ? activeBit : 0u), std::memory_order_release);
}

void ModMatrixSlot::update()
{
    const bool engineMenu = seqEngineMenuOn;
    const int menu = targetMenu;
    const bool hasDepth = depth.load() != 0.0f;
    // Read before publishing, so that an inactive slot keeps its last target id.
    const int keptTarget = getResolvedTargetId();
    const auto inactive = [&] { publish (false, keptTarget); };

    if (menu == menuNone && ! engineMenu)
        return inactive();

    // The engine menu wins over the ordinary menu when it has an entry and depth; otherwise the
    // switch decides. Entry 3 gives id 12, while entry 14 gives an active slot with no target.
    if (const int engineTarget = targetSeqEngine; engineMenu && engineTarget > 0 && hasDepth)
        return publish (true, engineTarget <= numSeqEngineTargets ? engineTarget + 9 : ModTargetIds::none);

    switch (menu)
    {
        case menuSeq:
        {
            const int entry = targetSeq;
            if (entry < 1 || ! hasDepth)
                return inactive();
            return publish (true, entry <= 5 ? entry : ModTargetIds::none);
        }
        case menuMidi:
        {
            const int entry = targetMidi;
            if (entry < 1 || ! hasDepth)
                return inactive();
            return publish (true, entry == 1 ? ModTargetIds::modWheel
                                  : entry == 2 ? ModTargetIds::pitchBend
                                               : ModTargetIds::none);
        }
        case menuCc:
        {
            const int entry = targetCc;
            if (entry < 1 || ! hasDepth)
                return inactive();
            // Entry 1 maps to controllerBase itself, so entry 75 lands 74 ids above it.
            return publish (true, entry <= numCcMenuEntries ? entry + ModTargetIds::controllerBase - 1
                                                            : ModTargetIds::none);
        }
        default:
            return inactive();
    }
}

void ModMatrixSlot::shape (const float* generator, float* destination, int numSamples) const noexcept
{
    const float low = minimum.load (std::memory_order_relaxed);
    // The range scales only the room left above the minimum, so the signal cannot pass 1 before
    // depth. Minimum 0.2 and range 0.5 give a span of 0.4, hence 0.2 to 0.6; depth -1 turns that
    // into -0.2 to -0.6.
    const float span = (1.0f - low) * range.load (std::memory_order_relaxed);
    const float gain = depth.load (std::memory_order_relaxed);

    // Depth is multiplied into both span and minimum beforehand, so one scaling pass and one
    // offset pass are enough.
    juce::FloatVectorOperations::copyWithMultiply (destination, generator, span * gain, numSamples);
    juce::FloatVectorOperations::add (destination, low * gain, numSamples);
}
