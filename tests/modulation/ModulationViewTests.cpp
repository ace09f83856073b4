/*
 * Drives the modulation editors with a simulated mouse and keyboard, then checks the modulators
 * behind them. The fixture keeps a gain effect in a processor and has an audio thread play through
 * it, so edits meet running audio. A test usually fills the effect with chosen modulators, opens
 * an editor on it in a window and clicks or drags at pixel positions, which depend on the window
 * size set in that test. Some results arrive through the message queue or the audio thread, so a
 * test delivers messages or waits before it reads them.
 */
#include "dsp/WaveGenerator.h"
#include "effects_host/ChainFixture.h"
#include "modulation/MetaMod.h"
#include "modulation/views/ADSRModUI.h"
#include "modulation/views/ADSR_ControlUI.h"
#include "modulation/views/AutoModLayout.h"
#include "modulation/views/BlankModUI.h"
#include "modulation/views/CurveModUI.h"
#include "modulation/views/EnvFollModUI.h"
#include "modulation/views/MidiModUI.h"
#include "modulation/views/ModContainer.h"
#include "modulation/views/ModMixer.h"
#include "modulation/views/ModToolbar.h"
#include "modulation/views/SeqModUI.h"
#include "modulation/views/WaveGenModUI.h"
#include "ui/UiFixtures.h"
#include "ui/frame/FramePanels.h"
#include "ui/widgets/Screen.h"

namespace spinroll::test
{
namespace
{
using Tile = ModRow::ModContainer;
using Keys = juce::ModifierKeys;

/** The gain effect in a slot, with audio running through it. */
class ModViews : public UiTest
{
protected:
    ~ModViews() override { dismissMenusAndAlerts(); }

    // Gives 0.3 s of tone and then 0.3 s of silence, because the resize to 0.6 s appends zeros.
    static juce::AudioBuffer<float> bursts()
    {
        auto signal = sine (440.0, 0.3, defaultRate, 0.9f);
        signal.resize (static_cast<size_t> (toSamples (0.6)));
        return stereo (signal);
    }

    // Empties the effect and adds the kinds in order, so a modulator's index is its place in the
    // list. Lists with a MIDI modulator put it last, where the plus button also keeps it.
    void setKinds (std::initializer_list<ModType> kinds)
    {
        effect.setNumMods (0);

        for (const auto kind : kinds)
            effect.addMod (kind);
    }

    // The cast is to a reference, so a wrong kind throws std::bad_cast here instead of handing
    // back a null.
    template <typename Kind>
    Kind& mod (int index = 0)
    {
        return dynamic_cast<Kind&> (*effect.getMod (index));
    }

    float depth (int index) { return effect.param (0).getParam()->getModScalar (index); }

    /** Moves in first, because a tile shows its buttons only under the mouse. */
    static void clickButton (WindowRig& window, juce::Component& parent, const juce::String& name)
    {
        // Goes to a point one pixel below the parent's top edge. For a parent 100 high centred at
        // y 50 that is 1 + 50 - 50 = 1.
        window.moveTo (window.centreOf (parent).withY (1.0f + window.centreOf (parent).y
                                                       - 0.5f * static_cast<float> (parent.getHeight())));
        const auto* button = findChild<juce::Button> (parent, name);
        // A failed ASSERT leaves just this helper; the test that called it carries on.
        ASSERT_TRUE (button != nullptr && button->isShowing()) << name;
        window.click (*button);
        deliverMessages();
    }

