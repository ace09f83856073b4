/*
 * Crushes a copy of the block by rounding its samples to coarse steps and holding each for a group
 * of samples, then adds filtered noise and sets the stereo width. The order matters: the noise can
 * be multiplied by the crushed signal, so it is made after crushing, and it is added without being
 * crushed itself. The noise goes through an embedded auto filter, whose parameters appear here as
 * aliases, with an LFO of this effect on the frequency alias.
 */
#include "effects/tone/BitCrusherProcessor.h"

#include "modulation/WaveGenMod.h"

namespace spinroll
{
namespace
{
const juce::Identifier filterChild { "filter" };

constexpr float lfoDepth = 0.5f;
constexpr float mostBitsAfterLoad = 24.0f;

constexpr ParamSpec noiseParam { "Noise", -100.0f, 0.0f, -60.0f, -50.0f, "dB", -20.0 };
constexpr ParamSpec bitsParam {
    .id = "Bits", .start = 2.0f, .end = 32.0f, .value = 2.0f, .defaultValue = 17.0f, .midPoint = 16.0, .integer = true
};
constexpr ParamSpec rateParam { .id = "Rate Reduction",
                                .start = 1.0f,
                                .end = 200.0f,
                                .value = 1.0f,
                                .defaultValue = 50.75f,
                                .midPoint = 10.0,
                                .integer = true };

/** By the Box-Muller method, which gives its values in pairs. */
void fillWithGaussianNoise (std::span<float> samples, float deviation, juce::Random& random) noexcept
{
    // Each turn yields two values; with an odd length such as 5, the third pair gives only its
    // first.
    for (size_t i = 0; i < samples.size(); i += 2)
    {
        auto uniform = random.nextFloat();

        // Draws again at zero, whose logarithm would be minus infinity and would put an infinite
        // sample into the noise.
        while (uniform <= std::numeric_limits<float>::min())
            uniform = random.nextFloat();

        // The radius comes from one uniform number and the angle from another: 0.135 gives a
        // radius of about twice the deviation. The deviation must not be negative, as std::polar
        // needs a radius of zero or more.
        const auto pair = std::polar (deviation * std::sqrt (-2.0f * std::log (uniform)),
                                      juce::MathConstants<float>::twoPi * random.nextFloat());
        samples[i] = pair.real();

        if (i + 1 < samples.size())
            samples[i + 1] = pair.imag();
    }
}
} // namespace

BitCrusherProcessor::BitCrusherProcessor() : InternalEffect (INTERNAL_PLUGIN_TYPE::bitCrusher)
{
    embed ({ &noiseFilter, &widener });
    widener.appliesOwnMix = true;

    addEnabledAndMix();
    mix.setDefaultValue (0.5f, true);
    addParam (noiseParam);
    addParam (bitsParam);
    addParam (rateParam).setName ("Rate Redux");
    addParam ({ .id = "Noise Mode", .value = 1.0f, .defaultValue = 1.0f }).makeSwitch();
    addParam ({ "Spread", 0.0f, 200.0f, 150.0f, 100.0f, "%" });
    addFilterParams();
    initParams();
}

BitCrusherProcessor::~BitCrusherProcessor()
{
    stopLoadThreads();
}

void BitCrusherProcessor::addFilterParams()
{
    // The aliases take the filter's own order, so a parameter added to AutoFilterProcessor shifts
    // the indices that follow it here.
    for (auto* source : noiseFilter.getParams())
    {
        const auto name = "Filter " + source->getName();
        auto& alias = addNamedAlias (name, *source, name);

        // Earlier states named the filter's aliases after the filter's ids ("Filter LFO Amp" for "Filter LFO %").
        if (const auto former = "Filter " + source->paramID; former != name)
            alias.setFormerId (former);
    }

    // The loop has tied the four LFO aliases to the filter's parameters; they are now linked to
    // the LFO that routeLfo puts on this effect's own frequency alias.
    const auto modulator = routeLfo();
    auto& lfo = static_cast<WaveGenMod&> (*modulator);
    param (lfoFreq).linkToParam (&lfo.getFreqParam(), true);
    param (lfoAmp).linkToParam (&lfo.getAmpParam(), true);
    param (lfoWarp).linkToParam (&lfo.getSkewParam(), true);
    param (lfoPhase).linkToParam (&lfo.getPhaseParam(), true);
    addParamGroup (filterMix, lfoPhase, "Filter");
}

InternalPlugin::ModPtr BitCrusherProcessor::routeLfo()
{
    auto lfo = getOrCreateModForBase (ModType::lfo, &param (filterFreq));
    lfo->setFixed (true);
    param (filterFreq).getParam()->setModScalar (indexOfMod (lfo.get()), lfoDepth);
    return lfo;
}

void BitCrusherProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    prepareMembers (sampleRate, blockSize);
    work.prepare (blockSize);
    noiseBuffer.prepare (blockSize);
}

void BitCrusherProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    work.takeFrom (buffer);
    crush();

    generateNoise();
    noiseFilter.processBlock (noiseBuffer, midi);
    work.add (noiseBuffer);

    applySpread (midi);
    scope.push (work);
    work.giveTo (buffer);
}

void BitCrusherProcessor::crush() noexcept
{
    // With 2 bits there are 4 steps per unit: 0.7 becomes 2.8, is cut to 2 and comes out as 0.5.
    // Cutting goes towards zero on both sides, so anything between -0.25 and 0.25 falls silent.
    const auto numSteps = std::exp2 (valueOf (bits));
    // At least 1, or the loop below would never advance.
    const auto groupLength = (size_t) std::max (1.0f, valueOf (rateReduction));

    for (int channel = 0; channel < work.getNumChannels(); ++channel)
    {
        const auto samples = samplesOf (work, channel);

        // Groups start afresh in each block: with a length of 10, a block of 64 samples holds six
        // whole groups and one of 4.
        for (size_t start = 0; start < samples.size(); start += groupLength)
            std::fill_n (&samples[start], std::min (groupLength, samples.size() - start),
                         std::trunc (samples[start] * numSteps) / numSteps);
    }
}

void BitCrusherProcessor::generateNoise() noexcept
{
    const auto level = gainOf (noise);
    noiseBuffer.setLength (work.getNumSamples());

    // The buffer is cleared even without noise, since it still holds the last block's and is added
    // to the signal afterwards.
    if (level == 0.0f)
        return noiseBuffer.clear();

    for (int channel = 0; channel < noiseBuffer.getNumChannels(); ++channel)
    {
        const auto samples = samplesOf (noiseBuffer, channel);
        // The gain serves as the standard deviation, so single samples can exceed it. Each channel
        // draws its own values.
        fillWithGaussianNoise (samples, level, random);

        // Both channels follow the left one.
        if (param (noiseMode).isOn())
            juce::FloatVectorOperations::multiply (samples.data(), work.getReadPointer (0), samples.size());
    }
}

void BitCrusherProcessor::applySpread (juce::MidiBuffer& midi)
{
    const auto width = valueOf (spread) / 100.0f;

    if (width <= 1.0f)
        return scaleStereoWidth (work, width);

    // Only the part above 100% goes to the widener: a spread of 150% sets both its mix and its
    // width to 0.5.
    widener.param (StereoizerProcessor::mixAlias).setValue (width - 1.0f);
    widener.param (StereoizerProcessor::width).setValue (width - 1.0f);
    widener.processBlock (work, midi);
}

void BitCrusherProcessor::loadScene (juce::ValueTree scene)
{
    // A scene without this child gets an empty one, so the filter loads from a valid tree in
    // either case.
    auto filterState = scene.getOrCreateChildWithName (filterChild, nullptr);
    noiseFilter.loadFromTree (filterState);

    // Loading narrows the top of "Bits" from 32 to 24.
    param (bits).setMaxRange (bitsParam.start, mostBitsAfterLoad);
    param (rateReduction).setMaxRange (rateParam.start, rateParam.end);
    // Reuses an LFO that is already there, and sets its fixed state and its depth of 0.5 again
    // after the load.
    routeLfo();
    sendChangeMessageSoon();
}

void BitCrusherProcessor::saveScene (juce::ValueTree scene)
{
    auto filterState = scene.getOrCreateChildWithName (filterChild, nullptr);
    noiseFilter.saveToTree (filterState);
}

} // namespace spinroll
