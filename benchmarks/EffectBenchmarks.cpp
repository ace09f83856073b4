/*
 * Times each effect type alone, one benchmark argument per type. Effect() creates and prepares the
 * effect, switches on its optional stages, runs untimed blocks until late-arriving data has had
 * time to land, and then hands its two lambdas to timeBlocks(). fillBlock writes the next stretch
 * of noise into the shared block and moves the transport on, and process runs the effect on that
 * block in place.
 */
#include "BlockTiming.h"
#include "core/InternalPlugin.h"
#include "effects/time/GlitchProcessor.h"
#include "plugin/EffectFactory.h"
#include "support/Signals.h"
#include "support/TemporaryHome.h"
#include "support/TestHost.h"

namespace spinroll
{
namespace
{
using Type = INTERNAL_PLUGIN_TYPE;

constexpr int blockSize = 512;

/** Brings in the stages that an effect starts without. */
void engageEveryStage (InternalPlugin& effect)
{
    effect.enabled.setParamValue (1.0f);

    for (auto* parameter : effect.getParams())
    {
        const auto name = parameter->getName();

        if (name.startsWith ("Dist ") || name == "Fatten")
            parameter->updateValue (0.3f, true);
        else if (parameter->isBoolean() && (name == "Limit" || name.containsIgnoreCase ("Enable")))
            parameter->setParamValue (1.0f);
    }

    if (auto* glitch = dynamic_cast<GlitchProcessor*> (&effect))
        for (int step = 0; step < ProbabilitySequencer::numSteps; ++step)
            glitch->getSequencer().setProbability (step, 1.0f);

    if (auto* shift = effect.getParameterByName ("Pitch Shift"))
        shift->setParamValue (7.0f);

    if (effect.canLoadAudio())
        effect.loadAudio (
            test::writeWav (test::homeFolder().getChildFile ("response.wav"), test::stereo (test::noise (3.0))));
}

/** One effect of the factory, run as a slot would run it, on noise. */
void Effect (benchmark::State& state)
{
    test::TestPlayHead playHead;
    const auto effect = InternalPlugin::CreatePluginInstance ((Type) state.range (0));
    const auto input = test::toBuffer ({ test::noise (2.0), test::noise (2.0, benchmarkRate, 0.5f, 2) });
    // The block is as wide as the effect's inputs, which must be at least two; channels past the
    // stereo pair are cleared and stay silent.
    juce::AudioBuffer<float> block (effect->getTotalNumInputChannels(), blockSize);
    juce::MidiBuffer midi;

    effect->shared->setRateAndBlockSize (benchmarkRate, blockSize);
    effect->processesMods = true;
    effect->setPlayHead (&playHead);
    effect->prepareToPlay (benchmarkRate, blockSize);
    engageEveryStage (*effect);

    const auto process = [&] { effect->processBlock (block, midi); };
    const auto fillBlock = [&]
    {
        // The remainder keeps offset plus blockSize within the noise, so the read position wraps
        // round and never runs off the end.
        const auto offset = (int) (playHead.timeInSamples % (input.getNumSamples() - blockSize));
        playHead.advance (blockSize);
        effect->shared->getTransport().updateFromDAW (&playHead);
        block.clear();

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, offset, blockSize);
    };

    // Wave tables and impulse responses arrive from other threads, and are taken in by a block.
    for (int warmUp = 0; warmUp < 50; ++warmUp)
    {
        // Fifty turns of 10 ms give those threads about half a second beyond the time that the
        // blocks take.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        fillBlock();
        process();
    }

    state.SetLabel (effect->getName().toStdString());
    timeBlocks (state, blockSize, fillBlock, process);
}

void addEveryType (benchmark::internal::Benchmark* family)
{
    for (const auto type : getEffectTypes())
        family->Arg ((int) type);
}

// A fixed count gives each effect the same 2000 blocks, about 21 seconds of audio. The manual time
// is what timeBlocks() sets.
BENCHMARK (Effect)
    ->Apply (addEveryType)
    ->ArgName ("type")
    ->Iterations (2000)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace spinroll
