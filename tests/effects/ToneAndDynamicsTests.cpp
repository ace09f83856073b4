/*
 * Checks that effects keep their values through a save or a change of sample rate, and that the
 * compressor adds no burst to an onset. The state tests fill one instance, pass its state to a
 * second and read that one's parameters. The sound tests render through an EffectHost and measure
 * levels in decibels.
 */
#include "effects/EffectRig.h"
#include "effects/dynamics/CompressorProcessor.h"
#include "effects/tone/AutoFilterProcessor.h"
#include "effects/tone/BalanciaEQAP.h"
#include "effects/tone/BitCrusherProcessor.h"
#include "effects/tone/OverdriveProcessor.h"

namespace spinroll::test
{
namespace
{
using Compressor = CompressorProcessor;

Signal joined (Signal first, const Signal& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}
} // namespace

TEST (Compressor, KeepsItsDetectorsBandsThroughASaveWithoutTouchingItsOwnMixAndPostGain)
{
    Compressor saved, restored;
    const auto detectorParams = saved.getDetectorEq().getParams();

    // The values differ from one parameter to the next and run from 0.2 to 0.2 + 0.6 * 6 / 7 =
    // 0.714, so neighbouring parameters restored in the wrong order would show.
    for (int index = BalanciaEQAP::firstBandParam; index < (int) detectorParams.size(); ++index)
        detectorParams[(size_t) index]->updateValue (0.2f + 0.6f * (float) (index % 7) / 7.0f, true);

    // The detector's own first two share their ids with these, and must not override them.
    saved.getDetectorEq().param (BalanciaEQAP::postGain).setParamValue (-30.0f);
    // Had the detector's post gain been read in its place, the restored value would be -30 and not
    // -7.
    saved.param (Compressor::postGain).setParamValue (-7.0f);
    saved.param (Compressor::mixAlias).setParamValue (40.0f);
    deliverMessages();

    copyState (saved, restored);

    const auto restoredParams = restored.getDetectorEq().getParams();
    ASSERT_EQ (restoredParams.size(), detectorParams.size());

    for (int index = BalanciaEQAP::firstBandParam; index < (int) detectorParams.size(); ++index)
        EXPECT_NEAR (restoredParams[(size_t) index]->getParam()->getUnmodulatedValue(),
                     detectorParams[(size_t) index]->getParam()->getUnmodulatedValue(), 1.0e-4)
            << detectorParams[(size_t) index]->getId().toString();

    EXPECT_NEAR (restored.param (Compressor::postGain).getParamValue(), -7.0f, 1.0e-3f);
    EXPECT_NEAR (restored.param (Compressor::mixAlias).getParamValue(), 40.0f, 1.0e-3f);
}

TEST (Compressor, AutomaticMakeUpWithLookaheadAddsNoBurstToAnOnsetAfterQuiet)
{
    for (const auto quietAmplitude : { 3.0e-4f, 1.0e-5f }) // -70 and -100 dB
    {
        SCOPED_TRACE (quietAmplitude);
        Compressor compressor;
        EffectHost host (compressor);
        host.set ({ { Compressor::lookahead, 10.0f },
                    { Compressor::threshold, -30.0f },
                    { Compressor::ratio, 0.75f },
                    { Compressor::autoMakeup, 1.0f } });

        constexpr float loudAmplitude = 0.5f;
        // The loud part starts at 1.0 s, where the measured slice begins. Against loudAmplitude,
        // 0.5 dB is a factor of 1.059, so the peak may reach 0.53.
        const auto output = host.render (
            joined (sine (1000.0, 1.0, defaultRate, quietAmplitude), sine (1000.0, 0.5, defaultRate, loudAmplitude)));

        // Half the loss comes back, so the output never rises above what came in.
        EXPECT_LT (toDecibels (peak (slice (output, 1.0, 1.5)) / loudAmplitude), 0.5);
        EXPECT_TRUE (allFinite (output));
    }
}

TEST (AutoFilter, KeepsItsCutoffInHertzWhenPreparedAgainAtAnotherRate)
{
    AutoFilterProcessor filter;
    EffectHost host (filter);
    filter.setFilterType (FilterType::lowPass);
    filter.setFilterOrder (2);
    host.set ({ { AutoFilterProcessor::freq, 1000.0f }, { AutoFilterProcessor::lfoAmp, 0.0f } });
    deliverMessages();

    const auto at48k = host.gainAt (4000.0);
    // 4 kHz has to be well into the stop band, or the comparison at the other rate would prove
    // little. A cutoff kept as a share of the rate would move from 1 to 2 kHz at 96 kHz and change
    // this gain by far more than 1 dB.
    ASSERT_LT (at48k, -12.0);

    host.prepareAgain (96000.0, 512);
    EXPECT_NEAR (host.gainAt (4000.0), at48k, 1.0);
}

TEST (ToneEffects, KeepValuesInTheirUnitsWhenALoadChangesTheirRange)
{
    {
        AutoFilterProcessor saved, restored;
        saved.setFilterType (FilterType::lowPass);
        saved.setFilterOrder (4);
        // The type and order come first, since they can change the range that res is set within;
        // the restored instance starts with its default ones.
        saved.param (AutoFilterProcessor::res).setParamValue (2.0f);
        copyState (saved, restored);
        EXPECT_NEAR (restored.param (AutoFilterProcessor::res).getParamValue(), 2.0f, 1.0e-3f);
    }
    {
        BitCrusherProcessor saved, restored;
        saved.param (BitCrusherProcessor::bits).setParamValue (8.0f);
        copyState (saved, restored);
        EXPECT_EQ (restored.param (BitCrusherProcessor::bits).getParamValue(), 8.0f);
    }

    EXPECT_EQ (OverdriveProcessor().param (OverdriveProcessor::preGain).getParamValue(), 0.0f);
}

TEST (ToneEffects, TheBitCrushersFilterAliasesTakeTheFiltersNamesAndReadStatesOfTheirFormerIds)
{
    BitCrusherProcessor saved, restored;
    // States carry the ids as identifiers, without spaces and signs.
    EXPECT_EQ (saved.param (BitCrusherProcessor::lfoAmp).getId().toString(), "FilterLFO");
    EXPECT_EQ (saved.param (BitCrusherProcessor::lfoWarp).getId().toString(), "FilterLFOSkew");
    EXPECT_EQ (saved.param (BitCrusherProcessor::filterFreq).getId().toString(), "FilterFreq");

    // Two different values, so that aliases mixed up with each other would show.
    saved.param (BitCrusherProcessor::lfoAmp).setValue (0.25f);
    saved.param (BitCrusherProcessor::lfoWarp).setValue (0.75f);
    juce::MemoryBlock data;
    saved.getStateInformation (data);
    auto tree = juce::ValueTree::readFromData (data.getData(), data.getSize());

    for (const auto& [present, former] :
         { std::pair ("FilterLFO", "FilterLFOAmp"), std::pair ("FilterLFOSkew", "FilterLFOWarp") })
    {
        // A ValueTree's type cannot be changed, so the child is copied into a new tree of the
        // former name. Taking the present one out leaves the load nothing but the former id to
        // read.
        auto child = tree.getChildWithName (present);
        ASSERT_TRUE (child.isValid()) << present;
        auto renamed = juce::ValueTree (former);
        renamed.copyPropertiesAndChildrenFrom (child, nullptr);
        tree.removeChild (child, nullptr);
        tree.appendChild (renamed, nullptr);
    }

    loadAndWait (restored, tree);
    EXPECT_NEAR (restored.param (BitCrusherProcessor::lfoAmp).getValue(), 0.25f, 1.0e-4f);
    EXPECT_NEAR (restored.param (BitCrusherProcessor::lfoWarp).getValue(), 0.75f, 1.0e-4f);
}

} // namespace spinroll::test
