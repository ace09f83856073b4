/*
 * Generates test signals and measures what a processor made of them. The generators that take a
 * duration get their length from toSamples, so signals of equal duration and rate can be compared
 * sample by sample. largestStep goes through largestDifference to peak, which answers infinity for
 * a sample that is not finite, so that a test's upper bound fails on it. The two frequency
 * measurements share one window, and amplitudeAt's scaling depends on its shape.
 */
#include "support/Signals.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <complex>
#include <numeric>

namespace spinroll::test
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Divides by the length, not by the length less one, so the window spans exactly one cycle of the
// cosine and averages one half.
double hann (size_t index, size_t length)
{
    return 0.5 - 0.5 * std::cos (twoPi * (double) index / (double) length);
}
} // namespace

int toSamples (double seconds, double rate)
{
    return juce::roundToInt (seconds * rate);
}

Signal silence (double seconds, double rate)
{
    return constant (0.0f, seconds, rate);
}

Signal constant (float level, double seconds, double rate)
{
    return Signal ((size_t) toSamples (seconds, rate), level);
}

Signal sine (double hertz, double seconds, double rate, float amplitude, double phase)
{
    auto signal = silence (seconds, rate);

    // The phase is worked out afresh from the index, so rounding errors do not pile up over a long
    // signal.
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = amplitude * (float) std::sin (phase + twoPi * hertz * (double) i / rate);

    return signal;
}

Signal noise (double seconds, double rate, float amplitude, int seed)
{
    auto signal = silence (seconds, rate);
    juce::Random random (seed);

    // nextFloat gives 0 up to but not including 1, which this maps to -amplitude up to but not
    // including +amplitude.
    for (auto& sample : signal)
        sample = amplitude * (2.0f * random.nextFloat() - 1.0f);

    return signal;
}

Signal impulse (int numSamples)
{
    Signal signal ((size_t) numSamples);
    // With at(), a length of 0 throws instead of writing outside the vector.
    signal.at (0) = 1.0f;
    return signal;
}

juce::AudioBuffer<float> toBuffer (const std::vector<Signal>& channels)
{
    size_t length = 0;

    for (const auto& signal : channels)
        length = std::max (length, signal.size());

    juce::AudioBuffer<float> buffer ((int) channels.size(), (int) length);
    // A new AudioBuffer's samples are not initialised; clearing them makes the tail after a
    // shorter signal silent.
    buffer.clear();

    for (size_t index = 0; index < channels.size(); ++index)
        std::copy (channels[index].begin(), channels[index].end(), buffer.getWritePointer ((int) index));

    return buffer;
}

juce::AudioBuffer<float> stereo (const Signal& both)
{
    return toBuffer ({ both, both });
}

Signal channel (const juce::AudioBuffer<float>& buffer, int index)
{
    const auto* samples = buffer.getReadPointer (index);
    return Signal (samples, samples + buffer.getNumSamples());
}

Signal slice (Samples samples, double fromSeconds, double toSeconds, double rate)
{
    // The end is limited first and the start then to that end, so times that are reversed or out
    // of range give an empty signal. For one second at 48000, a slice from 0.5 to 2.0 has its end
    // cut from 96000 to 48000 and holds 24000 samples.
    const auto end = juce::jlimit (0, (int) samples.size(), toSamples (toSeconds, rate));
    const auto start = juce::jlimit (0, end, toSamples (fromSeconds, rate));
    return Signal (samples.begin() + start, samples.begin() + end);
}

double rms (Samples samples)
{
    // The initial 0.0 makes the running sum a double; a float would lose small samples in a long
    // signal.
    const auto energy = std::inner_product (samples.begin(), samples.end(), samples.begin(), 0.0);
    return samples.empty() ? 0.0 : std::sqrt (energy / (double) samples.size());
}

double peak (Samples samples)
{
    // std::max would pass over a NaN here, as comparisons with it are false, so such samples have
    // to be caught beforehand.
    if (! allFinite (samples))
        return std::numeric_limits<double>::infinity();

    double largest = 0.0;

    for (const double sample : samples)
        largest = std::max (largest, std::abs (sample));

    return largest;
}

double mean (Samples samples)
{
    return samples.empty() ? 0.0 : std::accumulate (samples.begin(), samples.end(), 0.0) / (double) samples.size();
}

double toDecibels (double gain)
{
    // The floor gives silence a finite level, which keeps the arithmetic on levels in
    // dominantFrequency finite too.
    return juce::Decibels::gainToDecibels (gain, -200.0);
}

bool allFinite (Samples samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float sample) { return std::isfinite (sample); });
}

