/*
 * Measures how much faster than real time the whole instrument renders a block while its deck is
 * scratched. The processor is created, prepared and given its noise before the loop, so an
 * iteration times just the scratch move, the copy of the input and processBlock().
 */
#include "plugin/SpinrollProcessor.h"

#include <benchmark/benchmark.h>

namespace spinroll
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

struct PlayingHost : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setIsPlaying (true);
        return position;
    }
};

juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> noise (numChannels, numSamples);
    juce::Random random (1);

    for (int channel = 0; channel < numChannels; ++channel)
        std::generate_n (noise.getWritePointer (channel), numSamples, [&] { return random.nextFloat() - 0.5f; });

    return noise;
}

/** One block of the whole instrument while the deck is scratched to and fro, with so many players sounding. */
void scratchInstrument (benchmark::State& state)
{
    PlayingHost host;
    const auto processor = SpinrollProcessor::create();
    processor->setPlayHead (&host);
    processor->prepareToPlay (sampleRate, blockSize);

    while (processor->isBusy())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    for (int index = 0; index < state.range (0); ++index)
    {
        processor->getPlayer (index).loadAudio (makeNoise (2, 4 * (int) sampleRate));
        processor->getPlayer (index).play ((int) sampleRate, 1.0f, false);
    }

    const auto input = makeNoise (4, blockSize);
    auto block = input;
    juce::MidiBuffer midi;
    double phase = 0.0;
    processor->getDeck().setMouseScratching (true);

    for ([[maybe_unused]] auto iteration : state)
    {
        // The phase moves 0.1 radians a block, so one stroke to and fro takes about 63 blocks, or
        // a third of a second of audio.
        processor->getDeck().setMouseScratch (6.0f * (float) std::sin (phase += 0.1));
        block.makeCopyOf (input, true);
        processor->processBlock (block, midi);
    }

    // The flag multiplies by the iterations and divides by their time: a block holds 5.33 ms of
    // audio, so one rendered in 0.1 ms reads about 53.
    state.counters["times real time"] = { blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate };
}

BENCHMARK (scratchInstrument)->ArgName ("players")->Arg (0)->Arg (1)->Arg (SpinrollProcessor::numPlayers);
} // namespace
} // namespace spinroll
