// The editor's cheap controls (Orvanta_Controls.h): sliders without a text
// box, menus that keep their label, labels that start with their text, and
// look-and-feel objects shared by the controls that draw with them.

#include "LafTestSupport.h"

#include "gui/lookandfeel/Orvanta_Controls.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"

using namespace orvanta::test;

namespace
{
using ControlsTest = LookAndFeelTest;

// Popup colours for a shared menu look.
void redPopups (WymCLAF_FlatMenu& look)
{
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colours::red);
}
} // namespace

// A framework slider builds a text box at once and anew for every colour;
// the editor's slider never builds one.
TEST_F (ControlsTest, TheSliderBuildsNoTextBox)
{
    WymCLAF_NumbBoxSlider look;
    juce::Slider framework;
    Orvanta_Slider slider;

    for (juce::Slider* s : { &framework, static_cast<juce::Slider*> (&slider) })
    {
        s->setLookAndFeel (&look);
        s->setColour (juce::Slider::textBoxTextColourId, juce::Colours::red);
        s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    }

    EXPECT_EQ (framework.getNumChildComponents(), 1);
    EXPECT_EQ (slider.getNumChildComponents(), 0);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    framework.setLookAndFeel (nullptr);
    slider.setLookAndFeel (nullptr);
}

// The menu keeps its label when it, or a parent of it, is added somewhere
// (the framework's builds a new one each time), and builds a new one with
// the colours of a new look-and-feel.
TEST_F (ControlsTest, TheMenuBuildsItsLabelAnewOnlyForANewLookAndFeel)
{
    WymCLAF_FlatMenu first, second;
    second.setColour (juce::ComboBox::textColourId, juce::Colours::red);
    juce::Component outer, inner;
    Orvanta_ComboBox menu;
    juce::ComboBox framework;

    for (juce::ComboBox* m : { static_cast<juce::ComboBox*> (&menu), &framework })
    {
        m->setLookAndFeel (&first);
        m->addItem ("one", 1);
        m->setSelectedId (1, juce::dontSendNotification);
    }
    const auto labelOf = [] (juce::ComboBox& m) { return dynamic_cast<juce::Label*> (m.getChildComponent (0)); };
    // Marks the labels built so far (a label built anew has no mark).
    const auto mark = [&labelOf] (juce::ComboBox& m) { labelOf (m)->getProperties().set ("built before", true); };
    const auto isMarked = [&labelOf] (juce::ComboBox& m) { return labelOf (m)->getProperties().contains ("built before"); };
    mark (menu);
    mark (framework);

    inner.addAndMakeVisible (menu);
    inner.addAndMakeVisible (framework);
    outer.addAndMakeVisible (inner);
    outer.removeChildComponent (&inner);
    outer.addAndMakeVisible (inner);

    EXPECT_TRUE (isMarked (menu));
    EXPECT_FALSE (isMarked (framework));
    EXPECT_EQ (menu.getText(), "one");

    menu.setLookAndFeel (&second);
    EXPECT_FALSE (isMarked (menu));
    EXPECT_EQ (labelOf (menu)->findColour (juce::Label::textColourId), juce::Colours::red);
    EXPECT_EQ (labelOf (menu)->getText(), "one");

    // A menu drawn by its parent's look-and-feel follows a new parent.
    Orvanta_ComboBox inheriting;
    inner.setLookAndFeel (&first);
    inner.addAndMakeVisible (inheriting);
    outer.setLookAndFeel (&second);
    inner.setLookAndFeel (nullptr);
    outer.removeChildComponent (&inner);
    outer.addAndMakeVisible (inner);
    EXPECT_EQ (dynamic_cast<juce::Label*> (inheriting.getChildComponent (0))->findColour (juce::Label::textColourId),
               juce::Colours::red);

    for (juce::Component* c : { static_cast<juce::Component*> (&menu), static_cast<juce::Component*> (&framework),
                                static_cast<juce::Component*> (&outer) })
        c->setLookAndFeel (nullptr);
}

// A label given its text at construction shows it at once, with no update of
// its own text queued (its own Value listener is not called later); a later
// change goes through setText as usual.
TEST_F (ControlsTest, ALabelStartsWithItsTextWithoutAQueuedUpdate)
{
    struct Updates : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override { ++count; }
        int count = 0;
    };

    juce::Label label, changed;
    Orvanta_Controls::setInitialText (label, "Pattern");
    changed.setText ("Pattern", juce::dontSendNotification);
    EXPECT_EQ (label.getText(), "Pattern");

    Updates labelUpdates, changedUpdates;
    juce::Value labelText (label.getTextValue()), changedText (changed.getTextValue());
    labelText.addListener (&labelUpdates);
    changedText.addListener (&changedUpdates);
    pumpMessages (20);
    EXPECT_EQ (labelUpdates.count, 0);
    EXPECT_EQ (changedUpdates.count, 1);

    label.setText ("Chainer", juce::dontSendNotification);
    EXPECT_EQ (label.getText(), "Chainer");
    pumpMessages (20);
    EXPECT_EQ (label.getText(), "Chainer");
    EXPECT_EQ (labelUpdates.count, 1);

    labelText.removeListener (&labelUpdates);
    changedText.removeListener (&changedUpdates);
}

// One look object per class while anyone holds it, made again after the
// last holder let go; a configured look gets its colours once, on a look of
// its own.
TEST_F (ControlsTest, SharedLooksLiveWhileHeldAndCarryTheirConfiguration)
{
    auto first = Orvanta_SharedLook::get<WymCLAF_FlatButton>();
    auto second = Orvanta_SharedLook::get<WymCLAF_FlatButton>();
    EXPECT_EQ (first, second);

    std::weak_ptr<WymCLAF_FlatButton> gone = first;
    first.reset();
    second.reset();
    EXPECT_TRUE (gone.expired());
    EXPECT_NE (Orvanta_SharedLook::get<WymCLAF_FlatButton>(), nullptr);

    auto plain = Orvanta_SharedLook::get<WymCLAF_FlatMenu>();
    auto red = Orvanta_SharedLook::get<WymCLAF_FlatMenu, &redPopups>();
    EXPECT_NE (plain, red);
    EXPECT_EQ (red->findColour (juce::PopupMenu::backgroundColourId), juce::Colours::red);
    EXPECT_NE (plain->findColour (juce::PopupMenu::backgroundColourId), juce::Colours::red);

    // The configuration runs when the look is made, not for every holder.
    red->setColour (juce::PopupMenu::backgroundColourId, juce::Colours::blue);
    const auto again = Orvanta_SharedLook::get<WymCLAF_FlatMenu, &redPopups>();
    EXPECT_EQ (again, red);
    EXPECT_EQ (again->findColour (juce::PopupMenu::backgroundColourId), juce::Colours::blue);
}
