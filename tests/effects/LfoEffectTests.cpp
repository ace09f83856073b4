/*
 * Checks effects driven by a slow wave, by working back from their output to the delay or gain at
 * each sample. For delays, measureDelays() plays a rising line whose level tells the time, and
 * expectSweep() checks the range and period of the result. Waves become ready in the background,
 * so tests that follow a wave's course call awaitWave() before they render. The ring modulator is
 * held against a computed sine and against renders of other fresh instances.
 */
#include "effects/TempoRig.h"
#include "effects/modulated/RingModProcessor.h"
#include "effects/modulated/TremoloProcessor.h"
#include "effects/modulated/VibratoProcessor.h"

namespace spinroll::test
{
namespace
{
// ASSERT_TRUE needs a function that returns void. A timeout marks the test as failed but ends only
// this helper.
void awaitWave (WaveGenProcessor& lfo)
{
    deliverMessages();
    ASSERT_TRUE (waitUntil ([&] { return lfo.getWaveGenerator()->isReady(); }));
}

/** The delay of each sample over a second, from a rising line that has passed with these shares of dry and wet. */
template <typename Effect>
Signal measureDelays (TempoRig<Effect>& rig, float dryShare, float wetShare)
{
    awaitWave (rig.effect.getLfo());
    const auto input = clockSignal (0, 60000);
    const auto output = rig.render (input);
    Signal delays;

    // Taking off the dry share and dividing by the wet one leaves the line as it was some samples
    // ago. It climbs by 1 per measure, so a difference of 301 / 96000 means a delay of 301
    // samples. The first 12000 are skipped because a delay there could reach back before the line
    // began. Feedback has to be off for this to hold.
    for (size_t i = 12000; i < input.size(); ++i)
        delays.push_back ((input[i] - (output[i] - dryShare * input[i]) / wetShare) * measure);

    return delays;
}

void expectSweep (const Signal& delays, float shortest, float longest, int period)
{
    EXPECT_NEAR (std::ranges::min (delays), shortest, 1.5);
    EXPECT_NEAR (std::ranges::max (delays), longest, 1.5);
    // The sweep must repeat after one period and be far from itself after half of one. The second
    // check rules out a wave at twice the speed, which would pass the first. With 48000 delays at
    // hand, the period may be 24000 at most.
    EXPECT_LT (largestDifference (part (delays, 0, 24000), part (delays, period, 24000)), 1.0);
    EXPECT_GT (largestDifference (part (delays, 0, 24000), part (delays, period / 2, 24000)),
               0.9 * (longest - shortest));
}

const std::vector<int> unevenBlocks { 512, 1, 100, 37, 1500 };
} // namespace

TEST (Vibrato, SweepsFromNothingToTwiceDelayTimesDepthInAQuarterMeasureWhateverTheBlocks)
{
    for (const auto& sizes : { std::vector { 512 }, unevenBlocks })
    {
        TempoRig<VibratoProcessor> rig;
        rig.blockSizes = sizes;
        // The delay keeps a floor of 1 sample and swings by 1200 above it, twice the 600 around
        // which the chorus sweeps.
        expectSweep (measureDelays (rig, 0.0f, 1.0f), 1.0f, 1201.0f, measure / 4);
    }
}

TEST (Vibrato, AnOvershootingWaveNeitherMutesItNorReadsAhead)
{
    TempoRig<VibratoProcessor> rig ([] (auto& effect)
                                    { effect.getLfo().getWaveGenerator()->setWaveType (WaveType::square); });
    const auto delays = measureDelays (rig, 0.0f, 1.0f);

    // A delay below zero would mean reading ahead of the input. A muted output would show as a
    // delay equal to the sample's own index, 12000 or more, far above the upper limit.
    EXPECT_GT (std::ranges::min (delays), 0.9f);
    EXPECT_LT (std::ranges::max (delays), 1400.0f);
}

TEST (Vibrato, FadesAcrossAJumpOfTheDelay)
{
    TempoRig<VibratoProcessor> rig;
    awaitWave (rig.effect.getLfo());
    const auto tone = sine (110.0, 1.0);
    // 18000 samples are three quarters of the 24000 that a cycle takes, which is where a sine is
    // at its lowest.
    auto output = rig.render (Signal (tone.begin(), tone.begin() + 18000));

    // At the bottom of the wave, the delay grows by 1200 from one sample to the next.
    rig.set (VibratoProcessor::depth, 100.0f);
    rig.blockSizes = { 1 };
    std::ranges::copy (rig.render (Signal (tone.begin() + 18000, tone.begin() + 21000)), std::back_inserter (output));

    // The tone itself moves by about 0.007 per sample. A jump of 1200 samples is 2.75 of its
    // cycles, so without a fade the output could leap well past the limit. The range checked
    // starts 1000 samples before the jump.
    EXPECT_LT (largestStep (part (output, 17000, 4000)), 0.03);
}

TEST (Chorus, SweepsFromTheStartAroundDelayTimesDepthAndRestsWhileOff)
{
    TempoRig<ChorusProcessor> rig;
    // The centre is 1 + 600 here, with 300 to either side.
    expectSweep (measureDelays (rig, 0.7f, 0.7f), 301.0f, 901.0f, measure / 4);

    rig.effect.enabled.setParamValue (0.0f);
    // Both calls of noise() have to give the same signal for this comparison to mean anything.
    EXPECT_LT (largestDifference (rig.render (noise (0.1)), noise (0.1)), 1.0e-6);
}

TEST (Flanger, SweepsItsDepthBehindTwoThousandSamples)
{
    TempoRig<FlangerProcessor> rig (
        [] (auto& effect)
        {
            effect.param (FlangerProcessor::feedback).setParamValue (0.0f);
            effect.param (FlangerProcessor::freq).setParamValue (2.0f);
        });

    // 2 Hz at 48000 samples per second makes a period of 24000. The longest delay is 2001 + 384 =
    // 2385.
    expectSweep (measureDelays (rig, 0.5f, 0.5f), 2001.0f, 2001.0f + 8 * 48, 24000);
}

TEST (Flanger, FeedsBackASixteenthLaterAndSpreadsTheWetSignal)
{
    TempoRig<FlangerProcessor> rig (
        [] (auto& effect)
        {
            effect.param (FlangerProcessor::feedback).setParamValue (50.0f);
            // Keeps the sweep so small that the delayed impulse stays within the ten samples that
            // sumAround() adds up.
            effect.param (FlangerProcessor::depth).setParamValue (0.025f);
        });

    rig.blockSizes = unevenBlocks;
    const auto output = rig.render (toBuffer ({ impulse (12000), Signal (12000) }));
    // Ten times the mean of ten samples is their sum, which keeps the impulse's whole weight when
    // a fractional delay splits it between neighbours.
    const auto sumAround = [&] (int side, int index)
    { return mean (part (channel (output, side), index - 5, 10)) * 10; };

    EXPECT_NEAR (output.getSample (0, 0), 0.5, 1.0e-4);
    // An impulse on the left alone has a mid and a side of 0.5 each. Widening the side by 1.5
    // gives 0.5 + 0.75 = 1.25 on the left and 0.5 - 0.75 = -0.25 on the right, both then halved by
    // the wet share.
    EXPECT_NEAR (sumAround (0, 2001), 0.5 * 1.25, 0.01);
    EXPECT_NEAR (sumAround (1, 2001), 0.5 * -0.25, 0.01);
    // The repeat is due 6000 samples later, at 8001. It is expected at feedback times wet share,
    // 0.25, without the 1.25 of the first pass.
    EXPECT_NEAR (sumAround (0, 2001 + measure / 16), 0.5 * 0.5, 0.01);
    EXPECT_GT (rig.effect.getScope().left->getNumReady(), 0);
}

TEST (Flanger, SpreadsTheWetSignalOfAOneChannelBlockToo)
{
    TempoRig<FlangerProcessor> rig (
        [] (auto& effect)
        {
            effect.param (FlangerProcessor::feedback).setParamValue (0.0f);
            effect.param (FlangerProcessor::depth).setParamValue (0.025f);
        });

    // The one channel reaches the wet signal's left side alone, and a spread of 150 % widens that to 1.25 of it.
    const auto output = rig.render (toBuffer ({ impulse (12000) }));
    ASSERT_EQ (output.getNumChannels(), 1);
    EXPECT_NEAR (mean (part (channel (output, 0), 2001 - 5, 10)) * 10, 0.5 * 1.25, 0.01);
}

TEST (Tremolo, DipsByItsDepthFromAHalfEveryEighth)
{
    for (const float depth : { 0.0f, 8.0f, 100.0f })
    {
        SCOPED_TRACE (depth);
        TempoRig<TremoloProcessor> rig ([&] (auto& effect)
                                        { effect.param (TremoloProcessor::depth).setParamValue (depth); });
        awaitWave (rig.effect.getLfo());
        rig.blockSizes = unevenBlocks;
        // With a constant input of 1, the output is the gain itself.
        const auto gains = rig.render (constant (1.0f, 0.5));

        EXPECT_NEAR (std::ranges::max (gains), 0.5, 0.002);
        EXPECT_NEAR (gains[measure / 32], 0.5, 0.002);
        // A cycle lasts 12000 samples, with its top at 3000 and its dips at 9000 and 21000. A
        // depth of 8 dips to 0.42; a depth of 100 reaches -0.5, which turns the signal over.
        EXPECT_NEAR (gains[3 * measure / 32], 0.5 - depth / 100.0, 0.002);
        EXPECT_NEAR (gains[7 * measure / 32], 0.5 - depth / 100.0, 0.002);
    }
}

TEST (RingMod, MultipliesByTwiceASineOfOneMeasure)
{
    TempoRig<RingModProcessor> rig;
    awaitWave (rig.effect.getCarrier());
    const auto output = rig.render (stereo (constant (0.25f, 2.0)));

    // 0.25 times twice the sine gives an amplitude of 0.5, and 0.5 Hz completes one cycle in the 2
    // s rendered. The right channel runs a quarter of a cycle ahead.
    EXPECT_LT (largestDifference (channel (output, 0), sine (0.5, 2.0)), 0.002);
    EXPECT_LT (largestDifference (channel (output, 1), sine (0.5, 2.0, defaultRate, 0.5f, std::numbers::pi / 2)),
               0.002);
}

TEST (RingMod, EachMemberChangesTheSoundAndComesBackWithAPreset)
{
    const auto renderWith = [] (std::optional<int> member)
    {
        RingModProcessor source;
        source.setNumMods (6);

        if (member)
            source.param (*member).setParamValue (1.0f);

        // The member is switched on in the source alone, so a changed sound also shows that the
        // preset carried the switch over.
        TempoRig<RingModProcessor> rig ([&] (auto& effect) { loadAndWait (effect, source.SaveVar (false)); });
        awaitWave (rig.effect.getCarrier());
        EXPECT_EQ (rig.effect.getNumMods(), 6);
        return rig.render (noise (0.4));
    };

    const auto plain = renderWith ({});

    for (const int member :
         { RingModProcessor::flangerEnable, RingModProcessor::chorusEnable, RingModProcessor::stereoEnable })
        EXPECT_GT (largestDifference (renderWith (member), plain), 0.1) << member;
}

TEST (RingMod, BlendsEachMemberWithWhatItWasGivenByTheMembersMix)
{
    using P = RingModProcessor::Param;

    const auto renderWith = [] (std::optional<std::pair<int, int>> member, float mix)
    {
        // Every render gets a new rig, so that the waves start from the same place and the results
        // can be compared sample by sample.
        TempoRig<RingModProcessor> rig (
            [&] (auto& effect)
            {
                if (member)
                {
                    effect.param (member->first).setParamValue (1.0f);
                    effect.param (member->second).setParamValue (mix);
                }
            });
        // The members build their waves on threads of their own, which may lag behind the carrier's.
        for (auto* wave :
             { &rig.effect.getCarrier(), &rig.effect.getFlanger().getLfo(), &rig.effect.getChorus().getLfo() })
            awaitWave (*wave);

        return rig.render (noise (0.4));
    };

    const auto plain = renderWith ({}, 0.0f);

    const auto difference = [] (const Signal& a, const Signal& b)
    {
        Signal result (a.size());
        std::ranges::transform (a, b, result.begin(), std::minus<>());
        return result;
    };

    for (const auto& member :
         { std::pair { P::flangerEnable, P::flangerMix }, std::pair { P::chorusEnable, P::chorusMix },
           std::pair { P::stereoEnable, P::stereoMix } })
    {
        SCOPED_TRACE (member.first);
        const auto wet = renderWith (member, 100.0f), half = renderWith (member, 50.0f);
        // At a mix of 0, a member that is switched on must leave the sound as if it were off.
        EXPECT_LT (largestDifference (renderWith (member, 0.0f), plain), 1.0e-4);
        EXPECT_GT (largestDifference (wet, plain), 0.1);

        // Each stereoiser draws phases of its own, which its left channel carries through its side signal: two of them
        // give the same blend in level, not sample for sample.
        if (member.first == P::stereoEnable)
        {
            const auto whatTheMemberAdds = rms (difference (wet, plain));
            // Allows between 40 % and 60 % of what the full mix adds.
            EXPECT_NEAR (rms (difference (half, plain)), 0.5 * whatTheMemberAdds, 0.1 * whatTheMemberAdds);
            continue;
        }

        Signal halfway (plain.size());
        std::ranges::transform (plain, wet, halfway.begin(),
                                [] (float dry, float processed) { return 0.5f * (dry + processed); });
        // For the flanger and the chorus, a mix of 50 must be the average of plain and fully wet
        // at each sample.
        EXPECT_LT (largestDifference (half, halfway), 1.0e-3);
    }
}
} // namespace spinroll::test