double largestStep (Samples samples)
{
    // Compares the signal with itself moved on by one sample: { 0, 0.5, 0.2 } becomes { 0, 0.5 }
    // against { 0.5, 0.2 }, which gives 0.5. A single sample leaves two empty spans and gives 0.
    return samples.empty() ? 0.0 : largestDifference (samples.first (samples.size() - 1), samples.subspan (1));
}

double largestBend (Samples samples)
{
    auto largest = 0.0;

    // A straight ramp gives 0, and its abrupt end does not: for 0.2, 0.1, 0, 0 the bend at the
    // first zero is 0.1. Fewer than three samples give 0.
    for (size_t i = 1; i + 1 < samples.size(); ++i)
        largest = std::max (largest, std::abs ((double) samples[i + 1] - 2.0 * samples[i] + samples[i - 1]));

    return largest;
}

double largestDifference (Samples a, Samples b)
{
    if (a.size() != b.size())
        return std::numeric_limits<double>::infinity();

    Signal difference (a.size());
    std::transform (a.begin(), a.end(), b.begin(), difference.begin(), std::minus<>());
    return peak (difference);
}

double dominantFrequency (Samples samples, double rate)
{
    constexpr int paddingOrders = 2;
    // Rounds up to a power of two that holds the signal, then pads it to four times that for finer
    // bins. 48000 samples need order 16 and get 18, which is 262144 points or about 0.18 Hz a bin
    // at 48 kHz.
    const juce::dsp::FFT fft ((int) std::ceil (std::log2 ((double) samples.size() + 1.0)) + paddingOrders);
    const auto size = (size_t) fft.getSize();
    std::vector<std::complex<float>> windowed (size), spectrum (size);

    for (size_t i = 0; i < samples.size(); ++i)
        windowed[i] = (float) (samples[i] * hann (i, samples.size()));

    fft.perform (windowed.data(), spectrum.data(), false);

    // Bin 0 is left out, so a constant offset does not count as a partial, and both neighbours of
    // the strongest bin exist.
    size_t strongest = 1;

    for (size_t bin = 2; bin < size / 2; ++bin)
        if (std::norm (spectrum[bin]) > std::norm (spectrum[strongest]))
            strongest = bin;

    const auto level = [&] (size_t bin) { return toDecibels (std::abs (spectrum[bin])); };
    const auto curvature = level (strongest - 1) - 2.0 * level (strongest) + level (strongest + 1);
    // The top of a parabola through the three levels, in bins from the strongest. Levels of -3, 0
    // and -1 dB have a curvature of -4 and an offset of 0.25, towards the louder neighbour. Three
    // equal levels would divide by zero, hence the check.
    const auto offset = curvature < 0.0 ? 0.5 * (level (strongest - 1) - level (strongest + 1)) / curvature : 0.0;
    return ((double) strongest + offset) * rate / (double) size;
}

// Correlates with a single complex tone at exactly this frequency, which therefore need not fall
// on an FFT bin. A constant measured at 0 Hz reads as twice its level, as it has no negative
// frequency to share with.
double amplitudeAt (Samples samples, double hertz, double rate)
{
    std::complex<double> sum;

    for (size_t i = 0; i < samples.size(); ++i)
        sum += samples[i] * hann (i, samples.size()) * std::polar (1.0, -twoPi * hertz * (double) i / rate);

    // The window halves the amplitude, and the negative frequency holds half of what is left.
    return samples.empty() ? 0.0 : 4.0 * std::abs (sum) / (double) samples.size();
}

juce::File writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate)
{
    constexpr short floatFormat = 3;
    // The 36 bytes are those between the RIFF size field and the samples: 4 for "WAVE", 8 + 16 for
    // the format chunk and 8 for the data chunk's header.
    constexpr int formatSize = 16, headerSize = 36;
    const auto frameSize = buffer.getNumChannels() * (int) sizeof (float);
    const auto dataSize = frameSize * buffer.getNumSamples();

    juce::MemoryOutputStream out;
    out << "RIFF";
    out.writeInt (headerSize + dataSize);
    out << "WAVEfmt ";
    out.writeInt (formatSize);
    out.writeShort (floatFormat);
    out.writeShort ((short) buffer.getNumChannels());
    out.writeInt ((int) rate);
    out.writeInt ((int) rate * frameSize);
    out.writeShort ((short) frameSize);
    out.writeShort (8 * sizeof (float));
    out << "data";
    out.writeInt (dataSize);

    // WAV interleaves its channels, so the outer loop runs over the frames.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int index = 0; index < buffer.getNumChannels(); ++index)
            out.writeFloat (buffer.getSample (index, i));

    EXPECT_TRUE (file.create().wasOk() && file.replaceWithData (out.getData(), out.getDataSize()));
    return file;
}
} // namespace spinroll::test
