/*
 * Builds the main GUI's panels, computes all their rectangles from the component's size and paints
 * the frame, logo and names behind them. A resize runs updateLayout, which stores the areas in
 * members; resized then hands them to the children, and paint reads the same members. The engine
 * choice flows from the hidden slider of seqModeButtons, bound to "seqtype", through a timer to
 * the sequencer panel.
 */
#include "gui/editor/Orvanta_GuiMain.h"

#include "gui/editor/Orvanta_EditorControls.h"
#include "gui/editor/WymPluginMenuPanel.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/Orvanta_Resources.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

namespace
{
using Orvanta_SeqLayoutMath::roundedFraction;
using Orvanta_SeqLayoutMath::truncatedFraction;
} // namespace

// Copies of a juce::Value share one source, so the panels that get these values follow later
// changes without further calls here. scaleMapText goes to both the sequencer and the setting
// panel.
Orvanta_GuiMain::Orvanta_GuiMain (WymParameterState& state, juce::Button::Listener* commandListener,
                                  juce::Value stepPosition, juce::Value chainPosition,
                                  juce::Value lfo1Phase, juce::Value lfo2Phase, juce::Value lfo1Output,
                                  juce::Value lfo2Output, juce::Value stepGen1Position, juce::Value stepGen2Position,
                                  juce::Value gridGen1Position, juce::Value gridGen2Position,
                                  juce::Value scaleMapText, juce::Value rootDisplay, juce::Value darkKnobRange,
                                  juce::Value presetName)
{

    // The mode buttons must be attached before the sequencer panel is built, because that panel
    // takes its starting engine from their hidden slider.
    addAndMakeVisible (seqModeButtons);
    seqModeButtons.attachToParameter (state, "seqtype");

    menuBar = std::make_unique<WymPluginMenuPanel> (state, commandListener, presetName);
    addAndMakeVisible (*menuBar);

    seqPanelMain = std::make_unique<Orvanta_SeqPanel_Main> (state, commandListener, stepPosition, scaleMapText,
                                                            rootDisplay, darkKnobRange,
                                                            static_cast<int> (seqModeButtons.getHiddenSlider().getValue()));
    addAndMakeVisible (*seqPanelMain);

    modPanelMain = std::make_unique<Orvanta_ModPanel_Main> (state, lfo1Phase, lfo2Phase, lfo1Output, lfo2Output,
                                                            stepGen1Position, stepGen2Position, gridGen1Position,
                                                            gridGen2Position);
    addAndMakeVisible (*modPanelMain);

    settingPanelMain = std::make_unique<Orvanta_SettingPanel_Main> (state, commandListener, chainPosition, scaleMapText);
    addAndMakeVisible (*settingPanelMain);

    // If the icon text does not parse, logo stays null and paint leaves the icon out.
    if (auto svg = juce::parseXML (Orvanta_Resources::iconSvgText (Orvanta_Resources::Icon::info)))
        logo = juce::Drawable::createFromSVG (*svg);

    addAndMakeVisible (tooltipLine);
    tooltipLine.setLookAndFeel (tooltipLabelLookAndFeel.get());
    tooltipLine.setColour (juce::Label::textColourId, juce::Colour (0xFFD0D0D0));
    tooltipLine.setJustificationType (juce::Justification::left);

    // Started last, when the sequencer panel that the callback updates exists.
    startTimer (seqTypeCheckIntervalMs);
    setOpaque (true);
}

Orvanta_GuiMain::~Orvanta_GuiMain()
{
    // The timer stops before the panels go, so no tick can reach one that is being torn down. The
    // label lets go of its look-and-feel while both still exist, and the panels are then deleted
    // in the reverse order of their creation.
    stopTimer();
    tooltipLine.setLookAndFeel (nullptr);
    settingPanelMain.reset();
    modPanelMain.reset();
    seqPanelMain.reset();
    menuBar.reset();
    logo.reset();
}

void Orvanta_GuiMain::setTooltipValue (juce::Value textSource)
{
    // The label's text now shares textSource's source, so a change there shows in the line without
    // another call.
    tooltipLine.getTextValue().referTo (textSource);
}

void Orvanta_GuiMain::setScaleMapText (const juce::String& scaleMapText)
{
    if (settingPanelMain != nullptr)
        settingPanelMain->setScaleMap (scaleMapText);
}

void Orvanta_GuiMain::setCellsInterceptClicks (bool intercept)
{
    if (seqPanelMain != nullptr)
        seqPanelMain->setCellsInterceptClicks (intercept);
}

