/*
 * Drives the widgets with simulated mouse input and checks what reaches the parameters, the
 * queues, the disk and the picture. Most tests place a widget in the fixture's panel, act through
 * its window, then read values and the gesture log, in which "(" marks the start of a parameter
 * gesture and ")" its end. Taking the log empties it, so each check covers what happened since the
 * one before. Work that finishes later is awaited with waitUntil(). The keyboard, image and advert
 * tests use the plain fixture and make their own windows, boxes or files.
 */
#include "dsp/WaveGenerator.h"
#include "effects_host/EffectsHost.h"
#include "effects_host/EffectsReferencer.h"
#include "online/DownloadLinks.h"
#include "support/LoopbackService.h"
#include "ui/UiFixtures.h"
#include "ui/widgets/AdBox.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/Goniometer.h"
#include "ui/widgets/ImageBox.h"
#include "ui/widgets/MidiLearnerUI.h"
#include "ui/widgets/QM_ComboBox.h"
#include "ui/widgets/QM_MidiKeyboardComponent.h"
#include "ui/widgets/TriggerButton.h"
#include "ui/widgets/WaveformComboBox.h"
#include "ui/widgets/WebLink.h"
#include "ui/widgets/XY.h"

namespace spinroll::test
{
namespace
{
// The window refers to the panel, so the panel is declared first and destroyed last.
class Widgets : public UiTest
{
protected:
    Panel panel;
    WindowRig window { panel };
};

// Counts the frames a graph is asked for and draws nothing.
struct CountingGraph : XY_Graph
{
    using XY_Graph::XY_Graph;
    void refreshGraph() override { ++numFrames; }

    int numFrames = 0;
};

// Writes a blank PNG of 7 by 5 pixels. The tests recognise it by its unusual width of 7. A failed
// assertion leaves only this helper, so the calling test carries on.
void writePicture (const juce::File& file)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 7, 5, true), png);
    ASSERT_TRUE (file.create().wasOk() && file.replaceWithData (png.getData(), png.getDataSize()));
}
} // namespace

TEST_F (Widgets, AButtonTogglesOrHoldsItsParameterInOneGesture)
{
    auto& power = param (PanelProcessor::power);
    auto& pad = param (PanelProcessor::pad);
    auto& toggle = panel.add<QM_Button> ({ 0, 0, 50, 30 }, &power);
    auto& momentary = panel.add<QM_Button> ({ 60, 0, 50, 30 }, &pad);
    int numClicks = 0;
    toggle.onClick = [&] { ++numClicks; };

    window.click (toggle);
    EXPECT_TRUE (power.isOn());
    window.click (toggle);
    EXPECT_FALSE (power.isOn());
    // Two clicks make two complete gestures, one for each change of value.
    EXPECT_EQ (gestures.take(), "()()");

    // The pad is momentary: it is on from press to release, and the gesture stays open for that
    // time. Taking the log in between shows the two halves separately.
    window.press (window.centreOf (momentary));
    EXPECT_TRUE (pad.isOn());
    EXPECT_EQ (gestures.take(), "(");
    window.release();
    EXPECT_FALSE (pad.isOn());
    EXPECT_EQ (gestures.take(), ")");

    // A right click belongs to the menu. It must leave the value, the click count and the gesture
    // log alone, and the pad remains the last touched parameter.
    window.rightClick (window.centreOf (toggle));
    EXPECT_TRUE (isMenuOpen());
    EXPECT_FALSE (power.isOn());
    EXPECT_EQ (numClicks, 2);
    EXPECT_EQ (shared->lastTouchedParam, &pad);
    EXPECT_EQ (gestures.take(), "");
}

// The value drops to 0 while the mouse is still down. The release then has nothing to change, yet
// it must close the gesture, or a host would believe the parameter was still being held.
TEST_F (Widgets, APadThatResetsItselfStillEndsItsGesture)
{
    auto& button = panel.add<QM_Button> ({ 50, 30 }, &param (PanelProcessor::pad));
    window.press (window.centreOf (button));
    param (PanelProcessor::pad).setParamValue (0.0f);
    window.release();

    EXPECT_EQ (gestures.take(), "()");
}

