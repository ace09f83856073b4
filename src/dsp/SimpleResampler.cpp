#include "dsp/SimpleResampler.h"

#include "dsp/ChunkedInterpolation.h"
#include "dsp/Interpolation.h"

#include <atomic>
#include <numeric>

namespace spinroll
{

namespace
{
// The filters work at a nominal rate, which makes their cut-off a fraction of whatever the real rate is.
constexpr float nominalRate = 48000.0f;
constexpr float lowestCutOff = 0.025f;
constexpr float highestCutOff = 0.45f;

constexpr float redesignHysteresis = 0.05f;
constexpr float standstillSpeed = 0.01f;
constexpr float preFilterAboveSpeed = 1.0001f;

constexpr float ellipticTransitionWidth = 0.025f;
constexpr float ellipticPassbandDb = -1.0f;
constexpr float ellipticStopbandDb = -48.0f;
constexpr size_t numPeriods = 3;

#if JUCE_INTEL && (JUCE_GCC || JUCE_CLANG)
#define SPINROLL_FUSED_BUILD 1
#define SPINROLL_FUSED_TARGET __attribute__ ((target ("avx2,fma")))

/** Asked once, as the library loads: before that, reads take the build for every processor. */
const bool processorFuses = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}();

std::atomic<bool> fusedBuildAllowed { true };
#else
#define SPINROLL_FUSED_BUILD 0
#endif

float cutOffFor (float speed) noexcept
{
    return nominalRate * std::clamp (speed > 1.0f ? 0.5f / speed : 0.5f * speed, lowestCutOff, highestCutOff);
}
} // namespace

/** The samples under a read. In a loop, indices run on past the ends and are only folded when a sample is read. */
class SimpleResampler::Source
{
public:
    Source (std::array<const float*, 2> samples, int lengthIn, bool wrap) noexcept
        : channels (samples), length (std::max (lengthIn, 0)), isLoop (wrap)
    {
    }

    bool isEmpty() const noexcept { return length == 0; }

    bool wraps() const noexcept { return isLoop; }

    /** Out of a loop, the index must have been limited. */
    template <bool inLoop>
    StereoFrame read (juce::int64 index) const noexcept
    {
        const auto at = inLoop ? wrapIndex (index, length) : static_cast<int> (index);
        return StereoFrame { channels[0][at], channels[1][at] };
    }

    /** Whether two neighbours, `index` and the one after it, are both in the source and need no limit. */
    template <bool inLoop>
    bool holdsPairFrom (juce::int64 index) const noexcept
    {
        // One unsigned compare: a negative index wraps to a large one.
        return inLoop ? ! isEmpty() : static_cast<juce::uint64> (index) < static_cast<juce::uint64> (lastPairStart);
    }

    template <bool inLoop>
    juce::int64 limit (juce::int64 index) const noexcept
    {
        // By value, so that the index can stay in a register.
        return inLoop || isEmpty() ? index : std::max<juce::int64> (0, std::min<juce::int64> (index, length - 1));
    }

private:
    std::array<const float*, 2> channels;
    int length;
    juce::int64 lastPairStart = std::max (length - 1, 0);
    bool isLoop;
};

void SimpleResampler::LowPass::design (float cutOffHz) noexcept
{
    const float warped = std::tan (juce::MathConstants<float>::pi * cutOffHz / nominalRate);
    const float scale = 2.0f / (1.0f + warped * (juce::MathConstants<float>::sqrt2 + warped));

    const auto lanes = [] (float value) { return StereoFrame { value, value, value, value }; };

    bandFeedback = lanes (scale - 1.0f);
    coupling = lanes (scale * warped);
    lowGain = lanes (scale * warped * warped);
}

forcedinline StereoFrame SimpleResampler::LowPass::process (StereoFrame input) noexcept
{
    // The trapezoidal form, multiplied out so that each state waits for as few operations as possible.
    const auto runSection = [this] (Section& section, StereoFrame sectionInput)
    {
        const auto error = sectionInput - section.low;
        const auto step = section.band * coupling + error * lowGain;
        const auto output = section.low + step * 0.5f;

        section.band = section.band * bandFeedback + error * coupling;
        section.low += step;
        return output;
    };

    return runSection (sections[1], runSection (sections[0], input));
}

