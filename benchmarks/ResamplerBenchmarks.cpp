/*
 * Measures the live resampler and the clip resampler on noise held in memory. Scratch owns the
 * source, the output and a table of read speeds; measure() walks through that table block by block
 * and hands each slice to a lambda that calls the resampler. The position lives in Scratch between
 * calls, and it is up to each lambda whether to advance it. measure() also counts allocations and
 * marks the run as failed if there were any.
 */
#include "dsp/LiveResampler.h"
#include "dsp/SimpleResampler.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace spinroll
{
namespace
{
constexpr int sampleRate = 48000;
constexpr int blockSize = 512;
// 24 blocks of 512 make a stroke of 12288 samples, about 0.26 seconds.
constexpr int blocksPerStroke = 24;
constexpr float fastestSpeed = 4.0f;

/** Ten seconds of noise, scratched to and fro four times a second. */
struct Scratch
{
    Scratch()
    {
        juce::Random random (1);

        for (int channel = 0; channel < source.getNumChannels(); ++channel)
            for (int i = 0; i < source.getNumSamples(); ++i)
                source.setSample (channel, i, random.nextFloat() - 0.5f);

        // One full sine, so the speeds run from 0 to 4, back through 0 to -4, and sum to about
        // zero: the read position ends each turn near where it began.
        for (size_t i = 0; i < speeds.size(); ++i)
            speeds[i] = fastestSpeed
                        * std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (i)
                                    / static_cast<float> (speeds.size()));
    }

    /** Times readBlock (speeds) in blocks of `numSamples`, and fails when it allocates. */
    template <typename ReadBlock>
    void measure (benchmark::State& state, ReadBlock&& readBlock, size_t numSamples = blockSize)
    {
        const juce::ScopedNoDenormals noDenormals;
        const auto blocksPerTurn = speeds.size() / numSamples;
        size_t blockIndex = 0;
        int numAllocations = 0;

        for ([[maybe_unused]] auto iteration : state)
        {
            const test::AllocationCounter allocations;
            output.clear();
            // The remainder comes first: with 24 blocks in a turn, block 25 takes the speeds from
            // index 512.
            readBlock (std::span (speeds).subspan (blockIndex++ % blocksPerTurn * numSamples, numSamples));
            benchmark::DoNotOptimize (output.getReadPointer (0));
            numAllocations += allocations.getCount();
        }

        state.counters["allocations"] = numAllocations;
        // Inverting the rate gives processing time per second of audio: a block of 10.67 ms done
        // in 0.1 ms reads about 0.0094.
        state.counters["per audio second"] = { static_cast<double> (numSamples) / sampleRate,
                                               benchmark::Counter::kIsIterationInvariantRate
                                                   | benchmark::Counter::kInvert };

        if (numAllocations > 0)
            state.SkipWithError ("the resampler allocated");
    }

    // The output holds blockSize samples, so measure() must not be given a larger numSamples.
    juce::AudioBuffer<float> source { 2, 10 * sampleRate }, output { 2, blockSize };
    std::vector<float> speeds = std::vector<float> (blocksPerStroke * blockSize);
    double position = sampleRate;
};

void LiveResamplerScratching (benchmark::State& state)
{
    Scratch scratch;
    LiveResampler resampler;
    resampler.prepareToPlay (sampleRate);

    scratch.measure (state,
                     [&] (std::span<const float> speeds)
                     {
                         scratch.position = resampler.resample_Using_Freq_Array (
                             &scratch.source, scratch.output, speeds, scratch.position, LiveResampler::Ends::wrap);
                     });
}

/** In blocks of the size given, which at 64 carry as much work from block to block as a host's small blocks do. */
void ClipResamplerScratching (benchmark::State& state)
{
    Scratch scratch;
    SimpleResampler resampler;

    scratch.measure (
        state,
        [&] (std::span<const float> speeds)
        {
            // This resampler returns the distance travelled, where the live one returns the new
            // position.
            scratch.position +=
                resampler.resample ({ scratch.output.getWritePointer (0), scratch.output.getWritePointer (1) },
                                    { scratch.source.getReadPointer (0), scratch.source.getReadPointer (1) },
                                    scratch.source.getNumSamples(), scratch.position, speeds, false);
        },
        static_cast<size_t> (state.range (0)));
}

/** A clip read at one speed throughout, given in tenths, from the same place in each block; the low-pass is designed
    once. */
void ClipResamplerAtOneSpeed (benchmark::State& state)
{
    Scratch scratch;
    std::fill (scratch.speeds.begin(), scratch.speeds.end(), static_cast<float> (state.range (0)) / 10.0f);
    SimpleResampler resampler;

    scratch.measure (state,
                     [&] (std::span<const float> speeds)
                     {
                         // The result is dropped, so the position stays put and each block reads
                         // the same samples.
                         resampler.resample ({ scratch.output.getWritePointer (0), scratch.output.getWritePointer (1) },
                                             { scratch.source.getReadPointer (0), scratch.source.getReadPointer (1) },
                                             scratch.source.getNumSamples(), scratch.position, speeds, false);
                     });
}
} // namespace

BENCHMARK (LiveResamplerScratching);
BENCHMARK (ClipResamplerScratching)->ArgName ("block")->Arg (512)->Arg (64);
// The speeds run from half to eight times the normal one.
BENCHMARK (ClipResamplerAtOneSpeed)->ArgName ("tenths")->Arg (5)->Arg (15)->Arg (20)->Arg (40)->Arg (80);
} // namespace spinroll