TEST_F (Widgets, AButtonDeletedWhileHeldLetsItsParameterGo)
{
    // Owned by the test and not by the panel, so that it can be deleted in the middle of a press.
    auto button = std::make_unique<QM_Button> (&param (PanelProcessor::pad));
    panel.addAndMakeVisible (*button);
    button->setSize (50, 30);
    window.press ({ 10.0f, 10.0f });
    // No release will reach the button after this, so its destructor has to switch the parameter
    // off and end the gesture.
    button.reset();

    EXPECT_FALSE (param (PanelProcessor::pad).isOn());
    EXPECT_EQ (gestures.take(), "()");
}

TEST_F (Widgets, OnlyATriggerButtonsLeftHalfPressesItsParameter)
{
    auto& button = panel.add<TriggerButton> ({ 100, 30 }, &param (PanelProcessor::power));
    int numClicks = 0;
    button.onClick = [&] { ++numClicks; };

    // The button is 100 pixels wide, so x = 75 is in the right half and x = 25 in the left. Both
    // clicks reach onClick, but only the second opens a gesture.
    window.click ({ 75.0f, 15.0f });
    EXPECT_FALSE (param (PanelProcessor::power).isOn());
    window.click ({ 25.0f, 15.0f });
    EXPECT_TRUE (param (PanelProcessor::power).isOn());
    EXPECT_EQ (numClicks, 2);
    EXPECT_EQ (gestures.take(), "()");
}

// Covers a button without a parameter, one whose parameter dies during a press, and a meter
// without a node. The reference picture is taken before they are added, so anything they draw
// shows up as a difference.
TEST_F (Widgets, ThoseWithNothingToShowDrawNothingAndIgnoreTheMouse)
{
    const auto blank = window.takePicture();
    auto doomed = std::make_unique<MidiParam> ("Doomed");
    auto& unbound = panel.add<QM_Button> ({ 0, 0, 50, 30 }, nullptr);
    auto& orphaned = panel.add<QM_Button> ({ 60, 0, 50, 30 }, doomed.get());
    auto& meter = panel.add<AudioLevelIndicator> ({ 120, 0, 30, 100 }, nullptr);

    window.press (window.centreOf (orphaned));
    // The parameter goes while its button is held, so the release arrives at a button whose
    // parameter no longer exists.
    doomed.reset();
    window.release();
    window.click (unbound);
    window.click (meter);

    EXPECT_TRUE (looksTheSame (window.takePicture(), blank));
    EXPECT_EQ (meter.getSlider(), nullptr);
}

TEST_F (Widgets, GraphsAndTheScopeSetTheirTwoParametersFromTheMouse)
{
    auto& x = param (PanelProcessor::depth);
    auto& y = param (PanelProcessor::ratio);
    auto& graph =
        panel.add<CountingGraph> ({ 0, 0, 200, 200 }, &processor, PanelProcessor::depth, PanelProcessor::ratio);
    panel.add<Goniometer> ({ 0, 200, 200, 200 }, nullptr, nullptr).linkXY (&x, &y);

    // In a graph of 200 by 200, x is 50 / 200 = 0.25. The y axis points up, so it is 1 - 50 / 200
    // = 0.75.
    window.click ({ 50.0f, 50.0f });
    EXPECT_FLOAT_EQ (x.getValue(), 0.25f);
    EXPECT_FLOAT_EQ (y.getValue(), 0.75f);

    // This starts in the scope, whose top edge is at 200. The end lies beyond its right edge, so x
    // is held at 1.0, and 180 pixels below its top, so y is 1 - 180 / 200 = 0.1.
    window.drag ({ 50.0f, 250.0f }, { 390.0f, 380.0f });
    EXPECT_FLOAT_EQ (x.getValue(), 1.0f);
    EXPECT_NEAR (y.getValue(), 0.1f, 1.0e-5f);
    // The pairs nest because both parameters are held together. The drag adds one group like the
    // click's, however many moves it contains.
    EXPECT_EQ (gestures.take(), "(())(())");

    // With y unlinked, clicking and painting must both manage without it, and only x makes a
    // gesture.
    graph.linkXY (&x, nullptr);
    window.click ({ 100.0f, 50.0f });
    window.takePicture();
    EXPECT_FLOAT_EQ (x.getValue(), 0.5f);
    EXPECT_EQ (gestures.take(), "()");
}

