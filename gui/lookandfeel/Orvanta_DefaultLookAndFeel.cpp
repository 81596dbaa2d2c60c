#include "gui/lookandfeel/Orvanta_DefaultLookAndFeel.h"

struct Orvanta_DefaultLookAndFeel::Shared
{
    Shared()
    {
        lookAndFeel.applyEditorColours();
        // Room for every face the editor draws (this also empties the cache).
        juce::Typeface::setTypefaceCacheSize (Orvanta_Typeface::typefaceCacheSize);
        juce::Typeface::clearTypefaceCache();
        juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
    }

    ~Shared()
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
            juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);

        juce::Typeface::clearTypefaceCache();
    }

    WymCLAF_Main lookAndFeel;
};

Orvanta_DefaultLookAndFeel::Orvanta_DefaultLookAndFeel() = default;
Orvanta_DefaultLookAndFeel::~Orvanta_DefaultLookAndFeel() = default;

WymCLAF_Main& Orvanta_DefaultLookAndFeel::get() const noexcept
{
    return shared->lookAndFeel;
}