    static void waitForTiles()
    {
        // A tile's animation may not begin until messages are handled. Without this the wait could
        // find nothing moving yet and end too early.
        deliverMessages();
        EXPECT_TRUE (waitUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
    }

    // Built in this order and destroyed in reverse: the effect lives in the processor, the host
    // renders the processor and the audio thread uses the host. The thread stays last so that it
    // ends first.
    ChainProcessor master;
    InternalPlugin& effect = master.loadGain (-12.0f);
    TestHost host { master };
    AudioThread audio { host, bursts() };
};

using ModulationScreens = ModViews;
} // namespace

TEST_F (ModViews, AModulatorIsAddedPickedEditedLinkedAndRemovedWithTheMouse)
{
    Panel panel (700, 240);
    auto& row = panel.add<ModRow> ({ 0, 0, 700, 135 }, &effect);
    auto& knob = panel.add<QM_Slider> ({ 20, 150, 70, 80 }, &effect.param (0));
    WindowRig window (panel);
    waitForTiles();

    window.click (*findChild<juce::Button> (row, "+"));
    waitForTiles();
    ASSERT_EQ (findChildren<Tile> (row).size(), 2u);

    auto& tile = *findChildren<Tile> (row)[1];
    clickButton (window, tile, "meta");
    ASSERT_EQ (effect.getMod (1)->getType(), ModType::meta);
    EXPECT_TRUE (findChild<juce::Button> (tile, "IO")->getToggleState());

    const auto metaKnob = window.centreOf (*findChild<QM_Slider> (tile));
    window.drag (metaKnob, metaKnob.translated (0.0f, 45.0f));
    EXPECT_NEAR (mod<MetaMod> (1).getMetaParam().getParamValue(), -30.0f, 1.0f);

    window.moveTo ({ 5.0f, 230.0f });
    master.shared->setFocusedMod (nullptr);
    deliverMessages();
    clickButton (window, tile, "link");
    // With shift held, a click switches the depth between 1 and 0 and link mode stays on for the
    // next click. The plain click sets the depth to 1 and ends the mode.
    window.click (knob, Keys::shiftModifier);
    EXPECT_EQ (depth (1), 1.0f);
    window.click (knob, Keys::shiftModifier);
    EXPECT_EQ (depth (1), 0.0f);
    window.click (knob);
    EXPECT_EQ (depth (1), 1.0f);
    EXPECT_FALSE (shared->modAssigning);
    // A meta value of -30 at full depth takes about 0.3 off the gain's travel. With a range of
    // -100 to 24 dB and 0 dB in the middle, -12 dB sits near 0.33, so about 0.03 is left, near -58
    // dB.
    EXPECT_TRUE (waitUntil ([&] { return effect.valueOf (0) < -40.0f; }));

    clickButton (window, tile, "IO");
    EXPECT_TRUE (waitUntil ([&] { return effect.valueOf (0) > -12.1f; }));
    clickButton (window, tile, "clearButton");
    EXPECT_EQ (effect.getMod (1)->getType(), ModType::none);
    // The first press emptied the modulator but kept its tile. Pressing again on an empty one
    // removes both.
    clickButton (window, tile, "clearButton");
    EXPECT_EQ (effect.getNumMods(), 1);
    EXPECT_EQ (findChildren<Tile> (row).size(), 1u);
    EXPECT_TRUE (audio.wasAlwaysFinite());
}

TEST_F (ModViews, LinkModeEndsWithItsTileItsModulatorOrItsFocus)
{
    // Each ending gets the owning pointer by reference, so that the first can delete the row. The
    // loop builds a new modulator and row each time, as the ending before may have used them up.
    const std::function<void (std::unique_ptr<ModRow>&)> endings[] {
        [] (auto& row) { row.reset(); },
        [this] (auto&) { effect.setMod (0, ModType::adsr); },
        [this] (auto&) { shared->setFocusedMod (nullptr); },
    };

    for (const auto& ending : endings)
    {
        setKinds ({ ModType::meta });
        auto row = std::make_unique<ModRow> (&effect);
        deliverMessages();
        findChild<juce::Button> (*row, "link")->setToggleState (true, juce::sendNotificationSync);
        ASSERT_TRUE (shared->modAssigning);

        ending (row);
        deliverMessages();
        EXPECT_FALSE (shared->modAssigning);
    }
}

TEST_F (ModViews, TheMixerSetsDepthsAndClosesWhenTheFocusLeaves)
{
    setKinds ({ ModType::meta, ModType::lfo, ModType::adsr });

    {
        ModMixer mixer (&effect, 0);
        EXPECT_EQ (mixer.getLocalBounds(), juce::Rectangle (100, 150));

        Panel panel;
        panel.addAndMakeVisible (mixer);
        WindowRig window (panel);
        // Sliders follow the order of the modulators, so the second sets depth 1. The drag of 200
        // pixels is longer than the mixer is high, and the depth stops at -1.
        const auto centre = window.centreOf (*findChildren<ModSlider> (mixer)[1]);
        window.drag (centre, centre.translated (0.0f, 200.0f));
        EXPECT_EQ (depth (1), -1.0f);
    }

    Panel elsewhere;
    elsewhere.setWantsKeyboardFocus (true);
    const WindowRig window (elsewhere);

    // The icon round comes second, because its click also opens the screen that is checked after
    // the loop.
    for (const auto closesByIcon : { false, true })
    {
        FloatingWindows::showTemporary (createModMixer (effect, 0), { 600, 100 }, effect);
        // The mixer closes on losing the focus, so it must first have it. Passing true also counts
        // focus held by a child.
        ASSERT_TRUE (waitUntil ([] { return findWindow<ModMixer>()->hasKeyboardFocus (true); }));

        if (closesByIcon)
            findChild<juce::Button> (*findWindow<ModMixer>(), "mod 2")->triggerClick();
        else
            elsewhere.grabKeyboardFocus();

        EXPECT_TRUE (waitUntil ([] { return findWindow<ModMixer>() == nullptr; }));
    }

    ASSERT_NE (findWindow<Screen>(), nullptr);
    EXPECT_EQ (findChild<AutoModLayout> (*findWindow<Screen>())->getModIndex(), 1);
}

TEST_F (ModViews, TheLayoutPagesToItsLastModulatorAndCopesWithNone)
{
    setKinds ({ ModType::meta, ModType::meta, ModType::meta, ModType::meta, ModType::meta });
    AutoModLayout layout (&effect, 0);
    WindowRig window (layout);

    EXPECT_FALSE (findChild<juce::Button> (layout, "+")->isVisible());
    window.click (*findChild<juce::Button> (layout, ">"));
    EXPECT_TRUE (findChild<juce::Button> (layout, "+")->isVisible());

    const auto tabCentre = window.centreOf (*findChildren<AutoModLayout::ModSelector> (layout).back());
    window.click (tabCentre);
    EXPECT_EQ (layout.getModIndex(), 4);

    const auto sliderCentre = window.centreOf (*findChild<ModSlider> (layout));
    window.drag (sliderCentre, sliderCentre.withY (0.0f));
    EXPECT_EQ (depth (4), 1.0f);

    // Left of the tab's centre, a click switches the modulator off. Right of it, the first click
    // clears the kind and the second removes the emptied modulator, taking the count from 5 to 4.
    for (const auto offset : { -30.0f, 30.0f, 30.0f })
    {
        window.click (tabCentre.translated (offset, 0.0f));
        deliverMessages();
    }

    EXPECT_EQ (effect.getNumMods(), 4) << "switched off, cleared, removed";

    effect.setNumMods (0);
    deliverMessages();
    window.takePicture();
    window.click (*findChild<juce::Button> (layout, "+"));
    EXPECT_EQ (effect.getNumMods(), 1);
}

TEST_F (ModViews, PlusShowsTheModulatorJustAddedAheadOfTheMidiModulator)
{
    setKinds ({ ModType::meta, ModType::midi });

    {
        AutoModLayout layout (&effect, 0);
        WindowRig window (layout);
        window.click (*findChild<juce::Button> (layout, "+"));
        deliverMessages();
        ASSERT_EQ (effect.getNumMods(), 3);
        EXPECT_EQ (effect.getMod (1)->getType(), ModType::none);
        EXPECT_EQ (layout.getModIndex(), 1);
    }

    ModToolbar toolbar (&effect);
    WindowRig window (toolbar, 1260, 70);
    window.click (*findChild<juce::Button> (toolbar, "+"));
    deliverMessages();
    ASSERT_EQ (effect.getNumMods(), 4);
    const auto selectors = findChildren<ModToolbar::ModSelector> (toolbar);
    ASSERT_EQ (selectors.size(), 4u);

    // The new modulator is at index 2, just ahead of the MIDI one. Comparing every selector checks
    // both that this one is picked and that the other three are not.
    for (auto* selector : selectors)
        EXPECT_EQ (selector->getToggleState(), selector->getMod() == effect.getMod (2).get());
}

TEST_F (ModViews, AfterPagingTheLayoutKeepsItsFirstModulatorHiddenUntilBackIsPressed)
{
    setKinds ({ ModType::meta, ModType::meta, ModType::meta, ModType::meta, ModType::meta, ModType::meta });
    AutoModLayout layout (&effect, 0);
    WindowRig window (layout);
    window.click (*findChild<juce::Button> (layout, ">"));
    ASSERT_FALSE (findChildren<AutoModLayout::ModSelector> (layout).front()->isVisible());

    // Two modulators would fit on one page, yet the layout stays paged on by one, so just the
    // second selector is in view.
    effect.setNumMods (2);
    deliverMessages();
    // Called by hand, because the window keeps its size and nothing else here asks for a new
    // layout.
    layout.resized();
    const auto selectors = findChildren<AutoModLayout::ModSelector> (layout);
    ASSERT_EQ (selectors.size(), 2u);
    EXPECT_FALSE (selectors[0]->isVisible());
    EXPECT_TRUE (selectors[1]->isVisible());
    EXPECT_TRUE (findChild<juce::Button> (layout, "<")->isVisible());

    window.click (*findChild<juce::Button> (layout, "<"));
    EXPECT_TRUE (findChildren<AutoModLayout::ModSelector> (layout)[0]->isVisible());
}

TEST_F (ModViews, StepsAreDrawnUpToTheRightEdge)
{
    setKinds ({ ModType::sequencer });
    SeqModUI editor (&mod<SeqMod>());
    WindowRig window (editor, 320, 200);

    // The stroke starts at x 250, about 0.78 of the width, and ends 80 pixels past the right edge
    // and 20 above the top. The last step, at 15/16, still gets the full value, while the first,
    // left of the stroke, stays at 0.
    window.drag ({ 250.0f, 0.0f }, { 400.0f, -20.0f });
    EXPECT_EQ (mod<SeqMod>().getAutoVal (15.0f / 16.0f), 1.0f);
    EXPECT_EQ (mod<SeqMod>().getAutoVal (13.0f / 16.0f), 1.0f);
    EXPECT_EQ (mod<SeqMod>().getAutoVal (0.0f), 0.0f);
}

TEST_F (ModViews, CurveNodesAreAddedMovedBentAndRemoved)
{
    setKinds ({ ModType::curve });
    auto& curve = mod<CurveMod>().getCurve();
    CurveEditor editor (&curve);
    WindowRig window (editor, 200, 100);

    // Pixels map to the curve as x / 200 and 1 - y / 100, so (50, 20) becomes a node at 0.25 with
    // the value 0.8.
    window.doubleClick ({ 50.0f, 20.0f });
    EXPECT_NEAR (curve.getValueAt (0.25f, false), 0.8f, 0.001f);
    // Two pixels off the node is still near enough to grab it. The drag ends above the editor, so
    // the value is held at 1.
    window.drag ({ 52.0f, 22.0f }, { 100.0f, -50.0f });
    EXPECT_NEAR (curve.getValueAt (0.5f, false), 1.0f, 0.001f);
    // This point is on the line between the nodes at (0, 0) and (0.5, 1). Dragging a line bends it
    // instead of adding a node, and here its middle rises from 0.5 to 0.75.
    window.drag ({ 50.0f, 50.0f }, { 50.0f, 0.0f });
    EXPECT_NEAR (curve.getValueAt (0.25f, false), 0.75f, 0.001f);

    window.doubleClick ({ 104.0f, 4.0f });
    EXPECT_EQ (curve.getNodes().size(), 2u);

    for (const WindowRig::Point node : { WindowRig::Point (2.0f, 98.0f), WindowRig::Point (198.0f, 2.0f) })
    {
        window.click (node);
        EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::deleteKey)));
    }

    EXPECT_TRUE (curve.getNodes().empty());
    // The effect's own curve is now empty, and both the audio thread and the painting have to cope
    // with that.
    audio.waitForBlocks (2);
    window.takePicture();
}