TEST_F (Widgets, AGraphAnimatesOnlyWhileItsProcessorIsEnabled)
{
    auto& graph = panel.add<CountingGraph> ({ 200, 200 }, &processor);
    // Frames arriving on their own prove that the animation was running, so that the zero below
    // means something.
    ASSERT_TRUE (waitUntil ([&] { return graph.numFrames > 2; }));

    processor.enabled.setParamValue (0.0f);
    // The count is cleared after the processor is disabled, so frames from before do not spoil the
    // check. Painting the window must not ask for a new one either.
    graph.numFrames = 0;
    window.takePicture();
    EXPECT_EQ (graph.numFrames, 0);
}

TEST_F (Widgets, TheScopeIsOpaqueAndDrawsAMonoSignalAsADiagonal)
{
    // The queues are reference counted. The test keeps its own pointers, so it can push samples
    // and see how many remain unread.
    const LockFreeQueue::Ptr left (new LockFreeQueue), right (new LockFreeQueue);
    auto& scope = panel.add<Goniometer> ({ 200, 200 }, left, right);
    const auto background = scope.findColour (Palette::backgroundDark);
    const auto standsOut = [&] (int x, int y)
    { return pictureOf (scope).getPixelAt (x, y).getBrightness() > background.getBrightness() + 0.1f; };
    // Pushes a ramp from 0 to 0.99, repeated every 100 samples. Both channels get the same value,
    // which makes the signal mono.
    const auto feed = [&] (int count)
    {
        for (int i = 0; i < count; ++i)
            for (const auto& queue : { left, right })
                queue->push (static_cast<float> (i % 100) / 100.0f);
    };

    // Nineteen samples are too few for a frame, so they must stay in the queue instead of being
    // thrown away.
    feed (19);
    scope.refreshGraph();
    EXPECT_EQ (left->getNumReady(), 19);

    feed (500);
    // The first point has x equal to y and so lies on the mono diagonal. The second is its mirror
    // image across the scope's middle row, where such a signal draws nothing.
    EXPECT_TRUE (standsOut (130, 130));
    EXPECT_FALSE (standsOut (130, 70));

    // The image starts out transparent, so an alpha of 255 in a corner far from the trace can only
    // come from the scope's own background.
    juce::Image alone (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (alone);
    scope.paintEntireComponent (g, true);
    EXPECT_EQ (alone.getPixelAt (10, 190).getAlpha(), 255);
}

TEST_F (Widgets, TheScopesChannelsStayInStepWhenAFrameFallsBetweenTheirTwoPushes)
{
    const LockFreeQueue::Ptr left (new LockFreeQueue), right (new LockFreeQueue);
    auto& scope = panel.add<Goniometer> ({ 200, 200 }, left, right);
    const auto push = [] (const LockFreeQueue::Ptr& queue, int count, auto valueAt)
    {
        for (int i = 0; i < count; ++i)
            queue->push (valueAt (i));
    };
    const auto silence = [] (int) { return 0.0f; };
    const auto ramp = [] (int i) { return static_cast<float> (i % 100) / 100.0f; };

    // The audio thread has pushed a block of silence to the left queue, and the frame begins before it pushes the
    // right one.
    push (left, 300, silence);
    push (right, 250, silence);
    // This frame sees 300 samples on the left and 250 on the right. The 50 pushed next bring the
    // two totals level again, but too late for it.
    scope.refreshGraph();
    push (right, 50, silence);

    // A mono block follows. The right queue's surplus goes, so the frame pairs samples of one moment.
    for (const auto& queue : { left, right })
        push (queue, 400, ramp);
    scope.refreshGraph();
    // Each channel has received 700 samples by now. Samples left in just one queue would put later
    // frames out of step.
    EXPECT_EQ (left->getNumReady(), 0);
    EXPECT_EQ (right->getNumReady(), 0);

    // Fifty samples out of step, half the ramp's pairs would lie 25 pixels off the diagonal.
    const auto picture = pictureOf (scope);
    const auto background = scope.findColour (Palette::backgroundDark);
    int offDiagonal = 0;
    // Counts bright pixels more than 10 away from the diagonal. That margin forgives the width of
    // the trace but is well below the 25 pixels that a slip would cause.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 200; ++y)
            if (std::abs (x - y) > 10 && picture.getPixelAt (x, y).getBrightness() > background.getBrightness() + 0.1f)
                ++offDiagonal;
    EXPECT_EQ (offDiagonal, 0);
}

TEST_F (Widgets, AMetersBarStandsAtTheStripsLevelAndItsFaderSetsTheVolume)
{
    TestHost host (processor);
    auto& meter = panel.add<AudioLevelIndicator> ({ 30, 172 }, &processor.inNode, "In");
    // The range spans 86 dB, and the height of 172 pixels is chosen to give a whole number of
    // pixels to each.
    EXPECT_EQ (meter.getRange(), juce::Range (-80.0f, 6.0f));

    // At two pixels to the decibel, -20 dB lies 52 pixels below the top.
    meter.setSliderVisible (false);
    host.render (Signal (48000, 0.1f));
    const auto picture = pictureOf (meter);
    // Rows 49 and 56 lie just above and just below the bar's expected top at 52, with a little
    // room for rounding.
    EXPECT_TRUE (picture.getPixelAt (7, 49).isTransparent());
    EXPECT_TRUE (picture.getPixelAt (7, 56).isOpaque());

    meter.setSliderVisible (true);
    // On the bar's scale this point is about -54 dB, so a result of 0 dB comes from the double
    // click's reset and not from where the mouse was.
    window.doubleClick ({ 15.0f, 120.0f });
    EXPECT_NEAR (processor.inNode.volume.getParamValue(), 0.0f, 0.01f);

    // At 10 pixels the meter is too narrow for a fader and hides it, although it was made visible
    // above.
    meter.setSize (10, 172);
    EXPECT_FALSE (meter.getSlider()->isVisible());
}

TEST_F (Widgets, ThePadPlaysItsOwnParametersUntilItIsLinked)
{
    auto& pad = panel.add<XY> ({ 200, 200 });
    window.press ({ 120.0f, 50.0f });
    EXPECT_FLOAT_EQ (pad.getXParam()->getValue(), 0.5f);
    EXPECT_FLOAT_EQ (pad.getYParam()->getValue(), 0.75f);
    // The touched state is read before the release, while the pad is still held.
    EXPECT_TRUE (pad.getTouched() == juce::var (1));
    window.release();

    pad.linkXY (&param (PanelProcessor::depth), nullptr);
    window.click ({ 70.0f, 50.0f });
    // Moving 50 pixels left of the first press takes x from a half to a quarter. getParamValue()
    // reports that in the parameter's own units, 25, while getValue() used above runs from 0 to 1.
    EXPECT_FLOAT_EQ (param (PanelProcessor::depth).getParamValue(), 25.0f);

    auto chain = std::make_unique<EffectsHost> (&processor);
    pad.setFXRef (new EffectsReferencer (chain.get()));
    EXPECT_EQ (pad.getYParam(), chain->getMidiParam (1));

    // The effects chain is deleted while the pad is still linked to it. The click must cope with
    // that, and clearing the reference brings back the pad's own "X" parameter.
    chain.reset();
    window.click ({ 70.0f, 50.0f });
    pad.setFXRef (nullptr);
    EXPECT_EQ (pad.getXParam()->getName(), "X");
}

TEST_F (Widgets, ChoiceBoxesReportOnlyARealChangeAndKeepItInAScene)
{
    auto& waves = panel.add<WaveformComboBox> ({ 100, 100 }, "wave");
    int numChanges = 0;
    waves.onChange = [&] { ++numChanges; };
    EXPECT_EQ (waves.getHeight(), 50);
    // The items arrive after construction, so choosing one has to wait for the full list.
    ASSERT_TRUE (waitUntil ([&] { return waves.getNumItems() == numWaveTypes; }));

    // Index 0 is already selected, -1 is no item, the first 3 is a real change and the second 3
    // repeats it. That makes one notification out of four calls.
    for (const auto index : { 0, -1, 3, 3 })
        waves.chooseItem (index);

    EXPECT_EQ (numChanges, 1);
    EXPECT_EQ (waves.getSelectedIndex(), 3);
    // Item IDs are one higher than indexes, because JUCE reserves ID 0 for no selection.
    EXPECT_EQ (waves.getItemId (5), 6);

    // The panel's name becomes part of the key under which the box is stored, without its space:
    // "My Panel" gives "QMcomboboxMyPanel". Renaming the panel between saving and loading would
    // lose the choice.
    panel.setName ("My Panel");
    auto& box = panel.add<QM_ComboBox> ({ 100, 20 }, "mode");
    box.addItemList ({ "a", "b", "c" }, 1);
    box.setSelectedItemIndex (2);
    juce::ValueTree scene ("scene");
    box.saveToScene (scene);
    // The selection is moved away first, so index 2 can only come back from the scene.
    box.setSelectedItemIndex (0);
    box.loadFromScene (scene);
    EXPECT_EQ (box.getSelectedItemIndex(), 2);
    EXPECT_TRUE (scene.getChildWithName ("QMcomboboxMyPanel").isValid());
}

TEST_F (Widgets, TheLearnPanelLearnsAndClears)
{
    auto& depth = param (PanelProcessor::depth);
    auto& learner = panel.add<MidiLearnerUI> ({ 300, 60 }, &depth);
    TestHost host (processor);

    // In a panel 60 pixels high, y = 15 falls in the upper half, which starts learning, and y = 45
    // in the lower half, which clears the mapping.
    window.click ({ 20.0f, 15.0f });
    EXPECT_EQ (learner.getStatusText(), "Learning");

    host.addMidi (juce::MidiMessage::controllerEvent (1, 7, 100));
    // The message is learned as blocks are rendered, so the host keeps rendering until the status
    // names controller 7, which MIDI defines as volume.
    ASSERT_TRUE (host.renderUntil ([&] { return learner.getStatusText().contains ("Volume"); }));

    window.click ({ 20.0f, 45.0f });
    EXPECT_EQ (learner.getStatusText(), "not mapped");
}

TEST_F (UiTest, TheKeyboardPlaysAndScrollsInEveryOrientation)
{
    using Orientation = QM_MidiKeyboardComponent::Orientation;

    for (const auto orientation :
         { Orientation::horizontal, Orientation::verticalFacingLeft, Orientation::verticalFacingRight })
    {
        // Turns a position along the row of keys and across their depth into window coordinates,
        // so one set of steps serves all three orientations. (16, 90) stays as it is horizontally,
        // becomes (10, 16) facing left and (90, 384) facing right.
        const auto at = [&] (float along, float across)
        {
            return orientation == Orientation::horizontal           ? juce::Point (along, across)
                   : orientation == Orientation::verticalFacingLeft ? juce::Point (100.0f - across, along)
                                                                    : juce::Point (across, 400.0f - along);
        };

        juce::MidiKeyboardState state;
        QM_MidiKeyboardComponent keyboard (state, orientation);
        WindowRig window (keyboard, orientation == Orientation::horizontal ? 400 : 100,
                          orientation == Orientation::horizontal ? 100 : 400);

        // Note 48 starts after the 12-pixel arrow, and the black key beside it 9 pixels further on.
        window.press (at (16.0f, 90.0f));
        EXPECT_TRUE (state.isNoteOn (1, 48));
        // Sliding onto the black key must let go of note 48 as well as start 49, or the first note
        // would hang.
        window.dragTo (at (26.0f, 35.0f), 1);
        EXPECT_FALSE (state.isNoteOn (1, 48));
        EXPECT_TRUE (state.isNoteOn (1, 49));
        window.release();
        EXPECT_FALSE (state.isNoteOn (1, 49));

        float velocity = 0.0f;
        // Velocity depends on how far across the key the point lies. A half at 35 fits a black key
        // 70 pixels long, seven tenths of the depth.
        keyboard.xyToNote (at (26.0f, 35.0f).toInt(), velocity);
        EXPECT_FLOAT_EQ (velocity, 0.5f);

        // Position 395 lies in the arrow at the far end, which moves up one octave, from 48 to 60.
        window.click (at (395.0f, 50.0f));
        EXPECT_EQ (keyboard.getLowestVisibleKey(), 60);
        // Starting at 50, between octaves, the other arrow goes to the next multiple of 12 below,
        // which is 48, and not a full twelve notes down to 38.
        keyboard.setLowestVisibleKey (50);
        window.click (at (5.0f, 50.0f));
        EXPECT_EQ (keyboard.getLowestVisibleKey(), 48);
    }
}

TEST_F (UiTest, AnImageBoxReadsItsCacheAndNothingOutsideIt)
{
    const juce::String address ("https://example.invalid/media/cover.png");
    const auto cached = getLocalFileForDownload (juce::URL (address));
    writePicture (cached);
    // A real, readable picture in a folder above the cached one. If an address did lead there, the
    // box would show it and the check would fail.
    const auto outside = cached.getParentDirectory().getParentDirectory().getSiblingFile ("secret.png");
    writePicture (outside);

    ImageBox box;
    box.setSize (50, 50);

    // Three spellings of a path out of the cache: plain dots, percent-encoded dots, and an
    // absolute path with encoded slashes.
    for (const auto& escape : { juce::String ("../secret.png"), juce::String ("%2e%2e/secret.png"),
                                outside.getFullPathName().replace ("/", "%2F") })
    {
        // The cached picture is loaded again before each attempt, so an empty box afterwards shows
        // that the address was refused and the old picture cleared.
        box.setImageURL (address);
        EXPECT_EQ (box.getImage().getWidth(), 7);
        box.setImageURL ("https://example.invalid/" + escape);
        EXPECT_FALSE (box.getImage().isValid()) << escape;
    }

    // The last attempt left the box empty, so the 7-pixel picture must come from this plain file
    // path. The text after it is no address and leaves the picture in place.
    box.setImageURL (outside.getFullPathName());
    box.setImageURL ("no address");
    EXPECT_EQ (box.getImage().getWidth(), 7);
}

TEST_F (UiTest, AnImageBoxFetchesAPictureOnceAndThenReadsItFromDisk)
{
    const auto served = homeFolder().getChildFile ("served.png");
    writePicture (served);
    LoopbackService service;
    service.serveFile ("media/cover.PNG", served);

    for (int visit = 0; visit < 2; ++visit)
    {
        // Each visit uses a new box, so the second cannot reuse a picture held in memory by the
        // first. With a single request in the service's log, it must have come from disk.
        ImageBox box;
        box.setImageURL (service.getUrl ("media/cover.PNG").toString (true));
        EXPECT_TRUE (waitUntil ([&] { return box.getImage().getWidth() == 7; }));
    }

    EXPECT_EQ (service.getRequests().size(), 1u);
}

TEST_F (UiTest, AnAdvertShowsOnlyLinksThatAreSafeToOpen)
{
    // None of these is a complete web address: two have other schemes, one has no scheme and one
    // is empty.
    for (const auto* unsafe : { "file:///etc/passwd", "ftp://example.com/a", "www.example.com", "" })
        EXPECT_FALSE (makeSafeWebLink (unsafe).has_value()) << unsafe;

    AdBox box (juce::ValueTree ("advert", { { "download_link", "javascript:a.com" },
                                            { "view_link", "https://example.com/$(a)`b`\"c\\?d=$e'" } }));
    box.setSize (400, 300);

    const auto links = findChildren<juce::HyperlinkButton> (box);
    // The script link gets no button, which leaves one for the view link. That one still starts at
    // half of the 400-pixel width, 30 pixels above the bottom.
    ASSERT_EQ (links.size(), 1u);
    EXPECT_EQ (links[0]->getPosition(), juce::Point (200, 270));
    // Characters with a meaning to a command shell are percent-encoded, such as $ as %24 and the
    // backquote as %60. The ? and = that give the address its structure remain.
    EXPECT_EQ (links[0]->getURL().toString (true), "https://example.com/%24(a)%60b%60%22c%5C?d=%24e%27");
}
} // namespace spinroll::test
