/*
 * Drives the editors of the stutter, grain, gater and ring modulator effects with pointer gestures
 * and rendered audio, then checks parameters, bounds and pixels. The repeater tests that need a
 * recording share MeasureRig, which renders into the effect and waits until its view has drawn up
 * to the effect's write position. The other tests build a processor and its editor directly, with
 * a WindowRig where something is clicked or dragged. A processor is declared before the editor or
 * view that refers to it, so it is destroyed after it.
 */
#include "effect_ui/GaterMachineUI.h"
#include "effect_ui/GrainUI.h"
#include "effect_ui/RingModUI.h"
#include "effect_ui/StutterUI.h"
#include "effects/TempoRig.h"
#include "effects/modulated/RingModProcessor.h"
#include "effects/time/GaterProcessor.h"
#include "effects/time/GrainProcessor.h"
#include "effects/time/StutterProcessor.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
namespace
{
using Stutter = StutterProcessor;
using Grain = GrainProcessor;

/** A repeater that has recorded most of a bar, with its measure view at the stutter editor's size. */
template <typename Effect, typename View>
struct MeasureRig : TempoRig<Effect>
{
    MeasureRig()
    {
        // 632 by 117 is what ANarrowerStutterEditorShrinksOnlyItsMeasureView expects of the view
        // inside a newly built StutterUI.
        view.setSize (632, 117);
        // The base class depends on a template parameter, so its members are found only through
        // this->.
        this->render (silence (0.05));
    }

    /** Records, and lets the view catch up with the recording. */
    void recordAndDraw (double seconds)
    {
        this->render (sine (220.0, seconds, defaultRate, 0.5f));
        // Rendering returns before the view has drawn, so the two positions are compared until
        // they meet, for at most five seconds. A failed ASSERT leaves this helper but not the test
        // that called it.
        ASSERT_TRUE (waitUntil ([this] { return view.getDrawnPosition() == this->effect.getBarWritePosition(); }, 5.0));
    }

    // As a member of the derived struct, the view is built after the effect in the base and
    // destroyed before it, so its reference stays valid.
    View view { this->effect };
};

/** Whether a release lets the effect go, outside live mode. */
template <typename Effect, typename View>
void checkPressAndRelease (bool releaseDisengages)
{
    MeasureRig<Effect, View> rig;
    auto& effect = rig.effect;
    GestureLog gestures { effect };
    WindowRig window (rig.view);
    const auto [w, h] = getSizeOf (rig.view);

    // The pointer's x sets the position, so a quarter of the width gives 0.25. Its y sets the
    // grain size, and this low point gives the small size that the drag is compared with.
    window.press ({ 0.25f * w, 0.75f * h });
    EXPECT_TRUE (effect.isTriggered());
    EXPECT_NEAR (effect.param (BarRepeater::position).getParamValueProp(), 0.25, 0.01);
    const auto lowSize = effect.param (BarRepeater::grainSize).getParamValueProp();

    // This point lies beyond the right edge and above the top. The position stops at 1 instead of
    // reaching 1.5, and the grain size grows as the pointer rises.
    window.dragTo ({ 1.5f * w, -h });
    EXPECT_FLOAT_EQ (effect.param (BarRepeater::position).getParamValueProp(), 1.0f);
    EXPECT_GT (effect.param (BarRepeater::grainSize).getParamValueProp(), lowSize);

    window.release();
    EXPECT_EQ (effect.isTriggered(), ! releaseDisengages);
    // Two gestures open before either closes, which fits the two parameters that the pointer
    // moves, and the drag in between opens no others.
    EXPECT_EQ (gestures.take(), "(())");
}
} // namespace

TEST (RhythmEditors, AMeasureViewPlacesTheGrainAndAReleaseLetsOnlyTheGrainRepeaterGo)
{
    checkPressAndRelease<Stutter, StutterUI::MeasureViewer> (false);
    checkPressAndRelease<Grain, MeasureViewer> (true);
}

