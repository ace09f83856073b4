/*
 * Decodes a carrier tone into one speed per sample by timing the left channel's upward crossings
 * of its moving mean. processBlock() filters the channels, and decodeSample() sends each sample
 * either to measureCrossing() or to the silence count in waitForCrossing(). Both leave
 * time-stamped speeds in measurements, which buildFreqArray() turns into a ramped and optionally
 * low-passed curve. The sample rate and a carrier must be set before anything is decoded, and the
 * count, the last speed and the armed flag carry over from block to block.
 */
#include "turntable/TimecodeReader.h"

namespace spinroll
{
namespace
{
constexpr int fallbackSampleRate = 44100;
constexpr double preparedControlCutoffHz = 10.0;
constexpr float preparedWindowMs = 1.7f;
constexpr double butterworthQ = juce::MathConstants<double>::sqrt2 / 2.0;
constexpr double bandEdgeQ = juce::MathConstants<double>::sqrt2;
constexpr float gateOffDb = -120.0f;

constexpr float shortestPeriod = 5.0f;
constexpr float speedTolerance = 0.001f;
constexpr float weakCrossingDecay = 0.9f;
constexpr float silenceDecay = 0.975f;
constexpr float silenceSeconds = 0.1f;
} // namespace

void TimecodeReader::prepareToPlay (double newSampleRate, int blockSize)
{
    sampleRate = newSampleRate > 0.0 ? (int) newSampleRate : fallbackSampleRate;
    controlFilter.design (sampleRate, preparedControlCutoffHz, butterworthQ);
    speedRamp.reset (sampleRate, controlRampSeconds);
    speedRamp.setCurrentAndTargetValue (0.0f);
    // A sample adds at most one measurement, so blocks up to this size do not allocate while
    // decoding.
    measurements.reserve ((size_t) blockSize);
    freqArray.reserve ((size_t) blockSize);
    setAvergingWindowSize (preparedWindowMs);
    setRmsWindowSize (preparedWindowMs);
    rebuildFilters();
}

void TimecodeReader::setType (VinylType newType)
{
    type = newType;
    // This overrides an earlier setEnabled(), which therefore has to follow setType() to take
    // effect.
    enabled = newType != none;
    carrierHz = juce::isPositiveAndBelow ((int) newType, (int) kinds.size()) ? kinds[(size_t) newType].carrierHz : 0.0f;
    rebuildFilters();
}

void TimecodeReader::setFilterSharpness (float sharpness)
{
    filterSharpness = sharpness;
    rebuildFilters();
}

void TimecodeReader::rebuildFilters()
{
    if (sampleRate == 0 || carrierHz == 0.0f)
        return;

    // Sharpness 0.5 gives a width of 4.5: a carrier of 1,000 Hz is then kept between about 222 and
    // 4,500 Hz. The carrier's sign only tells the direction, hence the absolute values below.
    const auto width = juce::jmap (filterSharpness, 8.0f, 1.0f);
    const auto top = std::min (std::abs (carrierHz) * width, (float) (sampleRate / 4));
    const auto bottom = std::max (std::abs (carrierHz) / width, (float) (sampleRate / 1000));

    for (auto* channel : { &left, &right })
    {
        channel->lowPass.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, top, bandEdgeQ));
        channel->highPass.setCoefficients (juce::IIRCoefficients::makeHighPass (sampleRate, bottom, bandEdgeQ));
        channel->lowPass.reset();
        channel->highPass.reset();
    }
}

void TimecodeReader::rebuildControlFilter (float cutoffHz, float resonance) noexcept
{
    if (sampleRate == 0)
        return;

    controlFilter.design (sampleRate, cutoffHz, butterworthQ * (2.0 - 1.5 * resonance / 100.0));
    controlFilter.reset();
}

void TimecodeReader::setRmsWindowSize (float milliseconds)
{
    left.window.setWinSize (toSamples (milliseconds));
    right.window.setWinSize (toSamples (milliseconds));
}

void TimecodeReader::processBlock (float* const* channels, int numSamples)
{
    if (sampleRate == 0 || carrierHz == 0.0f || ! enabled)
        return;

    if (options.useNoiseFilter)
    {
        for (const auto& [channel, samples] : { std::pair (&left, channels[0]), std::pair (&right, channels[1]) })
        {
            channel->lowPass.processSamples (samples, numSamples);
            channel->highPass.processSamples (samples, numSamples);
        }
    }

    const auto gate = juce::Decibels::decibelsToGain (options.noiseGateDb, gateOffDb);
    const auto gain = juce::Decibels::decibelsToGain (options.inputGainDb);

    for (int i = 0; i < numSamples; ++i)
        decodeSample (i, gain * channels[0][i], gain * channels[1][i], gate);

    buildFreqArray (numSamples);
}

