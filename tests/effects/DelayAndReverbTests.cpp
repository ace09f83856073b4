/*
 * Sends impulses, noise and sines through the delay and the reverb and checks when, how loud and
 * how smoothly they come out. TempoRig carries the effect, takes an optional setup function and
 * renders in the block sizes it is given. Most delay tests start from isolateFirstLine(), so that
 * a single line accounts for the output. Expected positions are in samples, at 48 per millisecond
 * and 96000 per measure.
 */
#include "effects/TempoRig.h"
#include "effects/time/DelayProcessor.h"
#include "effects/time/ReverbProcessor.h"

namespace spinroll::test
{
namespace
{
using Delay = DelayProcessor;

MidiParam& first (Delay& delay, Delay::LineParam which)
{
    return delay.param (Delay::indexOf (0, which));
}

/** The first line alone, at 0 dB, in 64ths of a second and unfiltered. */
void isolateFirstLine (Delay& delay)
{
    // -80 dB is a gain of 0.0001, a tenth of what the echo test tolerates.
    delay.param (Delay::dry).setParamValue (-80.0f);
    delay.param (Delay::indexOf (1, Delay::level)).setParamValue (-80.0f);
    delay.getFilter (0).setFilterOrder (0);
    first (delay, Delay::level).setParamValue (0.0f);
    first (delay, Delay::time).setParamValue (1.0f / 16.0f);
}

// 1500 samples, which come on top of the line's time: with a sixteenth of a measure, 6000 samples,
// the first echo arrives at 7500.
constexpr int startingOffset = measure / 64;
constexpr double centredSum = 2.0 * 0.70795; // both channels, at -3 dB
} // namespace

TEST (Delay, EchoesAfterTimePlusOffsetAndThenEveryTime)
{
    TempoRig<Delay> rig (isolateFirstLine);
    rig.set (Delay::indexOf (0, Delay::feedback), 50.0f);
    rig.blockSizes = { 512, 3, 1700, 64 };
    auto output = rig.render (impulse (24000));

    // Echoes are due at 7500, 13500 and 19500, at about 1.416, 0.708 and 0.354; a fourth would
    // fall at 25500, past the end. Each one is zeroed as it is read, so the peak taken afterwards
    // covers only what is out of place.
    for (int echo = 1; echo <= 3; ++echo)
        EXPECT_NEAR (std::exchange (output[(size_t) (startingOffset + echo * measure / 16)], 0.0f),
                     centredSum * std::pow (0.5, echo - 1), 0.001);

    EXPECT_LT (peak (output), 0.001);
}

TEST (Delay, ReadsItsTimeByItsUnits)
{
    // 4 Hz is 48000 / 4 = 12000 samples. 1 ms would be 48, but the last row expects 512, the floor
    // for so short a time.
    const std::tuple<const char*, float, int> cases[] {
        { "Hz", 4.0f, 12000 }, { "sec", 0.25f, 12000 }, { "ms", 120.0f, 5760 }, { "ms", 1.0f, 512 }
    };

    for (const auto& [units, value, samples] : cases)
    {
        TempoRig<Delay> rig (isolateFirstLine);
        auto& time = first (rig.effect, Delay::time);
        time.setBeatQuant (BeatQuantizations::none);
        time.setMaxRange (0.0f, 1000.0f);
        time.setUnits (units);
        // The value goes in last, once the units and the range it belongs to are set and
        // quantising is off.
        time.setParamValue (value);

        EXPECT_EQ (loudestIndex (rig.render (impulse (14336))), startingOffset + samples) << value << units;
    }
}

TEST (Delay, AppliesWetTwiceAndPansTheLine)
{
    TempoRig<Delay> rig (isolateFirstLine);
    rig.set (Delay::wet, -6.0f);
    rig.set (Delay::indexOf (0, Delay::pan), -100.0f);
    const auto output = rig.render (toBuffer ({ impulse (10000), Signal (10000) }));

    // The wet level counts twice, 2 * -6 dB. Full left pan leaves the right side 24 dB below the
    // left, not silent.
    EXPECT_NEAR (toDecibels (peak (channel (output, 0))), -12.0, 0.05);
    EXPECT_NEAR (toDecibels (peak (channel (output, 1))), -36.0, 0.05);
}

TEST (Delay, CrossfadesAChangeOfTime)
{
    TempoRig<Delay> rig (isolateFirstLine);
    rig.render (sine (93.75, 0.32)); // a whole number of cycles and of blocks
    rig.set (Delay::indexOf (0, Delay::time), 1.0f / 8.0f);

    // At 512 samples per cycle, a sine of amplitude 0.5 moves by at most 0.006 per sample, or
    // 0.009 after the gain of centredSum. The old and new read points lie 6000 samples, or 11.72
    // cycles, apart, so a hard switch between them could break the limit.
    EXPECT_LT (largestStep (rig.render (sine (93.75, 0.1))), 0.012);
}

TEST (Delay, EachLfoSweepsOnlyItsOwnLine)
{
    TempoRig<Delay> rig (
        [] (Delay& delay)
        {
            EXPECT_FLOAT_EQ (first (delay, Delay::level).getParamValue(), -10.0f);
            delay.param (Delay::indexOf (1, Delay::lfoAmount)).setParamValue (0.0f);
        });

    ASSERT_TRUE (waitUntil (
        [&]
        {
            // Each poll renders another 960 samples, which gives the sweep time to move.
            rig.render (silence (0.02));
            return rig.effect.getFilter (0).valueOf (AutoFilterProcessor::freq) > 4000.0f;
        }));

    EXPECT_FLOAT_EQ (rig.effect.getFilter (1).valueOf (AutoFilterProcessor::freq), 18000.0f);
}

TEST (Delay, BringsAnOlderSceneUpToDateOnce)
{
    Delay older;
    older.getFilter (1).setFilterType (FilterType::highPass);
    older.param (Delay::indexOf (1, Delay::sweep)).getParam()->setModScalar (0, 1.0f);
    auto scene = older.SaveVar (true);
    // Dresses the saved state as an older one: a separate Mix of 50, and a Wet in percent with a
    // range that starts at 0.
    scene.appendChild ({ "Mix", { { "value", 50 } } }, nullptr);
    scene.getChildWithName ("Wet")
        .setProperty ("units", "%", nullptr)
        .setProperty ("UnQ_Prop_CurrentRange_min", 0, nullptr);

    Delay delay;
    loadAndWait (delay, scene);
    // The filter has a busy state of its own, which loadAndWait() does not ask about.
    ASSERT_TRUE (waitUntil ([&] { return ! delay.getFilter (1).isBusy(); }));
    EXPECT_NEAR (delay.param (Delay::wet).getValue(), 0.5f, 1.0e-4f);
    EXPECT_EQ (delay.param (Delay::wet).getUnits(), "dB");
    EXPECT_EQ (delay.getFilter (1).getFilterType(), FilterType::highPass);
    EXPECT_EQ (delay.param (Delay::indexOf (1, Delay::sweep)).getParam()->getModScalar (0), 0.0f);

    // The second load starts from a scene that is already up to date; converting it again would
    // not leave -3 dB in place.
    delay.param (Delay::wet).setParamValue (-3.0f);
    loadAndWait (older, delay.SaveVar (true));
    EXPECT_FLOAT_EQ (older.valueOf (Delay::wet), -3.0f);
}

TEST (Reverb, StartsAfterThePreDelayAndTheEnginesShortestComb)
{
    constexpr int shortestComb = 1116;

    for (const float milliseconds : { 0.0f, 50.0f, 200.0f })
    {
        TempoRig<ReverbProcessor> rig;
        rig.set (ReverbProcessor::preDelay, milliseconds);
        const auto output = rig.render (impulse (12000));
        // The search skips sample 0, where the dry impulse itself comes out.
        const auto onset =
            std::find_if (output.begin() + 1, output.end(), [] (float x) { return std::abs (x) > 1.0e-4f; });

        EXPECT_NEAR (output[0], 1.0f, 1.0e-4f);
        // 50 ms gives 1116 + 2400 = 3516, and 200 ms gives 10716, still inside the 12000 samples.
        EXPECT_EQ (onset - output.begin(), shortestComb + (int) milliseconds * 48);
    }
}

TEST (Reverb, SizeFreezeAndMixShapeTheTail)
{
    const auto tailWith = [] (int index, float value)
    {
        TempoRig<ReverbProcessor> rig;
        rig.render (noise (0.2));
        // Set only after the noise, so that every variant starts from the same filled reverb and
        // differs in its decay alone.
        rig.set (index, value);
        return toDecibels (rms (slice (rig.render (silence (0.8)), 0.6, 0.8)));
    };

    const auto usual = tailWith (ReverbProcessor::size, 50.0f);
    EXPECT_LT (tailWith (ReverbProcessor::size, 0.0f), usual - 15.0);
    EXPECT_GT (tailWith (ReverbProcessor::freeze, 1.0f), usual + 15.0);
    // Half the mix halves the amplitude, and 20 * log10 (0.5) is -6.02 dB.
    EXPECT_NEAR (tailWith (ReverbProcessor::dryWet, 50.0f), usual - 6.02, 0.1);
    EXPECT_LT (tailWith (ReverbProcessor::filterFreq, 100.0f), usual - 10.0);
}

TEST (Reverb, KeepsItsNamesAndEveryModulatorThroughASave)
{
    ReverbProcessor source, loaded;
    loadAndWait (source, source.SaveVar (true));
    source.setNumMods (7);
    source.param (ReverbProcessor::lfoAmount).setParamValue (40.0f);
    loadAndWait (loaded, source.SaveVar (true));

    EXPECT_EQ (loaded.getNumMods(), 7);
    EXPECT_FLOAT_EQ (loaded.valueOf (ReverbProcessor::lfoAmount), 40.0f);
    EXPECT_EQ (loaded.param (ReverbProcessor::lfoAmount).getName(), "LFO %");
    EXPECT_EQ (loaded.param (ReverbProcessor::lfoSkew).getName(), "Filter LFO Skew");
}
} // namespace spinroll::test
