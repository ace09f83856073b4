/*
 * Puts LiveResampler and SimpleResampler through the same reads by way of ReadHead, which keeps
 * the position between blocks, and then tests what is particular to each. Sources are tones,
 * constants, ramps or noise, chosen so that the right output is known or a wrong sample stands
 * out. The later tests hold SimpleResampler to recorded figures and compare its ways of computing
 * a read with one another. Those ways are chosen by static switches that outlast a test, so the
 * tests turn them back on at the end.
 */
#include "KnownReads.h"
#include "dsp/Interpolation.h"
#include "dsp/LiveResampler.h"
#include "dsp/SimpleResampler.h"
#include "support/TestRig.h"

namespace spinroll::test
{
namespace
{
using Buffer = juce::AudioBuffer<float>;

enum class Kind
{
    live,
    clip
};

/** Either resampler behind one face: it reads a stereo source in blocks, and carries the position between them. */
struct ReadHead
{
    // Keeps a reference to the source, which must outlive the head, so a temporary buffer must not
    // be passed in.
    ReadHead (Kind kindToUse, const Buffer& sourceToRead, double start, bool shouldWrap = false)
        : kind (kindToUse), source (sourceToRead), position (start), wrap (shouldWrap)
    {
        live.prepareToPlay (48000);
    }

    // Moves `position` on by one block. The two resamplers report progress differently: the live
    // one returns the new position, the clip one the distance travelled.
    void readBlock (Buffer& block, Samples speeds)
    {
        if (kind == Kind::live)
        {
            position = live.resample_Using_Freq_Array (&source, block, speeds, position,
                                                       wrap ? LiveResampler::Ends::wrap : LiveResampler::Ends::stop);
            return;
        }

        double distance = 0.0;

        // Both channels start from the same position, which is moved only after the loop. Moving
        // it inside would make the right channel read a block further on than the left.
        for (int c = 0; c < 2; ++c)
            distance = clip[c].resample (block.getWritePointer (c), source.getReadPointer (c), source.getNumSamples(),
                                         position, speeds, wrap);

        position += distance;
    }

    // Reads one output sample per speed. The head keeps its position and filters, so a second call
    // carries on where the first one ended.
    Buffer read (Samples speeds, size_t blockSize = 250)
    {
        auto output = stereo (Signal (speeds.size()));
        // Counting starts after the output has been made, so that only the reads themselves are
        // held to allocating nothing.
        const AllocationCounter allocations;

        for (size_t done = 0; done < speeds.size(); done += blockSize)
        {
            const auto count = std::min (blockSize, speeds.size() - done);
            Buffer block (output.getArrayOfWritePointers(), 2, static_cast<int> (done), static_cast<int> (count));
            readBlock (block, speeds.subspan (done, count));
        }

        EXPECT_EQ (allocations.getCount(), 0);
        return output;
    }

