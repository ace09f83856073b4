#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <span>
#include <vector>

/** Test signals and measurements. A Signal is one channel; channel() takes one out of a buffer. */
namespace spinroll::test
{
using Signal = std::vector<float>;
using Samples = std::span<const float>;

inline constexpr double defaultRate = 48000.0;

int toSamples (double seconds, double rate = defaultRate);

Signal silence (double seconds, double rate = defaultRate);
Signal constant (float level, double seconds, double rate = defaultRate);
Signal sine (double hertz, double seconds, double rate = defaultRate, float amplitude = 0.5f, double phase = 0.0);

/** White noise, the same for the same seed. */
Signal noise (double seconds, double rate = defaultRate, float amplitude = 0.5f, int seed = 1);

/** A sample of 1 followed by zeros. */
Signal impulse (int numSamples = 1);

/** A buffer with one signal in each channel, as long as the longest. */
juce::AudioBuffer<float> toBuffer (const std::vector<Signal>& channels);
juce::AudioBuffer<float> stereo (const Signal& both);
Signal channel (const juce::AudioBuffer<float>&, int index = 0);

/** The stretch between two times, cut to what the signal holds. */
Signal slice (Samples, double fromSeconds, double toSeconds, double rate = defaultRate);

double rms (Samples);
double peak (Samples);
double mean (Samples);
double toDecibels (double gain);
bool allFinite (Samples);

/** The largest difference between neighbours: a click shows here. A sine's own is amplitude x 2 pi f / rate. */
double largestStep (Samples);

/** The largest second difference: a sound that stops dead without a step shows here. A sine's own is
    amplitude x (2 pi f / rate) squared.
*/
double largestBend (Samples);

/** The largest difference between two signals; infinite if their lengths differ. */
double largestDifference (Samples, Samples);

/** The frequency of the strongest partial, to a small fraction of a bin. */
double dominantFrequency (Samples, double rate = defaultRate);

/** The amplitude of the partial at one frequency. */
double amplitudeAt (Samples, double hertz, double rate = defaultRate);

/** Writes a 32-bit WAV file, creating its folder, and returns that file. */
juce::File writeWav (const juce::File&, const juce::AudioBuffer<float>&, double rate = defaultRate);
} // namespace spinroll::test
