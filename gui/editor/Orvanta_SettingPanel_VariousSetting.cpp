/*
 * Creates the controls for the global settings, binds them to their parameters and lays them out
 * from left to right. updateLayout works as a chain: the root/scale area fixes the first caption,
 * that caption fixes the octave row and the other captions, and these fix the controls beneath
 * them. resized() hands out the resulting rectangles, while paint() draws the paths made in the
 * same pass. A change to an early rectangle therefore moves everything that follows it.
 */
#include "gui/editor/Orvanta_SettingPanel_VariousSetting.h"

#include "gui/editor/Orvanta_EditorControls.h"
#include "gui/lookandfeel/Orvanta_Controls.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

using namespace Orvanta_SeqLayoutMath;

// The order is part of the parameter mapping: "1/16" at index 5 is menu item 6 and parameter value
// 5, so inserting or moving a text changes what existing values select. The texts run from the
// shortest to the longest duration, which puts "1/64D" (3/128) between "1/32T" (1/48) and "1/32".
// The list is built on the first call and shared afterwards.
const juce::StringArray& Orvanta_SettingPanel_VariousSetting::clockTexts()
{
    static const juce::StringArray texts { "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16",
                                           "1/8T",  "1/16D", "1/8",  "1/4T",  "1/8D",  "1/4",
                                           "1/2T",  "1/4D",  "1/2",  "1/1T",  "1/2D",  "1/1" };
    return texts;
}

Orvanta_SettingPanel_VariousSetting::Orvanta_SettingPanel_VariousSetting (WymParameterState& state,
                                                                          juce::Value scaleMapText)
    : menuLookAndFeel (Orvanta_SharedLook::get<WymCLAF_FlatMenu, &Orvanta_EditorControls::settingMenuColours>())
{
    const auto setting = Orvanta_Palette::settingColour();

    // The loop below runs over captions.size(), so this needs one text for each label, in the
    // order that captionAreas uses.
    const char* captionTexts[] = { "Goct", "Transp", "Swing", "Clock" };

    for (size_t i = 0; i < captions.size(); ++i)
    {
        auto& caption = captions[i];
        caption.setLookAndFeel (captionLookAndFeel.get());
        // Mouse clicks on a caption pass through to whatever lies behind it.
        caption.setInterceptsMouseClicks (false, false);
        caption.setJustificationType (juce::Justification::centred);
        caption.setColour (juce::Label::textColourId, setting.withAlpha ((juce::uint8) 0xE6));
        caption.setColour (juce::Label::backgroundColourId, setting.withAlpha ((juce::uint8) 0x91));
        Orvanta_Controls::setInitialText (caption, captionTexts[i]);
        addAndMakeVisible (caption);
    }

    for (size_t i = 0; i < numberBoxes.size(); ++i)
    {
        auto& box = numberBoxes[i];
        Orvanta_Controls::setUpNumberBox (box, *numberBoxLookAndFeel, setting.withAlpha ((juce::uint8) 0xCC), setting);
        addAndMakeVisible (box);
    }

    numberBoxes[0].setName ("transp");
    numberBoxes[0].setTooltip ("transpose output midi notes ( -12 to +12 semitones )");
    numberBoxes[1].setName ("swing");
    numberBoxes[1].setTooltip ("swing amount");
    numberBoxes[1].setChangeNotificationOnlyOnRelease (true);

    addAndMakeVisible (goctButton);
    // The row takes its own binding here, so there is no attachment member for it to reset in the
    // destructor.
    goctButton.attachToParameter (state, "global_goct");

    rootScalePanel = std::make_unique<WymRootScalePanel> (scaleMapText);
    addAndMakeVisible (*rootScalePanel);
    rootScalePanel->attachParameters (state);

    addAndMakeVisible (clockMenu);
    clockMenu.setName ("Clock Menu");
    Orvanta_EditorControls::setUpMenu (clockMenu, *menuLookAndFeel);
    clockMenu.setTooltip ("master clock speed");
    // Item IDs start at 1 because a JUCE combo box uses 0 for no selection. The items go in before
    // clockAttachment is made, so that a selection set by the binding finds its item.
    clockMenu.addItemList (clockTexts(), 1);

    numberBoxAttachments[0]
        = std::make_unique<WymSliderAttachment> (state, "global_transp", numberBoxes[0]);
    numberBoxes[0].setComponentID ("global_transp");
    numberBoxAttachments[1]
        = std::make_unique<WymSliderAttachment> (state, "global_swing", numberBoxes[1]);
    numberBoxes[1].setComponentID ("global_swing");
    clockAttachment = std::make_unique<WymComboBoxAttachment> (state, "global_clock",
                                                                                                 clockMenu);
    clockMenu.setComponentID ("global_clock");

    setOpaque (true);
}

Orvanta_SettingPanel_VariousSetting::~Orvanta_SettingPanel_VariousSetting()
{
    // The bindings were made on the menu and the number boxes, so they go while those controls are
    // still intact.
    clockAttachment.reset();
    for (auto& a : numberBoxAttachments)
        a.reset();
    rootScalePanel.reset();

    // Controls keep only a plain pointer to a look and feel, so each one lets go of it before the
    // shared references held by this panel are released.
    clockMenu.setLookAndFeel (nullptr);
    for (auto& box : numberBoxes)
        box.setLookAndFeel (nullptr);
    for (auto& caption : captions)
        caption.setLookAndFeel (nullptr);
}