    Kind kind;
    const Buffer& source;
    double position;
    bool wrap;
    LiveResampler live;
    // One for each channel, because this way of calling it reads a single channel and the filter's
    // memory must not be shared between two.
    SimpleResampler clip[2];
};

// A different tone in each channel, so that swapped channels show up as a wrong pitch.
constexpr std::array toneHertz { 200.0, 300.0 };

Buffer twoTones (double seconds)
{
    return toBuffer ({ sine (toneHertz[0], seconds), sine (toneHertz[1], seconds) });
}

// The largest step between neighbouring samples of a sine of amplitude 0.5: about 0.0131 at 200
// Hz.
double stepOfSine (double hertz)
{
    return 0.5 * juce::MathConstants<double>::twoPi * hertz / defaultRate;
}

/** A sine obeys x[i - 1] + x[i + 1] = 2 cos (w) x[i]. What is left shows a sample misplaced by even a little. */
double largestKink (Samples signal, double hertz)
{
    const double factor = 2.0 * std::cos (juce::MathConstants<double>::twoPi * hertz / defaultRate);
    double largest = 0.0;

    // Needs three samples in a row, so a shorter signal gives 0.
    for (size_t i = 2; i < signal.size(); ++i)
        largest = std::max (largest, std::abs (signal[i] + signal[i - 2] - factor * signal[i - 1]));

    return largest;
}

// Expects the tones of twoTones, read at one constant speed. A backward read sounds at the same
// pitch as a forward one, hence the absolute speed: 200 Hz at -1.5 must come out as 300 Hz.
void expectCleanTones (const Buffer& output, float speed)
{
    for (size_t c = 0; c < toneHertz.size(); ++c)
    {
        const double hertz = toneHertz[c] * std::abs (speed);
        // Leaves out the first 10 ms, while the filter settles from its empty state.
        const auto settled = slice (channel (output, static_cast<int> (c)), 0.01, 1.0);
        EXPECT_NEAR (dominantFrequency (settled), hertz, 0.01 * hertz);
        EXPECT_NEAR (peak (settled), 0.5, 0.01);
        // Measured against the source tone's own step: the left channel may miss the sine rule by
        // no more than 0.00065.
        EXPECT_LT (largestKink (settled, hertz), 0.05 * stepOfSine (toneHertz[c]));
    }
}
} // namespace

struct Resampler : testing::TestWithParam<Kind>
{
};

INSTANTIATE_TEST_SUITE_P (Both, Resampler, testing::Values (Kind::live, Kind::clip),
                          [] (const auto& test) { return test.param == Kind::live ? "Live" : "Clip"; });

TEST_P (Resampler, PlaysBothChannelsAtPitchInBothDirectionsWithoutSteps)
{
    // Two seconds are 96000 samples. The fastest reads move 4 * 9600 = 38400 samples either way
    // from the middle and so stay inside.
    const auto source = twoTones (2.0);

    // Starts on a sample and between two, since a read at a whole position could hide a fault in
    // the interpolation.
    for (const double start : { 48000.0, 48000.3 })
    {
        for (const float speed : { 0.25f, 1.0f, 1.5f, 2.0f, 4.0f, -0.25f, -1.0f, -1.5f, -2.0f, -4.0f })
        {
            SCOPED_TRACE (testing::Message() << speed << " from " << start);
            ReadHead head (GetParam(), source, start);
            expectCleanTones (head.read (constant (speed, 0.2)), speed);
            // The position must be the plain sum of the speeds, whatever delay the filter puts on
            // the sound.
            EXPECT_NEAR (head.position, start + speed * 9600.0, 1.0e-6);
        }
    }
}

TEST_P (Resampler, StaysCleanTenMinutesIntoAClip)
{
    // Only the stretch that is read is ever touched, so the rest costs no memory.
    const auto tones = twoTones (2.0);
    // 28.8 million samples, more than the 2^24 up to which a float holds every whole number. A
    // position kept in a float anywhere would lose its fraction here and roughen the tone.
    const int tenMinutes = toSamples (600.0);
    Buffer source (2, tenMinutes + tones.getNumSamples());

    for (int c = 0; c < 2; ++c)
        source.copyFrom (c, tenMinutes, tones, c, 0, tones.getNumSamples());

    for (const float speed : { 0.25f, 0.937f, 1.0f, 2.0f, 4.0f, -0.25f, -1.0f, -1.337f, -2.0f, -4.0f })
    {
        SCOPED_TRACE (speed);
        expectCleanTones (ReadHead (GetParam(), source, tenMinutes + 48000.3).read (constant (speed, 0.2)), speed);
    }
}

TEST_P (Resampler, CrossesTheSeamOfALoopInBothDirections)
{
    // 2400 samples hold exactly 10 cycles of 200 Hz and 15 of 300 Hz, so the tones run on smoothly
    // over the seam and any kink comes from the read. From 100 the seam is reached after about 143
    // samples at -0.7 and about 767 at 3.
    const auto loop = twoTones (0.05);

    for (const float speed : { 0.7f, 1.0f, 3.0f, -0.7f, -1.0f, -3.0f })
    {
        SCOPED_TRACE (speed);
        expectCleanTones (ReadHead (GetParam(), loop, 100.0, true).read (constant (speed, 0.2)), speed);
    }
}

TEST_P (Resampler, AttenuatesAToneThatIsPushedPastNyquist)
{
    const auto source = stereo (sine (18000.0, 1.0));

    // At four times the speed the cut-off is 6 kHz, and 18 kHz lies at tan (3 pi / 8) / tan (pi / 8) of it.
    const double ratio = 5.8284;
    // The live filter is of first order, with a gain of about 0.169. The clip filter falls with
    // the fourth power of the ratio, to about 0.00087.
    const double gain = GetParam() == Kind::live ? 1.0 / std::hypot (1.0, ratio) : 1.0 / (1.0 + std::pow (ratio, 4.0));

    for (const float speed : { 4.0f, -4.0f })
    {
        const auto output = ReadHead (GetParam(), source, 24000.0).read (constant (speed, 0.1));

        for (int c = 0; c < 2; ++c)
            EXPECT_LE (peak (slice (channel (output, c), 0.01, 1.0)), 0.5 * gain * 1.01) << speed;
    }
}

TEST_P (Resampler, FollowsAScratchSmoothlyAtAnyBlockSize)
{
    const auto source = twoTones (2.0);
    // Speeds that swing between 5 and -5 six times a second, so the read slows, turns and speeds
    // up again in each of three cycles.
    const auto speeds = sine (6.0, 0.5, defaultRate, 5.0f);
    // The whole scratch read as a single block, against which the smaller blocks are compared.
    const auto reference = channel (ReadHead (GetParam(), source, 20000.0).read (speeds, speeds.size()), 1);

    // Near standstill the clip resampler ducks its output, which is steeper than the tone itself.
    EXPECT_LT (largestStep (slice (reference, 0.01, 1.0)), 5.0 * stepOfSine (toneHertz[1]) * 1.1);
    // Keeps a silent read from passing as a smooth one; a full tone of amplitude 0.5 has an rms of
    // 0.354.
    EXPECT_GT (rms (reference), 0.3);

    for (const size_t blockSize : { 1u, 37u, 512u })
        EXPECT_LT (
            largestDifference (channel (ReadHead (GetParam(), source, 20000.0).read (speeds, blockSize), 1), reference),
            0.02)
            << blockSize;
}

TEST_P (Resampler, ASharpTurnDoesNotRunOffThroughTheSource)
{
    // Only the middle is quiet: a walk to either end would bring the loud part out.
    auto source = stereo (constant (1.0f, 1.0));
    // Silence from 20000 up to 28000, with 1.0 on either side of it.
    source.clear (20000, 8000);

    Signal speeds;

    // A hundred samples at each speed. From 24000 the read should stay between 24000 and 24900,
    // well within the silence.
    for (const float speed : { 0.5f, 8.0f, -8.0f, -0.5f, 9.0f, -2.0f, 0.0f, -7.0f, 3.0f })
        speeds.insert (speeds.end(), 100, speed);

    // Blocks of 130 make the turns fall inside blocks as well as near their edges. Exact zero is
    // asked for, since a single loud source sample would leave a trace.
    EXPECT_EQ (ReadHead (GetParam(), source, 24000.0).read (speeds, 130).getMagnitude (0, 900), 0.0f);
}

TEST_P (Resampler, ReadsNothingOutsideItsSource)
{
    for (const int length : { 0, 1, 100 })
    {
        const auto source = stereo (Signal (static_cast<size_t> (length), 0.25f));

        // Covers an empty source, a single sample, starts before and after the source, and NaN as
        // the speed. The source is 0.25 throughout, so 0.4 leaves room for the filter but not for
        // stray memory of any size.
        for (const bool wrap : { false, true })
            for (const float speed : { 0.5f, 3.0f, -0.5f, -3.0f, std::nanf ("") })
                for (const double start : { -50.0, 50.0, 500.0 })
                    EXPECT_LT (peak (channel (ReadHead (GetParam(), source, start, wrap).read (Signal (600, speed)))),
                               0.4);
    }
}

TEST (LiveResampler, IsTransparentAtUnitSpeedAlsoAfterAScratch)
{
    const auto source = stereo (noise (0.1));
    ReadHead head (Kind::live, source, 0.0);
    // These two reads leave filter memory behind and move the position by 1000 and 250 samples.
    // The read at unit speed must then give the source from 1250 on, bit for bit.
    head.read (Signal (500, 2.0f));
    head.read (Signal (500, 0.5f));

    const auto expected = channel (source);
    EXPECT_EQ (channel (head.read (Signal (1000, 1.0f))), Signal (expected.begin() + 1250, expected.begin() + 2250));
}

// Leads the filter into a known state, lets a stretch at unit speed pass heard or skipped, and
// compares a stroke read afterwards. The skipped stretch must leave the position and the filter as
// reading it would have done.
TEST (LiveResampler, AReadThatNobodyHearsLeavesTheNextOneAsItWouldHaveBeen)
{
    struct Case
    {
        float leadInSpeed;
        double unheardSeconds, start;
        bool jumpsMidway;
    };

    // The filter as an approach to unit speed leaves it, from below and from above, where it filters before the
    // interpolation; or as designed for unit speed. Put off for less or more than it remembers, from a sample or
    // between two, in one stretch or in two; and a read that cannot be put off, since it designs the filter anew.
    const Case cases[] { { 0.997f, 0.01, 4000.0, false }, { 0.997f, 3.0, 4000.0, false },
                         { 0.9998f, 2.0, 4000.3, false }, { 1.0f, 0.2, 4000.7, false },
                         { 0.997f, 0.5, 4000.0, true },   { 1.003f, 0.3, 4000.0, false },
                         { 1.003f, 3.0, 4000.6, true },   { 1.003f, 0.01, 4000.2, false },
                         { 1.02f, 0.3, 4000.0, false } };

    // Five seconds are 240000 samples, room for the longest stretch of 144000 from 4000 and also
    // for the jump of 100000.
    const auto ring = toBuffer ({ noise (5.0), noise (5.0, defaultRate, 0.5f, 2) });
    constexpr int blockSize = 256;

    for (const auto& [leadInSpeed, unheardSeconds, start, jumpsMidway] : cases)
    {
        SCOPED_TRACE (testing::Message() << leadInSpeed << " for " << unheardSeconds << " s");
        std::array<Buffer, 2> heard;
        std::array<double, 2> ends {};

        for (const bool isSkipped : { false, true })
        {
            LiveResampler resampler;
            resampler.prepareToPlay ((int) defaultRate);
            Buffer block (2, blockSize);
            // Clears the shared block and picks the call: only the unheard stretch of the second
            // pass is skipped.
            const auto read = [&] (Samples speeds, double position, bool isHeard)
            {
                block.clear();
                return isHeard || ! isSkipped ? resampler.resample_Using_Freq_Array (&ring, block, speeds, position,
                                                                                     LiveResampler::Ends::wrap)
                                              : resampler.skip_Using_Freq_Array (&ring, block, speeds, position,
                                                                                 LiveResampler::Ends::wrap);
            };

            // The inner read comes first, at half speed from 1000, and its returned position is
            // where the lead-in starts. Both are heard in either pass, so the filter is in the
            // same state when the stretch begins.
            read (Signal (blockSize, leadInSpeed), read (Signal (blockSize, 0.5f), 1000.0, true), true);
            auto position = start;

            // Goes in whole blocks, so the stretch is rounded up: 0.01 s is 480 samples and
            // becomes two blocks, 512 samples.
            for (int done = 0; done < toSamples (unheardSeconds); done += blockSize)
            {
                // The middle is rounded down to a block's start, or `done` might never equal it.
                // For 0.5 s the middle is 12000, which becomes 46 * 256 = 11776.
                if (jumpsMidway && done == toSamples (unheardSeconds / 2.0) / blockSize * blockSize)
                    position = start + 100000.0;

                position = read (Signal (blockSize, 1.0f), position, false);
            }

            // Then a stroke to and fro, and back to unit speed.
            Signal stroke (8 * blockSize);

            // The speed runs from 1 up to 3, down to -1 and back towards 1 over 2048 samples, so
            // the read both turns and filters.
            for (size_t i = 0; i < stroke.size(); ++i)
                stroke[i] =
                    1.0f + 2.0f * std::sin (juce::MathConstants<float>::twoPi * (float) i / (float) stroke.size());

            auto& output = heard[(size_t) isSkipped];
            // Not cleared, because the eight blocks below fill it completely.
            output.setSize (2, (int) stroke.size());

            for (size_t done = 0; done < stroke.size(); done += blockSize)
            {
                position = read (Samples (stroke).subspan (done, blockSize), position, true);
                for (int channel = 0; channel < 2; ++channel)
                    output.copyFrom (channel, (int) done, block, channel, 0, blockSize);
            }

            ends[(size_t) isSkipped] = position;
        }

        EXPECT_EQ (ends[0], ends[1]);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT (largestDifference (test::channel (heard[0], channel), test::channel (heard[1], channel)),
                       1.0e-6);
    }
}

TEST (LiveResampler, ADelayLineReadReportsAJumpAndFadesBackIn)
{
    const auto ring = stereo (Signal (500, 1.0f));
    auto output = stereo (Signal (3000));
    Signal increments (3000, 1.25f);
    // An increment of 64 passes as ordinary movement, while 65 samples, here backwards, is
    // reported as a jump.
    increments[1200] = 64.0f;
    increments[1500] = -65.0f;

    LiveResampler resampler;
    resampler.resampleFromCircularBuffer (ring, output, increments.data(), 0.0, 3000);

    EXPECT_EQ (resampler.getJumpPositions(), juce::Array<int> { 1500 });

    // The gain drops to 0 at the jump and rises in a straight line, half way after 500 samples and
    // full by 2600. The increment of 64 at 1200 leaves it at 1.
    for (const auto& [index, gain] : { std::pair (1200, 1.0f), { 1500, 0.0f }, { 2000, 0.5f }, { 2600, 1.0f } })
        EXPECT_NEAR (output.getSample (1, index), gain, 1.0e-4f) << index;
}

TEST (LiveResampler, ADelayLineReadInterpolatesAndIsASampleEarlyBackwards)
{
    const auto ring = toBuffer ({ { 0.0f, 10.0f, 20.0f, 30.0f } });
    auto output = toBuffer ({ Signal (1100) });
    LiveResampler resampler;
    // Takes the resampler past its opening fade, so that the four samples read next come out at
    // full gain.
    resampler.resampleFromCircularBuffer (ring, output, Signal (1100).data(), 0.0, 1100);

    // From 2.5 the first read gives 25. At 3.5 it blends 30 with the 0 beyond the seam, 15. At
    // 4.5, which is 0.5 in the ring, the negative increment reads one sample earlier, at 3.5
    // again, so 15. The position is then 0, where the ring holds 0.
    resampler.resampleFromCircularBuffer (ring, output, Signal { 1.0f, 1.0f, -0.5f, 0.0f }.data(), 2.5, 4);
    EXPECT_EQ (Signal (output.getReadPointer (0), output.getReadPointer (0) + 4),
               (Signal { 25.0f, 15.0f, 15.0f, 0.0f }));
}

TEST (LiveResampler, ConvertsWholeBuffersWithoutSeams)
{
    for (const auto convert : { &LiveResampler::resampleUsingLagrange, &LiveResampler::resampleUsingWindowedSinc,
                                &LiveResampler::resampleBufferNewPlaySpeed })
    {
        for (const double fileRate : { 44100.0, 96000.0 })
        {
            // The buffers carry no rate, so the ratio has to come from their lengths: 8820 or
            // 19200 samples are fitted into 9600. The tone comes out at 300 Hz only if the whole
            // source is spread over the whole output.
            auto source = stereo (sine (300.0, 0.2, fileRate));
            auto converted = stereo (silence (0.2));
            LiveResampler resampler;
            resampler.prepareToPlay (48000);
            (resampler.*convert) (source, converted);

            // Trimmed at both ends, where a converter has no neighbours on one side to interpolate
            // from.
            const auto settled = slice (channel (converted, 1), 0.01, 0.19);
            EXPECT_NEAR (dominantFrequency (settled), 300.0, 0.5);
            EXPECT_LT (largestKink (settled, 300.0), 0.25 * stepOfSine (300.0));
        }
    }
}

TEST (LiveResampler, TheVinylCurvesTiltTheSpectrumOnlyWhenEnabled)
{
    LiveResampler resampler;
    resampler.prepareToPlay (48000);

    // Gives the change in level of a 15 kHz tone in the right channel. Only the second half is
    // measured, so that what the filters remember from the call before has died away.
    const auto gainDb = [&] (auto apply)
    {
        auto buffer = stereo (sine (15000.0, 0.2));
        (resampler.*apply) (buffer, 0);
        return toDecibels (amplitudeAt (slice (channel (buffer, 1), 0.1, 0.2), 15000.0) / 0.5);
    };

    EXPECT_NEAR (gainDb (&LiveResampler::apply_RIAA_Recording), 0.0, 0.05);
    resampler.setRiaaEnabled (true);
    EXPECT_NEAR (gainDb (&LiveResampler::apply_RIAA_Recording), 3 * 3.0, 0.1);
    // The playback curve pulls the other way: 3 * (3.0 - 6.02) is about -9.1 dB, against 9 dB for
    // recording.
    EXPECT_NEAR (gainDb (&LiveResampler::apply_RIAA_Playback), 3 * (3.0 - 6.02), 0.1);
}

TEST (SimpleResampler, FadesTowardsStandstillAndRedesignsWithHysteresis)
{
    const auto source = stereo (constant (0.5f, 0.1));

    // At standstill the constant 0.5 is silenced, at a speed of 0.005 it comes out at half its
    // level, and at 0.02 it is untouched.
    for (const auto& [speed, level] : { std::pair (0.0f, 0.0f), { 0.005f, 0.25f }, { 0.02f, 0.5f } })
        EXPECT_NEAR (ReadHead (Kind::clip, source, 10.0).read (Signal (1000, speed)).getSample (0, 999), level,
                     1.0e-4f);

    SimpleResampler resampler;

    // One resampler goes through the speeds in this order. 1.04 is too near the design for 1.0 to
    // replace it, while 1.06 brings a new one.
    for (const auto& [speed, designed] : { std::pair (1.0f, 1.0f), { 1.04f, 1.0f }, { 1.06f, 1.06f } })
    {
        resampler.refreshCoefficients (speed);
        EXPECT_EQ (resampler.getFilterSpeed(), designed);
    }
}

TEST (SimpleResampler, StretchesOneCycleAndRemovesItsMean)
{
    juce::Array<float> cycle, stretched;

    // One cycle of 512 samples, with 0.25 added so that there is a mean to remove.
    for (const float sample : sine (48000.0 / 512, 512 / 48000.0))
        cycle.add (sample + 0.25f);

    for (const int length : { 256, 1024 })
    {
        stretched.resize (length);
        EXPECT_EQ (SimpleResampler().resampleBuffer (stretched, cycle), length);
        EXPECT_NEAR (mean (stretched), 0.0, 1.0e-5);
        EXPECT_NEAR (toDecibels (rms (stretched) / (0.5 / std::sqrt (2.0))), -0.5, 0.8); // the filter's ripple is 1 dB
    }
}
} // namespace spinroll::test

