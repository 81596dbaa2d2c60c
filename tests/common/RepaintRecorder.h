#pragma once

// Sees every repaint of a component tree that has no window (the tests and
// benchmarks build the editor offscreen, where a repaint would otherwise
// vanish at the top): installed on the top-level component as its cached
// image, it receives each repaint request that reaches the top, in the top
// component's coordinates, and keeps the requested areas merged the way a
// window's repaint region is. paintPending() then paints exactly that region
// offscreen, as a window would on its next frame.
//
// A moved or resized child repaints only while it is showing (on a window),
// so offscreen the recorder sees explicit repaints (repaint(), colour
// changes, visibility changes), not moves.
//
//     auto& recorder = RepaintRecorder::attachTo (editor);  // owned by the editor
//     ... drive the processor, pump messages ...
//     recorder.requests, recorder.pendingArea() ...
//     recorder.paintPending();                               // one frame

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace orvanta::test
{
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    // Installs a recorder on the component (which owns it from then on, as
    // long as it keeps it as its cached image) and returns it.
    static RepaintRecorder& attachTo (juce::Component& topLevel)
    {
        auto* recorder = new RepaintRecorder (topLevel);
        topLevel.setCachedComponentImage (recorder);
        return *recorder;
    }

    // Repaint requests that reached the top since the last reset, and their
    // areas in order.
    int requests = 0;
    std::vector<juce::Rectangle<int>> requestedAreas;
    // Frames painted by paintPending, the rectangles they painted and their
    // area in pixels, since the last reset.
    int frames = 0;
    int paintedRectangles = 0;
    std::int64_t paintedPixels = 0;

    void resetCounts() noexcept
    {
        requests = frames = paintedRectangles = 0;
        paintedPixels = 0;
        requestedAreas.clear();
    }

    // The region waiting to be painted, and its area in pixels.
    const juce::RectangleList<int>& pendingRegion() const noexcept { return pending; }
    std::int64_t pendingArea() const noexcept { return areaOf (pending); }
    void clearPending() { pending.clear(); }

    // Paints the pending region of the component into an offscreen image of
    // its bounding box, clipped to the region (what a window does with the
    // areas repainted since its last frame), counts it and clears it.
    // Returns the number of pixels painted.
    std::int64_t paintPending()
    {
        if (pending.isEmpty())
            return 0;

        const auto box = pending.getBounds();
        if (frameImage.getWidth() < box.getWidth() || frameImage.getHeight() < box.getHeight())
            frameImage = juce::Image (juce::Image::RGB, juce::jmax (box.getWidth(), frameImage.getWidth()),
                                      juce::jmax (box.getHeight(), frameImage.getHeight()), false);

        auto clip = pending;
        clip.offsetAll (-box.getX(), -box.getY());
        {
            juce::LowLevelGraphicsSoftwareRenderer context (frameImage, -box.getPosition(), clip);
            juce::Graphics g (context);
            component.paintEntireComponent (g, true);
        }

        const auto area = areaOf (pending);
        ++frames;
        paintedRectangles += pending.getNumRectangles();
        paintedPixels += area;
        pending.clear();
        return area;
    }

    // Paints the pending region onto an image of the whole component (what
    // a window shows), leaving the rest of it as it was, and clears it.
    // (The framework's fills clipped to a region lose a 256th of coverage in
    // the region's last column and at its inner joins, so such a window may
    // differ from a fresh drawing there by one level of a colour channel.)
    void paintPendingOnto (juce::Image& window)
    {
        if (! pending.isEmpty())
        {
            juce::LowLevelGraphicsSoftwareRenderer context (window, {}, pending);
            juce::Graphics g (context);
            component.paintEntireComponent (g, true);
        }

        pending.clear();
    }

    static std::int64_t areaOf (const juce::RectangleList<int>& region) noexcept
    {
        std::int64_t area = 0;
        for (const auto& r : region)
            area += static_cast<std::int64_t> (r.getWidth()) * r.getHeight();
        return area;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return invalidate (component.getLocalBounds()); }
    void releaseResources() override { frameImage = {}; }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        ++requests;
        requestedAreas.push_back (area);
        pending.add (area.getIntersection (component.getLocalBounds()));
        return false; // nothing above the top to tell
    }

private:
    explicit RepaintRecorder (juce::Component& c) : component (c) {}

    juce::Component& component;
    juce::RectangleList<int> pending;
    juce::Image frameImage;
};
} // namespace orvanta::test
