/*
 * Sends simulated mouse and key input to a slider in a test window and checks what reaches the
 * parameter behind it: its value, the gestures a host would see, and the texts of labels and
 * menus. Expected numbers follow from the settings in PanelProcessor, chiefly depth, which starts
 * at 20 on a range ending at 100. Most menu choices are made by calling the callback with an item
 * id, not by clicking in a popup.
 */
#include "ui/UiFixtures.h"
#include "ui/widgets/ParameterEditor.h"
#include "ui/widgets/ParameterMenu.h"
#include "ui/widgets/ValueText.h"

namespace spinroll::test
{
namespace
{
using Keys = juce::ModifierKeys;
using Items = std::vector<std::string>;

// Members are built in the order written and destroyed in reverse: the panel must exist before it
// can own the slider, and the window goes before the panel it shows. The slider's middle is at 160
// + 80 / 2 = 200 on both axes, hence centre.
class Knob : public UiTest
{
protected:
    // A command-click opens the label's editor and Return commits it. Passing nullptr commits the
    // text the editor opened with, which checks that a shown value reads back as itself, while an
    // empty string clears the field. The ASSERT macros return from this helper alone, so the
    // calling test carries on after a failure.
    void type (const char* text)
    {
        window.click (knob, Keys::commandModifier);
        auto* field = knob.getLabel().getCurrentTextEditor();
        ASSERT_NE (field, nullptr);

        if (text != nullptr)
            field->setText (text);

        window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_FALSE (knob.getLabel().isBeingEdited());
    }

