#pragma once

#include <atomic>
#include <cstdint>

// One slot of the modulation matrix: takes one generator's signal, shapes it
// with minimum, range and depth, and aims it at one ModTargetId.
//
// The setters run on the thread of the parameter change; the audio thread
// reads the slot once per block. The active flag and the target id travel
// together in one atomic word, so a reader never sees one without the other.
class ModMatrixSlot
{
public:
    // Target menu entries of "modmatrixN_target".
    static constexpr int menuNone = 0, menuSeq = 1, menuMidi = 2, menuCc = 3;

    ModMatrixSlot() = default;

    void setSource (float value);          // 0 generator 1, otherwise generator 2
    void setTargetMenu (float value);      // "_target" 0..3
    void setTargetSeq (float value);       // "_target_seq" 0..5
    void setTargetMidi (float value);      // "_target_midi" 0..2
    void setTargetCc (float value);        // "_target_cc" 0..127 (0 none, v = controller v - 1)
    void setTargetSeqEngine (float value); // "_target_seqe" 0..25
    void setSeqEngineMenuOn (float value); // "_seqemenubutton"
    void setDepthParameter (float value);  // "_depth" 0..1 -> depth -1..1
    void setMin (float value);             // "_min" 0..1
    void setRange (float value);           // "_range" 0..1

    // The target the slot drives now: 0 when inactive.
    int getTarget() const noexcept;
    bool isActive() const noexcept;
    // The resolved target id, kept while the slot is inactive.
    int getResolvedTargetId() const noexcept;

    int getSourceGenerator() const noexcept { return source.load (std::memory_order_relaxed) == 0 ? 0 : 1; }
    float getDepth() const noexcept { return depth.load (std::memory_order_relaxed); }
    float getMin() const noexcept { return minimum.load (std::memory_order_relaxed); }
    float getRange() const noexcept { return range.load (std::memory_order_relaxed); }

    // Shapes numSamples generator samples (0..1) into the slot's signal:
    // (x x (1 - min) x range + min) x depth.
    void shape (const float* generator, float* destination, int numSamples) const noexcept;

private:
    // Resolves the active flag and target id from the menus and the depth.
    void update();
    void publish (bool active, int targetId) noexcept;

    static constexpr std::uint32_t activeBit = 0x80000000u;

    std::atomic<std::uint32_t> activeAndTarget { 0 };

    std::atomic<bool> seqEngineMenuOn { false };
    std::atomic<int> source { 0 };
    std::atomic<int> targetMenu { 0 };
    std::atomic<int> targetSeq { 0 };
    std::atomic<int> targetMidi { 0 };
    std::atomic<int> targetCc { 0 };
    std::atomic<int> targetSeqEngine { 0 };
    std::atomic<float> depth { 0.0f };
    std::atomic<float> minimum { 0.0f };
    std::atomic<float> range { 1.0f };
};