void Orvanta_SettingPanel_VariousSetting::setScaleMap (const juce::String& scaleMapText)
{
    if (rootScalePanel != nullptr)
        rootScalePanel->setScaleMap (scaleMapText);
}

void Orvanta_SettingPanel_VariousSetting::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    const auto wf = (float) w;
    const auto hf = (float) h;

    bounds = { 0.0f, 0.0f, wf, hf };
    const int m = juce::jmax (1, roundedFraction (w, 0.013f));
    // The margin is taken off both sides, and the clamp stops a panel smaller than two margins
    // from getting a negative size. At 1200 by 200 the margin is 16 and the inner area 1168 by
    // 168.
    innerBounds = { (float) m, (float) m, (float) juce::jmax (0, w - 2 * m), (float) juce::jmax (0, h - 2 * m) };

    const float ix = innerBounds.getX(), iy = innerBounds.getY();
    const float iw = innerBounds.getWidth(), ih = innerBounds.getHeight();
    const float ir = ix + iw, ib = iy + ih;

    outlinePath = Orvanta_EditorControls::polygon ({ { 0.0f, hf }, { 0.955f * wf, hf }, { wf, 0.82f * hf },
                                                     { wf, 0.0f }, { 0.0f, 0.0f } });
    cornerPath = Orvanta_EditorControls::polygon ({ { 0.976f * wf, hf }, { wf, hf }, { wf, 0.9f * hf } });
    borderPath = Orvanta_EditorControls::polygon ({ { ix, ib }, { 0.97f * iw, ib }, { ir, 0.89f * ih },
                                                    { ir, iy }, { ix, iy } });

    const int a = roundedFraction (h, 0.07f);
    const int rootX = roundedFraction (w, 0.031f);
    // The third value is a right edge at 0.35 of the width minus the left edge. At 1200 by 200
    // that is 420 - 37 = 383, and the area becomes (37, 30) with a size of 383 by 140.
    rootScaleArea = nonNegative (rootX, m + a, roundedFraction (w, 0.35f) - rootX, juce::roundToInt (ih) - 2 * a);

    const int b = juce::jmax (1, roundedFraction (w, 0.0175f));
    auto& goct = captionAreas[0];
    // The first caption starts b pixels after the root/scale area: at 1200 by 200 that is x = 420
    // + 21 = 441, with a width of 221, the truncated 0.19 of 1168.
    goct = nonNegative (rootScaleArea.getRight() + b, roundedFraction (h, 0.27f),
                        truncatedFraction (juce::roundToInt (iw), 0.19f), roundedFraction (h, 0.173f));

    octaveRowArea = { goct.getX(), goct.getBottom() + juce::jmax (1, roundedFraction (h, 0.08f)), goct.getWidth(),
                      roundedFraction (h, 0.23f) };

    const int captionWidth = truncatedFraction (goct.getWidth(), 0.635f);
    // Starts at 1 because each caption is placed from the right edge of the one before. At 1200 by
    // 200 the three captions are 140 wide and start at 683, 844 and 1005.
    for (size_t i = 1; i < captionAreas.size(); ++i)
        captionAreas[i] = { captionAreas[i - 1].getRight() + b, goct.getY(), captionWidth, goct.getHeight() };

    const int gap = juce::jmax (1, roundedFraction (w, 0.028f));
    auto controlUnder = [gap] (juce::Rectangle<int> caption)
    {
        // The control is one pixel narrower than its caption on either side. At 1200 by 200 the
        // gap is 34, so the caption at (683, 54), 140 by 35, gets a control at (684, 123), 138 by
        // 35.
        return nonNegative (caption.getX() + 1, caption.getBottom() + gap, caption.getWidth() - 2, caption.getHeight());
    };

    numberBoxAreas[0] = controlUnder (captionAreas[1]);
    numberBoxAreas[1] = controlUnder (captionAreas[2]);
    clockMenuArea = controlUnder (captionAreas[3]);
}

void Orvanta_SettingPanel_VariousSetting::resized()
{
    // Has to come first, since every setBounds below reads a rectangle stored by this call.
    updateLayout();

    for (size_t i = 0; i < captions.size(); ++i)
        captions[i].setBounds (captionAreas[i]);

    goctButton.setBounds (octaveRowArea);

    for (size_t i = 0; i < numberBoxes.size(); ++i)
        numberBoxes[i].setBounds (numberBoxAreas[i]);

    Orvanta_EditorControls::place ({
        { rootScalePanel.get(), rootScaleArea },
        { &clockMenu, clockMenuArea },
    });
}

void Orvanta_SettingPanel_VariousSetting::paint (juce::Graphics& g)
{
    // This grey shows through where the two background fills leave it uncovered, as a diagonal
    // band across the bottom-right corner. At 1200 by 200 the band lies between the line from
    // (1146, 200) to (1200, 164) and the line from (1171.2, 200) to (1200, 180).
    g.fillAll (Orvanta_Palette::frameGreyColour());
    g.setColour (Orvanta_Palette::backgroundColour());
    g.fillPath (outlinePath);

    g.setColour (Orvanta_Palette::settingColour().withAlpha ((juce::uint8) 0xCC));
    g.strokePath (borderPath.createPathWithRoundedCorners (1.0f),
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    g.setColour (Orvanta_Palette::backgroundColour());
    g.fillPath (cornerPath);
}