TEST (RhythmEditors, AMeasureViewDrawsTheBarAsItIsRecordedAndNothingMore)
{
    MeasureRig<Stutter, StutterUI::MeasureViewer> rig;
    rig.recordAndDraw (0.5);
    const int drawn = rig.view.getDrawnPosition();
    EXPECT_GT (drawn, measure / 5);

    const auto& image = rig.view.getEnvelopeImage();
    // Scales the drawn position to a column of the image: a quarter of the measure lands at a
    // quarter of the width. Multiplying before the integer division keeps the fraction that
    // dividing first would cut to zero.
    const int edge = image.getWidth() * drawn / measure;
    const int middle = image.getHeight() / 2;
    // Ten columns from the right edge the recording has not arrived yet, so this pixel supplies
    // the background colour for both comparisons.
    const auto untouched = image.getPixelAt (image.getWidth() - 10, middle);
    EXPECT_NE (image.getPixelAt (edge / 2, middle), untouched);
    // Two columns past the edge must still be background, which would fail if the view drew ahead
    // of the recording.
    EXPECT_EQ (image.getPixelAt (edge + 2, middle), untouched);

    // A juce::Image shares its pixels when it is copied, so a plain copy would change together
    // with the view's image and the comparison below could not fail.
    const auto picture = image.createCopy();
    runMessageLoopFor (200);
    EXPECT_EQ (rig.view.getDrawnPosition(), drawn);
    EXPECT_TRUE (looksTheSame (picture, rig.view.getEnvelopeImage()));
}

TEST (RhythmEditors, AMeasureViewFollowsABarThatAFasterTempoMadeShorter)
{
    MeasureRig<Stutter, StutterUI::MeasureViewer> rig;
    // The position has to be past the middle of the bar first, or the checks for less than half a
    // measure below would prove nothing.
    rig.recordAndDraw (1.8);
    ASSERT_GT (rig.view.getDrawnPosition(), measure / 2);

    // At 240 beats a minute a beat lasts a quarter of a second, so the bar becomes short while the
    // view still holds a position from the longer one.
    rig.playHead.bpm = 240.0;
    rig.recordAndDraw (0.1);
    EXPECT_LT (rig.view.getDrawnPosition(), measure / 2);

    // A second recording shows that the view keeps up after the change: recordAndDraw fails if the
    // drawn position stops following the write position.
    rig.recordAndDraw (0.3);
    EXPECT_LT (rig.view.getDrawnPosition(), measure / 2);
}

TEST (RhythmEditors, AGrainViewShrunkToNothingKeepsRecordingAndDrawsAgainWithRoom)
{
    MeasureRig<Grain, MeasureViewer> rig;
    rig.view.setSize (0, 0);
    // Uses render and not recordAndDraw, because a view without any area is not expected to catch
    // up with the recording.
    rig.render (sine (220.0, 0.3, defaultRate, 0.5f));
    runMessageLoopFor (150);
    EXPECT_FALSE (rig.view.getEnvelopeImage().isValid());
    juce::Image canvas (juce::Image::ARGB, 8, 8, true);
    // JUCE does not paint a component that has no area, so paint is called by hand to show that it
    // copes with an invalid image.
    juce::Graphics g (canvas);
    rig.view.paint (g);

    rig.view.setSize (300, 60);
    rig.recordAndDraw (0.3);
    EXPECT_GT (rig.view.getDrawnPosition(), 0);
    // The image has its own scale: 300 by 60 becomes 450 by 45, one and a half times the width and
    // three quarters of the height. Pixel positions must therefore come from the image's size and
    // not from the view's.
    EXPECT_EQ (rig.view.getEnvelopeImage().getBounds(), juce::Rectangle (450, 45));
}

TEST (RhythmEditors, AnUnpreparedRepeaterShowsAnEmptyBar)
{
    Stutter stutter;
    StutterUI editor (stutter);
    WindowRig window (editor);
    // Nothing was rendered, so the message loop runs for a while to give the editor the chance to
    // update from an effect without a recording.
    runMessageLoopFor (120);
    EXPECT_EQ (editor.getMeasureView().getDrawnPosition(), 0);
    EXPECT_TRUE (window.takePicture().isValid());
}

TEST (RhythmEditors, TheSwitchesOpenAsOffAndSetTheirFlagOnlyWhenClicked)
{
    Stutter stutter;
    auto editor = std::make_unique<StutterUI> (stutter);
    {
        // The window refers to the editor, so this scope ends it before the editor is replaced
        // below.
        WindowRig window (*editor);
        window.click (editor->getDynamicsButton());
        window.click (editor->getGateButton());
        EXPECT_TRUE (stutter.isDynamicsEnabled());
        EXPECT_TRUE (stutter.isGateEnabled());
    }

    editor = std::make_unique<StutterUI> (stutter);
    WindowRig window (*editor);
    // A new button starts as off even though the processor's flag is still on, so the two may
    // disagree until the first click.
    EXPECT_FALSE (editor->getDynamicsButton().getToggleState());
    EXPECT_TRUE (stutter.isDynamicsEnabled());

    // This click turns the button on and writes true over a flag that is already true. It takes
    // the second click to switch the flag off.
    window.click (editor->getDynamicsButton());
    EXPECT_TRUE (stutter.isDynamicsEnabled());
    window.click (editor->getDynamicsButton());
    EXPECT_FALSE (stutter.isDynamicsEnabled());
}