TEST_F (ModViews, EnvelopeGraphAndMetersAreDragged)
{
    setKinds ({ ModType::adsr, ModType::envelopeFollower });

    {
        ADSRModUI editor (&mod<ADSRMod>());
        WindowRig window (editor, 300, 200);
        window.drag ({ 35.0f, 20.0f }, { 35.0f, 90.0f });
        EXPECT_EQ (mod<ADSRMod>().getAttackSlopeParam().getParamValue(), 100.0f);
        window.drag ({ 10.0f, 150.0f }, { 10.0f, 111.0f });
        EXPECT_NEAR (toDecibels (mod<ADSRMod>().getTriggerLevel()), -30.0, 1.0);
    }

    EnvFollModUI editor (&mod<EnvFollMod> (1));
    WindowRig window (editor, 300, 200);
    // The low edge is dragged to the top of the meter but stops at -1, one below the high edge, so
    // the window keeps some width.
    window.drag ({ 15.0f, 175.0f }, { 15.0f, 0.0f });
    EXPECT_EQ (mod<EnvFollMod> (1).getWindowLow(), -1.0f);
    EXPECT_EQ (mod<EnvFollMod> (1).getWindowHigh(), 0.0f);
}

TEST_F (ModViews, TheWaveGraphAndItsGeneratorAgreeOnTheShape)
{
    setKinds ({ ModType::lfo });
    auto& generator = *mod<WaveGenMod>().getWaveGenerator();
    generator.setWaveType (WaveType::risingSaw);
    WaveGeneratorGraph graph (mod<WaveGenMod>().getWaveGenerator());
    EXPECT_EQ (graph.getSelector().getSelectedIndex(), static_cast<int> (WaveType::risingSaw));

    graph.setSize (200, 100);
    ASSERT_TRUE (waitUntil ([&] { return graph.getSelector().getNumItems() > 0; }));
    graph.getSelector().chooseItem (static_cast<int> (WaveType::square));
    EXPECT_EQ (generator.getWaveType(), WaveType::square);
    // In this direction the graph picks up the change later, hence the wait. A choice in the
    // selector reaches the generator at once.
    generator.setWaveType (WaveType::triangle);
    EXPECT_TRUE (
        waitUntil ([&] { return graph.getSelector().getSelectedIndex() == static_cast<int> (WaveType::triangle); }));
}

