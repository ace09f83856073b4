/*
 * Drives the real editor in a window with simulated or server-side mouse input while a test host
 * renders audio, then checks the instrument's state, the views' bounds, their repaints and their
 * pixels. The tests build the rig first, then the editor, then any window on it, so that
 * destruction runs the other way and no view outlives its instrument. Changes that arrive through
 * the message loop or the audio thread are polled for with waitUntil, while direct results are
 * checked at once. Local helpers count mouse events and frames, offer frames by hand, and compare
 * pictures painted with and without the deck taking the glow.
 */
#include "core/MySharedData.h"
#include "core/SettingsLock.h"
#include "plugin/InstrumentRig.h"
#include "plugin/SnapshotPad.h"
#include "support/WindowEvents.h"
#include "ui/frame/AP_Editor.h"
#include "ui/widgets/PresetsComboBox.h"
#include "ui/widgets/Screen.h"

namespace spinroll::test
{
namespace
{
using Editor = std::unique_ptr<juce::AudioProcessorEditor>;

/** A beat, so that the waveforms have something to show. */
Signal drumLoop()
{
    // Two seconds of a steady tone, which the loop below shapes into hits.
    auto loop = sine (220.0, 2.0, defaultRate, 0.8f);

    // A hit starts every 12000 samples at full level, as the exponent is 0 there. The first of
    // each four decays more slowly: by its last sample it is down to exp (-11999 / 5000), about
    // 0.09, where the others reach exp (-11999 / 1800), about 0.001.
    for (size_t i = 0; i < loop.size(); ++i)
        loop[i] *= std::exp (-(float) (i % 12000) / (i % 48000 < 12000 ? 5000.0f : 1800.0f));

    return loop;
}

/** Counts the presses and releases that reach a view or its children, and the frames that pass. */
class PressWatch : private juce::MouseListener
{
public:
    // The second argument asks for the events of nested children too, without which a press on a
    // button inside the view would go uncounted. The view must outlive this object, which takes
    // itself off again in its destructor.
    explicit PressWatch (juce::Component& viewToWatch) : view (viewToWatch) { view.addMouseListener (this, true); }
    ~PressWatch() override { view.removeMouseListener (this); }

    int getNumEvents() const noexcept { return numEvents; }
    int getNumFrames() const noexcept { return numFrames; }

private:
    void mouseDown (const juce::MouseEvent&) override { ++numEvents; }
    void mouseUp (const juce::MouseEvent&) override { ++numEvents; }

    juce::Component& view;
    int numEvents = 0, numFrames = 0;
    // Declared last because it is built from the view and its callback writes numFrames; being
    // destroyed first, it stops before either goes.
    juce::VBlankAttachment frames { &view, [this] { ++numFrames; } };
};

/** Offers a frame to every animated view that is on show, on a clock of its own that runs ahead of the vertical
   blank's, and gives the names of those that asked to be repainted. */
class FrameOffer
{
public:
    explicit FrameOffer (const juce::Component& editor)
    {
        // The list is settled here: a view that is shown later gets no frames, and the editor must
        // outlive the raw pointers kept. The cast picks out the views that take frames, whatever
        // component class they derive from.
        for (auto* child : findChildren<juce::Component> (editor))
            if (auto* view = dynamic_cast<SyncRepaintProxy*> (child); view != nullptr && child->isShowing())
                views.emplace_back (child, view);
    }

    std::vector<std::string> offer()
    {
        std::vector<std::string> repainted;
        time += 1.0;

        // Reports a view under its dynamic type, so two views of one class give the same name
        // twice.
        for (auto [component, view] : views)
            if (view->vb_update (time))
                repainted.push_back (typeid (*component).name());

        return repainted;
    }