TEST (RhythmEditors, ANarrowerStutterEditorShrinksOnlyItsMeasureView)
{
    Stutter stutter;
    StutterUI editor (stutter);
    EXPECT_EQ (editor.getMeasureView().getBounds(), juce::Rectangle (4, 4, 632, 117));
    const auto knob = editor.slider (BarRepeater::fade).getBounds();

    editor.setSize (500, 250);
    // The view takes the editor's width less 68, so 500 leaves 432, while the knob keeps its
    // place.
    EXPECT_EQ (editor.getMeasureView().getWidth(), 432);
    EXPECT_EQ (editor.slider (BarRepeater::fade).getBounds(), knob);
}

TEST (RhythmEditors, AStepEditorSetsTheChanceOfTheStepUnderThePointer)
{
    GaterProcessor gate;
    GaterMachineUI editor (gate);
    auto& sequencer = gate.getSequencer();
    WindowRig window (editor);
    const auto [w, h] = getSizeOf (editor.getStepEditor());
    ASSERT_EQ (w, 450.0f);

    // x picks the step and y the chance. Sixteen steps share 450 pixels, 28.125 for each, so x =
    // 225 opens step 8 and x = 449 falls in step 15. The chance is 1 - y / h, so the last row, h -
    // 1, gives 1 / h.
    struct Case
    {
        float x, y;
        int step;
        float chance;
    };

    for (const auto& [x, y, step, chance] : { Case { 0.0f, 0.0f, 0, 1.0f }, Case { 0.5f * w, 0.5f * h, 8, 0.5f },
                                              Case { w - 1.0f, h - 1.0f, 15, 1.0f / h } })
    {
        SCOPED_TRACE (step);
        window.click ({ x, y });
        EXPECT_NEAR (sequencer.getProbability (step), chance, 1e-6);
    }

    // A drag keeps setting the step under the pointer, clamped to the view's height, and nothing beside the view.
    window.press ({ 0.2f * w, 0.5f * h });
    // x = w lies just past the last pixel and still counts as step 15, while y = 3h is held at the
    // bottom, which is a chance of 0.
    window.dragTo ({ w, 3.0f * h });
    EXPECT_EQ (sequencer.getProbability (15), 0.0f);
    window.dragTo ({ 0.0f, -h });
    EXPECT_EQ (sequencer.getProbability (0), 1.0f);

    const auto before = sequencer.getProbability (0);
    // Writes a value that the drag would not produce: at half the height it would set 0.5. Finding
    // 0.25 afterwards shows that a pointer left of the view changed nothing.
    sequencer.setProbability (0, 0.25f);
    window.dragTo ({ -5.0f, 0.5f * h });
    window.release();
    EXPECT_EQ (sequencer.getProbability (0), 0.25f);
    EXPECT_NE (before, 0.25f);

    EXPECT_EQ (editor.slider (GaterProcessor::attack).getBounds(), juce::Rectangle (0, 105, 100, 100));
    EXPECT_EQ (editor.slider (GaterProcessor::release).getBounds(), juce::Rectangle (100, 105, 100, 100));
}

TEST (RhythmEditors, ANarrowStepEditorCoversItsBoundsWithItsBackgroundAlone)
{
    ProbabilitySequencer sequencer;

    for (int step = 0; step < ProbabilitySequencer::numSteps; ++step)
        sequencer.setProbability (step, 1.0f);

    ChanceSequenceUI view (&sequencer);
    // 79 pixels over sixteen steps leave less than five for each. All chances are 1, so any step
    // that was drawn would show up against the background.
    view.setSize (79, 60);
    const auto picture = view.createComponentSnapshot (view.getLocalBounds());
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            ASSERT_EQ (pixels.getPixelColour (x, y), pixels.getPixelColour (0, 0)) << x << ", " << y;

    // A picture that nobody painted could be uniform too, but transparent, so the colour must also
    // be opaque.
    EXPECT_TRUE (pixels.getPixelColour (0, 0).isOpaque());
}

