/*
 * Shared checks that drive a panel's menus and radio rows from both sides. A value is set as the
 * host would set it, updates are pumped and the control is read; then the control is operated and
 * the parameter is read back. The expectations are non-fatal, so one failure does not hide the
 * later ones.
 */
#include "PanelTestSupport.h"

namespace orvanta::test
{
juce::StringArray itemTexts (juce::ComboBox& menu)
{
    juce::StringArray texts;

    for (int i = 0; i < menu.getNumItems(); ++i)
    {
        // In a combo box id 0 means nothing is selected, so ids run from 1: item 0 has id 1.
        EXPECT_EQ (menu.getItemId (i), i + 1) << i;
        texts.add (menu.getItemText (i));
    }

    return texts;
}

std::vector<int> litButtons (Orvanta_RadioSelectorRow& row)
{
    std::vector<int> lit;

    for (int i = 0; i < row.getNumButtons(); ++i)
        if (row.getButton (i)->getToggleState())
            lit.push_back (i);

    return lit;
}

void expectMenuFollowsTheHostAndWritesItsIndex (SeqPanelProcessor& p, juce::ComboBox& menu, const juce::String& parameterId,
                                                int hostIndex, const juce::String& hostText, int chosenIndex)
{
    p.setFromHost (parameterId, (float) hostIndex);
    pumpUpdates();
    EXPECT_EQ (menu.getText(), hostText) << parameterId;

    // The synchronous notification runs the menu's listeners before returning, so the value can be
    // read without pumping.
    menu.setSelectedItemIndex (chosenIndex, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (p.valueOf (parameterId), (float) chosenIndex) << parameterId;
}

void expectRowFollowsTheHostAndWritesOnlyNewChoices (SeqPanelProcessor& p, Orvanta_RadioSelectorRow& row,
                                                     const juce::String& parameterId, int hostIndex, int clickIndex)
{
    SCOPED_TRACE (parameterId.toStdString());
    // Counts run on across all the steps below, so the second check of valueChanges still expects
    // the host's single change.
    ParameterWriteCounter counter (p.state(), parameterId);
    EXPECT_EQ (litButtons (row), std::vector<int> { 0 });

    p.setFromHost (parameterId, (float) hostIndex);
    pumpUpdates();
    EXPECT_EQ (litButtons (row), std::vector<int> { hostIndex });
    EXPECT_EQ (counter.gestureWrites, 0);
    EXPECT_EQ (counter.valueChanges, 1);

    // triggerClick() only posts the click, so updates must be pumped before checking.
    row.getButton (hostIndex)->triggerClick();
    pumpUpdates();
    EXPECT_EQ (counter.valueChanges, 1);

    // clickIndex must differ from hostIndex, as a click on the lit button writes nothing.
    row.getButton (clickIndex)->triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (p.valueOf (parameterId), (float) clickIndex);
    EXPECT_EQ (counter.gestureWrites, 1);
    EXPECT_EQ (litButtons (row), std::vector<int> { clickIndex });
}
} // namespace orvanta::test
