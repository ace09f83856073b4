#include "core/params/MidiParam.h"
#include "dsp/CircularBuffer.h"
#include "dsp/FilterBand.h"
#include "dsp/SimpleLimiter.h"
#include "dsp/SkipFader.h"
#include "support/TestRig.h"

namespace spinroll::test
{
TEST (CircularBuffer, RampsAcrossTheSeamAndWrapsAsOftenAsNeeded)
{
    auto ring = stereo (Signal (100));
    const auto ones = toBuffer ({ Signal (20, 1.0f) });
    CopyToCircularBuffer (&ring, -10, &ones, 1.0f, 0.0f);

    auto block = stereo (Signal (250, 9.0f));
    CopyFromCircularBuffer (&block, &ring, 100);
    EXPECT_EQ (block.getSample (0, 0), 9.0f);

    CopyFromCircularBuffer (&block, &ring, 90);

    for (int i = 0; i < 250; ++i)
        EXPECT_NEAR (block.getSample (0, i), std::max (1.0f - static_cast<float> (i % 100) / 20.0f, 0.0f), 1.0e-6f)
            << i;

    EXPECT_EQ (peak (channel (block, 1)), 0.0);
}

TEST (SkipFader, FadesTheNewMaterialInAndTheOldOutInStraightDecibels)
{
    SkipFader fader;
    fader.setFadeLength (400);
    const auto old = toBuffer ({ Signal (2000, 0.0f), Signal (2000, 1.0f) });

    // Enough jumps to take the ring round more than once.
    for (int jump = 0; jump < 12; ++jump)
    {
        auto output = toBuffer ({ Signal (600, 1.0f), Signal (600, 0.0f) });
        const AllocationCounter allocations;
        fader.addFade (1000.0, old, 0.1f, jump % 2 == 0 ? 1.0f : -1.0f, 100);

        for (size_t start = 0; start < 600; start += 150)
            fader.processFades (juce::dsp::AudioBlock<float> (output).getSubBlock (start, 150));

        EXPECT_EQ (allocations.getCount(), 0);
        EXPECT_NEAR (toDecibels (output.getSample (0, 0)), -79.8, 0.01);
        EXPECT_NEAR (toDecibels (output.getSample (0, 199)), -40.0, 0.01);
        EXPECT_EQ (output.getSample (0, 399), 1.0f);
        EXPECT_EQ (output.getSample (1, 99), 0.0f);
        EXPECT_NEAR (toDecibels (output.getSample (1, 100)), -20.0, 0.01);
        EXPECT_NEAR (toDecibels (output.getSample (1, 300)), -60.0, 0.01);
        EXPECT_EQ (output.getMagnitude (1, 500, 100), 0.0f);
    }
}

TEST (SkipFader, TheTailContinuesTheOldMaterialOrIsLeftOut)
{
    Signal ramp;

    for (int i = 0; i < 1000; ++i)
        ramp.push_back (static_cast<float> (i));

    struct Case
    {
        double start;
        float gain, rate, first;
    };

    for (const auto [start, gain, rate, first] :
         { Case { 500.0, 1.0f, 0.5f, 500.5f }, Case { 500.0, 1.0f, -2.0f, 498.0f }, Case { 900.0, 1.0f, 9.0f, 909.0f },
           Case { 970.0, 1.0f, 1.0f, 0.0f }, Case { -1.0, 1.0f, 1.0f, 0.0f }, Case { 500.0, 0.00005f, 1.0f, 0.0f },
           Case { 500.0, 1.0f, 0.0f, 0.0f } })
    {
        SkipFader fader;
        auto output = stereo (Signal (3000));
        fader.addFade (start, stereo (ramp), gain, rate, 0);
        fader.processFades (output);
        EXPECT_FLOAT_EQ (output.getSample (1, 0), first);
        EXPECT_FLOAT_EQ (output.getMagnitude (0, 3000), first);
    }
}

TEST (SkipFader, LeavesNoLateClickAndCopesWithNoLength)
{
    for (const int length : { 0, 100 })
    {
        SkipFader fader;
        fader.setFadeLength (length);
        fader.addFade (0.0, stereo (Signal (500, 1.0f)), 1.0f, 1.0f, -1);

        auto output = stereo (Signal (2500, 0.5f));
        fader.processFades (output);
        EXPECT_EQ (output.findMinMax (0, length, 2500 - length), juce::Range (0.5f, 0.5f));
    }
}

TEST (SimpleLimiter, AttacksHoldsAndReleasesInStraightLines)
{
    auto input = Signal (1000, 0.1f);
    input.insert (input.end(), 1000, 2.0f);
    input.insert (input.end(), 11000, 0.1f);
    constexpr float reduced = 0.5012f / 2.0f;

    for (auto buffer : { stereo (input), toBuffer ({ input }) })
    {
        SimpleLimiter limiter;
        EXPECT_EQ (limiter.process (buffer), 1.0f);

        const auto gainAt = [&] (int i)
        { return buffer.getSample (buffer.getNumChannels() - 1, i) / input[static_cast<size_t> (i)]; };
        EXPECT_FLOAT_EQ (gainAt (999), 1.0f);
        EXPECT_NEAR (gainAt (1049), (1.0f + reduced) / 2.0f, 1.0e-3f);
        EXPECT_NEAR (gainAt (1099), reduced, 1.0e-3f);
        EXPECT_NEAR (gainAt (1999), reduced, 1.0e-3f);
        EXPECT_NEAR (gainAt (7025), (1.0f + reduced) / 2.0f, 5.0e-3f);
    }
}

TEST (SimpleLimiter, ItsSceneRoundTripsAndLeavesTheHoldAlone)
{
    SimpleLimiter limiter, restored;
    juce::ValueTree scene ("scene");
    restored.loadScene (scene);
    EXPECT_EQ (restored.getAttack(), 250.0f);

    limiter.setEnabled (false);
    limiter.setThreshold (-12.0f);
    limiter.setAttack (41.0f);
    limiter.setRelease (500.0f);
    limiter.saveScene (scene);
    restored.loadScene (scene);

    EXPECT_EQ (std::tuple (restored.getThreshold(), restored.getAttack(), restored.getRelease()),
               std::tuple (-12.0f, 41.0f, 500.0f));
    EXPECT_EQ (std::pair (limiter.getHold(), restored.getHold()), std::pair (20, 50));

    auto loud = stereo (Signal (10, 2.0f));
    EXPECT_EQ (restored.process (loud), 0.0f);
    EXPECT_EQ (loud.getSample (0, 9), 2.0f);
}

TEST (FilterBand, EachTypeHasItsGainInSoundAndInItsResponse)
{
    struct Case
    {
        FilterType type;
        int order;
        double hertz, expectedDb;
    };

    for (const auto [type, order, hertz, expectedDb] :
         { Case { FilterType::lowPass, 1, 1000.0, -3.01 }, Case { FilterType::lowPass, 8, 1000.0, -24.08 },
           Case { FilterType::lowPass, 2, 100.0, 0.0 }, Case { FilterType::highPass, 1, 100.0, -40.02 },
           Case { FilterType::bandPass, 1, 1000.0, 0.0 }, Case { FilterType::notch, 1, 500.0, -2.76 },
           Case { FilterType::lowShelf, 2, 100.0, 12.04 }, Case { FilterType::highShelf, 3, 15000.0, 12.04 },
           Case { FilterType::bell, 1, 1000.0, 12.04 }, Case { FilterType::peak, 4, 1000.0, 12.04 } })
    {
        SCOPED_TRACE (static_cast<int> (type));
        FilterBand band;
        band.setFilterType (type);
        band.setOrder (order);
        auto buffer = stereo (sine (hertz, 0.2));
        auto dry = buffer;

        const AllocationCounter allocations;
        band.rebuildFilterCascades (48000.0f, 1000.0f, 0.70710678f, 4.0f);
        band.process (buffer);
        band.process_phaseOnly (dry);
        EXPECT_EQ (allocations.getCount(), 0);

        EXPECT_NEAR (toDecibels (amplitudeAt (slice (channel (buffer, 1), 0.1, 0.2), hertz) / 0.5), expectedDb, 0.1);
        EXPECT_NEAR (amplitudeAt (slice (channel (dry, 1), 0.1, 0.2), hertz), 0.5, 0.005);

        band.refreshResponse (std::array { hertz }, defaultRate);
        EXPECT_NEAR (toDecibels (band.getResponse().getFirst()), expectedDb, 0.1);
        EXPECT_FALSE (band.isResponseDirty());
    }
}

TEST (FilterBand, PassesAudioUntouchedUntilDesignedWhileOffAndOnAnUnflaggedChannel)
{
    const auto input = noise (0.05);
    FilterBand band;
    band.setFilterType (FilterType::lowPass);

    const auto changes = [&] (int side)
    {
        auto buffer = stereo (input);
        band.process (buffer);
        return channel (buffer, side) != input;
    };

    band.rebuildFilterCascades (0.0f, 500.0f, 1.0f, 1.0f);
    EXPECT_FALSE (changes (0));

    band.rebuildFilterCascades (48000.0f, 500.0f, 1.0f, 1.0f);
    band.setProcessRight (false);
    EXPECT_TRUE (changes (0));
    EXPECT_FALSE (changes (1));

    band.setActive (false);
    EXPECT_FALSE (changes (0));
}

TEST (FilterBand, GlidesToANewDesignInTenMillisecondsAndSurvivesBadValues)
{
    FilterBand band;
    band.reset (48000.0f);
    band.setFilterType (FilterType::lowShelf);
    band.rebuildFilterCascades (48000.0f, 8000.0f, 0.7f, 0.0f);

    auto poisoned = stereo (Signal (1000, std::nanf ("")));
    band.process (poisoned);

    band.rebuildFilterCascades (48000.0f, 8000.0f, 0.7f, 1.0f);
    auto buffer = stereo (Signal (1000, 0.5f));
    band.process (buffer);

    band.rebuildFilterCascades (48000.0f, 8000.0f, 0.7f, 2.0f);
    buffer = stereo (Signal (1000, 0.5f));
    band.process (buffer);

    EXPECT_NEAR (buffer.getSample (0, 240), 0.75f, 0.06f);
    EXPECT_NEAR (buffer.getSample (0, 500), 1.0f, 1.0e-3f);
    EXPECT_LT (largestStep (channel (buffer)), 0.02);
}

TEST (FilterBand, ItsTuningRampsUntilARebuildStopsIt)
{
    FilterBand band;
    band.setTuningRampLength (100);
    band.rebuildFilterCascades (48000.0f, 1000.0f, 1.0f, 1.0f);
    band.setTuningTarget ({ .freq = 2000.0f, .gain = 2.0f, .q = 1.0f });
    band.advanceTuning (50);
    band.redesign (defaultRate);
    EXPECT_TRUE (band.paramHasChanged());
    EXPECT_NEAR (band.getMagnitudeForFrequency (1500.0, defaultRate), 1.5, 1.0e-4);

    band.rebuildFilterCascades (48000.0f, 10.0f, 1.0f, 2.0f);
    EXPECT_FALSE (band.paramHasChanged());
    EXPECT_NEAR (band.getMagnitudeForFrequency (20.0, defaultRate), 2.0, 1.0e-4);
}

TEST (FilterBand, NarrowsTheQRangeOfAResonantCascade)
{
    MidiParam q ("Q", { 0.1f, 12.0f });
    FilterBand band;
    band.setParams (nullptr, nullptr, &q);
    band.setOrder (4);

    for (const auto& [type, highest] : { std::pair (FilterType::highPass, 3.0f), { FilterType::peak, 12.0f } })
    {
        band.setFilterType (type);
        band.refreshRanges();
        EXPECT_FLOAT_EQ (q.getMaxRange().end, highest);
    }
}
} // namespace spinroll::test
