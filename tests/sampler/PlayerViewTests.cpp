/*
 * Shows the sampler's views in test windows, works them with clicks, drags and keys at fixed
 * pixels, and reads the result off the player behind them. The positions follow from the window
 * sizes and clip lengths, so changing either moves the expected values. Where an action takes
 * effect in the audio, the test renders a little or waits before it checks. The last test makes no
 * checks of its own: it brings players into different states and saves a picture of each view.
 */
#include "effects_host/EffectsHost.h"
#include "sampler/views/CueControl.h"
#include "sampler/views/PadsContainer.h"
#include "sampler/views/SamplePlayerUI.h"
#include "sampler/views/ttControlRowUI.h"
#include "turntable/Backdrop.h"

namespace spinroll::test
{
TEST (PlayerViews, TheViewerLoadsPlaysScrubsAndMovesCues)
{
    Instrument rig;
    // With a clip of 4 s across 400 pixels, one second is 100 pixels wide, and x divided by 400 is
    // the fraction of the clip.
    auto viewer = show<WaveformViewer> (&rig.player, 400, 100);
    auto& window = *viewer.window;

    viewer.view->filesDropped (
        { writeWav (homeFolder().getChildFile ("a.wav"), stereo (drumPattern (4.0))).getFullPathName() }, 0, 0);
    ASSERT_TRUE (waitUntil ([&] { return rig.player.hasSamples(); }));
    settle();

    window.press ({ 150.0f, 50.0f });
    rig.host.renderSilence (0.01);
    // Pixel 150 stands for 1.5 s. The tolerance of 480 samples covers the 10 ms rendered since the
    // press.
    EXPECT_NEAR (rig.player.getPlayPosition(), toSamples (1.5), 480.0);

    // Dragging with the button held scrubs to the pointer, here to 0.5 s. The position gets there
    // as audio is rendered, so the test renders until it is within 50 ms.
    window.dragTo ({ 50.0f, 50.0f });
    EXPECT_TRUE (
        rig.host.renderUntil ([&] { return std::abs (rig.player.getPlayPosition() - toSamples (0.5)) < 2400.0; }));
    window.release();
    // Scrubbing must not leave the player's own frequency changed.
    EXPECT_EQ (rig.player.valueOf (PlayerParam::freq), 1.0f);

    // Cue 2 stands at half the clip, which is pixel 200. Moved to pixel 240 it is at 240 / 400 =
    // 0.6, and it stays selected, so the delete key removes it.
    window.drag ({ 200.0f, 50.0f }, { 240.0f, 50.0f });
    EXPECT_NEAR (rig.player.getCuePoint (2), 0.6, 0.001);
    window.pressKey (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_EQ (rig.player.getCuePoint (2), SamplePlayer::unsetCue);

    // The upper right corner of the viewer unloads the clip.
    window.click ({ 390.0f, 10.0f });
    EXPECT_FALSE (rig.player.isLoaded());

    // A clip of 150 samples is shorter than the view is wide, so the waveform has less than one
    // sample for each pixel to draw.
    rig.player.loadAudio (stereo (Signal (150, 0.5f)));
    window.savePicture ("player-viewer-tiny-clip");
}

TEST (PlayerViews, TheNavigatorFollowsTheTrackAndChoosesTheWindow)
{
    Instrument rig;
    auto viewer = show<WaveformViewer> (&rig.player, 402, 200);
    auto& navigator = *findChild<WaveNavigator> (*viewer.view);
    // The navigator is shown for long tracks, so it is hidden while the player is empty.
    EXPECT_FALSE (navigator.isVisible());

    rig.load (rig.player, silence (60.1), "track.wav");
    EXPECT_TRUE (navigator.isVisible());
    EXPECT_EQ (navigator.getFile().getFileName(), "track.wav");

    // The drag goes to the right edge and 105 pixels down. It leaves a window of 0.3 of the track
    // that ends where the track does, as 0.7 + 0.3 = 1.
    viewer.window->drag ({ 200.0f, 160.0f }, { 400.0f, 265.0f });
    EXPECT_NEAR (navigator.getWindow().width, 0.3, 0.001);
    EXPECT_NEAR (navigator.getWindow().start, 0.7, 0.001);

    // The middle of the waveform is the middle of the chosen window, not of the track: 0.7 + 0.3 /
    // 2 = 0.85.
    viewer.window->click ({ 201.0f, 50.0f });
    rig.host.renderSilence (0.01);
    EXPECT_NEAR (rig.player.getPlayPosition() / rig.player.getClipLength(), 0.85, 0.001);
}

TEST (PlayerViews, PadsLaunchFromTheirCornerAndFocusFromAnywhere)
{
    Instrument rig;
    auto& third = rig.processor->getPlayer (2);
    rig.load (third, drumPattern (1.0));
    Shown pads (std::make_unique<PadsContainer> (rig.deck.getSamplers(), 1), 260, 50);
    // The container sets its own height for its pads, whatever height it was given.
    EXPECT_EQ (pads.view->getHeight(), 70);

    // A click away from the pad's launch corner moves the focus to its player without starting it.
    pads.window->click ({ 145.0f, 55.0f });
    rig.host.renderSilence (0.01);
    EXPECT_TRUE (third.isFocused());
    EXPECT_FALSE (third.isPlaying());

    pads.window->click ({ 115.0f, 25.0f });
    rig.host.renderSilence (0.01);
    EXPECT_TRUE (third.isPlaying());
    // The click includes letting go of the button, so launch must be off again while the clip
    // plays on.
    EXPECT_FALSE (third.param (PlayerParam::launch).isOn());
}

TEST (PlayerViews, TheCuePanelEditsCuesAndFollowsOnlyItsOwnInstrument)
{
    // The second instrument is there to show that a change of focus in one does not reach the
    // panel of the other.
    Instrument rig, other;
    rig.load (rig.player, drumPattern (2.0));
    auto panel = show<CueControl> (&rig.player, 400, 150);

    // Pixel 40 of 400 is 0.1 of the clip. The new cue goes into slot 4, the first one free after
    // the four that a loaded clip has.
    panel.window->click ({ 40.0f, 60.0f });
    panel.window->click (*findChild<juce::TextButton> (*panel.view, "+"));
    EXPECT_FLOAT_EQ (rig.player.getCuePoint (4), 0.1f);
    // Pixel 200 is at 0.5, where cue 2 stands, so the button removes that one.
    panel.window->click ({ 200.0f, 60.0f });
    panel.window->click (*findChild<juce::TextButton> (*panel.view, "-"));
    EXPECT_EQ (rig.player.getCuePoint (2), SamplePlayer::unsetCue);

    auto& foreign = other.processor->getPlayer (1);
    foreign.focus();
    // Waits until the other deck has taken the focus over, because a check made before that would
    // pass even if the panel followed it.
    ASSERT_TRUE (waitUntil ([&] { return other.deck.getFocusedSampler() == &foreign; }));
    EXPECT_EQ (panel.view->getSamplePlayer(), &rig.player);

    rig.processor->getPlayer (3).focus();
    EXPECT_TRUE (waitUntil ([&] { return panel.view->getSamplePlayer() == &rig.processor->getPlayer (3); }));
    EXPECT_EQ (findChildren<QM_Button> (*panel.view).size(), 16u);
}

TEST (PlayerViews, TheTransportAndTheLinkRowDriveThePlayer)
{
    Instrument rig;
    rig.load (rig.player, drumPattern (2.0));
    {
        auto panel = show<SamplePlayerUI> (rig.player);
        panel.window->click (*findChild<LaunchButton> (*panel.view));
        rig.host.renderSilence (0.01);
        EXPECT_TRUE (rig.player.isPlaying());
        panel.window->click (*findChild<StopButton> (*panel.view));
        EXPECT_TRUE (waitUntil ([&] { return ! rig.player.isPlaying(); }));

        using enum SamplePlayer::PlayMode;

        // From OneShot, the mode that a short clip starts in, three clicks lead once round and
        // back.
        for (const auto mode : { Gate, Loop, OneShot })
        {
            panel.window->click (*findChild<PlayModeToggle> (*panel.view));
            EXPECT_EQ (rig.player.getPlayMode(), mode);
        }
    }

    auto row = show<ttControlRowUI> (rig.player);
    // The rig's deck answers to the first button, so choosing the second leaves the player without
    // a linked deck.
    row.window->click (*findChild<juce::TextButton> (*row.view, "Toggle II"));
    EXPECT_EQ (rig.player.getLinkedTurntable(), nullptr);
    // The space at the end of the name tells this button from the one for the second deck.
    row.window->click (*findChild<juce::TextButton> (*row.view, "Toggle I "));
    EXPECT_EQ (rig.player.getLinkedTurntable(), &rig.deck);
}

TEST (PlayerScreens, EveryView)
{
    Instrument rig;
    useEditorColours();
    // At 61 s this clip is long enough for the viewer to show its navigator.
    auto& track = rig.processor->getPlayer (1);
    rig.load (rig.player, drumPattern (4.0), "Drums.wav");
    rig.load (track, drumPattern (61.0), "Long Mix.wav");
    rig.player.setPlayMode (SamplePlayer::PlayMode::Loop);
    rig.player.toggleOnOff();
    rig.renderToMeasure (0.5);
    // Players 0 to 3 now stand for a running loop, a long track, a recording and an empty slot.
    rig.processor->getPlayer (2).recordNewClip();

    // Audio runs in the background while the pictures are taken, so the views are drawn from
    // players that are live.
    AudioThread audio (rig.host, stereo (drumPattern (2.0)));
    show<WaveformViewer> (&rig.player, 500, 140).window->savePicture ("player-viewer");
    show<WaveformViewer> (&rig.player, 300, 24).window->savePicture ("player-viewer-compact");
    show<WaveformViewer> (&rig.processor->getPlayer (2), 500, 140).window->savePicture ("player-viewer-recording");
    show<WaveformViewer> (&rig.processor->getPlayer (3), 500, 140).window->savePicture ("player-viewer-empty");
    Shown (std::make_unique<PadsContainer> (rig.deck.getSamplers(), 1), 510, 120).window->savePicture ("player-pads");
    {
        auto viewer = show<WaveformViewer> (&track, 500, 200);
        viewer.window->drag ({ 150.0f, 160.0f }, { 150.0f, 280.0f });
        audio.waitForBlocks (50);
        viewer.window->savePicture ("player-navigator");
    }

    // "Tempo & Key" becomes "tempo-key" in the file's name. The ampersand has to be replaced
    // together with its spaces before single spaces are, or "tempo-&-key" would result.
    for (const auto* name : { "Transport", "Tempo & Key", "Cues", "Loop Roll", "Turntable" })
        Shown (rig.player.getEffectsHost()->createControlWithName (name))
            .window->savePicture ("player-"
                                  + juce::String (name).toLowerCase().replace (" & ", "-").replace (" ", "-"));
}
} // namespace spinroll::test