namespace spinroll::test
{
namespace
{
/** A way of playing a clip, with what the read gave when it was first written: its energy in each channel, and the
    samples at a few places of each channel. The figures hold the read to what it always did, to float rounding.
*/
struct KnownRead
{
    const char* name;
    std::function<float (int)> speedAt;
    double start;
    bool wrap;
    int blockSize;
    std::array<double, 2> energy;
    // By channel, then by probe, in the order of knownReadProbes.
    std::array<std::array<float, 4>, 2> samples;
};

constexpr int knownReadLength = 6000;
constexpr std::array knownReadProbes { 700, 2100, 3333, 5999 };

/** Reads a stereo clip with one resampler, `numSamples` speeds in blocks of `blockSize`. */
std::array<Signal, 2> readClip (const Buffer& source, const std::function<float (int)>& speedAt, size_t numSamples,
                                double start, bool wrap, size_t blockSize)
{
    // Worked out for the whole read in advance, so that the block size cannot change the speeds.
    Signal speeds (numSamples);

    for (size_t i = 0; i < speeds.size(); ++i)
        speeds[i] = speedAt (static_cast<int> (i));

    std::array<Signal, 2> output { Signal (speeds.size()), Signal (speeds.size()) };
    SimpleResampler resampler;
    double position = start;

    for (size_t done = 0; done < speeds.size(); done += blockSize)
    {
        const auto count = std::min (blockSize, speeds.size() - done);
        // A single resampler reads both channels in one call here, unlike in ReadHead, and returns
        // the distance travelled, which is added to the position.
        position +=
            resampler.resample ({ output[0].data() + done, output[1].data() + done },
                                { source.getReadPointer (0), source.getReadPointer (1) }, source.getNumSamples(),
                                position, std::span (speeds).subspan (done, count), wrap);

        // The distance alone would carry the position out of the loop, so it is brought back into
        // the source's range before the next block.
        if (wrap)
            position = wrapPosition (position, source.getNumSamples());
    }

    return output;
}

std::array<Signal, 2> readKnown (const KnownRead& known)
{
    const auto source = toBuffer ({ noise (0.5, defaultRate, 0.5f, 3), noise (0.5, defaultRate, 0.5f, 4) });
    return readClip (source, known.speedAt, knownReadLength, known.start, known.wrap,
                     static_cast<size_t> (known.blockSize));
}
} // namespace

TEST (SimpleResampler, ReadsAScratchAsItAlwaysHas)
{
    // One stroke in two block sizes: the samples at the probes are the same, the energies differ by the block edges.
    const auto toAndFro = [] (int i) { return stroke (i, 4.0f, 2400); };
    const std::array<std::array<float, 4>, 2> toAndFroSamples {
        { { -0.220950633f, -0.163640991f, 0.0925364941f, -0.324891716f },
          { 0.0166895129f, -0.22361663f, 0.218301028f, -0.310457855f } }
    };

    // Probe 700 of "held, then let go" is 0 because the read stands still for its first 1000
    // samples. In "off both ends" probes 2100 and 3333 lie at 28900 and 33004, both past the 24000
    // samples, and so repeat the same end value.
    const std::vector<KnownRead> reads {
        { "to and fro", toAndFro, 12000.0, false, 512, { 175.621775, 174.954718 }, toAndFroSamples },
        { "to and fro in odd blocks", toAndFro, 12000.0, false, 61, { 175.63204, 174.932896 }, toAndFroSamples },
        { "sample by sample",
          [] (int i) { return stroke (i, 2.0f, 1700); },
          12000.0,
          false,
          1,
          { 262.791819, 253.360042 },
          { { { 0.125285625f, 0.158062145f, -0.166077062f, -0.108658962f },
              { -0.0359415896f, 0.0484382659f, -0.0438348353f, -0.364179343f } } } },
        { "backwards over a loop's seam",
          [] (int i) { return -2.5f + stroke (i, 0.8f, 900); },
          300.0,
          true,
          128,
          { 161.852657, 161.73644 },
          { { { -0.0991373807f, -0.251058578f, -0.00768868811f, -0.260427445f },
              { -0.093465969f, 0.0118978824f, -0.098562181f, -0.0244490579f } } } },
        { "forwards over a loop's seam",
          [] (int i) { return 3.0f + stroke (i, 2.9f, 1300); },
          23000.0,
          true,
          100,
          { 163.914778, 163.719537 },
          { { { -0.0882935598f, 0.361528695f, 0.0214142594f, 0.10260348f },
              { 0.0978419408f, 0.181581452f, 0.0742471814f, -0.413925111f } } } },
        { "about unit speed",
          [] (int i) { return 1.0f + stroke (i, 0.02f, 500); },
          5000.0,
          false,
          64,
          { 326.434011, 326.80275 },
          { { { -0.433927208f, -0.0525590442f, -0.0159206539f, -0.0101426244f },
              { -0.115742162f, -0.148127615f, 0.262556374f, 0.160641134f } } } },
        { "held, then let go",
          [] (int i) { return i < 1000 ? 0.0f : std::min (3.5f, static_cast<float> (i - 1000) / 800.0f); },
          5000.0,
          false,
          333,
          { 139.138922, 149.333495 },
          { { { 0.0f, -0.0724696442f, -0.172082365f, 0.0199733526f },
              { 0.0f, -0.0492561013f, 0.124555789f, -0.0109875258f } } } },
        { "off both ends",
          [] (int i) { return i < 3000 ? 9.0f : -12.0f; },
          10000.0,
          false,
          256,
          { 403.416799, 342.817177 },
          { { { 0.0164015442f, -0.387558401f, -0.387558401f, 0.0136630228f },
              { 0.0470477492f, 0.355746567f, 0.355746567f, 0.059909828f } } } },
        { "speeds from nowhere",
          [] (int i) { return i % 500 == 7 ? std::numeric_limits<float>::quiet_NaN() : 1.7f; },
          100.0,
          false,
          97,
          { 220.344938, 221.945599 },
          { { { -0.0290948562f, 0.266475528f, 0.159224451f, 0.316358209f },
              { 0.0207384601f, -0.113254622f, 0.0841615349f, -0.189593166f } } } },
    };

    // Both builds of the read, where this processor has the fused one; they must agree to float rounding.
    for (const bool fused : { true, false })
    {
        SimpleResampler::setFusedBuildAllowed (fused);

        for (const auto& known : reads)
        {
            SCOPED_TRACE (std::string (known.name) + (fused ? "" : ", without fused multiply-adds"));
            expectKnownRead (readKnown (known), known.energy, known.samples, knownReadProbes);
        }
    }

    // The switch is static and would carry over into later tests. A failed expectation does not
    // leave the test early, so this line is still reached.
    SimpleResampler::setFusedBuildAllowed (true);
}

TEST (SimpleResampler, ReadsOnInLoopsAsTheGeneralPathReads)
{
    // Most of a stroke is read in loops of their own, which find, filter and blend a limited number of reads and
    // source samples at a time and design the low-pass anew as the speed moves; they must read what the general path
    // reads, to float rounding, in both builds.
    struct Case
    {
        const char* name;
        std::function<float (int)> speedAt;
        double start;
        bool wrap;
    };

    // The starts are chosen so that the reads meet the edges. At 300 a sample the read goes from
    // 10000 to 460000, and at -420 it is off the front of the clip about 1095 samples later. From
    // 573000, at about 3 a sample, it passes the seam at 576000 after roughly a thousand samples.
    const std::vector<Case> cases {
        { "strokes", [] (int i) { return stroke (i, 3.0f, 2000); }, 100000.0, false },
        { "faster than a stretch has room for", [] (int i) { return i < 1500 ? 300.0f : -420.0f; }, 10000.0, false },
        { "creeping about standstill", [] (int i) { return 0.004f + 0.03f * static_cast<float> (i % 1500) / 1500.0f; },
          5000.0, false },
        { "backwards over a loop's seam", [] (int i) { return -1.7f + stroke (i, 1.5f, 700); }, 300.0, true },
        { "forwards over a loop's seam", [] (int i) { return 3.0f + stroke (i, 2.9f, 1300); }, 573000.0, true },
        { "fast after creeping by less than a five-hundredth of a sample",
          [] (int i) { return i % 300 < 4 ? 0.0007f : 2.5f + stroke (i, 1.0f, 900); }, 1000.0, false },
        { "now and then from nowhere",
          [] (int i) { return i % 700 == 5 ? std::numeric_limits<float>::quiet_NaN() : 2.0f + stroke (i, 0.5f, 900); },
          100000.0, false },
    };

    const auto source = toBuffer ({ noise (12.0, defaultRate, 0.5f, 5), noise (12.0, defaultRate, 0.5f, 6) });
    constexpr size_t numSamples = 4000;

    for (const bool fused : { true, false })
        for (const auto& read : cases)
        {
            SCOPED_TRACE (std::string (read.name) + (fused ? "" : ", without fused multiply-adds"));
            SimpleResampler::setFusedBuildAllowed (fused);
            // Off for the reference read and on again for the second, with nothing else changed
            // between the two. The last pass therefore leaves the loops allowed for later tests.
            SimpleResampler::setStretchLoopsAllowed (false);
            const auto general = readClip (source, read.speedAt, numSamples, read.start, read.wrap, 512);
            SimpleResampler::setStretchLoopsAllowed (true);
            const auto inLoops = readClip (source, read.speedAt, numSamples, read.start, read.wrap, 512);
            float furthest = 0.0f, loudest = 0.0f;

            for (size_t c = 0; c < 2; ++c)
                for (size_t i = 0; i < numSamples; ++i)
                {
                    furthest = std::max (furthest, std::abs (inLoops[c][i] - general[c][i]));
                    loudest = std::max (loudest, std::abs (general[c][i]));
                }

            EXPECT_LT (furthest, 1.0e-6f);
            // The reference must be audible, or two silent reads would count as agreeing.
            EXPECT_GT (loudest, 0.05f);
        }

    SimpleResampler::setFusedBuildAllowed (true);
}

TEST (SimpleResampler, HoldsTheEndSamplesOnceAReadRunsOffAClip)
{
    // Unfiltered, a ramp of 0...9 reads back its position, interpolated, and the nearer end beyond it; the reads
    // cross the last pair of samples at either end, slow and fast.
    Signal ramp (10);
    std::iota (ramp.begin(), ramp.end(), 0.0f);
    const auto source = toBuffer ({ ramp, ramp });

    // Each pair crosses an end within the twelve reads: from 7 at 1.5 the positions are 7, 8.5 and
    // 10, of which the last is held at 9; from 3.25 at -2.25 they are 3.25, 1 and -1.25, held at
    // 0.
    for (const auto& [start, speed] :
         { std::pair (7.0, 0.5f), { 7.0, 1.5f }, { 6.25, 2.25f }, { 2.0, -0.5f }, { 2.0, -1.5f }, { 3.25, -2.25f } })
    {
        SimpleResampler resampler;
        // The low-pass would blur the ramp; without it a sample's value is its position.
        resampler.setFilteringEnabled (false);
        std::array<Signal, 2> output { Signal (12), Signal (12) };
        resampler.resample ({ output[0].data(), output[1].data() },
                            { source.getReadPointer (0), source.getReadPointer (1) }, source.getNumSamples(), start,
                            Signal (12, speed), false);

        for (size_t i = 0; i < output[0].size(); ++i)
        {
            const auto expected = static_cast<float> (std::clamp (start + speed * static_cast<double> (i), 0.0, 9.0));
            // Exact comparison works because the starts and speeds are multiples of a quarter,
            // which a float holds without rounding.
            EXPECT_EQ (output[0][i], expected) << start << " at " << speed << ", output " << i;
            EXPECT_EQ (output[1][i], expected) << start << " at " << speed << ", output " << i;
        }
    }
}
} // namespace spinroll::test