    MidiParam& depth = param (PanelProcessor::depth);
    Panel panel;
    QM_Slider& knob = panel.add<QM_Slider> ({ 160, 160, 80, 80 }, &depth);
    WindowRig window { panel };
    const WindowRig::Point centre { 200.0f, 200.0f };
};
} // namespace

TEST (ValueText, WritesValuesAsAMusicianReadsThem)
{
    struct Case
    {
        float value;
        ValueFormat format;
        const char* text;
    };

    const auto in = [] (const char* units, const char* prefix = "") { return ValueFormat { units, prefix }; };
    const ValueFormat noteLength { "meas", "", true }, pitch { "semis", "", false, true };

    // Triplets are two thirds and dotted notes one and a half times the plain length: 1/6 = 1/4 *
    // 2/3 and 3/16 = 1/8 * 3/2. With :1 the number shown is 1 / (1 - value), so 0.75 gives 4.0 and
    // 1 has no finite result. Halves such as 12.5 kHz and -37.5 dB lose their fraction, yet 2.9995
    // must not come out as 2.99.
    for (const auto& [value, format, text] : std::initializer_list<Case> { { 0.25f, noteLength, "1/4 " },
                                                                           { 1.0f / 6, noteLength, "1/4 trip" },
                                                                           { 1.0f / 12, noteLength, "1/8 trip" },
                                                                           { 0.375f, noteLength, "1/4 dot" },
                                                                           { 3.0f / 16, noteLength, "1/8 dot" },
                                                                           { 3.0f / 32, noteLength, "1/16 dot" },
                                                                           { 2.0f, noteLength, "2 meas" },
                                                                           { 0.25f, in ("meas"), "0.25 meas" },
                                                                           { -0.5f, in ("", "1/"), "-1/2 " },
                                                                           { -2.0f, in ("", "1/"), "-2 " },
                                                                           { 1500.0f, in ("Hz"), "1.5 kHz" },
                                                                           { 12500.0f, in ("Hz"), "12 kHz" },
                                                                           { 2500.0f, in ("ms"), "2.5 s" },
                                                                           { -0.5f, in ("dB"), "-0.50 dB" },
                                                                           { -2.5f, in ("dB"), "-2.5 dB" },
                                                                           { -37.5f, in ("dB"), "-37 dB" },
                                                                           { 2.9995f, in ("dB"), "3 dB" },
                                                                           { 0.75f, in ("", ":1"), "4.0:1 " },
                                                                           { 1.0f, in ("", ":1"), "\xe2\x88\x9e:1 " },
                                                                           { 60.0f, pitch, "C4" },
                                                                           { 63.0f, pitch, "Eb4" } })
        EXPECT_EQ (formatValue (value, format).toStdString(), text);
}

TEST_F (Knob, ADragIsOneGestureThatCoversTheRangeInThreeHundredPixels)
{
    // Ninety of 300 pixels are 30 % of the range, so 20 rises to 50.
    window.drag (centre, centre.translated (90.0f, 0.0f));
    EXPECT_NEAR (depth.getParamValue(), 50.0f, 0.01f);
    EXPECT_EQ (gestures.take(), "()");

    window.drag (centre, centre.translated (0.0f, -60.0f));
    EXPECT_NEAR (depth.getParamValue(), 70.0f, 0.01f);

    // Shift makes the drag ten times finer: 150 pixels down take off 5 instead of 50.
    window.drag (centre, centre.translated (0.0f, 150.0f), Keys::shiftModifier);
    EXPECT_NEAR (depth.getParamValue(), 65.0f, 0.01f);
    EXPECT_EQ (gestures.take(), "()()");
    EXPECT_EQ (shared->lastTouchedParam, &depth);
}

TEST_F (Knob, BarsAndFadersJumpToThePressUnlessTheKnobIsForced)
{
    // At the panel's origin, window and slider coordinates agree, so a press at 150 of 200 pixels
    // gives 75.
    knob.setBounds (0, 0, 200, 40);
    window.click ({ 150.0f, 20.0f });
    EXPECT_NEAR (depth.getParamValue(), 75.0f, 0.01f);

    knob.setForceRotary (true);
    window.click ({ 20.0f, 20.0f });
    EXPECT_NEAR (depth.getParamValue(), 75.0f, 0.01f);

    // The forced flag is not cleared, so the explicit linear style has to win over it. A fader
    // counts from the bottom: (200 - 180) / 200 gives 10.
    knob.setBounds (0, 0, 150, 200);
    knob.setSliderStyle (juce::Slider::LinearVertical);
    window.click ({ 20.0f, 180.0f });
    EXPECT_NEAR (depth.getParamValue(), 10.0f, 0.01f);
}

TEST_F (Knob, ADoubleClickRestoresTheDefaultOfASkewedRange)
{
    knob.setMidiParam (&param (PanelProcessor::cutoff));
    window.doubleClick (centre);

    EXPECT_NEAR (param (PanelProcessor::cutoff).getParamValue(), 440.0f, 0.5f);
    EXPECT_EQ (gestures.take(), "()()()");
}

TEST_F (Knob, ASwitchTogglesWithoutAGesture)
{
    auto& power = param (PanelProcessor::power);
    knob.setMidiParam (&power);

    // A leftward drag would lower a knob, but on a switch the whole press is one toggle: on after
    // the drag, off after the click.
    window.drag (centre, centre.translated (-100.0f, 0.0f));
    EXPECT_TRUE (power.isOn());
    window.click (centre);
    EXPECT_FALSE (power.isOn());
    EXPECT_EQ (gestures.take(), "");
}

// Four presses that have another purpose than dragging. Following any of them for 100 pixels would
// add about 33, so the final 20 shows that none was followed.
TEST_F (Knob, APressThatStartedNoDragIsNotFollowedByOne)
{
    shared->modAssigning = true;
    window.press (centre);
    // Cleared before the pointer moves, so the decision has to be made at the press and kept until
    // the release.
    shared->modAssigning = false;
    window.dragTo (centre.translated (100.0f, 0.0f));
    window.release();
    EXPECT_EQ (shared->lastTouchedParam, &depth);

    window.drag (centre, centre.translated (100.0f, 0.0f), Keys::rightButtonModifier);
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (waitUntil ([] { return ! isMenuOpen(); }));

    depth.mapNextMidi();
    window.drag (centre, centre.translated (100.0f, 0.0f));

    window.drag (centre, centre.translated (100.0f, 0.0f), Keys::commandModifier);
    ASSERT_TRUE (knob.getLabel().isBeingEdited());
    knob.getLabel().hideEditor (true);

    EXPECT_FLOAT_EQ (depth.getParamValue(), 20.0f);
    EXPECT_EQ (gestures.take(), "");
}

TEST_F (Knob, AGestureEndsWhenTheKnobIsReboundInTheMiddleOfADrag)
{
    // The log doesn't tell parameters apart. What is pinned down is that the gesture ends exactly
    // once and that the rest of the drag leaves the newly bound ratio alone.
    window.press (centre);
    knob.setMidiParam (&param (PanelProcessor::ratio));
    window.dragTo (centre.translated (100.0f, 0.0f));

    EXPECT_EQ (gestures.take(), "()");
    EXPECT_FLOAT_EQ (param (PanelProcessor::ratio).getParamValue(), 0.5f);
}

TEST_F (Knob, TypedNumbersAreTakenAsTheyStand)
{
    type ("42.5");
    EXPECT_NEAR (depth.getParamValue(), 42.5f, 0.001f);
    type ("4a");
    EXPECT_NEAR (depth.getParamValue(), 42.5f, 0.001f);

    // Inversion must not reach the text: the shown value still reads back as 42.5, and 10 means
    // 10, not 90.
    depth.setInverted (true);
    type (nullptr);
    EXPECT_NEAR (depth.getParamValue(), 42.5f, 0.001f);
    type ("10");
    EXPECT_NEAR (depth.getParamValue(), 10.0f, 0.001f);
    type ("");
    EXPECT_NEAR (depth.getParamValue(), 0.0f, 0.001f);

    // Typing has to undo the ratio notation: 0.5 is shown as 2 to 1 and reads back as 1 - 1 / 2,
    // and 4 becomes 1 - 1 / 4 = 0.75.
    auto& ratio = param (PanelProcessor::ratio);
    knob.setMidiParam (&ratio);
    type (nullptr);
    EXPECT_FLOAT_EQ (ratio.getParamValue(), 0.5f);
    type ("4");
    EXPECT_FLOAT_EQ (ratio.getParamValue(), 0.75f);
}

TEST_F (Knob, TheLabelShowsAChangedValueAndThenTheNameAgain)
{
    depth.setParamValue (64.0f);
    ASSERT_TRUE (waitUntil ([&] { return knob.getLabel().getText() == "64 %"; }));
    ASSERT_TRUE (waitUntil ([&] { return knob.getLabel().getText() == "Depth"; }));
}

TEST_F (Knob, HoveringAndLearningParseNoArtwork)
{
    knob.hideLabels();
    window.moveTo ({ 5.0f, 5.0f });
    const auto atRest = window.takePicture();

    depth.mapNextMidi();
    window.moveTo (centre);
    knob.resized();

    EXPECT_FALSE (looksTheSame (window.takePicture(), atRest));
    EXPECT_EQ (knob.getKnobFace().getNumParses(), 1);
}

TEST_F (Knob, TheArtworksGreysTakeTheKnobsColour)
{
    // Greys take the colour scaled by their brightness, so 44 survives in the red channel alone
    // and white becomes pure red. EEEEFF isn't grey, and neither the url reference nor the lone #
    // is a colour, so these stay.
    EXPECT_EQ (KnobFace::recolour ("#444444 white #EEEEFF url(#rim) #", juce::Colours::red),
               "#440000 #FF0000 #EEEEFF url(#rim) #");
}

TEST_F (Knob, SurvivesItsParameterGoingAwayUnderAnOpenMenu)
{
    auto doomed = std::make_unique<MidiParam> ("Doomed");
    knob.setMidiParam (doomed.get());
    window.rightClick (centre);
    ASSERT_TRUE (isMenuOpen());

    // The parameter dies while the menu is open, so the chosen item arrives with nothing to act
    // on. The drag and the picture then run input and painting without a parameter.
    doomed.reset();
    myMenuCallback (ParameterMenuId::invert, &knob);
    juce::PopupMenu::dismissAllActiveMenus();
    deliverMessages();
    window.drag (centre, centre.translated (50.0f, 0.0f));
    window.takePicture();

    EXPECT_EQ (knob.getMidiParam(), nullptr);
}

TEST_F (Knob, TheMenuOffersWhatTheParameterHas)
{
    EXPECT_EQ (listItems (getSliderMenu (knob)), (Items { "Midi Learn", "Mods", "Invert" }));

    depth.setQProps (QuantizeType::beat, { 0.0f, 4.0f });
    EXPECT_EQ (listItems (getMidiParamMenu (&depth)), (Items { "Midi Learn", "Quantization", "Mods", "Invert" }));

    depth.setQProps (QuantizeType::pitch, { 0.0f, 127.0f }, 0, true);
    depth.setName ("crossfade");
    myMenuCallback (ParameterMenuId::invert, &knob);
    knob.setLinkArray (&processor);
    EXPECT_EQ (listItems (getSliderMenu (knob)),
               (Items { "Midi Learn", "Beat Quantization", "Pitch Quantization", "Base Key", "Mods",
                        "*Hamster Style (inverted)", "Parameter" }));

    // The ids carry the choice as an offset: 40669 is 40000 + 669 for the pitch quantization,
    // 60011 is 60000 + 11 for the base key.
    myMenuCallback (40669, &knob);
    myMenuCallback (60011, &knob);
    EXPECT_EQ (depth.getParam()->getPitchQuant(), 669);
    EXPECT_EQ (depth.getParam()->getQProps (QuantizeType::pitch).key, 11);
    EXPECT_EQ (listItems (Q_Functions::getMenu (669, true))[6], "*maj blue");
    EXPECT_EQ (listItems (Q_Functions::getMenu (-1, false))[0], "*none");
}

TEST_F (Knob, NoMappingInTheLearnMenuActsAsAnotherItem)
{
    for (int controller = 1; controller <= 12; ++controller)
        depth.mapMidiCommand ({ juce::MidiMessage::controllerEvent (1, controller, 64), juce::String() });

    const auto menu = getSliderMenu (knob);
    int numInverting = 0;

    // The true argument makes the iterator enter submenus, which listItems does not do.
    for (juce::PopupMenu::MenuItemIterator iterator (menu, true); iterator.next();)
        numInverting += iterator.getItem().itemID == ParameterMenuId::invert ? 1 : 0;

    EXPECT_EQ (depth.getNumMappings(), 12);
    EXPECT_EQ (numInverting, 1);
}

TEST_F (Knob, RelinkingSharesTheValueAndTakesTheNameUnlessItIsAModControl)
{
    MidiParam plain ("Plain"), modControl ("Mod 1");
    knob.setLinkArray (&processor);

    for (const auto& [control, name] : { std::pair (&plain, "Cutoff"), std::pair (&modControl, "Mod 1") })
    {
        knob.setMidiParam (control);
        myMenuCallback (ParameterMenuId::linkBase + static_cast<int> (PanelProcessor::cutoff), &knob);
        EXPECT_EQ (control->getParam(), param (PanelProcessor::cutoff).getParam());
        EXPECT_EQ (knob.getName(), name);
    }
}

TEST_F (Knob, AClickListsValueLabelsWhichAreWordsOrValues)
{
    depth.setValueLabels ({ "low", "mid", "high" }, false);
    window.click (centre);
    EXPECT_TRUE (isMenuOpen());

    // Ids count from 1, since JUCE reports a dismissed menu as 0. Three words spread evenly, so
    // item 2 is at (2 - 1) / (3 - 1) of 100.
    enumMenuCallback (2, &knob);
    EXPECT_FLOAT_EQ (depth.getParamValue(), 50.0f);
    EXPECT_EQ (formatParameterValue (depth), "mid");

    depth.setInverted (true);
    // With true the labels are read as values, so item 2 sets 0.5 itself, not the middle of the
    // range. The 0 that follows is a dismissed menu and must change nothing.
    depth.setValueLabels ({ "1/4", "1/2", "2" }, true);
    enumMenuCallback (2, &knob);
    enumMenuCallback (0, &knob);
    EXPECT_NEAR (depth.getParamValue(), 0.5f, 0.001f);
}

TEST_F (Knob, TheParameterEditorNarrowsTheRangeAndLearnsTheSelectedMessage)
{
    auto& editor = panel.add<ParameterEditor> ({ 420, 400 }, depth);
    auto& range = *findChild<juce::Slider> (editor);

    // Thumbs on the same spot must not leave an empty range: at the top the start is held at 99,
    // at the bottom the end is held at 10.
    range.setMinValue (100.0, juce::sendNotificationSync);
    EXPECT_NEAR (depth.getCurrentRange().start, 99.0f, 0.01f);
    range.setMinAndMaxValues (0.0, 0.0, juce::sendNotificationSync);
    EXPECT_NEAR (depth.getCurrentRange().end, 10.0f, 0.01f);
    EXPECT_FLOAT_EQ (depth.getMaxRange().end, 100.0f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 100), 1);

    for (const auto event : midi)
        shared->getRecentNotes().add (event);

    // Selects each row in turn and presses the editor's first text button. Of the two messages,
    // just the controller is expected to become a mapping.
    for (const auto rowY : { 130.0f, 150.0f })
    {
        window.click ({ 50.0f, rowY });
        window.click (*findChild<juce::TextButton> (editor));
    }

    ASSERT_EQ (depth.getNumMappings(), 1);
    EXPECT_EQ (depth.getMapping (0)->message.getControllerNumber(), 7);

    window.click ({ 300.0f, 130.0f });
    EXPECT_TRUE (depth.getMapping (0)->fine);
}
} // namespace spinroll::test