TEST_F (ModViews, TheRecorderTurnsAGestureIntoASequencerAndClearsIt)
{
    ModToolbar toolbar (&effect);
    WindowRig window (toolbar, 600, 60);
    window.click (*findChild<juce::Button> (toolbar, "Rec"));

    // No kind was picked by hand: with Rec on, touching the gain is what turns modulator 0 into a
    // sequencer. The gesture is held open until that has happened.
    effect.param (0).startGesture();
    ASSERT_TRUE (waitUntil ([&] { return effect.getMod (0)->getType() == ModType::sequencer; }));
    effect.param (0).endGesture();

    window.click (*findChild<juce::Button> (toolbar, "Rec"));
    window.click (*findChild<juce::Button> (toolbar, "X"));
    EXPECT_EQ (effect.getMod (0)->getType(), ModType::none);
}

TEST_F (ModViews, EveryEditorCopesWithAnySize)
{
    setKinds ({ ModType::none, ModType::lfo, ModType::envelopeFollower, ModType::adsr, ModType::sequencer,
                ModType::meta, ModType::curve, ModType::midi });

    for (int i = 0; i < effect.getNumMods(); ++i)
    {
        const auto editor = effect.getMod (i)->getEditor();

        // The first pair gives the list its type, and the braces after it are converted to that.
        for (const auto& [width, height] : { std::pair (0, 0), { 1, 1 }, { 7, 300 }, { 300, 7 }, { 30, 30 } })
        {
            editor->setSize (width, height);
            EXPECT_EQ (pictureOf (*editor).getWidth(), width);
        }
    }
}

