/*
 * Checks how a seed colour becomes a palette and reaches nested views, how icons, fonts and
 * password labels are drawn, and when animated views repaint. Since the UiTest constructor sets
 * the dark seed anew, a test may change the default seed without restoring it. Timing is tested
 * either by handing made-up seconds to vb_update or by running the message loop for real.
 */
#include "support/JuceCompat.h"
#include "support/MessageLoop.h"
#include "support/WindowRig.h"
#include "turntable/views/RepaintTimer.h"
#include "ui/UiFixtures.h"
#include "ui/style/SyncRepaintComponent.h"

namespace spinroll::test
{
using Style = UiTest;

TEST_F (Style, SurfacesRiseFromADarkSeedAndSinkFromALightOne)
{
    // Black has neither brightness nor hue to build on, so the background is lifted to 0.1 and
    // must stay a pure grey.
    const auto dark = StyleSheet::buildPalette (juce::Colours::black);
    EXPECT_NEAR (dark.background.getBrightness(), 0.1f, 0.005f);
    EXPECT_EQ (dark.background.getSaturation(), 0.0f);
    EXPECT_GT (dark.panelLight.getBrightness(), dark.panel.getBrightness());
    EXPECT_GT (dark.panel.getBrightness(), dark.background.getBrightness());

    const auto seed = juce::Colour::fromHSV (0.25f, 0.5f, 1.0f, 1.0f);
    // The seed's transparency is dropped: key equals the opaque seed. The background is less
    // saturated than the seed, 0.3 against 0.5, and its hue moves from 0.25 to about 0.29.
    const auto light = StyleSheet::buildPalette (seed.withAlpha (0.3f));
    EXPECT_EQ (light.key, seed);
    EXPECT_NEAR (light.background.getBrightness(), 0.665f, 0.005f);
    EXPECT_NEAR (light.background.getSaturation(), 0.3f, 0.01f);
    EXPECT_NEAR (light.background.getHue(), 0.29f, 0.01f);
    EXPECT_LT (light.highlight.getBrightness(), light.panelLight.getBrightness());
    EXPECT_NEAR (light.text.getFloatAlpha(), 0.9f, 0.005f);
}

TEST_F (Style, ANewSeedReachesNestedViewsAndTheIconsThatTakeTheTextColour)
{
    Panel outer;
    auto& inner = outer.add<Panel> ({ 100, 100 });
    auto& innermost = inner.add<Panel> ({ 50, 50 });
    // Painting is what makes a Panel refresh its colours, so the old state is painted once before
    // the icon's colour is noted, and the new one again after the seed changes.
    pictureOf (outer);
    const auto oldText = findIcon (Icon::pauseIcon)->getStrokeFill().colour;

    StyleSheet::setDefaultSeed (lightSeed, &outer);
    pictureOf (outer);

    const auto background = getPaletteColour (Palette::background);
    // Each level of nesting darkens the background by 5 %, and innermost lies two levels below
    // outer, which leaves 0.9025 of the palette's brightness.
    EXPECT_NEAR (innermost.findColour (Palette::background).getBrightness(), background.getBrightness() * 0.95f * 0.95f,
                 0.01f);
    EXPECT_NEAR (innermost.findColour (Palette::background).getHue(), background.getHue(), 0.01f);
    EXPECT_EQ (innermost.findColour (juce::Label::textColourId), innermost.findColour (Palette::text));
    EXPECT_NE (findIcon (Icon::pauseIcon)->getStrokeFill().colour, oldText);
    EXPECT_EQ (findIcon (Icon::playIcon)->getStrokeFill().colour, juce::Colours::green);
}

TEST_F (Style, EveryIconIsDrawnAndAllTextIsSetInTheEmbeddedFaces)
{
    ASSERT_EQ (numIcons, 100);

    for (int index = 0; index < numIcons; ++index)
        EXPECT_FALSE (getIconPath (static_cast<Icon> (index)).getBounds().isEmpty()) << index;

    EXPECT_EQ (getIconPath (Icon::peakIcon).getBounds(), juce::Rectangle<float> (40, 20));

    auto& style = *StyleSheet::getDefault();
    const auto upright = style.getTypefaceForFont (compat::makeFont (12.0f, juce::Font::bold));
    EXPECT_TRUE (upright->getName().startsWith ("Poppins"));
    EXPECT_NE (style.getTypefaceForFont (compat::makeFont (12.0f, juce::Font::italic)), upright);
}

TEST_F (Style, APasswordLabelIsMaskedWhateverItsText)
{
    const auto draw = [] (const char* name, const char* text)
    {
        juce::Label label (name, text);
        label.setSize (120, 24);
        return pictureOf (label);
    };

    // The label's name turns masking on, and the nine characters of the text become nine
    // asterisks. The second check proves that unmasked text would look different.
    EXPECT_TRUE (looksTheSame (draw ("Password", "password1"), draw ("plain", "*********")));
    EXPECT_FALSE (looksTheSame (draw ("plain", "password1"), draw ("plain", "*********")));
}

TEST_F (Style, AnimatedViewsRepaintFortyTimesASecondUnlessSwitchedOff)
{
    SyncRepaintComponent view;
    EXPECT_TRUE (view.vb_update (1.0));
    // Forty a second means 0.025 s between frames, so 24 ms is too early and 26 ms is due. The
    // refused call must not restart the interval, or 1.026 would come just 2 ms after it.
    EXPECT_FALSE (view.vb_update (1.024));
    EXPECT_TRUE (view.vb_update (1.026));

    shared->noGraphPainting = true;
    EXPECT_FALSE (view.vb_update (2.0));
    // Reset because the shared object can outlive this test if something else still holds it.
    shared->noGraphPainting = false;

    view.setEnabled (false);
    EXPECT_FALSE (view.vb_update (3.0));
}

TEST_F (Style, AnAnimatedViewThatDescribesItsFramesSkipsThoseThatWouldShowNothingNew)
{
    SyncRepaintComponent view;
    view.setSize (40, 40);
    double shown = 0.5;
    view.setFrameContent ([&] (SyncRepaintProxy::FrameContent& frame) { frame.push_back (shown); });

    struct Frame
    {
        const char* what;
        std::function<void()> change;
        bool repaints;
    };

    // Every row builds on the one before, so the order matters. NaN never equals itself, which is
    // why repeating it still repaints while repeating a number does not.
    const std::vector<Frame> frames {
        { "the first", [] {}, true },
        { "the same", [] {}, false },
        { "a new value", [&] { shown = 0.75; }, true },
        { "the same again", [] {}, false },
        { "a value that is no number", [&] { shown = std::nan (""); }, true },
        { "that value once more", [] {}, true },
        { "a number again", [&] { shown = 0.5; }, true },
        { "that number once more", [] {}, false },
    };

    auto time = 1.0;

    for (const auto& frame : frames)
    {
        SCOPED_TRACE (frame.what);
        frame.change();
        EXPECT_EQ (view.vb_update (time += 0.1), frame.repaints);
    }

    // Frames that are not yet due still wait, described or not.
    shown = 2.0;
    EXPECT_FALSE (view.vb_update (time + 0.01));
    // The change made before the refused call is still pending and shows once a frame is due.
    EXPECT_TRUE (view.vb_update (time + 0.1));

    view.setFrameContent (nullptr);
    EXPECT_TRUE (view.vb_update (time + 0.2));
    EXPECT_TRUE (view.vb_update (time + 0.3));
}

TEST_F (Style, ATimedViewThatDescribesItsFramesIsRepaintedOnlyWhenThatChanges)
{
    struct CountingView : juce::Component
    {
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    };

    CountingView view;
    WindowRig rig (view, 40, 40);
    double shown = 0.5;
    RepaintTimer timer (view, 10, [&] (RepaintTimer::FrameContent& frame) { frame.push_back (shown); });

    // The first run absorbs the paints caused by opening the window, so that the count can be
    // compared from a settled state.
    runMessageLoopFor (200);
    const auto settled = view.paints;
    runMessageLoopFor (200);
    EXPECT_EQ (view.paints, settled) << "repainted with nothing new to show";

    shown = 0.75;
    runMessageLoopFor (200);
    const auto changed = view.paints;
    EXPECT_GT (changed, settled) << "a new value is not shown";

    view.repaint();
    runMessageLoopFor (200);
    EXPECT_GT (view.paints, changed) << "a repaint for another reason is lost";
}

TEST_F (Style, TheEdgeFadeKeepsTheMiddleAndClearsTheRim)
{
    Panel panel (200, 200);
    EdgeFadeFilter fade;
    fade.setFadeFraction (0.1f);
    panel.setComponentEffect (&fade);

    const auto picture = pictureOf (panel);
    EXPECT_GE (picture.getPixelAt (100, 100).getAlpha(), 250);
    // A fraction of 0.1 fades 20 of the 200 pixels at an edge, so row 21 is already solid while
    // the outermost row and column are almost clear.
    EXPECT_GE (picture.getPixelAt (100, 21).getAlpha(), 250);
    EXPECT_LT (picture.getPixelAt (100, 0).getAlpha(), 20);
    EXPECT_LT (picture.getPixelAt (199, 100).getAlpha(), 20);
}
} // namespace spinroll::test
