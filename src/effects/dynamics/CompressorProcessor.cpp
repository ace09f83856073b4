/*
 * Runs the compressor's signal path and keeps its parameters and stored settings. compress()
 * applies the pre-gain, computes gains from a copy of the undelayed signal, delays the audio,
 * multiplies it by those gains and then adds the make-up; the gains thus lead the audio by the
 * look-ahead. The delay line, its write position and the make-up ramp carry over between blocks,
 * and prepareToPlay_internal() must have sized the line before audio arrives.
 */
#include "effects/dynamics/CompressorProcessor.h"

#include "dsp/CircularBuffer.h"

namespace spinroll
{
namespace
{
// These names are stored in scenes; a renamed key would no longer find what was saved under the
// old one.
const juce::Identifier modeKey { "compressorMode" }, midKey { "midCompBy" }, sideKey { "sideCompBy" },
    midSideKey { "useMidSideMode" };

constexpr double delayLineSeconds = 0.5;
constexpr double makeUpRampSeconds = 0.2;
constexpr int detectionWindowsPerSecond = 1000;
// The side chain is the second input bus, so its channels follow the two of the main input.
constexpr int firstSidechainChannel = 2;

// The entries stand in the order of Param from preGain to postGain, because parameters are looked
// up by index.
constexpr ParamSpec mainParams[] {
    { .id = "PreGain", .end = 20.0f, .units = "dB" },
    { "Threshold", -60.0f, 0.0f, -15.0f, -12.0f, "dB" },
    { "Ratio", 0.1f, 1.0f, 0.5f },
    { "Attack", 0.01f, 400.0f, 1.0f, 5.0f, "ms", {}, 0.1 },
    { "Release", 0.1f, 5000.0f, 50.0f, 100.0f, "ms", 500.0 },
    { "Knee", 0.0f, 1.0f, 0.5f, 0.5f },
    { .id = "Lookahead", .end = 10.0f, .units = "ms" },
    { "PostGain", -80.0f, 24.0f, 0.0f, 0.0f, "dB", 0.0 },
};

CompressorProcessor::CompressBy readSource (int number)
{
    using CompressBy = CompressorProcessor::CompressBy;
    // Only 0 and 1 pass the test; 2 and numbers out of range all become nothing.
    return juce::isPositiveAndBelow (number, (int) CompressBy::nothing) ? (CompressBy) number : CompressBy::nothing;
}
} // namespace

CompressorProcessor::CompressorProcessor()
    : InternalEffect (BusesProperties()
                          .withInput ("In", juce::AudioChannelSet::stereo())
                          .withOutput ("Out", juce::AudioChannelSet::stereo())
                          .withInput ("Sidechain", juce::AudioChannelSet::stereo()),
                      INTERNAL_PLUGIN_TYPE::compressor)
{
    embed ({ &detectorEq });
    addParameters();
    initParams();
}

CompressorProcessor::~CompressorProcessor()
{
    // Done here because detectorEq and the other members still exist; they are gone by the time a
    // base destructor runs.
    stopLoadThreads();
}

void CompressorProcessor::addParameters()
{
    // The order of these calls must match Param, whose first two entries are the aliases added
    // here.
    addEnabledAndMix();
    addParams (mainParams);
    param (preGain).setName ("Pre");
    param (postGain).setName ("Post");

    addSwitch ("AutoMakeup", "Auto", juce::Colours::purple);
    addSidechainSwitch();
    addParam ({ .id = "Mid Side Mode", .end = 4.0f, .integer = true });
    addParam ({ .id = "Stereo Link", .end = 100.0f, .units = "%" });
    addSwitch ("AutoRelease", "Auto", juce::Colours::purple);
    addSwitch ("Use Peak", "Peak", juce::Colours::whitesmoke).setDefaultValue (1.0f, true);

    // Though disabled, these keep their places in the list, since the index of enableEq counts
    // them.
    for (const auto* id : { "Soft Clip", "Saturation", "TanH Saturation" })
        addParam ({ .id = id, .end = 100.0f, .units = "%" }).setEnabled (false);

    param (softClip).getParam()->setColor (juce::Colours::yellow, false);

    // Unlike the effect's own "Enabled", this switch is part of the sound, so presets keep it.
    addNamedAlias ("Enable EQ", detectorEq.enabled, "Enable EQ").setSaveMode (MidiParam::SaveMode::scene);
}

void CompressorProcessor::addSidechainSwitch()
{
    auto& look = *addSwitch ("Sidechain", "Sidechain").getParam();
    look.setIconPath (juce::Drawable::parseSVGPath ("M 10 0 L 10 20 M 4 14 L 10 20 L 16 14"));
    look.setOnIconPath (juce::Drawable::parseSVGPath ("M 2 0 L 2 6 Q 2 14 10 14 L 20 14 M 14 8 L 20 14 L 14 20"));
    look.setColor (juce::Colours::purple, false);
    look.setIconStrokes (juce::Colours::white, juce::Colours::purple, 2.0f);
}

int CompressorProcessor::getLookaheadSamples() const noexcept
{
    // The fraction is dropped: 5 ms at 44.1 kHz is 220.5 samples and gives 220. The delay and the
    // reported latency both use this figure, so they agree.
    return (int) ((double) getWorkingSampleRate() * valueOf (lookahead) / 1000.0);
}

void CompressorProcessor::parameterValueChanged (int, float)
{
    reportLatency (getLookaheadSamples());
    sendChangeMessageSoon();
}

//==============================================================================
void CompressorProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    // A repeated preparation at the same rate keeps the line's contents. After a change of length
    // the old write position could lie beyond the end, so it starts again at 0.
    if (const auto length = (int) (delayLineSeconds * sampleRate); length != delayLine.getNumSamples())
    {
        delayLine.setSize (2, length);
        delayLine.clear();
        writePosition = 0;
    }

