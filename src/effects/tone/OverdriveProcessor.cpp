/*
 * Runs a copy of the buffer through a drive gain, a saturator and four harmonic shapers, then a DC
 * blocker, the EQ, the compressor and a final gain. The copy, work, is the state that the private
 * steps share, so their order in processBlock_internal() is the signal path. Amounts glide over
 * short ramps, and a stage whose amount rests at zero is skipped. When the effect is off, the
 * buffer is left untouched and the scope gets nothing.
 */
#include "effects/tone/OverdriveProcessor.h"

namespace spinroll
{
namespace
{
constexpr double amountRampSeconds = 0.005;
constexpr double dcBlockerHertz = 5.0;
constexpr float strongestFatten = 12.0f;
constexpr int lowestHarmonic = 2;
constexpr int scopeStep = 10;

// Shared by the constructor and loadScene(), so that both give the drive the same range and unit.
constexpr ParamSpec driveParam { "Pre Gain", -100.0f, 24.0f, 0.0f, 0.0f, "dB", 0.0 };

// A ramp on its way to zero still counts, so a stage fades out fully before it is skipped.
bool isAudible (const juce::SmoothedValue<float>& amount) noexcept
{
    return amount.isSmoothing() || amount.getTargetValue() > 0.0f;
}
} // namespace

OverdriveProcessor::OverdriveProcessor() : InternalEffect (INTERNAL_PLUGIN_TYPE::overdrive)
{
    enabled.setParamValue (0.0f, false);
    embed ({ &compressor, &eq });

    addEnabledAndMix();
    addParam (driveParam).setName ("Drive");
    addParam ({ .id = "Fatten", .end = 100.0f, .units = "%", .midPoint = 25.0 });

    for (const auto* id : { "Dist B", "Dist C", "Dist D", "Dist E" })
        addParam ({ .id = id, .end = 100.0f, .units = "%" });

    for (int band = MultiBandEQProcessor::low; const auto* name : { "Lo", "Mid", "Mid-Hi", "Hi" })
        addNamedAlias ({}, eq.param (band++), name);

    addAlias ({}, compressor.param (CompressorProcessor::threshold));
    addAlias ({}, compressor.param (CompressorProcessor::ratio));
    addParam ({ .id = "Gain", .end = 24.0f, .units = "dB" }).setName ("Post Gain");

    // Gives the four shapers the orders 2 to 5. addHarmonics() pairs them with distB to distE in
    // the same sequence, so "Dist B" controls order 2.
    for (int order = lowestHarmonic; auto& harmonic : harmonics)
        harmonic.shaper.setOrder (order++);

    setUpCompressor();
    initParams();
}

OverdriveProcessor::~OverdriveProcessor()
{
    stopLoadThreads();
}

void OverdriveProcessor::setUpCompressor()
{
    using C = CompressorProcessor;
    // Threshold and ratio are missing here because they are open to the user through the aliases
    // above.
    constexpr std::pair<C::Param, float> fixedSettings[] { { C::autoRelease, 0.0f }, { C::attack, 15.0f },
                                                           { C::release, 350.0f },   { C::softClip, 0.0f },
                                                           { C::lookahead, 0.0f },   { C::knee, 0.5f } };

    for (const auto& [index, value] : fixedSettings)
        compressor.param (index).setParamValue (value, false);
}

void OverdriveProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    for (auto* buffer : { &work, &shaped, &harmonicSum })
        buffer->prepare (blockSize);

    for (auto& [shaper, amount] : harmonics)
    {
        shaper.prepareToPlay ((int) sampleRate, blockSize);
        amount.reset (sampleRate, amountRampSeconds);
    }

    // The even shapers shift the signal's mean: 2x^2 of a full-scale sine averages 1. This
    // high-pass takes the offset out before the EQ and the compressor.
    const auto highPass = juce::dsp::IIR::ArrayCoefficients<double>::makeHighPass (sampleRate, dcBlockerHertz);
    dcBlocker.glideTo (BiquadCascade::Section::normalised (highPass), 0);
    fattenAmount.reset (sampleRate, amountRampSeconds);
    prepareMembers (sampleRate, blockSize);
}

void OverdriveProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (! enabled.isOn())
        return;

    work.takeFrom (buffer);
    work.applyGain (gainOf (preGain));
    applyFatten();
    addHarmonics();
    dcBlocker.process (work, 1, { true, true });

    eq.processBlock (work, midi);
    compressor.processBlock (work, midi);
    work.applyGain (gainOf (postGain));

    // The scope is fed after the final gain, so it shows the processed signal as it goes back to
    // the buffer.
    feedScope();
    work.giveTo (buffer);
}

void OverdriveProcessor::applyFatten() noexcept
{
    fattenAmount.setTargetValue (param (fatten).getParamValueProp());

    if (! isAudible (fattenAmount))
        return;

    const auto left = samplesOf (work, 0), right = samplesOf (work, 1);

    for (size_t i = 0; i < left.size(); ++i)
    {
        // One step of the ramp serves both channels. Stepping it for each channel would end the
        // ramp in half the time and give left and right different gains.
        const auto k = strongestFatten * fattenAmount.getNextValue();

        for (auto* x : { &left[i], &right[i] })
            *x *= (1.0f + k) / (1.0f + k * std::abs (*x));
    }
}

void OverdriveProcessor::addHarmonics()
{
    harmonicSum.setLength (work.getNumSamples());
    harmonicSum.clear();

    for (int index = distB; auto& [shaper, amount] : harmonics)
    {
        // The index must advance before the skip below, or the later shapers would read the wrong
        // parameter.
        amount.setTargetValue (param (index++).getParamValueProp());

        if (! isAudible (amount))
            continue;

        // Each shaper gets the same saturated signal, and the sum joins work only after the loop,
        // so no shaper hears the harmonics of another.
        shaped.takeFrom (work);
        shaper.processBlock (shaped);
        amount.applyGain (shaped, shaped.getNumSamples());
        harmonicSum.add (shaped);
    }

    work.add (harmonicSum);
}

void OverdriveProcessor::feedScope() noexcept
{
    // The position carries over between blocks. From 0, a block of 512 pushes samples 0 to 510 and
    // leaves 520 - 512 = 8 for the next; a block too short to reach the position pushes nothing.
    for (; nextScopeSample < work.getNumSamples(); nextScopeSample += scopeStep)
        scopeQueue->push (0.5f * (work.getSample (0, nextScopeSample) + work.getSample (1, nextScopeSample)));

    nextScopeSample -= work.getNumSamples();
}

void OverdriveProcessor::loadScene (juce::ValueTree scene)
{
    // All that can be changed of the compressor comes back through the aliases.
    eq.loadFromTree (scene);

    auto& drive = param (preGain);
    // Unit and range are set from driveParam again after a load.
    drive.setUnits (driveParam.units);
    drive.setMaxRange (driveParam.start, driveParam.end);
}

void OverdriveProcessor::saveScene (juce::ValueTree scene)
{
    compressor.saveToTree (scene);
    eq.saveToTree (scene);
}

} // namespace spinroll
