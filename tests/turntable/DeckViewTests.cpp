/*
 * Drives the turntable's views with simulated mouse input and rendered audio, then checks what
 * reached the deck, the deck manager or the parameters, or what was painted. An Instrument
 * supplies the processor, its decks and the host that feeds them audio, while show puts a view in
 * a window that can be pressed, dragged and pictured. Results that depend on running audio or on
 * display frames are polled with waitUntil. Local objects are declared so that views, windows and
 * audio threads go before the rig they refer to. The last test writes pictures of the views.
 */
#include "effects_host/EffectsHost.h"
#include "turntable/Backdrop.h"
#include "turntable/VinylAdaptor.h"
#include "turntable/views/CrossfaderCurveGraph.h"
#include "turntable/views/LoopRoller.h"
#include "turntable/views/MidiControlUI.h"
#include "turntable/views/QV_VinylControlPanel.h"
#include "turntable/views/TT_LinearWaveDisplay.h"
#include "turntable/views/TurntableDebugView.h"
#include "ui/widgets/Screen.h"

namespace spinroll::test
{
TEST (DeckViews, DraggingTheWaveformOrThePlatterScratches)
{
    Instrument rig;
    AudioThread audio (rig.host);

    // Takes the window as an rvalue because it belongs to the temporary that show returns, which
    // lives until the end of the calling statement. Each view is therefore closed before the next
    // one opens on the same deck.
    const auto scratchBackwards = [&] (WindowRig&& window)
    {
        window.press ({ 390.0f, 30.0f });
        EXPECT_TRUE (rig.deck.isScratching());
        EXPECT_TRUE (rig.deck.isFocused());
        // Holding still has to stop the deck first, so that the negative speed below can only come
        // from the drag. A failed ASSERT leaves just this lambda, and the other view is still
        // tried.
        ASSERT_TRUE (waitUntil ([&] { return std::abs (rig.deck.getLastSpeed()) < 0.01f; }));

        auto x = 390.0f;
        // Each poll drags 5 pixels further left, as a single movement would not keep the speed
        // negative for long. Starting near the right edge leaves 390 / 5 = 78 steps before x
        // reaches 0. On the platter the row at y = 30 is above the centre, so moving left turns it
        // anticlockwise.
        EXPECT_TRUE (waitUntil (
            [&]
            {
                window.dragTo ({ x -= 5.0f, 30.0f }, 1);
                return rig.deck.getLastSpeed() < -0.2f;
            }));

        window.release();
        EXPECT_TRUE (waitUntil ([&] { return rig.deck.getLastSpeed() > 0.99f; }));
    };

    scratchBackwards (*show<TT_LinearWaveDisplay> (rig.deck, 400, 200).window);
    scratchBackwards (*show<TT_DiscUI> (&rig.deck, 400, 400).window);
}

TEST (DeckViews, OpeningALoopRollLeavesHowItsSourcesPlayAnswersAPress)
{
    Instrument rig;
    auto& player = *rig.processor->getDeckManager().getSamplers()[0];
    // Both rollers stay open during the checks, since it is opening one that might change the
    // press mode of its source.
    const auto playerRoller = show<LoopRoller> (player, 395, 120);
    const auto deckRoller = show<LoopRoller> (rig.deck, 395, 120);

    EXPECT_EQ (player.param (PlayerParam::play).getPressMode(), MidiParam::PressMode::momentary);
    EXPECT_EQ (rig.deck.param (DeckParam::play).getPressMode(), MidiParam::PressMode::toggle);
}

TEST (DeckViews, TheWaveformGlowsFullyAtItsCentreLineInTheColourOfItsLastLevel)
{
    Instrument rig;
    useEditorColours();
    rig.host.render (stereo (constant (0.5f, 3.0)));
    auto shown = show<TT_LinearWaveDisplay> (rig.deck, 700, 200);
    const auto picture = shown.window->takePicture();

    // The live input has no future, so the last level, at the right, is 0: the glow has a brightness of 0.5, just
    // above the centre line and mirrored just below it.
    for (const int y : { 97, 102 })
        EXPECT_NEAR (picture.getPixelAt (250, y).getBrightness(), 0.5f, 0.03f) << y;
}

TEST (DeckViews, TheLoopSelectorRollsWhileHeldAndCopesWithNoRoom)
{
    Instrument rig;
    auto roller = show<LoopRoller> (rig.deck, 395, 120);
    auto& window = *roller.window;

    window.press ({ 145.0f, 50.0f });
    settle();
    EXPECT_EQ (rig.deck.getSliceLength(), 24000.0);
    // Still held, the pointer moves 60 pixels left and the length falls to a quarter, 24000 / 4 =
    // 6000, without a new press.
    window.dragTo ({ 85.0f, 50.0f });
    settle();
    EXPECT_EQ (rig.deck.getSliceLength(), 6000.0);
    window.release();
    settle();
    EXPECT_EQ (rig.deck.getSliceLength(), 0.0);

    // Narrower than before, the row no longer shows everything at once and the click at x = 20
    // lands on an arrow. The parameter is read here, as it keeps the chosen length after the
    // button is up, while getSliceLength falls to 0 on release.
    roller.view->setSize (125, 120);
    window.click ({ 77.0f, 50.0f });
    window.click ({ 20.0f, 50.0f });
    EXPECT_EQ (rig.deck.valueOf (DeckParam::sliceLength), 1.0f / 32.0f) << "the arrow moves the row by one";

    roller.view->setSize (85, 120);
    // With even less width, a short drag must leave the value from the previous step alone.
    window.drag ({ 20.0f, 50.0f }, { 25.0f, 50.0f });
    EXPECT_EQ (rig.deck.valueOf (DeckParam::sliceLength), 1.0f / 32.0f);
}

TEST (DeckViews, TheCurveGraphSetsTheCrossfadersShape)
{
    Instrument rig;
    auto& manager = rig.processor->getDeckManager();
    // The view and its window are temporaries that are gone after this statement, so the checks
    // read what the manager has kept.
    show<CrossfaderCurveGraph> (manager, 300, 200).window->drag ({ 10.0f, 10.0f }, { 110.0f, 160.0f });
    EXPECT_FLOAT_EQ (manager.getCrossfaderShape().curve, 3.0f);
    EXPECT_FLOAT_EQ (manager.getCrossfaderShape().offset, 0.2f);
}

TEST (DeckViews, TheCurveGraphMarksTheCrossfadersHostSideValueWhateverItsModulation)
{
    Instrument rig;
    auto& crossfade = rig.processor->param (SpinrollProcessor::crossfade);
    auto shown = show<CrossfaderCurveGraph> (rig.processor->getDeckManager(), 200, 40);
    const auto picture = [&]
    {
        shown.view->repaint(); // as its poll does once it sees the change
        return shown.view->createComponentSnapshot (shown.view->getLocalBounds());
    };

    // Where the marker's glow changes the middle row most, against a picture with the marker at the far end. The
    // glow's colour comes from the palette, so either sign counts; the reference's own glow is left out.
    const auto markedColumn = [&] (float hostValue)
    {
        // A value of 1 puts the marker at the right edge, or at column 0 when inverted, far from
        // where the measured one is expected.
        crossfade.setValue (1.0f);
        const auto reference = picture();
        const auto referenceColumn = crossfade.isInverted() ? 0 : reference.getWidth();
        crossfade.setValue (hostValue);
        const auto marked = picture();
        // Stays at -1 if no column changes, which no expected column can match.
        auto mostChanged = -1;
        auto largestChange = 0.0f;

        for (int x = 0; x < marked.getWidth(); ++x)
        {
            const auto change =
                std::abs (marked.getPixelAt (x, 20).getBrightness() - reference.getPixelAt (x, 20).getBrightness());

            // Skips a quarter of the width around the reference marker, whose disappearance is a
            // change as well. At 200 wide that leaves columns below 150, or above 50 when
            // inverted. The strict comparison keeps the leftmost of equal changes.
            if (std::abs (x - referenceColumn) > marked.getWidth() / 4 && change > largestChange)
                std::tie (mostChanged, largestChange) = std::tuple (x, change);
        }

        return mostChanged;
    };

    const auto unmodulated = markedColumn (0.25f);
    // 0.25 of the 200 pixel width is column 50.
    EXPECT_NEAR (unmodulated, 50, 2);

    crossfade.getParam()->addToModSum (0.3f);
    crossfade.getParam()->commitVisualModulation (0);
    ASSERT_GT (crossfade.getVisualModValue(), 0.2f);
    // Compared without tolerance: the marker has to land in the very column found before the
    // modulation was added.
    EXPECT_EQ (markedColumn (0.25f), unmodulated);

    // The reference marker now stands at column 0 and the measured one at 200 - 50 = 150.
    crossfade.setInverted (true);
    EXPECT_NEAR (markedColumn (0.25f), 150, 2) << "inverted, the marker is mirrored";
}

namespace
{
/** The curve graph, counting the paints that cover all of it. */
struct WatchedCurveGraph : CrossfaderCurveGraph
{
    using CrossfaderCurveGraph::CrossfaderCurveGraph;

