/*
 * Runs each block through the graphic EQ and then, where switched on, a soft clipper and a
 * low-pass, with work holding the signal between the stages. The constructor builds one parameter
 * list out of its own switches and aliases of the EQ's parameters, and the block code finds the
 * switches by their place in it. prepareToPlay_internal() has to come before the first block,
 * since it designs the filter and prepares work.
 */
#include "effects/tone/ZesticoProcessor.h"

namespace spinroll
{
namespace
{
constexpr double lowPassHertz = 8000.0;

/** 1 stays 1, and louder samples fold back towards 0.838. */
float saturate (float sample) noexcept
{
    // Dividing by tanh (1) turns an input of 1 into x = 1, which gives 1.5 * (1 - 1/3) = 1. Quiet
    // samples come out almost doubled, as 1.5 / 0.762 is about 1.97.
    const auto x = std::tanh (sample) / std::tanh (1.0f);
    return std::clamp (1.5f * (x - x * x * x / 3.0f), -1.0f, 1.0f);
}
} // namespace

ZesticoProcessor::ZesticoProcessor() : InternalEffect (INTERNAL_PLUGIN_TYPE::zestico)
{
    enabled.setParamValue (0.0f, false);
    embed ({ &compressor, &eq });

    // From here to the band gains, the order of the calls must match Param, whose values index
    // this list.
    addEnabledAndMix();
    addSwitch ("Use Limiter", "Limit", juce::Colours::teal.withBrightness (0.5f));
    addAlias ({}, eq.param (GraphicEQProcessor::q));

    auto& filterSwitch = addParam ({ .id = "Filter Mix", .value = 1.0f, .defaultValue = 1.0f });
    filterSwitch.setName ("Filter");
    filterSwitch.getParam()->setColor (juce::Colours::purple.withBrightness (0.3f), false);

    for (auto* bandGain : eq.getParams().subspan (GraphicEQProcessor::firstBand))
        addAlias ({}, *bandGain);

    using C = CompressorProcessor;

    for (const auto& [index, value] :
         { std::pair { C::autoRelease, 1.0f }, { C::attack, 0.25f }, { C::softClip, 1.0f }, { C::autoMakeup, 1.0f } })
        compressor.param (index).setParamValue (value, false);

    initParams();
}

ZesticoProcessor::~ZesticoProcessor()
{
    // Must come while eq and compressor still exist, since loadScene() writes to both.
    stopLoadThreads();
}

void ZesticoProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    // The design depends on the sample rate, which must be at least 16 kHz to keep the cut-off
    // within half of it.
    const auto design = juce::dsp::IIR::ArrayCoefficients<double>::makeLowPass (sampleRate, lowPassHertz);
    lowPass.glideTo (BiquadCascade::Section::normalised (design), 0);
    work.prepare (blockSize);
    prepareMembers (sampleRate, blockSize);
}

void ZesticoProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    work.takeFrom (buffer);
    eq.processBlock (work, midi);

    if (param (useLimiter).isOn())
        for (int channel = 0; channel < work.getNumChannels(); ++channel)
            for (auto& sample : samplesOf (work, channel))
                sample = saturate (sample);

    const auto filters = param (filterMix).isOn();
    lowPass.process (work, 1, { filters, filters });
    work.giveTo (buffer);
}

void ZesticoProcessor::loadScene (juce::ValueTree scene)
{
    compressor.loadFromTree (scene);
    eq.loadFromTree (scene);
}

void ZesticoProcessor::saveScene (juce::ValueTree scene)
{
    compressor.saveToTree (scene);
    eq.saveToTree (scene);
}

} // namespace spinroll
