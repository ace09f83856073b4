#include "dsp/FFTProcessor.h"
#include "effects/EffectRig.h"
#include "effects/tone/AutoFilterProcessor.h"
#include "effects/tone/BalanciaEQAP.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
namespace
{
/** Music-like input: a low tone, a chord and a little noise, so that every spectrum has something to show. */
juce::AudioBuffer<float> richSignal()
{
    auto mixed = noise (2.0, defaultRate, 0.05f);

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
        EffectHost host (effect);
        AudioThread audio (host, richSignal());
        std::unique_ptr<juce::AudioProcessorEditor> frame (effect.createEditor());
        ASSERT_NE (frame, nullptr);

        {
            WindowRig window (*frame);
            runMessageLoopFor (1500);
            window.savePicture (name);
        }

        if (auto* view = frame->getChildComponent (0); view != nullptr && hasCompactLayout (*frame))
        {
            frame->setSize (frame->getWidth() * 3 / 5, frame->getHeight() * 3 / 5);
            WindowRig window (*frame);
            runMessageLoopFor (1000);
            window.savePicture (name + "-compact");
        }
    }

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

} // namespace spinroll::test