// Polls the hidden slider and passes its value on at each tick, changed or not; a switch of engine
// therefore shows up to one timer interval late.
void Orvanta_GuiMain::timerCallback()
{
    if (seqPanelMain != nullptr)
        seqPanelMain->setSeqType (static_cast<int> (seqModeButtons.getHiddenSlider().getValue()));
}

void Orvanta_GuiMain::updateLayout()
{
    const int W = getWidth();
    const int H = getHeight();
    const juce::Rectangle<int> current (0, 0, W, H);

    // The areas depend on nothing but the size, so an unchanged size keeps them; layoutPasses
    // counts just the passes that compute.
    if (current == lastBounds)
        return;

    ++layoutPasses;
    lastBounds = current;

    const int a8 = roundedFraction (W, 0.008f);
    const int b15 = roundedFraction (H, 0.015f);
    const int b11 = roundedFraction (H, 0.011f);

    // Frame: inset by half its width on the left, right and bottom, flush with
    // the top, the lower right corner cut off.
    borderWidth = juce::jmax (2, roundedFraction (W, 0.0051f));
    // Integer halving: at 1126 x 586 the frame is 6 wide and the inset 3, and the cut corner runs
    // from (1123, 560) to (1100, 583).
    borderInset = borderWidth / 2;
    const int i = borderInset;
    const auto fi = static_cast<float> (i);
    borderPath = Orvanta_EditorControls::polygon ({ { fi, 0.0f },
                                                    { static_cast<float> (W - i), 0.0f },
                                                    { static_cast<float> (W - i), static_cast<float> (roundedFraction (H, 0.956f)) },
                                                    { static_cast<float> (roundedFraction (W, 0.977f)), static_cast<float> (H - i) },
                                                    { fi, static_cast<float> (H - i) },
                                                    { fi, 0.0f } });

    const int menuBarHeight = roundedFraction (H, 0.04f);
    menuBarArea = { 0, 0, W, menuBarHeight };
    const int separatorTop = roundedFraction (H, 0.553f);
    separatorArea = { 0, separatorTop, W, roundedFraction (H, 0.028f) };

    {
        // The page fills the space between menu bar and separator. Limiting top to bottom keeps
        // the height from going negative in a tiny window. At 1126 x 586 the page is 1108 x 283 at
        // (9, 32).
        const int bottom = separatorTop - b15;
        const int top = juce::jmin (menuBarHeight + b15, bottom);
        seqPageArea = { a8, top, juce::jmax (0, W - 2 * a8), bottom - top };
    }

    // Hangs below the page and is inset by one pixel at the left; its width is a share of the
    // page's, not the window's: 1106 x 0.561 gives 620.
    modeButtonArea = { seqPageArea.getX() + 1,
                       seqPageArea.getBottom() + juce::jmax (1, roundedFraction (H, 0.013f)),
                       truncatedFraction (juce::jmax (0, seqPageArea.getWidth() - 2), 0.561f),
                       roundedFraction (H, 0.035f) };

    {
        // The info row takes what the mode buttons leave, up to one pixel inside the page's right
        // edge. With no room left, x stops at r and the width is 0. In the example it runs from
        // 639 to 1116.
        const int r = seqPageArea.getRight() - 1;
        const int x = juce::jmin (modeButtonArea.getRight() + juce::jmax (1, truncatedFraction (W, 0.008f)), r);
        infoRowArea = { x, modeButtonArea.getY(), juce::jmax (0, r - x), modeButtonArea.getHeight() };
    }

    {
        // The logo is a square of 0.69 of the row's height, centred in the left 8 percent of the
        // row: height 21 gives a side of 14.
        const int s = truncatedFraction (infoRowArea.getHeight(), 0.69f);
        const int leftWidth = truncatedFraction (infoRowArea.getWidth(), 0.08f);
        logoArea = { infoRowArea.getX() + (leftWidth - s) / 2, infoRowArea.getY() + (infoRowArea.getHeight() - s) / 2,
                     s, s };
    }

    {
        // The tooltip text starts one gap after the logo and ends one gap before the row's end, so
        // logoArea must be computed first.
        const int g = juce::jmax (1, truncatedFraction (W, 0.01f));
        const int right = infoRowArea.getRight() - g;
        const int x = juce::jmin (logoArea.getRight() + g, right);
        tooltipArea = { x, infoRowArea.getY(), juce::jmax (0, right - x), infoRowArea.getHeight() };
    }

    {
        // Both lower panels share y and height, from below the separator to above the frame's
        // bottom inset. The setting panel starts after the modulation panel's right edge, so that
        // area comes first. At 1126 x 586 they span 9 to 631 and 638 to 1117, both from 349 to
        // 577.
        const int right = roundedFraction (W, 0.56f);
        const int x = juce::jmin (a8, right);
        const int t = separatorArea.getBottom() + b15;
        const int b = (H - i) - b11;
        const int y = juce::jmin (t, b);
        modPanelArea = { x, y, right - x, b - y };

        const int settingRight = W - a8;
        const int sx = juce::jmin (modPanelArea.getRight() + juce::jmax (2, roundedFraction (W, 0.006f)), settingRight);
        settingPanelArea = { sx, y, settingRight - sx, b - y };
    }

    productNameArea = { roundedFraction (W, 0.014f), roundedFraction (H, 0.009f),
                        juce::jmax (0, truncatedFraction (W, 0.11f)),
                        juce::jmax (0, menuBarHeight - 2 * juce::jmax (1, roundedFraction (H, 0.001f))) };
    // Starts one product name width from the right edge but is just 0.85 as wide, which leaves a
    // margin at the right: x 1003, width 104, end 1107.
    makerNameArea = { W - productNameArea.getWidth(), productNameArea.getY(),
                      truncatedFraction (productNameArea.getWidth(), 0.85f), productNameArea.getHeight() };

    {
        // The menu bar lies between the two names: in the example it spans 169 to 1002, while the
        // product name ends at 139 and the maker name starts at 1003.
        const int x = roundedFraction (W, 0.15f);
        const int right = roundedFraction (W, 0.89f);
        menuBarArea = { x, juce::jmax (1, roundedFraction (H, 0.008f)), right - x, menuBarHeight };
    }
}

