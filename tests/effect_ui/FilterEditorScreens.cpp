/*
 * Saves pictures of the filter and spectrum editors for people to look at; apart from checking
 * that an editor was created, nothing here judges the result. Each test sets its effect to
 * something visible and hands it to showEditorOf, which plays a signal through it and captures the
 * frame, then a smaller one if the view has a compact layout. The spectrum options test builds the
 * graph by itself, because it has to click buttons inside it first.
 */
#include "dsp/FFTProcessor.h"
#include "effect_ui/graphs/ParaFreqGraph.h"
#include "effects/EffectRig.h"
#include "effects/tone/AutoFilterProcessor.h"
#include "effects/tone/BalanciaEQAP.h"
#include "effects/tone/GraphicEQProcessor.h"
#include "effects/tone/MultiBandEQProcessor.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
namespace
{
/** Music-like input: a low tone, a chord and a little noise, so that every spectrum has something to show. */
juce::AudioBuffer<float> richSignal()
{
    auto mixed = noise (2.0, defaultRate, 0.05f);

    // The iterator into the mix advances in step with the tone, so a tone must not be longer than
    // the noise it is added to; both last 2.0 seconds.
    for (const auto hertz : { 110.0, 440.0, 660.0, 2500.0 })
        for (auto [sample, tone] = std::pair (mixed.begin(), sine (hertz, 2.0, defaultRate, 0.12f));
             const auto value : tone)
            *sample++ += value;

    return stereo (mixed);
}
} // namespace

struct FilterEditorScreens : UiTest
{
    /** Shows the effect's frame while audio runs through it, and its compact layout when it has one. */
    void showEditorOf (InternalPlugin& effect, const juce::String& name)
    {
        // The frame is declared last and so destroyed first, while the audio thread and host it
        // was shown with still exist.
        EffectHost host (effect);
        AudioThread audio (host, richSignal());
        std::unique_ptr<juce::AudioProcessorEditor> frame (effect.createEditor());
        ASSERT_NE (frame, nullptr);

        {
            // The inner scope ends this window before the same frame is put into a second one.
            WindowRig window (*frame);
            runMessageLoopFor (1500);
            window.savePicture (name);
        }

        if (auto* view = frame->getChildComponent (0); view != nullptr && hasCompactLayout (*frame))
        {
            // Multiplying before dividing keeps the integer result close: a width of 501 gives
            // 300, where dividing first would also lose the remainder's share on sizes such as
            // 504.
            frame->setSize (frame->getWidth() * 3 / 5, frame->getHeight() * 3 / 5);
            WindowRig window (*frame);
            runMessageLoopFor (1000);
            window.savePicture (name + "-compact");
        }
    }

    // A child without the property yields an empty value, which converts to false, so one marked
    // child is enough to ask for the compact picture.
    static bool hasCompactLayout (const juce::Component& frame)
    {
        for (auto* child : findChildren<juce::Component> (frame))
            if (child->getProperties()[ViewProperty::miniview])
                return true;

        return false;
    }
};

TEST_F (FilterEditorScreens, SpectrumAnalyser)
{
    FFTProcessor analyser;
    showEditorOf (analyser, "fft-processor");
}

TEST_F (FilterEditorScreens, ParametricEq)
{
    BalanciaEQAP eq;
    eq.getBand (1).getGainParam()->setParamValue (9.0f);
    eq.getBand (2).setFilterType (FilterType::notch);
    eq.moveFilter (2);
    eq.setSelectedBand (1);
    showEditorOf (eq, "parametric-eq");
}

TEST_F (FilterEditorScreens, ParametricEqSpectrumOptions)
{
    BalanciaEQAP eq;
    eq.getBand (2).getGainParam()->setParamValue (12.0f);
    EffectHost host (eq);
    AudioThread audio (host, richSignal());
    ParaFreqGraph graph (eq);
    WindowRig window (graph, 500, 300);
    window.click (*findChild<juce::TextButton> (graph, "fft"));
    window.click (*findChild<juce::TextButton> (graph, "Diff"));
    runMessageLoopFor (1000);
    window.savePicture ("parametric-eq-options");
}

TEST_F (FilterEditorScreens, AutoFilter)
{
    AutoFilterProcessor filter;
    filter.setFilterType (FilterType::peak);
    filter.param (AutoFilterProcessor::gain).setParamValue (9.0f);
    showEditorOf (filter, "auto-filter");
}

TEST_F (FilterEditorScreens, GraphicEq)
{
    GraphicEQProcessor eq (GraphicEQProcessor::usualNumBands);

    // The values stay between 0.2 and 0.8, so no band reaches an end of its range: band 0 gets 0.5
    // and band 4, at sin (1.6), about 0.8.
    for (int band = 0; band < eq.getNumBands(); ++band)
        eq.param (GraphicEQProcessor::firstBand + band)
            .updateValue (0.5f + 0.3f * std::sin ((float) band * 0.4f), true);

    showEditorOf (eq, "graphic-eq");
}

TEST_F (FilterEditorScreens, MultiBandEq)
{
    MultiBandEQProcessor eq;
    eq.param (MultiBandEQProcessor::mid).setParamValue (-12.0f);
    showEditorOf (eq, "multiband-eq");
}

} // namespace spinroll::test
