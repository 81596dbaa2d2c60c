#include "gui/lookandfeel/Orvanta_DefaultLookAndFeel.h"

struct Orvanta_DefaultLookAndFeel::Shared
{
    Shared()
    {
        lookAndFeel.applyEditorColours();
        // Room for every face the editor draws. This also empties the cache,
        // so no system typeface picked up earlier is reused; the glyph cache
        // stays (the embedded typefaces live as long as the library).
        juce::Typeface::setTypefaceCacheSize (Orvanta_Typeface::typefaceCacheSize);
        juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
    }

    ~Shared()
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
            juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
    }

    WymCLAF_Main lookAndFeel;
};

Orvanta_DefaultLookAndFeel::Orvanta_DefaultLookAndFeel() = default;
Orvanta_DefaultLookAndFeel::~Orvanta_DefaultLookAndFeel() = default;

WymCLAF_Main& Orvanta_DefaultLookAndFeel::get() const noexcept
{
    return shared->lookAndFeel;
}