forcedinline bool SimpleResampler::ReadHead::keepsDesignFor (float speed) const noexcept
{
    const auto mean = 0.5f * (filterSpeed + speed);
    return mean < standstillSpeed || std::abs (filterSpeed - speed) < redesignHysteresis * mean;
}

forcedinline void SimpleResampler::ReadHead::refreshCoefficients (float speed) noexcept
{
    if (keepsDesignFor (speed))
        return;

    filterSpeed = speed;
    lowPass.design (cutOffFor (speed));
}

forcedinline StereoFrame SimpleResampler::ReadHead::filter (StereoFrame input) noexcept
{
    return filteringEnabled && lowPass.isDesigned() ? lowPass.process (input) : input;
}

template <bool isLoop>
forcedinline void SimpleResampler::ReadHead::preFilterUntil (juce::int64 target, const Source& source,
                                                             int direction) noexcept
{
    if (! filteringEnabled || source.isEmpty())
        return;

    advancePreFilter<isLoop> (target, source, direction);
}

template <bool isLoop>
forcedinline void SimpleResampler::ReadHead::advancePreFilter (juce::int64 target, const Source& source,
                                                               int direction) noexcept
{
    // Only fast reads come here, and a fast speed always has a low-pass designed for it.
    jassert (lowPass.isDesigned());

    if ((target - lastFilteredIndex) * direction <= 0)
        return;

    for (auto index = lastFilteredIndex; index != target;)
    {
        index += direction;
        prevSample = nextSample;
        nextSample = lowPass.process (source.read<isLoop> (index));
    }

    lastFilteredIndex = target;
}

template <bool isLoop>
forcedinline StereoFrame SimpleResampler::ReadHead::readAt (const Source& source, double position, float speed) noexcept
{
    const float magnitude = std::abs (speed);
    const bool isFast = magnitude > preFilterAboveSpeed;
    const int direction = directionOf (speed);
    // A whole-number position is its own sample behind, so it reads that sample unblended in either direction.
    const auto wholePosition = indexBehind (position, direction);
    const auto weight = static_cast<float> (std::abs (position - static_cast<double> (wholePosition)));

    refreshCoefficients (magnitude);

    // Most of a scratch reads fast and far from the ends, where neither index needs a limit.
    const auto first = std::min (wholePosition, wholePosition + direction);
    const bool needsNoLimit = source.holdsPairFrom<isLoop> (first);

    if (isFast && filteringEnabled && needsNoLimit)
    {
        advancePreFilter<isLoop> (wholePosition + direction, source, direction);
        return blend (prevSample, nextSample, weight);
    }

    if (! isFast && needsNoLimit)
    {
        lastFilteredIndex = first;
        prevSample = source.read<isLoop> (wholePosition);
        nextSample = source.read<isLoop> (wholePosition + direction);
    }
    else
    {
        const auto behind = source.limit<isLoop> (wholePosition);
        const auto ahead = source.limit<isLoop> (wholePosition + direction);

        if (isFast && filteringEnabled && behind != ahead)
        {
            preFilterUntil<isLoop> (ahead, source, direction);
        }
        else if (! source.isEmpty())
        {
            lastFilteredIndex = std::min (behind, ahead);
            prevSample = source.read<isLoop> (behind);
            nextSample = source.read<isLoop> (ahead);
        }
    }

    const auto value = blend (prevSample, nextSample, weight);

    return isFast ? value : filter (magnitude < standstillSpeed ? value * (magnitude / standstillSpeed) : value);
}

forcedinline std::pair<float, float> SimpleResampler::ReadHead::speedsThatKeepTheDesign (float above,
                                                                                         float below) const noexcept
{
    // A hundred-thousandth inside the bounds that keepsDesignFor() draws, where float rounding is a thousand times
    // smaller than the margin: a speed between them passes its test. Neither a speed that is not a number nor one
    // without end is between them, and none is before the first design.
    constexpr double margin = 1.0e-5, halfHysteresis = 0.5 * redesignHysteresis;
    constexpr double lowest = (1.0 - halfHysteresis) / (1.0 + halfHysteresis) * (1.0 + margin);
    constexpr double highest = (1.0 + halfHysteresis) / (1.0 - halfHysteresis) * (1.0 - margin);
    const auto slowest = static_cast<float> (filterSpeed * lowest),
               fastest = static_cast<float> (filterSpeed * highest);
    jassert (fastest <= slowest || (keepsDesignFor (slowest) && keepsDesignFor (fastest)));
    return { std::max (slowest, above), std::min (fastest, below) };
}