    size_t getNumViews() const noexcept { return views.size(); }

private:
    std::vector<std::pair<juce::Component*, SyncRepaintProxy*>> views;
    // The lead over now() keeps the times offered here later than those of real frames, as long as
    // a test takes less than that lead; each offer then adds 1 more.
    double time = SyncRepaintProxy::now() + 1000.0;
};

bool contains (const std::vector<std::string>& names, const std::type_info& type)
{
    // Names are compared as strings, since offer() returns text rather than type_info objects.
    return std::ranges::find (names, std::string (type.name())) != names.end();
}

/** The largest difference of a colour's level between two pictures, away from a rim of an area. */
int largestDifferenceBesides (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> rimmed, int rimWidth)
{
    int largest = 0;

    // Skips just the band between the area and the area reduced by the rim. With an area of 100 by
    // 50 and a rim of 5, the inner 90 by 40 is compared and so is everything outside the area.
    // Both pictures must have the same size, as the loops go by the first one's.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! rimmed.contains (x, y) || rimmed.reduced (rimWidth).contains (x, y))
            {
                const auto one = a.getPixelAt (x, y), other = b.getPixelAt (x, y);
                largest = std::max ({ largest, std::abs (one.getRed() - other.getRed()),
                                      std::abs (one.getGreen() - other.getGreen()),
                                      std::abs (one.getBlue() - other.getBlue()) });
            }

    return largest;
}

int numPixelsIn (const juce::RectangleList<int>& list)
{
    // An empty list gives 0. Rectangles that overlapped would have their shared pixels counted
    // twice.
    int pixels = 0;

    for (const auto& area : list)
        pixels += area.getWidth() * area.getHeight();

    return pixels;
}
} // namespace

TEST (MainEditorScreens, TheMouseScratchesTakesASnapshotAndCuts)
{
    InstrumentRig rig;
    auto& instrument = *rig.instrument;

    // Eight seconds of input go through before the window opens, so that there is a past to show
    // and to take a snapshot from.
    for (int bar = 0; bar < 4; ++bar)
        rig.host.render (drumLoop());

    AudioThread audio (rig.host, stereo (drumLoop()));
    const Editor editor (instrument.createEditor());
    WindowRig window (*editor);
    audio.waitForBlocks (20);
    window.savePicture ("main-editor-empty");

    const auto platter = window.centreOf (*findChild<TT_LinearWaveDisplay> (*editor));
    window.press (platter);

    EXPECT_TRUE (waitUntil (
        [&, hand = platter]() mutable
        {
            // The lambda moves its own copy of the starting point, so the pointer goes on to 15,
            // 30, 45 pixels left of the centre with successive polls. The drag has to continue
            // while the test waits, because a hand that stops no longer gives the deck a speed.
            window.dragTo (hand -= { 15.0f, 0.0f }, 1);
            return instrument.getDeck().getLastSpeed() < -0.1f;
        }));

    window.release();
    EXPECT_FALSE (instrument.getDeck().isScratching());

    // Pads are found in the order of their players, so index 1 is the pad of getPlayer (1).
    auto& pad = *findChildren<SpinrollEditor::Snapshot> (*editor)[1];
    window.click (*findChild<QM_Button> (pad));
    ASSERT_TRUE (waitUntil ([&] { return instrument.getPlayer (1).isPlaying(); }));
    EXPECT_EQ (instrument.getFocusedSampler(), &instrument.getPlayer (1));

    // The fader is grabbed 8 pixels below the middle of its curve and pulled 40 to the left, which
    // must take the crossfade below 0.4.
    const auto fader = window.centreOf (*findChild<CrossfaderCurveGraph> (*editor)).translated (0.0f, 8.0f);
    window.drag (fader, fader.translated (-40.0f, 0.0f));
    EXPECT_LT (instrument.valueOf (SpinrollProcessor::crossfade), 0.4f);

    audio.waitForBlocks (100);
    window.savePicture ("main-editor");

    // The pad's second button is its cross; the first, clicked above, takes the snapshot.
    window.click (*findChildren<QM_Button> (pad)[1]);
    EXPECT_TRUE (waitUntil ([&] { return ! instrument.getPlayer (1).isLoaded(); }));
}

TEST (MainEditor, APadEmptiedWithItsCrossDropsTheCrossAtOnceAndShowsItForItsNextClip)
{
    InstrumentRig rig;
    auto& instrument = *rig.instrument;

    // Loads go to the players in order, so these four fill players 0 to 3 and leave the last one
    // empty.
    for (const auto hertz : { 200.0, 300.0, 400.0, 500.0 })
        rig.loadTone (hertz, 1.0);

    const Editor editor (instrument.createEditor());
    WindowRig window (*editor);
    const auto pads = findChildren<SpinrollEditor::Snapshot> (*editor);
    const auto crossOf = [&] (int index) -> QM_Button& { return *findChildren<QM_Button> (*pads[(size_t) index])[1]; };
    // A button with empty bounds can still count as showing, so both conditions are needed to say
    // that the cross can be seen.
    const auto showsCross = [&] (int index)
    { return crossOf (index).isShowing() && ! crossOf (index).getBounds().isEmpty(); };

    // No audio runs during this loop, so the cross has to go without a block being rendered. Pad 0
    // is left alone as the control.
    for (const int index : { 1, 2, 3 })
    {
        SCOPED_TRACE (index);
        ASSERT_TRUE (showsCross (index));
        window.click (crossOf (index));
        ASSERT_TRUE (waitUntil ([&] { return ! instrument.getPlayer (index).isLoaded(); }));
        EXPECT_TRUE (waitUntil ([&] { return ! showsCross (index); }));
        EXPECT_TRUE (showsCross (0)) << "a pad that keeps its clip keeps its cross";
    }

    // A snapshot needs the host to render, so the audio starts here, after the part that has to
    // work without it.
    AudioThread audio (rig.host);
    window.click (*findChildren<QM_Button> (*pads[2])[0]);
    ASSERT_TRUE (waitUntil ([&] { return instrument.getPlayer (2).isLoaded(); }));
    EXPECT_TRUE (waitUntil ([&] { return showsCross (2); })) << "a snapshot's take";
}

TEST (MainEditor, LaysItselfOutAndLeavesThePresetBoxFreeOfTheToolbar)
{
    InstrumentRig rig;
    const Editor editor (rig.instrument->createEditor());
    using Bounds = juce::Rectangle<int>;

    // Bounds are relative to a view's parent, so a change to the parent's place alone would not
    // show up here. The numbers hold for the size at which the editor first opens.
    EXPECT_EQ (findChildren<WaveformViewer> (*editor).back()->getBounds(), Bounds (0, 188, 350, 92));
    EXPECT_EQ (findChild<CrossfaderCurveGraph> (*editor)->getBounds(), Bounds (521, 106, 145, 40));
    EXPECT_EQ (findChildren<SpinrollEditor::Snapshot> (*editor)[4]->getBounds(), Bounds (560, 154, 60, 30));
    EXPECT_LE (findChild<MidiLevelIndicator> (*editor)->getRight(), findChild<PresetsComboBox> (*editor)->getX());

    const auto& layout = dynamic_cast<AP_Editor&> (*editor).getLayout();

    // Compares the layout's direct children pairwise, leaving out hidden ones. Views that merely
    // share an edge don't intersect: one that ends at x = 10 may stand beside one that starts at
    // 10.
    for (auto* a : layout.getChildren())
        for (auto* b : layout.getChildren())
            EXPECT_FALSE (a != b && a->isVisible() && b->isVisible() && a->getBounds().intersects (b->getBounds()))
                << a->getName() << " " << a->getBounds().toString() << " and " << b->getName() << " "
                << b->getBounds().toString();
}

TEST (MainEditor, OpensAndClosesWhileAudioRunsAndChangesNothing)
{
    InstrumentRig rig;
    auto& instrument = *rig.instrument;
    instrument.param (SpinrollProcessor::crossfade).setValue (0.8f);
    AudioThread audio (rig.host);

    // The window and the editor go at the end of each round while the audio thread keeps
    // rendering, so opening and closing are both exercised against a running callback.
    for (int round = 0; round < 6; ++round)
    {
        const Editor editor (instrument.createEditor());
        WindowRig window (*editor);
        audio.waitForBlocks (3);
        window.takePicture();
    }

    // The crossfade was set away from its starting value beforehand, so an editor that wrote a
    // control's default back on opening would be noticed.
    EXPECT_FLOAT_EQ (instrument.valueOf (SpinrollProcessor::crossfade), 0.8f);
    EXPECT_EQ (instrument.getDeck().valueOf (DeckParam::playSpeed), 0.0f);
    EXPECT_NEAR (audio.getLatestPeak(), 0.5, 0.01);
}

TEST (MainEditor, OpensWhileItsSettingsAreHeldUpAndTakesThemOnceTheyArrive)
{
    // Taken before the instrument is created, so its settings can't be read until the reset below.
    // The width is written while the lock is held, and is there when the reading goes ahead.
    std::optional<ScopedSettingsLock> settingsAreHeldUp (std::in_place);
    const auto instrument = SpinrollProcessor::create();
    juce::SharedResourcePointer<MySharedData> shared;
    shared->getSettingsFor (instrument->getName()).setProperty ("width", 1100, nullptr);

    {
        const Editor editor (instrument->createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_FALSE (instrument->areSettingsLoaded());

        // The editor is already open at this point, so it has to take the stored width later, from
        // the message loop, rather than in its constructor.
        settingsAreHeldUp.reset();
        ASSERT_TRUE (waitUntil ([&] { return instrument->areSettingsLoaded(); }));
        EXPECT_TRUE (waitUntil ([&] { return editor->getWidth() == 1100; }));
        // The new width must reach the shared settings by the time the editor has closed, at the
        // end of this scope.
        editor->setSize (1000, 100);
    }

    // Held while the shared settings are read.
    const ScopedSettingsLock lock;
    EXPECT_EQ ((int) shared->getSettingsFor (instrument->getName())["width"], 1000);
}

TEST (MainEditor, TheSetUpWindowsOpenFromTheToolbarAndGoWithTheInstrument)
{
    for (const auto& [button, title] : { std::pair { "Vinyl", "Vinyl Control" }, { "Midi", "Midi Control" } })
    {
        // The set-up window may stand inside a Screen or as a window of its own, so the search
        // takes the Screen first if there is one. It runs anew on each call, because a pointer
        // kept from before would dangle once the instrument has gone.
        const auto findSetUp = []
        {
            auto* screen = findWindow<Screen>();
            return screen != nullptr ? findChild<SettingsWindow> (*screen) : findWindow<SettingsWindow>();
        };

        {
            InstrumentRig rig;
            const Editor editor (rig.instrument->createEditor());
            WindowRig window (*editor);
            window.click (*findChild<juce::TextButton> (*editor, button));
            ASSERT_NE (findSetUp(), nullptr);
            EXPECT_EQ (findSetUp()->getWindowTitle(), title);
        }

        // Outside the scope, with the editor and the instrument destroyed, no set-up window may be
        // left.
        EXPECT_EQ (findSetUp(), nullptr);
    }
}

TEST (MainEditor, ActsOnEveryPressWithinAFrameWhileAPadPlaysAndThePointerStaysStill)
{
    InstrumentRig rig;
    auto& instrument = *rig.instrument;
    rig.host.render (drumLoop());

    AudioThread audio (rig.host, stereo (drumLoop()));
    const Editor editor (instrument.createEditor());
    WindowRig window (*editor);
    window.click (*findChild<QM_Button> (*findChildren<SpinrollEditor::Snapshot> (*editor)[1]));
    ASSERT_TRUE (waitUntil ([&] { return instrument.getPlayer (1).isPlaying(); }));

    // Presses come from the display server here, not from the test window's own simulated events,
    // because the test is about how they travel through the event queue.
    ServerPointer pointer;
    ASSERT_TRUE (pointer.isAvailable());
    PressWatch watch (*editor);
    const auto buttons = findChildren<QM_Button> (*editor);
    auto& firstCue = instrument.getDeck().param (DeckParam::firstCue);
    // The cue button is found by the parameter it is bound to, so its place among the buttons
    // doesn't matter. One must exist, as the result is dereferenced at once.
    auto& cue =
        **std::find_if (buttons.begin(), buttons.end(), [&] (auto* b) { return b->getMidiParam() == &firstCue; });
    // The pointer moves once, before the loop. Later movement would bring new events that wake the
    // message loop and hide a late press.
    pointer.moveTo (cue.getScreenBounds().getCentre());

    // Every query that waits for a reply on JUCE's connection, as views make while they paint, reads the press that
    // came before it into Xlib's queue, where the message loop does not look unless something new arrives.
    const auto readIntoTheQueue = [] { juce::Desktop::getMousePosition(); };
    // Twelve presses with their releases make 24 events. The wait below gives up when a third
    // frame has passed.
    constexpr int numPresses = 12, framesAllowed = 2;
    int numActedInTime = 0;

    for (int press = 0; press < numPresses; ++press)
    {
        for (const bool down : { true, false })
        {
            const auto eventsBefore = watch.getNumEvents();
            down ? pointer.pressLeft() : pointer.releaseLeft();
            readIntoTheQueue();

            // Frames are counted from after the query, so time spent in it isn't held against the
            // view.
            const auto framesBefore = watch.getNumFrames();
            const auto acted = [&] { return watch.getNumEvents() > eventsBefore; };
            // This wait succeeds on either outcome, the event or too many frames, so the line
            // after it asks again which one it was.
            EXPECT_TRUE (waitUntil ([&] { return acted() || watch.getNumFrames() - framesBefore > framesAllowed; }));
            numActedInTime += acted() ? 1 : 0;

            // One that is late is let through, so that the next starts on its own.
            if (! acted())
                wakeEventReaderOf (editor->getPeer()->getNativeHandle());

            // Without this the late event could be counted as the next one's, and the following
            // round would start from a wrong count.
            ASSERT_TRUE (waitUntil (acted, 5.0));
        }
    }

    EXPECT_EQ (numActedInTime, 2 * numPresses);
    EXPECT_TRUE (instrument.getPlayer (1).isPlaying());
}

TEST (MainEditor, AtRestNoAnimatedViewRepaintsAndAPlayingPadMovesThoseThatShowIt)
{
    InstrumentRig rig;
    auto& instrument = *rig.instrument;
    rig.host.render (drumLoop());

    const Editor editor (instrument.createEditor());
    WindowRig window (*editor);
    FrameOffer frames (*editor);
    ASSERT_GE (frames.getNumViews(), 8u);

    // The first offer clears whatever opening the window left to paint, so its result is dropped.
    // The two after it must bring nothing.
    frames.offer();
    EXPECT_TRUE (frames.offer().empty());
    EXPECT_TRUE (frames.offer().empty());

    // The audio starts after the check at rest, since running meters would ask for repaints.
    AudioThread audio (rig.host, stereo (drumLoop()));
    window.click (*findChild<QM_Button> (*findChildren<SpinrollEditor::Snapshot> (*editor)[1]));
    ASSERT_TRUE (waitUntil ([&] { return instrument.getPlayer (1).isPlaying(); }));

    // The pad's clip scrolls through the deck's waveform and the player's, and its sound through the meters.
    for (const auto* type : { &typeid (TT_LinearWaveDisplay), &typeid (WaveformViewer), &typeid (AudioLevelIndicator) })
    {
        SCOPED_TRACE (type->name());
        // Each poll offers another frame, so a view passes as soon as one of them finds it
        // changed.
        EXPECT_TRUE (waitUntil ([&] { return contains (frames.offer(), *type); }, 5.0));
    }

    // Leaving the pad for the deck moves its focus ring.
    window.click (window.centreOf (*findChild<TT_LinearWaveDisplay> (*editor)));
    // A single offer straight after the click has to catch the change of focus.
    EXPECT_TRUE (contains (frames.offer(), typeid (SpinrollEditor::Snapshot)));
}

namespace
{
/** The main editor with a beat on its deck, to paint as it is and as the deck leaves both overlays to be drawn over
    it, as they were drawn before it took any: a hovering drag's border goes under the shine. */
struct GlowComparison
{
    struct Paint
    {
        juce::Image taken, drawnOver;
        juce::RectangleList<int> takenArea, takenWhileHovered;
    };

    // Runs once the members below exist, so the beat is rendered with the editor already open.
    GlowComparison() { rig.host.render (drumLoop()); }

    Paint paint()
    {
        // A drag with no source component, enough to put the deck into its hovering state.
        const juce::DragAndDropTarget::SourceDetails track { "track", nullptr, {} };
        Paint result;
        result.taken = editor->createComponentSnapshot (editor->getLocalBounds());
        // getLastTaken() tells of the latest paint, so it is read right after each snapshot,
        // before the next one replaces it.
        result.takenArea = editor->getGlow().getLastTaken();
        deck.itemDragEnter (track);
        result.drawnOver = editor->createComponentSnapshot (editor->getLocalBounds());
        result.takenWhileHovered = editor->getGlow().getLastTaken();
        // Ends the hover, so that paint() can be called again and starts from the plain state.
        deck.itemDragExit (track);
        return result;
    }

    // In the editor's coordinates, like the snapshots and the taken area, so that they can be
    // compared directly.
    juce::Rectangle<int> getDeckArea() const { return editor->getLocalArea (&deck, deck.getLocalBounds()); }

    InstrumentRig rig;
    // The order of these members matters: the editor is made from the rig's instrument and the
    // deck is found in the editor, and they are destroyed the other way round.
    const std::unique_ptr<AP_Editor> editor { dynamic_cast<AP_Editor*> (rig.instrument->createEditor()) };
    TT_LinearWaveDisplay& deck = *findChild<TT_LinearWaveDisplay> (*editor);
};
} // namespace

TEST (MainEditor, TheDeckTakesTheGlowIntoItsPictureWhereNothingLiesOverItAndLooksTheSame)
{
    GlowComparison comparison;
    const auto deckArea = comparison.getDeckArea();
    const auto [taken, drawnOver, takenArea, takenWhileHovered] = comparison.paint();
    // While something hovers, the deck must take nothing; otherwise the second picture would be no
    // reference for the first.
    EXPECT_TRUE (takenWhileHovered.isEmpty());

    // The glow goes into the deck's picture over most of it, and never where a control lies on the deck.
    EXPECT_GT (numPixelsIn (takenArea), deckArea.getWidth() * deckArea.getHeight() * 2 / 3);
    EXPECT_TRUE (deckArea.contains (takenArea.getBounds()));

    // The deck's siblings stand for the controls that may lie on it. Their bounds are brought into
    // the editor's coordinates before the test.
    for (const auto* control : comparison.deck.getParentComponent()->getChildren())
    {
        if (control == &comparison.deck || ! control->isVisible())
            continue;

        EXPECT_FALSE (takenArea.intersects (comparison.editor->getLocalArea (control, control->getLocalBounds())));
    }

    // Blended in another order, a level may differ by the framework's rounding, and no more; away from the hovering
    // border nothing else differs.
    EXPECT_LE (largestDifferenceBesides (taken, drawnOver, deckArea, 5), 2);
}

TEST (MainEditor, TheGlowLiesOverTheMarksOfABypassedOrLiveFrameAtEitherSize)
{
    GlowComparison comparison;
    auto& instrument = *comparison.rig.instrument;
    auto& editor = *comparison.editor;

    // The list is built before the loop, so the first width is the one the editor opened with, not
    // one that setSize has changed.
    for (const int width : { editor.getWidth(), 1778 })
    {
        editor.setSize (width, editor.getHeight());
        const auto deckArea = comparison.getDeckArea();
        // The hovering border is 5 units wide in the deck's own coordinates and scales with the
        // editor. A deck 600 wide that covers 900 pixels gives 5 * 900 / 600 = 7 in whole numbers,
        // and the 1 added makes up for the fraction cut off.
        const auto rimWidth = 5 * deckArea.getWidth() / comparison.deck.getWidth() + 1;

        for (const auto& [state, enabled, live] : { std::tuple ("enabled", 1.0f, 0.0f),
                                                    { "bypassed", 0.0f, 0.0f },
                                                    { "live", 1.0f, 1.0f },
                                                    { "bypassed and live", 0.0f, 1.0f } })
        {
            SCOPED_TRACE (juce::String (state) + " at " + juce::String (width));
            instrument.enabled.setParamValue (enabled);
            instrument.live.setParamValue (live);

            const auto [taken, drawnOver, takenArea, unused] = comparison.paint();
            EXPECT_LE (largestDifferenceBesides (taken, drawnOver, deckArea, rimWidth), 2);

            // The marks are given in the layout's coordinates and may be several areas; the glow
            // must stay out of each, since a mark painted after it would lie on top.
            for (const auto& marks : editor.getLayout().getOverlayArea())
                EXPECT_FALSE (takenArea.intersects (editor.getLocalArea (&editor.getLayout(), marks)));

            // Under the strip alone, the rest of the deck still takes the glow.
            if (enabled > 0.0f)
            {
                // The bound is half the deck here, against two thirds in the test above, because a
                // live frame's marks take some of it away. A bypassed frame has no lower bound.
                EXPECT_GT (numPixelsIn (takenArea), deckArea.getWidth() * deckArea.getHeight() / 2);
            }
        }
    }
}
} // namespace spinroll::test