    // A paint clipped to part of the graph is not counted, so the number reflects redraws of the
    // whole view.
    void paint (juce::Graphics& g) override
    {
        numWholePaints += g.getClipBounds().contains (getLocalBounds()) ? 1 : 0;
        CrossfaderCurveGraph::paint (g);
    }

    int numWholePaints = 0;
};
} // namespace

TEST (DeckViews, TheCurveGraphRedrawsWhateverMovedWhatItShowsAndOnlyThen)
{
    Instrument rig;
    auto& manager = rig.processor->getDeckManager();
    auto& crossfade = rig.processor->param (SpinrollProcessor::crossfade);
    auto shown = show<WatchedCurveGraph> (manager, 145, 40);
    auto& graph = *shown.view;
    // Waits for the first paint, so that the counts below start from a graph that is already on
    // screen.
    ASSERT_TRUE (waitUntil ([&] { return graph.numWholePaints > 0; }));

    int numFrames = 0;
    // Declared after the counter it increments and the graph it is attached to, so it is detached
    // before either goes away.
    const juce::VBlankAttachment frames (&graph, [&] { ++numFrames; });
    // Returns how many whole paints happen while at least count display frames pass. Waiting for
    // frames rather than time matters when 0 is expected: without frames, a count of 0 would say
    // nothing.
    const auto paintsOverFrames = [&] (int count)
    {
        const auto paintsBefore = graph.numWholePaints, framesBefore = numFrames;
        EXPECT_TRUE (waitUntil ([&] { return numFrames - framesBefore >= count; }));
        return graph.numWholePaints - paintsBefore;
    };

    // The result is dropped on purpose, as these frames absorb paints left over from opening the
    // window.
    paintsOverFrames (6);
    EXPECT_EQ (paintsOverFrames (6), 0) << "at rest";

    // The marker stands at the host-side value, so the crossfader's modulation changes nothing that it draws.
    crossfade.getParam()->addToModSum (0.3f);
    crossfade.getParam()->commitVisualModulation (0);
    EXPECT_EQ (paintsOverFrames (6), 0) << "a modulator";

    // The host sends no change message, and a bypassed frame disables its view.
    const std::pair<const char*, std::function<void()>> changes[] {
        { "the host's crossfade", [&] { crossfade.setValue (0.1f); } },
        { "the host's curve", [&] { manager.getCrossfadeCurve().setValue (0.2f); } },
        { "the host's offset", [&] { manager.getCrossfadeOffset().setValue (0.4f); } },
        { "the host, with the view disabled",
          [&]
          {
              // Nothing enables the graph again, so this change has to remain the last in the
              // list.
              graph.setEnabled (false);
              crossfade.setValue (0.9f);
          } },
    };

    for (const auto& [route, change] : changes)
    {
        SCOPED_TRACE (route);
        const auto before = graph.numWholePaints;
        change();
        EXPECT_TRUE (waitUntil ([&] { return graph.numWholePaints > before; }));
        // One late paint is tolerated, but a graph that went on redrawing after the change would
        // exceed it.
        EXPECT_LE (paintsOverFrames (6), 1);
    }
}

TEST (DeckViews, APlayingDeckRepaintsItsWaveformForTheSliceOnlyWhileTheSlicerShowsIt)
{
    for (const bool givesTimeSignature : { true, false })
    {
        SCOPED_TRACE (givesTimeSignature);
        Instrument rig (defaultRate, 480, givesTimeSignature);
        // The host's transport stands still while the deck itself plays, so movement comes from
        // the deck alone.
        rig.host.getPlayHead().isPlaying = false;
        Instrument::set (rig.deck, DeckParam::play, 1.0f);
        auto shown = show<TT_LinearWaveDisplay> (rig.deck, 700, 200);
        // Starts ahead of the real clock and grows by 1 with each call, so each update is given a
        // later time than the one before.
        auto time = SyncRepaintProxy::now() + 1000.0;

        const auto repaintsAfterABlock = [&]
        {
            rig.host.renderSilence (0.02);
            return shown.view->vb_update (time += 1.0);
        };

        // The first update may still owe a repaint from opening the view, so its answer is
        // ignored.
        repaintsAfterABlock();
        const auto positionBefore = rig.deck.getSlicePosition();
        EXPECT_FALSE (repaintsAfterABlock());
        EXPECT_FALSE (repaintsAfterABlock());
        // Shows that the two refusals to repaint came while the deck was moving, not because
        // nothing happened.
        EXPECT_NE (rig.deck.getSlicePosition(), positionBefore) << "the deck stood still";

        Instrument::set (rig.deck, DeckParam::sliceTrigger, 1.0f);
        ASSERT_GT (rig.deck.getSliceLength(), 0.0);
        // The update right after the trigger is ignored too; the next one must still ask for a
        // repaint, because the window keeps moving.
        repaintsAfterABlock();
        EXPECT_TRUE (repaintsAfterABlock()) << "the slicer's window moves";
    }
}

TEST (DeckViews, OpeningAPanelAtAnySizeChangesNoParameter)
{
    Instrument rig;
    const auto before = rig.save();

    for (auto* chain : { rig.deck.getEffectsHost(), rig.player.getEffectsHost() })
    {
        const auto names = chain->getListOfControls();
        // An index one past the last name must give no control rather than fail.
        EXPECT_EQ (chain->createCustomControl (names.size()), nullptr);
        EXPECT_EQ (chain->buildUIArray().size(), (chain == rig.deck.getEffectsHost() ? 2 : 3) + chain->getNumSlots());

        // The rack adds slots to its chain.
        for (int index = 0; index < names.size(); ++index)
        {
            const auto panel = names[index] != "Effects Rack" ? chain->createCustomControl (index) : nullptr;

            // Tries nine sizes, from 0 by 0 and 14 by 7 up to 112 by 56. Taking a snapshot makes
            // the panel paint at each size that has any area.
            for (int side = 0; side < 60 && panel != nullptr; side += 7)
            {
                panel->setSize (2 * side, side);
                panel->createComponentSnapshot (panel->getLocalBounds());
            }
        }
    }

    MidiControlUI midiPanel (rig.deck);
    QV_VinylControlPanel vinylPanel (*rig.processor);
    // Lets work posted by the panels run first, so that a delayed parameter change would also show
    // up in the saved state.
    settle();
    EXPECT_TRUE (rig.save() == before);
    EXPECT_EQ (rig.deck.getMidiAdaptor().getJogMode(), TurntableMidiAdaptor::tickJog);
}

TEST (DeckViews, TheSetUpWindowsSetTheAdaptorsAndCloseWithTheProcessor)
{
    // Held by pointer so that the processor can be destroyed in the middle of the test, while a
    // window is still open.
    auto rig = std::make_unique<Instrument>();
    {
        auto midi = show<MidiControlUI> (rig->deck);
        midi.window->click (*findChild<juce::TextButton> (*midi.view, "Position"));
        EXPECT_EQ (rig->deck.getMidiAdaptor().getJogMode(), TurntableMidiAdaptor::positionJog);
        midi.window->click (*findChild<juce::TextButton> (*midi.view, "Advanced"));
        EXPECT_EQ (midi.view->getHeight(), 450);

        auto vinyl = show<QV_VinylControlPanel> (*rig->processor);
        // The synchronous notification runs the box's listeners before setText returns, so the
        // adaptor's type can be read at once.
        findChild<juce::ComboBox> (*vinyl.view, "Vinyl Type")->setText ("Serato", juce::sendNotificationSync);
        EXPECT_EQ (rig->deck.getVinylAdaptor().getType(), TimecodeReader::serato);

        // Outside a host the pairs are the audio device's, and here there is none.
        EXPECT_EQ (findChild<juce::ComboBox> (*vinyl.view, "Vinyl Channels")->getNumItems(), 0);
    }

    auto panel = std::make_unique<QV_VinylControlPanel> (*rig->processor);
    // Becomes null when the panel is deleted, which lets the test observe its lifetime after
    // ownership has moved to the screen.
    const juce::Component::SafePointer<juce::Component> open (panel.get());
    Screen::show (std::move (panel), "Vinyl Control", rig->processor.get());
    // Without this check, a panel destroyed as soon as it was shown would also satisfy the last
    // expectation.
    ASSERT_NE (open, nullptr);
    rig.reset();
    EXPECT_EQ (open, nullptr);
}

// Makes no expectations of its own: it brings the deck into a busy state and saves a picture of
// each view.
TEST (DeckScreens, EveryView)
{
    Instrument rig;
    useEditorColours();
    const auto drums = drumPattern (6.0);
    const auto timecode = carrier (-900.0, 6.0);
    // Four channels: the drums twice as a stereo pair, then the two timecode channels.
    const auto input = toBuffer ({ drums, drums, timecode[0], timecode[1] });
    rig.processor->setVinylControl (0, TimecodeReader::serato);
    rig.host.render (input);
    // The speed is set before scratching starts, so the scratch runs at -4 from its first block.
    rig.deck.setMouseScratch (-4.0f);
    rig.deck.setMouseScratching (true);
    rig.host.render (slice (drums, 0.0, 1.0));
    rig.deck.setMouseScratching (false);

    // Started only after the rendering by hand, so that two threads do not render through the host
    // at once. It keeps the views supplied with input while they are pictured.
    AudioThread audio (rig.host, input);
    audio.waitForBlocks (20);
    show<TT_LinearWaveDisplay> (rig.deck, 700, 200).window->savePicture ("deck-waveform");
    show<CrossfaderCurveGraph> (rig.processor->getDeckManager(), 290, 80).window->savePicture ("deck-crossfader-curve");
    show<TurntableDebugView> (&rig.deck).window->savePicture ("deck-debug");

    const auto saveAdvanced = [] (auto&& shown, const char* name)
    {
        shown.window->click (*findChild<juce::TextButton> (*shown.view, "Advanced"));
        // The click changes the view's size, so the backdrop is fitted to it before the picture is
        // taken.
        shown.backdrop.setSize (shown.view->getWidth(), shown.view->getHeight());
        shown.window->savePicture (name);
    };

    saveAdvanced (show<QV_VinylControlPanel> (*rig.processor), "deck-vinyl-setup");
    saveAdvanced (show<MidiControlUI> (rig.deck), "deck-midi-setup");

    auto& chain = *rig.deck.getEffectsHost();

    // The name also makes the file name: "Loop Roll" is saved as "deck-loop-roll".
    for (const auto* name : { "Deck Control", "Loop Roll", "Scratching", "Slicer" })
        Shown (chain.createControlWithName (name))
            .window->savePicture ("deck-" + juce::String (name).toLowerCase().replace (" ", "-"));
}
} // namespace spinroll::test