template <bool isFast, bool isLoop, int direction, typename SpeedAt>
forcedinline size_t SimpleResampler::ReadHead::readOn (std::array<float*, 2> destination, size_t from,
                                                       size_t numSamples, const Source& source, double position,
                                                       double& distance, float& speed, SpeedAt& speedAt) noexcept
{
    if (! isFast && ! lowPass.isDesigned())
        return from;

    // Fast: neither a speed that is not a number nor one without end is fast here. Slow: slow enough to be filtered
    // after the blend, and not so slow as to fade.
    const auto above = isFast ? preFilterAboveSpeed : std::nextafter (standstillSpeed, 0.0f);
    const auto below = isFast ? std::numeric_limits<float>::max() : std::nextafter (preFilterAboveSpeed, 2.0f);
    const auto [slowest, fastest] = speedsThatKeepTheDesign (above, below);
    auto i = from;

    for (; i < numSamples; ++i)
    {
        const auto next = speedAt (i);

        if (const auto magnitude = next * direction; ! (magnitude > slowest && magnitude < fastest))
            break;

        const auto at = position + distance;
        const auto wholePosition = indexBehind (at, direction);
        const auto ahead = wholePosition + direction;
        const auto weight = static_cast<float> (std::abs (at - static_cast<double> (wholePosition)));
        StereoFrame frame;

        if constexpr (isFast)
        {
            // A pre-filter that stands at or beyond a read's sample ahead is left to readAt(), as are the ends.
            if (! source.holdsPairFrom<isLoop> (std::min (wholePosition, ahead))
                || (ahead - lastFilteredIndex) * direction <= 0)
                break;

            advancePreFilter<isLoop> (ahead, source, direction);
            frame = blend (prevSample, nextSample, weight);
        }
        else
        {
            const auto first = std::min (wholePosition, ahead);

            if (! source.holdsPairFrom<isLoop> (first))
                break;

            lastFilteredIndex = first;
            prevSample = source.read<isLoop> (wholePosition);
            nextSample = source.read<isLoop> (ahead);
            frame = lowPass.process (blend (prevSample, nextSample, weight));
        }

        destination[0][i] = frame[0];
        destination[1][i] = frame[1];
        distance += next;
        speed = next;
    }

    return i;
}

//==============================================================================
void SimpleResampler::refreshCoefficients (float speed) noexcept
{
    head.refreshCoefficients (speed);
}

void SimpleResampler::reset (float value) noexcept
{
    const StereoFrame level { value, value };

    head.lastFilteredIndex = 0;
    head.prevSample = head.nextSample = level;
    head.lowPass.sections.fill ({ level, level });
}

void SimpleResampler::setFusedBuildAllowed ([[maybe_unused]] bool isAllowed) noexcept
{
#if SPINROLL_FUSED_BUILD
    fusedBuildAllowed.store (isAllowed, std::memory_order_relaxed);
#endif
}

float SimpleResampler::filterSample (float input) noexcept
{
    return head.filter (StereoFrame { input, input })[0];
}

template <typename SpeedAt>
double SimpleResampler::render (std::array<float*, 2> destination, size_t numSamples, const Source& source,
                                double position, SpeedAt&& speedAt) noexcept
{
    if (numSamples == 0)
        return 0.0;

#if SPINROLL_FUSED_BUILD
    // The filters' recursions are most of a fast read's work, and with three-operand instructions and fused
    // multiply-adds they take a third fewer steps; the result is the same to float rounding.
    if (processorFuses && fusedBuildAllowed.load (std::memory_order_relaxed))
        return source.wraps() ? renderFused<true> (destination, numSamples, source, position, speedAt)
                              : renderFused<false> (destination, numSamples, source, position, speedAt);
#endif

    return source.wraps() ? renderFrom<true> (destination, numSamples, source, position, speedAt)
                          : renderFrom<false> (destination, numSamples, source, position, speedAt);
}