bool TimecodeReader::Channel::rises (float sample) noexcept
{
    const auto wasAboveMean = std::exchange (isAboveMean, sample > window.getCurrentAverage());
    return isAboveMean && ! wasAboveMean;
}

void TimecodeReader::decodeSample (int index, float leftSample, float rightSample, float gate)
{
    // Both channels are asked before anything is decided, because rises() also remembers the side
    // of the mean for the next sample. The windows take the sample afterwards, so it is compared
    // with the mean of those before it.
    const auto leftRises = left.rises (leftSample);
    const auto rightRises = right.rises (rightSample);
    updateRMS (leftSample, rightSample);

    // If both channels rise on the same sample, the crossing is not measured. The first crossing
    // after a disarm only starts the count, as a period needs two.
    if (! leftRises || rightRises)
        waitForCrossing (index);
    else if (std::exchange (armed, true))
        measureCrossing (index, leftSample, rightSample, gate);
    else
        samplesSinceCrossing = 0.0f;

    prevLeft = leftSample;
}

void TimecodeReader::updateRMS (float leftSample, float rightSample) noexcept
{
    left.window.addSample (leftSample);
    right.window.addSample (rightSample);
}

void TimecodeReader::measureCrossing (int index, float leftSample, float rightSample, float gate)
{
    const auto leftSwing = leftSample - (float) left.window.getCurrentAverage();
    const auto rightSwing = rightSample - (float) right.window.getCurrentAverage();

    if (std::sqrt (0.5f * (leftSwing * leftSwing + rightSwing * rightSwing)) <= gate)
    {
        speed *= weakCrossingDecay;
        recordAndDisarm (index);
        return;
    }

    // Places the crossing between the two samples by linear interpolation about zero. From -0.2 to
    // 0.6 it lies 0.25 of a sample after the first: that quarter completes this period, and the
    // remaining 0.75 starts the next.
    const auto rise = std::abs (leftSample) + std::abs (prevLeft);
    const auto fractionBefore = rise > 0.0f ? std::abs (prevLeft) / rise : 0.0f;

    if (samplesSinceCrossing >= shortestPeriod)
    {
        // At 44,100 Hz and a carrier of 1,000 Hz, a period of 44.1 samples gives 1 and one of 88.2
        // gives 0.5. A negative carrier makes this negative already, which swaps the meaning of
        // the right channel's sign below.
        const auto measured = (float) sampleRate / (samplesSinceCrossing + fractionBefore) / carrierHz;
        speed = rightSwing > 0.0f ? measured : -measured;

        if (std::abs (speed - 1.0f) < speedTolerance)
            speed = 1.0f;
    }

    measurements.push_back ({ index, speed });
    samplesSinceCrossing = 1.0f - fractionBefore;
}

void TimecodeReader::waitForCrossing (int index)
{
    if (samplesSinceCrossing < (float) sampleRate * silenceSeconds || speed == 0.0f)
    {
        samplesSinceCrossing += 1.0f;
        return;
    }

    // Runs once per 0.1 s of silence, not at each sample, because recordAndDisarm() starts the
    // count again. At 44,100 Hz that is about every 4,410 samples.
    speed *= silenceDecay;

    if (speed < speedTolerance)
        speed = 0.0f;

    recordAndDisarm (index);
}

void TimecodeReader::recordAndDisarm (int index)
{
    measurements.push_back ({ index, speed });
    samplesSinceCrossing = 0.0f;
    armed = false;
}

void TimecodeReader::buildFreqArray (int numSamples)
{
    freqArray.resize ((size_t) numSamples);
    auto reading = measurements.begin();

    for (int i = 0; i < numSamples; ++i)
    {
        // Measurements were added in sample order, so one pass suffices. Each moves only the
        // ramp's target, which spreads the jump over 5 ms.
        for (; reading != measurements.end() && reading->sampleIndex == i; ++reading)
            speedRamp.setTargetValue (reading->speed);

        freqArray[(size_t) i] = speedRamp.getNextValue();
    }

    // The indices count from the start of this block and would be wrong in the next.
    measurements.clear();

    if (options.useControlFilter)
        controlFilter.process (freqArray);
}
} // namespace spinroll