void Orvanta_GuiMain::resized()
{
    // The areas must be current before they are handed out; place skips a panel that is null.
    updateLayout();
    Orvanta_EditorControls::place ({
        { seqPanelMain.get(), seqPageArea },
        { &seqModeButtons, modeButtonArea },
        { modPanelMain.get(), modPanelArea },
        { settingPanelMain.get(), settingPanelArea },
        { menuBar.get(), menuBarArea },
        { &tooltipLine, tooltipArea },
    });
}

void Orvanta_GuiMain::paint (juce::Graphics& g)
{
    // The component is opaque, so nothing is drawn behind it and paint has to cover its whole area
    // itself.
    g.fillAll (Orvanta_Palette::backgroundColour());

    g.setColour (Orvanta_Palette::frameGreyColour());
    // The outline is filled, not stroked: grey becomes the ground under the panels, and the
    // background colour stays visible in the side and bottom insets and the cut corner.
    g.fillPath (borderPath);

    g.setColour (Orvanta_Palette::backgroundColour());
    g.fillRoundedRectangle (infoRowArea.toFloat(), 4.0f);

    // In a very small window the truncated side can be 0, and there is then nothing to fit the
    // icon into.
    if (logo != nullptr && logoArea.getWidth() > 0 && logoArea.getHeight() > 0)
    {
        logo->setTransformToFit (logoArea.toFloat(), juce::RectanglePlacement::centred);
        logo->replaceColour (juce::Colours::white, juce::Colour (0xFFDDDDDD));
        // The icon lies inside its area. The renderer sizes the scan table of
        // a path by the clip's height and the path's detail, and drawables do
        // not clip to themselves: without this, the icon's many-pointed path
        // is scanned over the whole window's height at every paint of it.
        juce::Graphics::ScopedSaveState state (g);
        // The extra pixel leaves room for soft edges. The smaller clip ends with this block, so
        // the names below are drawn unclipped.
        g.reduceClipRegion (logoArea.expanded (1));
        logo->draw (g, 1.0f);
    }

    g.setColour (juce::Colours::white);
    // Both names use a point size taken from the product name's height: 21 x 0.8 gives 16.
    g.setFont (juce::Font (Orvanta_Typeface::gloria, 1.0f, juce::Font::bold)
                   .withPointHeight (static_cast<float> (truncatedFraction (productNameArea.getHeight(), 0.8f))));
    // Text that is too wide stays on one line and is squeezed to as little as 0.3 of its width
    // before it is shortened.
    g.drawFittedText (productName, productNameArea, juce::Justification::left, 1, 0.3f);
    g.drawFittedText (makerName, makerNameArea, juce::Justification::right, 1, 0.3f);
}