    prepareMembers (sampleRate, blockSize);
    history.prepare (sampleRate, blockSize);

    for (auto* buffer : { &detectorSignal, &gains, &delayedInput, &widenedMono })
        buffer->prepare (blockSize);

    // The window lasts about a millisecond: 48 samples at 48 kHz, 44 at 44.1 kHz.
    for (auto& detector : detectors)
        detector.window.setWinSize ((int) sampleRate / detectionWindowsPerSecond);

    makeUp.reset (sampleRate, makeUpRampSeconds);
    reportLatency (getLookaheadSamples());
}

void CompressorProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (! enabled.isOn())
        return;

    if (buffer.getNumChannels() > 1)
        return compress (buffer, midi);

    // The detector, the delay and mid/side conversion work on two channels, so mono takes a detour
    // through a stereo buffer.
    widenedMono.takeFrom (buffer);
    compress (widenedMono, midi);
    widenedMono.giveTo (buffer);
}

void CompressorProcessor::compress (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    // The switch has no effect when the block brings no side chain channels; detection then uses
    // the main input.
    const auto usesSidechain = param (sidechain).isOn() && block.getNumChannels() > firstSidechainChannel;
    const auto detectionChannel = usesSidechain ? firstSidechainChannel : 0;
    const auto inputGain = gainOf (preGain);

    history.beginBlock (shared->getTransport().isPlaying());
    // This covers the side chain channels too, so the pre-gain also drives an external detector
    // signal.
    block.applyGain (inputGain);
    feedDetector (block, detectionChannel, midi);
    // The gains go to a buffer of their own, so detectorSignal is still intact for auditioning at
    // the end.
    calculateGainArray (detectorSignal);
    delayByLookahead (block);
    delayedInput.takeFrom (block);

    // Measured after the delay, so that the make-up compares like with like.
    const auto inputLevel = param (autoMakeup).isOn() ? rmsOf (block, detectionChannel) / inputGain : 0.0f;

    applyGains (block);
    history.pushLevels (delayedInput, block);
    applyMakeUp (block, detectionChannel, inputLevel);

    if (audition)
        detectorSignal.giveTo (block);
}

void CompressorProcessor::feedDetector (const juce::AudioBuffer<float>& block, int firstChannel, juce::MidiBuffer& midi)
{
    const auto numSamples = block.getNumSamples();
    detectorSignal.setLength (numSamples);

    // A missing second channel is replaced by the last one there is: with three channels and a
    // side chain, channel 2 feeds both sides.
    for (int channel = 0; channel < 2; ++channel)
        detectorSignal.copyFrom (channel, 0,
                                 block.getReadPointer (std::min (firstChannel + channel, block.getNumChannels() - 1)),
                                 numSamples);

    // Without mid/side, the link narrows the detector signal: a link of 25% leaves a width of
    // 0.75, and a full link none.
    if (useMidSideMode)
        toMidSide (detectorSignal);
    else
        scaleStereoWidth (detectorSignal, 1.0f - param (stereoLink).getParamValueProp());

    // The EQ comes after the conversion, so in mid/side mode it shapes mid and side. It touches
    // the detector's copy, not the audio.
    if (detectorEq.enabled.isOn())
        detectorEq.processBlock (detectorSignal, midi);
}