// The alias gives this test a suite name of its own on the same fixture, so it can be run by
// filter without the mouse tests.
TEST_F (ModulationScreens, RackLayoutMixerAndToolbar)
{
    setKinds ({ ModType::lfo, ModType::envelopeFollower, ModType::adsr, ModType::sequencer, ModType::curve,
                ModType::meta, ModType::none, ModType::midi });
    mod<CurveMod> (4).getCurve().addNode (0.3f, 0.9f);
    mod<CurveMod> (4).getRateParam().setParamValue (1500.0f);
    mod<MetaMod> (5).getMetaParam().setParamValue (60.0f);
    effect.param (0).getParam()->setModScalar (0, 0.4f);

    for (int step = 0; step < 16; ++step)
        mod<SeqMod> (3).setAutomationData (static_cast<float> (step) / 16.0f,
                                           static_cast<float> (std::sin (step * step)));

    // Declared before the panel, so it outlives the MidiModUI that holds a pointer to it.
    AutoMod::List midiMods;
    midiMods.add (new MidiMod (MidiMod::MidiType::velocity, &midiMods));

    Panel panel (1260, 720);
    panel.add<ModRow> ({ 0, 0, 1260, 135 }, &effect);
    auto& folded = panel.add<ModRow> ({ 0, 140, 1260, 135 }, &effect);
    panel.add<ModToolbar> ({ 0, 280, 1260, 70 }, &effect);
    panel.add<AutoModLayout> ({ 0, 355, 430, 180 }, &effect, 0);
    panel.add<AutoModLayout> ({ 435, 355, 430, 180 }, &effect, 0).showMod (2);
    panel.add<ModMixer> ({ 870, 355, 250, 150 }, &effect, 0);
    panel.add<AutoModLayout> ({ 0, 540, 430, 180 }, &effect, 0).showMod (1);
    panel.add<AutoModLayout> ({ 435, 540, 430, 180 }, &effect, 0).showMod (3);
    panel.add<ADSR_ControlUI> ({ 870, 540, 190, 180 }, &mod<ADSRMod> (2));
    panel.add<MidiModUI> ({ 1065, 540, 190, 180 }, &midiMods);

    WindowRig window (panel);
    deliverMessages();

    for (size_t i = 0; i < 5; ++i)
        findChild<juce::Button> (*findChildren<Tile> (folded)[i], "pin")
            ->setToggleState (false, juce::sendNotificationSync);

    waitForTiles();
    // The pointer rests on the top row so that a tile's buttons show in the picture, and the 100
    // blocks give the displays some signal.
    window.moveTo ({ 130.0f, 60.0f });
    audio.waitForBlocks (100);
    window.savePicture ("modulation");
}
} // namespace spinroll::test
