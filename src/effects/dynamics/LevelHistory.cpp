/*
 * Turns a gain for each sample and whole blocks of audio into points for display, paced by a
 * period counted in samples. A block calls beginBlock first, then pushGain for each sample, then
 * pushLevels. Both passes count through the same period from the same start, so the gain, input
 * and output points mark the same moments.
 */
#include "effects/dynamics/LevelHistory.h"

namespace spinroll
{
namespace
{
constexpr int periodsPerWindow = 2;
constexpr int samplesPerCurvePoint = 20;
constexpr float highestLevelDb = 20.0f;

// Magnitudes are averaged, not the signals, so a left of 0.5 and a right of -0.5 give 0.5 instead
// of cancelling.
void rectify (const juce::AudioBuffer<float>& block, std::span<float> levels) noexcept
{
    const auto *left = block.getReadPointer (0), *right = block.getReadPointer (1);

    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = 0.5f * (std::abs (left[i]) + std::abs (right[i]));
}
} // namespace

void LevelHistory::prepare (double newSampleRate, int blockSize)
{
    sampleRate = newSampleRate;
    rectified.prepare (blockSize);

    for (auto* meter : { &inputMeter, &outputMeter })
        meter->reserve (periodsPerWindow * (int) (sampleRate / lowestRate));
}

void LevelHistory::beginBlock (bool transportIsPlaying) noexcept
{
    playing = transportIsPlaying;
    period = std::max (1, (int) (sampleRate / getRate()));
    // A higher rate shortens the period, and a counter already beyond it would miss the == test in
    // pushGain. With a period of 73, a counter of 800 goes on from 70.
    gainCounter %= period;
    // Copied before pushGain moves gainCounter on, so pushLevels starts at the same place.
    levelCounter = gainCounter;
}

bool LevelHistory::pushGain (float gain, float detectorLevel, float shapedLevel) noexcept
{
    if (++gainCounter == period)
        gainCounter = 0;

    // Comes before the test of the transport, so the curve points go on while it is stopped.
    if (gainCounter % samplesPerCurvePoint == 0)
    {
        detectorPointQueue->push (detectorLevel);
        shapedPointQueue->push (shapedLevel);
    }

    if (gainCounter != 0 || ! playing)
        return false;

    gainHistoryQueue->push (toDecibels (gain, -floorDb));
    return true;
}

void LevelHistory::pushLevels (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output) noexcept
{
    if (! playing)
        return;

    const auto numSamples = output.getNumSamples();
    rectified.setLength (numSamples);
    rectify (input, samplesOf (rectified, 0));
    rectify (output, samplesOf (rectified, 1));
    inputMeter.setWinSize (periodsPerWindow * period);
    outputMeter.setWinSize (periodsPerWindow * period);

    for (int done = 0; done < numSamples;)
    {
        // Ends each run at the period's end: with a period of 73, 70 samples counted and a block
        // of 64, the runs are 3 and 61.
        const auto count = std::min (numSamples - done, period - levelCounter);
        inputMeter.addSamples (rectified.getReadPointer (0, done), count);
        outputMeter.addSamples (rectified.getReadPointer (1, done), count);
        done += count;
        levelCounter = (levelCounter + count) % period;

        if (levelCounter == 0)
        {
            inputLevelQueue->push (toDecibels ((float) inputMeter.getCurrentRMS(), highestLevelDb));
            outputLevelQueue->push (toDecibels ((float) outputMeter.getCurrentRMS(), highestLevelDb));
        }
    }
}

} // namespace spinroll