#if SPINROLL_FUSED_BUILD
// renderFrom() and all that it calls are inlined here, so they are compiled for this target; nothing of it is left
// behind where the build for every processor could call it.
template <bool isLoop, typename SpeedAt>
SPINROLL_FUSED_TARGET double SimpleResampler::renderFused (std::array<float*, 2> destination, size_t numSamples,
                                                           const Source& source, double position,
                                                           SpeedAt&& speedAt) noexcept
{
    return renderFrom<isLoop> (destination, numSamples, source, position, speedAt);
}
#endif

template <bool isLoop, typename SpeedAt>
forcedinline double SimpleResampler::renderFrom (std::array<float*, 2> destination, size_t numSamples,
                                                 const Source& source, double position, SpeedAt&& speedAt) noexcept
{
    auto moving = head;
    double distance = 0.0;
    float speed = 0.0f;
    moving.lastFilteredIndex = source.limit<isLoop> (indexAhead (position, directionOf (speedAt (0))));

    for (size_t i = 0; i < numSamples;)
    {
        // Most of a scratch goes on in one direction, fast or slow, where each read is the same few steps.
        if (moving.filteringEnabled && std::abs (speed) >= standstillSpeed)
        {
            const auto fast = std::abs (speed) > preFilterAboveSpeed;
            const auto end = speed > 0.0f
                                 ? (fast ? moving.readOn<true, isLoop, 1> (destination, i, numSamples, source, position,
                                                                           distance, speed, speedAt)
                                         : moving.readOn<false, isLoop, 1> (destination, i, numSamples, source,
                                                                            position, distance, speed, speedAt))
                                 : (fast ? moving.readOn<true, isLoop, -1> (destination, i, numSamples, source,
                                                                            position, distance, speed, speedAt)
                                         : moving.readOn<false, isLoop, -1> (destination, i, numSamples, source,
                                                                             position, distance, speed, speedAt));

            if (end == numSamples)
                break;

            i = end;
        }

        speed = std::isfinite (speedAt (i)) ? speedAt (i) : 0.0f;
        const auto frame = moving.readAt<isLoop> (source, position + distance, speed);
        destination[0][i] = frame[0];
        destination[1][i] = frame[1];
        distance += speed;
        ++i;
    }

    // Leaves the pre-filter where the next call expects to find it.
    if (const int direction = directionOf (speed); std::abs (speed) > preFilterAboveSpeed)
        moving.preFilterUntil<isLoop> (source.limit<isLoop> (indexAhead (position + distance, direction)), source,
                                       direction);

    head = moving;
    return distance;
}

double SimpleResampler::resample (std::array<float*, 2> destination, std::array<const float*, 2> source,
                                  int sourceLength, double position, std::span<const float> speeds, bool wrap) noexcept
{
    return render (destination, speeds.size(), { source, sourceLength, wrap }, position,
                   [speeds] (size_t i) { return speeds[i]; });
}

double SimpleResampler::resample (float* destination, const float* source, int sourceLength, double position,
                                  std::span<const float> speeds, bool wrap) noexcept
{
    return resample (std::array { destination, destination }, { source, source }, sourceLength, position, speeds, wrap);
}

double SimpleResampler::resampleConstantRate (float* destination, const float* source, int sourceLength,
                                              double position, int numSamples, float speed, bool wrap) noexcept
{
    return render ({ destination, destination }, static_cast<size_t> (std::max (numSamples, 0)),
                   { { source, source }, sourceLength, wrap }, position, [speed] (size_t) { return speed; });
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
    const bool isShrinking = head.filterSpeed > preFilterAboveSpeed;

    if (isShrinking)
    {
        reset();
        applyEllipticFilter (periodicInput);
    }

    periodicOutput.assign (numPeriods * static_cast<size_t> (output.size()), 0.0f);
    interpolateInChunks<juce::WindowedSincInterpolator> (periodicInput, periodicOutput, head.filterSpeed,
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
    if (! head.filteringEnabled)
        return;

    const auto ellipticCoefficients = juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderEllipticMethod (
        cutOffFor (head.filterSpeed), nominalRate, ellipticTransitionWidth, ellipticPassbandDb, ellipticStopbandDb);

    for (auto* section : ellipticCoefficients)
    {
        juce::dsp::IIR::Filter<float> filter (section);

        for (auto& sample : samples)
            sample = filter.processSample (sample);
    }
}

} // namespace spinroll