TEST (RhythmEditors, TheRingModulatorsSwitchesTurnItsMembersOnAndReopenAsTheyWereLeft)
{
    using P = RingModProcessor::Param;
    RingModProcessor ringMod;
    auto editor = std::make_unique<RingModUI> (ringMod);
    {
        WindowRig window (*editor);
        EXPECT_FALSE (editor->slider (P::chorusDepth).isEnabled());
        window.click (editor->getMemberButton (P::chorusEnable));
        EXPECT_TRUE (ringMod.param (P::chorusEnable).isOn());
    }

    editor = std::make_unique<RingModUI> (ringMod);
    EXPECT_TRUE (editor->getMemberButton (P::chorusEnable).getToggleState());
    EXPECT_FALSE (editor->getMemberButton (P::flangerEnable).getToggleState());

    for (const int index : { P::chorusMix, P::chorusFreq, P::chorusDepth })
        EXPECT_TRUE (editor->slider (index).isEnabled());

    // The parameter changes without a click here, and the messages have to be delivered before the
    // button and the sliders can follow it.
    ringMod.param (P::flangerEnable).setParamValue (1.0f);
    deliverMessages();
    EXPECT_TRUE (editor->getMemberButton (P::flangerEnable).getToggleState());
    EXPECT_TRUE (editor->slider (P::flangerFeedback).isEnabled());
    EXPECT_TRUE (editor->slider (P::stereoMin).getBounds().isEmpty());
}

TEST (RhythmEditors, DraggingEitherRingModulatorGraphSetsTheCarrierRateAndTheMix)
{
    using P = RingModProcessor::Param;
    RingModProcessor ringMod;
    RingModUI editor (ringMod);
    WindowRig window (editor);

    // The two graphs have different types, and the casts give the list the single element type it
    // needs.
    for (juce::Component* graph :
         { static_cast<juce::Component*> (&editor.getScope()), static_cast<juce::Component*> (&editor.getWaveGraph()) })
    {
        const auto area = graph->getBounds().toFloat();
        // y counts downwards, so ending at a tenth of the height gives a mix of 0.9, while 0.8 of
        // the width gives a rate of 0.8.
        window.drag (area.getRelativePoint (0.5f, 0.5f), area.getRelativePoint (0.8f, 0.1f));
        EXPECT_NEAR (ringMod.param (P::freq).getValue(), 0.8f, 0.01f);
        EXPECT_NEAR (ringMod.param (P::dryWet).getValue(), 0.9f, 0.01f);
        // Puts the rate back to 0, so that the second graph has to set 0.8 itself and cannot pass
        // on what the first one left.
        ringMod.param (P::freq).setValue (0.0f);
    }

    // The scope leaves the pointer as it is, during the drag and after.
    EXPECT_EQ (editor.getScope().getMouseCursor(), juce::MouseCursor());
    const auto scope = editor.getScope().getBounds().toFloat();
    window.press (scope.getCentre());
    window.dragTo (scope.getRelativePoint (0.2f, 0.2f));
    EXPECT_EQ (editor.getScope().getMouseCursor(), juce::MouseCursor());
    window.release();
}

TEST (RhythmEditors, ASmallRingModulatorEditorShowsOnlyItsScope)
{
    RingModProcessor ringMod;
    RingModUI editor (ringMod);

    editor.setSize (400, 400);
    EXPECT_EQ (editor.getScope().getBounds(), editor.getLocalBounds());
    // JUCE draws the last child in front, so the scope lies above its siblings as well as filling
    // the editor.
    EXPECT_EQ (editor.getChildren().getLast(), &editor.getScope());
    EXPECT_TRUE (editor.getWaveGraph().getBounds().isEmpty());
    EXPECT_TRUE (editor.getMemberButton (RingModProcessor::chorusEnable).getBounds().isEmpty());

    // The same editor is widened again, which shows that the compact layout can be undone and the
    // wave graph gets its room back.
    editor.setSize (620, 400);
    EXPECT_EQ (editor.getScope().getBounds(), juce::Rectangle (13, 0, 413, 387));
    EXPECT_FALSE (editor.getWaveGraph().getBounds().isEmpty());
}

TEST (RhythmEditors, ThePolarScopeCoversItsBoundsAndDrawsTheSignal)
{
    TempoRig<RingModProcessor> rig;
    rig.effect.enabled.setParamValue (1.0f);
    CircleScope scope (rig.effect);
    scope.setSize (200, 200);
    juce::Image picture;

    for (int frame = 0; frame < 5; ++frame)
    {
        rig.render (sine (440.0, 0.05));
        // Each frame starts from a new transparent image, and the last one is examined. A pixel
        // that the scope did not cover would therefore stay transparent and fail the opacity
        // check.
        picture = juce::Image (juce::Image::ARGB, scope.getWidth(), scope.getHeight(), true);
        juce::Graphics g (picture);
        scope.paintEntireComponent (g, false);
    }

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    int numLit = 0;

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            ASSERT_TRUE (pixels.getPixelColour (x, y).isOpaque()) << x << ", " << y;
            // The corner pixel stands for the background. More than 500 of the 40000 pixels must
            // differ from it, a little over one in a hundred.
            numLit += pixels.getPixelColour (x, y) != pixels.getPixelColour (0, 0) ? 1 : 0;
        }

    EXPECT_GT (numLit, 500);
}
} // namespace spinroll::test
