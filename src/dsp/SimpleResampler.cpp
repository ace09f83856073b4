#include "dsp/SimpleResampler.h"

#include "dsp/ChunkedInterpolation.h"
#include "dsp/Interpolation.h"

#include <numeric>

namespace spinroll
{

namespace
{
// The filters work at a nominal rate, which makes their cut-off a fraction of whatever the real rate is.
constexpr float nominalRate = 48000.0f;
constexpr juce::uint32 nominalBlockSize = 1024;
constexpr float lowestCutOff = 0.025f;
constexpr float highestCutOff = 0.45f;

constexpr float redesignHysteresis = 0.05f;
constexpr float standstillSpeed = 0.01f;
constexpr float preFilterAboveSpeed = 1.0001f;

constexpr float ellipticTransitionWidth = 0.025f;
constexpr float ellipticPassbandDb = -1.0f;
constexpr float ellipticStopbandDb = -48.0f;
constexpr size_t numPeriods = 3;

float cutOffFor (float speed) noexcept
{
    return nominalRate * std::clamp (speed > 1.0f ? 0.5f / speed : 0.5f * speed, lowestCutOff, highestCutOff);
}
} // namespace

/** The samples under a read. In a loop, indices run on past the ends and are only folded when a sample is read. */
class SimpleResampler::Source
{
public:
    Source (const float* samplesIn, int lengthIn, bool wrap) noexcept
        : samples (samplesIn), length (std::max (lengthIn, 0)), isLoop (wrap)
    {
    }

    bool isEmpty() const noexcept { return length == 0; }
    float read (juce::int64 index) const noexcept { return samples[wrapIndex (index, length)]; }

    juce::int64 limit (juce::int64 index) const noexcept
    {
        return isLoop || isEmpty() ? index : std::clamp<juce::int64> (index, 0, length - 1);
    }

private:
    const float* samples;
    int length;
    bool isLoop;
};

SimpleResampler::SimpleResampler()
{
    for (auto& filter : lowPassFilters)
    {
        filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        filter.prepare ({ nominalRate, nominalBlockSize, 1 });
    }
}

void SimpleResampler::refreshCoefficients (float speed) noexcept
{
    const auto mean = static_cast<float> (0.5 * (filterSpeed + speed));

    if (mean < standstillSpeed || std::abs (filterSpeed - speed) < redesignHysteresis * mean)
        return;

    filterSpeed = speed;
    isDesigned = true;

    for (auto& filter : lowPassFilters)
        filter.setCutoffFrequency (cutOffFor (speed));
}

void SimpleResampler::reset (float value) noexcept
{
    lastFilteredIndex = 0;
    prevSample = nextSample = value;

    for (auto& filter : lowPassFilters)
        filter.reset (value);
}

float SimpleResampler::filterSample (float input) noexcept
{
    if (filteringEnabled && isDesigned)
        for (auto& filter : lowPassFilters)
            input = filter.processSample (0, input);

    return input;
}

template <typename SpeedAt>
double SimpleResampler::render (std::span<float> destination, const Source& source, double position,
                                SpeedAt&& speedAt) noexcept
{
    if (destination.empty())
        return 0.0;

    double distance = 0.0;
    float speed = 0.0f;
    lastFilteredIndex = source.limit (indexAhead (position, directionOf (speedAt (0))));

    for (size_t i = 0; i < destination.size(); ++i)
    {
        speed = std::isfinite (speedAt (i)) ? speedAt (i) : 0.0f;
        destination[i] = readAt (source, position + distance, speed);
        distance += speed;
    }

    // Leaves the pre-filter where the next call expects to find it.
    if (const int direction = directionOf (speed); std::abs (speed) > preFilterAboveSpeed)
        preFilterUntil (source.limit (indexAhead (position + distance, direction)), source, direction);

    return distance;
}

double SimpleResampler::resample (float* destination, const float* source, int sourceLength, double position,
                                  std::span<const float> speeds, bool wrap) noexcept
{
    return render ({ destination, speeds.size() }, { source, sourceLength, wrap }, position,
                   [speeds] (size_t i) { return speeds[i]; });
}

double SimpleResampler::resampleConstantRate (float* destination, const float* source, int sourceLength,
                                              double position, int numSamples, float speed, bool wrap) noexcept
{
    return render ({ destination, static_cast<size_t> (std::max (numSamples, 0)) }, { source, sourceLength, wrap },
                   position, [speed] (size_t) { return speed; });
}

float SimpleResampler::readAt (const Source& source, double position, float speed) noexcept
{
    const float magnitude = std::abs (speed);
    const bool isFast = magnitude > preFilterAboveSpeed;
    const int direction = directionOf (speed);
    const auto wholePosition = indexBehind (position, direction);
    const auto behind = source.limit (wholePosition);
    const auto ahead = source.limit (wholePosition + direction);

    refreshCoefficients (magnitude);

    if (isFast && filteringEnabled && behind != ahead)
    {
        preFilterUntil (ahead, source, direction);
    }
    else if (! source.isEmpty())
    {
        lastFilteredIndex = std::min (behind, ahead);
        prevSample = source.read (behind);
        nextSample = source.read (ahead);
    }

    const auto weight = static_cast<float> (std::abs (position - static_cast<double> (wholePosition)));
    const float value = std::lerp (prevSample, nextSample, weight) * std::min (magnitude / standstillSpeed, 1.0f);
    return isFast ? value : filterSample (value);
}

void SimpleResampler::preFilterUntil (juce::int64 target, const Source& source, int direction) noexcept
{
    if (! filteringEnabled || source.isEmpty())
        return;

    while ((target - lastFilteredIndex) * direction > 0)
    {
        lastFilteredIndex += direction;
        prevSample = std::exchange (nextSample, filterSample (source.read (lastFilteredIndex)));
    }
}

double SimpleResampler::resampleBuffer (juce::Array<float>& output, const juce::Array<float>& input)
{
    if (input.isEmpty() || output.isEmpty())
        return 0.0;

    periodicInput.clear();

    for (size_t period = 0; period < numPeriods; ++period)
        for (const float sample : input)
            periodicInput.push_back (sample - input.getFirst());

    refreshCoefficients (static_cast<float> (input.size()) / static_cast<float> (output.size()));
    const bool isShrinking = filterSpeed > preFilterAboveSpeed;

    if (isShrinking)
    {
        reset();
        applyEllipticFilter (periodicInput);
    }

    periodicOutput.assign (numPeriods * static_cast<size_t> (output.size()), 0.0f);
    interpolateInChunks<juce::WindowedSincInterpolator> (periodicInput, periodicOutput, filterSpeed,
                                                         periodicOutput.size());

    if (! isShrinking)
        applyEllipticFilter (periodicOutput);

    std::copy_n (periodicOutput.begin() + output.size() / 2, output.size(), output.begin());

    const double mean = std::accumulate (output.begin(), output.end(), 0.0) / output.size();
    juce::FloatVectorOperations::add (output.data(), static_cast<float> (-mean), output.size());
    return output.size();
}

void SimpleResampler::applyEllipticFilter (std::span<float> samples) const
{
    if (! filteringEnabled)
        return;

    const auto ellipticCoefficients = juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderEllipticMethod (
        cutOffFor (static_cast<float> (filterSpeed)), nominalRate, ellipticTransitionWidth, ellipticPassbandDb,
        ellipticStopbandDb);

    for (auto* section : ellipticCoefficients)
    {
        juce::dsp::IIR::Filter<float> filter (section);

        for (auto& sample : samples)
            sample = filter.processSample (sample);
    }
}

} // namespace spinroll
