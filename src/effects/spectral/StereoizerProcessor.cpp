#include "effects/spectral/StereoizerProcessor.h"

#include "support/MelRange.h"

namespace spinroll
{
namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;
constexpr size_t numPhaseOffsets = 4096;
constexpr int shortestFrame = 512;
constexpr int hopsPerFrame = 4;

constexpr double wobblePerHop = 0.002, wobblePerBin = 0.02;
constexpr float wobbleDepth = 0.15f;

/** In positions on the mel scale. Without the slack, rounding would have the two push each other for ever. */
constexpr float narrowestBand = 0.1f, bandSlack = 1.0e-4f;

void shiftLeft (std::span<float> samples, int distance) noexcept
{
    std::fill (std::shift_left (samples.begin(), samples.end(), distance), samples.end(), 0.0f);
}
} // namespace

StereoizerProcessor::StereoizerProcessor()
    : InternalEffect (INTERNAL_PLUGIN_TYPE::stereoizer), phaseOffsets (numPhaseOffsets)
{
    juce::Random random;
    std::ranges::generate (phaseOffsets, [&] { return juce::jmap (random.nextFloat(), -pi, pi); });

    addAlias ({}, mix);
    addParam ({ "Width", 0.0f, 1.0f, 0.5f, 0.5f });
    addFrequency ("Min Freq", melRangeMinHz, 200.0f);
    addFrequency ("Max Freq", melRangeMaxHz, 8000.0f);
    initParams();
}

StereoizerProcessor::~StereoizerProcessor()
{
    stopLoadThreads();
}

void StereoizerProcessor::parameterValueChanged (int index, float value)
{
    constexpr auto tooNarrow = narrowestBand - bandSlack;

    if (index == maxFreq && value - param (minFreq).getValue() < tooNarrow)
        param (minFreq).updateValue (std::max (0.0f, value - narrowestBand), true);
    else if (index == minFreq && param (maxFreq).getValue() - value < tooNarrow)
        param (maxFreq).updateValue (std::min (1.0f, value + narrowestBand), true);
}

void StereoizerProcessor::prepareToPlay_internal (double, int blockSize)
{
    const auto length = std::max (shortestFrame, juce::nextPowerOfTwo (blockSize));
    transform.emplace (length);
    hop = length / hopsPerFrame;
    numCollected = 0;
    collectsHops = blockSize % hop != 0;

    window.resize ((size_t) length);

    for (size_t i = 0; i < window.size(); ++i)
        window[i] = juce::square (std::sin (pi * (float) i / (float) length));

    inputFrame.assign (window.size(), 0.0f);
    frame.resize (window.size());
    spectrum.resize (window.size() / 2 + 1);
    overlap.setSize (2, length);
    overlap.clear();
    work.prepare (blockSize);
}

void StereoizerProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (enabled.isOn())
        phaseStereoize (buffer);
}

void StereoizerProcessor::phaseStereoize (juce::AudioBuffer<float>& buffer)
{
    work.takeFrom (buffer);
    toMidSide (work);

    if (! collectsHops && work.getNumSamples() % hop != 0)
        startCollectingHops();

    for (int done = 0; done < work.getNumSamples();)
    {
        const auto count = std::min (work.getNumSamples() - done, hop - numCollected);
        std::copy_n (work.getReadPointer (0, done), count, inputFrame.end() - hop + numCollected);

        if (! collectsHops)
            resynthesise();

        for (int channel = 0; channel < 2; ++channel)
            work.copyFrom (channel, done, overlap, channel, numCollected, count);

        done += count;
        numCollected = (numCollected + count) % hop;

        if (collectsHops && numCollected == 0)
            resynthesise();
    }

    scope.push (work);
    work.giveTo (buffer);
}

void StereoizerProcessor::startCollectingHops() noexcept
{
    // The hop that has just been played fills the gap. Faded from backwards to forwards, it joins up at both ends.
    collectsHops = true;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto played = samplesOf (overlap, channel).first ((size_t) hop);
        std::ranges::reverse_copy (played, frame.begin());

        for (size_t i = 0; i < played.size(); ++i)
            played[i] = juce::jmap ((float) i / (float) hop, frame[i], played[i]);
    }
}

void StereoizerProcessor::resynthesise() noexcept
{
    juce::FloatVectorOperations::multiply (frame.data(), inputFrame.data(), window.data(), frame.size());
    shiftLeft (inputFrame, hop);
    transform->forward (frame, spectrum, SpectrumTransform::Window::none);

    // The left output is the frame without its highest bin, which needs no transform back.
    auto highestBin = std::exchange (spectrum.back(), {}).real() / (float) frame.size();

    for (auto& sample : frame)
        sample -= std::exchange (highestBin, -highestBin);

    overlapAdd (0);
    scatterPhases();
    transform->inverse (spectrum, frame);
    overlapAdd (1);
}

void StereoizerProcessor::scatterPhases() noexcept
{
    const auto amount = valueOf (width), lowest = valueOf (minFreq), highest = valueOf (maxFreq);
    const auto binWidth = getWorkingSampleRate() / (float) frame.size();
    const auto wobbleStep = std::polar (1.0, wobblePerBin);
    auto wobble = std::polar (1.0, wobblePhase);

    for (size_t bin = 0; bin + 1 < spectrum.size(); ++bin, wobble *= wobbleStep)
    {
        if (const auto hertz = binWidth * (float) bin; hertz < lowest || hertz > highest)
            continue;

        const auto offset = bin < phaseOffsets.size() ? phaseOffsets[bin] : 0.0f;
        spectrum[bin] *= std::polar (1.0f, amount * (offset + wobbleDepth * (float) wobble.imag()));
    }

    wobblePhase += wobblePerHop;
}

void StereoizerProcessor::overlapAdd (int channel) noexcept
{
    const auto sum = samplesOf (overlap, channel);
    shiftLeft (sum, hop);
    juce::FloatVectorOperations::addWithMultiply (sum.data(), frame.data(), window.data(), sum.size());
}

} // namespace spinroll