void CompressorProcessor::delayByLookahead (juce::AudioBuffer<float>& block) noexcept
{
    const auto length = delayLine.getNumSamples();
    const auto delay = getLookaheadSamples();

    for (int done = 0; done < block.getNumSamples();)
    {
        // A longer piece would overwrite samples that are still to be read. At 48 kHz the line
        // holds 24000 samples, so a delay of 480 allows 23520 at a time. The line must be longer
        // than the delay, or the loop would not advance.
        const auto count = std::min (block.getNumSamples() - done, length - delay);
        juce::AudioBuffer<float> piece (block.getArrayOfWritePointers(), 2, done, count);

        // Writing comes before reading, so a delay of 0 returns the piece itself.
        CopyToCircularBuffer (&delayLine, writePosition, &piece);
        CopyFromCircularBuffer (&piece, &delayLine, (writePosition + length - delay) % length);
        writePosition = (writePosition + count) % length;
        done += count;
    }
}

void CompressorProcessor::applyGains (juce::AudioBuffer<float>& block) noexcept
{
    const auto multiply = [&] (int channel, int gainChannel)
    {
        juce::FloatVectorOperations::multiply (block.getWritePointer (channel), gains.getReadPointer (gainChannel),
                                               block.getNumSamples());
    };

    if (! useMidSideMode)
    {
        // Even channels take the first gains and odd ones the second, side chain channels
        // included.
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            multiply (channel, channel % 2);

        return;
    }

    toMidSide (block);

    // The detector was converted to mid/side as well, so the number of a CompressBy value is also
    // its channel in the gains.
    for (const auto& [channel, source] : { std::pair { 0, getMidCompBy() }, { 1, getSideCompBy() } })
        if (source == CompressBy::mid || source == CompressBy::side)
            multiply (channel, (int) source);

    fromMidSide (block);
}

void CompressorProcessor::applyMakeUp (juce::AudioBuffer<float>& block, int detectionChannel, float inputLevel) noexcept
{
    if (! param (autoMakeup).isOn())
        makeUp.setTargetValue (gainOf (postGain));
    else if (const auto loss = inputLevel / rmsOf (block, detectionChannel); std::isfinite (loss))
        makeUp.setTargetValue (std::sqrt (loss));

    // The ramp spreads a new target over makeUpRampSeconds, where a step could click.
    applySmoothedGain (block, makeUp);
}

//==============================================================================
void CompressorProcessor::loadScene (juce::ValueTree scene)
{
    const int storedMode = scene[modeKey];
    // The upper bound is included here, since expandUp is a valid mode. A missing property reads
    // as 0, which is compressDown.
    mode = juce::isPositiveAndNotGreaterThan (storedMode, (int) CompressorMode::expandUp)
               ? (CompressorMode) storedMode
               : CompressorMode::compressDown;
    midCompBy = readSource (scene[midKey]);
    sideCompBy = readSource (scene[sideKey]);
    useMidSideMode = (bool) scene[midSideKey];

    // A band that the scene does not mention keeps its present value.
    for (auto* parameter : detectorEq.getParams().subspan (BalanciaEQAP::firstBandParam))
        if (scene.getChildWithName (parameter->getId()).isValid())
            parameter->loadScene (scene);

    detectorEq.loadScene (scene);
    detectorEq.sendChangeMessageSoon();
}

void CompressorProcessor::saveScene (juce::ValueTree scene)
{
    // A ValueTree copy refers to the same data, so these writes reach the caller's tree.
    scene.setProperty (modeKey, (int) getMode(), nullptr)
        .setProperty (midKey, (int) getMidCompBy(), nullptr)
        .setProperty (sideKey, (int) getSideCompBy(), nullptr)
        .setProperty (midSideKey, usesMidSideMode(), nullptr);

    // The ids of the EQ's first two parameters are ours as well.
    for (const auto* parameter : detectorEq.getParams().subspan (BalanciaEQAP::firstBandParam))
        parameter->saveScene (scene);

    detectorEq.saveScene (scene);
}

} // namespace spinroll
