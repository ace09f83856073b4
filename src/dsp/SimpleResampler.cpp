#include "dsp/SimpleResampler.h"

#include "dsp/ChunkedInterpolation.h"
#include "dsp/Interpolation.h"
#include "support/ProcessorFeatures.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <numeric>

#if SPINROLL_X86_BUILDS
#include <immintrin.h>
#endif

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

std::atomic<bool> stretchLoopsAllowed { true };

#if SPINROLL_X86_BUILDS
#define SPINROLL_FUSED_BUILD 1
#define SPINROLL_FUSED_TARGET __attribute__ ((target ("avx2,fma")))

std::atomic<bool> fusedBuildAllowed { true };
#else
#define SPINROLL_FUSED_BUILD 0
#endif

/** A left and a right, or two samples of one channel, as they lie in memory. */
using FloatPair = float __attribute__ ((vector_size (2 * sizeof (float))));

FloatPair loadPair (const float* samples) noexcept
{
    // In a register of its own size, so that it is one load rather than a store and a load of the whole frame.
    FloatPair pair;
    std::memcpy (&pair, samples, sizeof (pair));
    return pair;
}

/** A left and a right from memory into lanes 0 and 1, and again in 2 and 3. */
StereoFrame loadFrame (const float* leftAndRight) noexcept
{
    const auto pair = loadPair (leftAndRight);
    return __builtin_shufflevector (pair, pair, 0, 1, 0, 1);
}

/** Lanes 0 and 1 of a frame to memory. */
void storeFrame (float* leftAndRight, StereoFrame frame) noexcept
{
    const FloatPair pair = __builtin_shufflevector (frame, frame, 0, 1);
    std::memcpy (leftAndRight, &pair, sizeof (pair));
}

/** As a fraction of the rate. */
float cutOffFor (float speed) noexcept
{
    return std::clamp (speed > 1.0f ? 0.5f / speed : 0.5f * speed, lowestCutOff, highestCutOff);
}

/** Does `work` in a function of its own, where the few values of a tight loop stay in registers rather than compete
    with all that a whole read keeps; built for every processor, or for those with fused multiply-adds. */
template <bool fused, typename Work, typename... Values>
[[gnu::noinline]] auto inFrameOfItsOwn (Work work, Values... values) noexcept
{
    return work (values...);
}

#if SPINROLL_FUSED_BUILD
// Flattened, so that what the work calls that is built for the same processors alone is taken in as well.
template <bool fused, typename Work, typename... Values>
requires fused [[gnu::noinline, gnu::flatten]] SPINROLL_FUSED_TARGET auto inFrameOfItsOwn (Work work,
                                                                                           Values... values) noexcept
{
    return work (values...);
}
#endif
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
        // Kept wide, so that a run of reads steps one index through both channels rather than narrowing each.
        const auto at = inLoop ? static_cast<juce::int64> (wrapIndex (index, length)) : index;
        return StereoFrame { channels[0][at], channels[1][at] };
    }

    /** A sample and its neighbour in `direction`, as { left, right, left, right }. Out of a loop, both must be in the
        source. */
    template <bool inLoop, int direction>
    StereoFrame readPair (juce::int64 index) const noexcept
    {
        if constexpr (inLoop)
        {
            const auto first = read<true> (index), second = read<true> (index + direction);
            return __builtin_shufflevector (first, second, 0, 1, 4, 5);
        }
        else
        {
            // Both channels' samples in one load each, from the lower index on.
            const auto lower = direction > 0 ? index : index - 1;
            const auto lefts = loadPair (channels[0] + lower), rights = loadPair (channels[1] + lower);
            return direction > 0 ? __builtin_shufflevector (lefts, rights, 0, 2, 1, 3)
                                 : __builtin_shufflevector (lefts, rights, 1, 3, 0, 2);
        }
    }

    /** Whether two neighbours, `index` and the one after it, are both in the source and need no limit. */
    template <bool inLoop>
    bool holdsPairFrom (juce::int64 index) const noexcept
    {
        // One unsigned compare: a negative index wraps to a large one.
        return inLoop ? ! isEmpty() : static_cast<juce::uint64> (index) < static_cast<juce::uint64> (lastPairStart);
    }

    /** Out of a loop, the indices from which holdsPairFrom() holds, from the first to one beyond the last. */
    std::pair<juce::int64, juce::int64> pairStarts() const noexcept { return { 0, lastPairStart }; }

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

forcedinline void SimpleResampler::LowPass::design (float cutOff) noexcept
{
    const auto [rise, run] = tangentOf (juce::MathConstants<float>::pi * cutOff);
    const auto warped = static_cast<float> (rise / run);
    const float scale = 2.0f / (1.0f + warped * (juce::MathConstants<float>::sqrt2 + warped));

    const auto lanes = [] (float value) { return StereoFrame { value, value, value, value }; };

    bandFeedback = lanes (scale - 1.0f);
    coupling = lanes (scale * warped);
    lowGain = lanes (scale * warped * warped);

    // A section's step is { low, band } <- A { low, band } + u input, with A = [[1 - g, c], [-c, f]] and u = { g, c }.
    // Two steps take the state through A^2, and the first input through A u and the second through u. The sum of the
    // low output before and after the first step is the first row of (I + A) on the state, and g on the first input;
    // after the second, that of (A + A^2), and of (I + A) u and g on the inputs.
    const float g = lowGain[0], c = coupling[0], f = bandFeedback[0], keepsLow = 1.0f - g, kept = keepsLow + f;
    const auto packed = [] (float forLow, float forBand) { return StereoFrame { forLow, forLow, forBand, forBand }; };
    const auto lowOfFeed = keepsLow * g + c * c;

    one = { packed (keepsLow, f), packed (c, -c), packed (g, c) };
    twoStates = { packed (keepsLow * keepsLow - c * c, f * f - c * c), packed (c * kept, -c * kept),
                  packed (lowOfFeed, c), packed (g, c * (f - g)) };
    twoSums = { packed (1.0f + keepsLow, c * (1.0f + kept)), packed (c, keepsLow + keepsLow * keepsLow - c * c),
                packed (g, g), packed (0.0f, g + lowOfFeed) };
}

template <typename PairAt, typename OneAt>
forcedinline void SimpleResampler::LowPass::processRun (PairAt&& pairAt, OneAt&& oneAt, float* twiceOutput,
                                                        size_t count) noexcept
{
    // process() waits on each sample's state before the next can start. This form takes a section two samples
    // forward in the time of one, and so runs at the pace of its arithmetic rather than of that wait. A section's
    // output is half the sum of its low output before and after a step; each section gives the sums for both steps
    // packed as a pair of inputs, which the next one takes as it is, and the halving goes into the next one's input
    // coefficients, or into what the caller does. Halving is exact.
    const auto spread = [] (StereoFrame frame) { return __builtin_shufflevector (frame, frame, 0, 1, 0, 1); };
    const auto swapped = [] (StereoFrame state) { return __builtin_shufflevector (state, state, 2, 3, 0, 1); };

    /** What a section does with a pair of inputs, and with one. */
    struct Feeds
    {
        PairSteps states, sums;
        StereoFrame once;
    };

    const auto halved = [] (const PairSteps& steps) {
        return PairSteps { steps.keep, steps.cross, steps.feed * 0.5f, steps.feedAcross * 0.5f };
    };
    const Feeds wholeFeeds { twoStates, twoSums, one.feed },
        halfFeeds { halved (twoStates), halved (twoSums), one.feed * 0.5f };

    const auto stepOnce = [this, swapped] (StereoFrame& state, StereoFrame input, StereoFrame feed)
    {
        const auto next = swapped (state) * one.cross + (state * one.keep + input * feed);
        const auto sum = state + next;
        state = next;
        return sum;
    };
    const auto stepTwice = [swapped] (StereoFrame& state, StereoFrame inputs, const Feeds& feeds)
    {
        const auto across = swapped (state), inputsAcross = swapped (inputs);
        // The state waits on two products, and the inputs' part is ready before it.
        const auto apply = [&] (const PairSteps& steps) {
            return across * steps.cross
                   + (state * steps.keep + (inputs * steps.feed + inputsAcross * steps.feedAcross));
        };
        const auto sums = apply (feeds.sums);
        state = apply (feeds.states);
        return sums;
    };

    std::array<StereoFrame, 2> states;

    for (size_t section = 0; section < states.size(); ++section)
        states[section] = __builtin_shufflevector (sections[section].low, sections[section].band, 0, 1, 4, 5);

    size_t i = 0;

    for (; i + 1 < count; i += 2)
    {
        const auto sums = stepTwice (states[1], stepTwice (states[0], pairAt (i / 2), wholeFeeds), halfFeeds);
        std::memcpy (twiceOutput + 2 * i, &sums, sizeof (sums));
    }

    if (i < count)
    {
        const auto sum =
            stepOnce (states[1], spread (stepOnce (states[0], spread (oneAt (i)), wholeFeeds.once)), halfFeeds.once);
        storeFrame (twiceOutput + 2 * i, sum);
    }

    // Back to lanes 0 and 1, with nothing in the others, as process() keeps them.
    for (size_t section = 0; section < states.size(); ++section)
    {
        const StereoFrame zero {};
        sections[section].low = __builtin_shufflevector (states[section], zero, 0, 1, 4, 5);
        sections[section].band = __builtin_shufflevector (states[section], zero, 2, 3, 4, 5);
    }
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

#if SPINROLL_FUSED_BUILD
// Built for processors with AVX2 alone, whose instructions it names; only the read built for them calls it.
template <bool isLoop, int direction, typename SpeedAt>
SPINROLL_FUSED_TARGET inline size_t SimpleResampler::ReadHead::findFastReadsInFours (
    const Source& source, SpeedAt& speedAt, size_t from, size_t numReads, double position, double& travelled,
    juce::int64 start, juce::int64& reached, std::pair<float, float> design, Stretch& stretch) noexcept
{
    // A fast speed is at least 1, and so a whole multiple of 2^-23. While the distance is a whole multiple of 2^-32
    // and it and the speeds of a scan add up to less than 2^21, every sum is exact, whatever the order. Below 2^50,
    // the sums of whole positions that give the reaches are exact too.
    constexpr double finestStep = 0x1p-32, exactSums = 0x1p21, largestPosition = 0x1p50;
    constexpr size_t lanes = 4, allLanes = (1u << lanes) - 1;
    const auto steps = travelled * (1.0 / finestStep);

    if (numReads < lanes || source.isEmpty() || ! (std::abs (position) < largestPosition)
        || std::abs (start) >= static_cast<juce::int64> (largestPosition)
        || ! (std::abs (travelled) + static_cast<double> (numReads) * design.second < exactSums)
        || steps != std::floor (steps))
        return 0;

    // The reaches that keep the pair from the sample behind a read in the source, as holdsPairFrom() has it: that
    // sample is start + reach - 1 forwards, and the pair's lower end start - reach backwards.
    auto lowest = static_cast<juce::int64> (1), highest = static_cast<juce::int64> (Stretch::maxSamples);

    if constexpr (! isLoop)
    {
        const auto [first, end] = source.pairStarts();
        lowest = std::max (lowest, direction > 0 ? first - start + 1 : start - end + 1);
        highest = std::min (highest, direction > 0 ? end - start : start - first);
    }

    if (highest < lowest)
        return 0;

    // First the distance before each read, four reads at a time for as long as their speeds keep the design; as
    // sums of all the speeds before, which are exact, so that they wait on one another only from four to four.
    const auto numGroups = numReads / lanes;
    alignas (32) std::array<double, Stretch::maxReads> distances;
    const auto lowestSpeed = _mm_set1_ps (direction > 0 ? design.first : -design.second),
               highestSpeed = _mm_set1_ps (direction > 0 ? design.second : -design.first);
    const auto none = _mm256_setzero_pd();
    auto total = _mm256_set1_pd (travelled);
    size_t numKept = 0;

    for (; numKept < numGroups; ++numKept)
    {
        const auto groupStart = numKept * lanes;
        const auto speeds = _mm_setr_ps (speedAt (from + groupStart), speedAt (from + groupStart + 1),
                                         speedAt (from + groupStart + 2), speedAt (from + groupStart + 3));

        if (_mm_movemask_ps (_mm_and_ps (_mm_cmpgt_ps (speeds, lowestSpeed), _mm_cmplt_ps (speeds, highestSpeed)))
            != allLanes)
            break;

        const auto wide = _mm256_cvtps_pd (speeds);
        const auto pairs = wide + _mm256_blend_pd (_mm256_permute4x64_pd (wide, _MM_SHUFFLE (2, 1, 0, 0)), none, 1);
        const auto after = total + (pairs + _mm256_permute2f128_pd (pairs, pairs, 0x08));
        _mm256_store_pd (distances.data() + groupStart, after - wide);
        total = _mm256_permute4x64_pd (after, _MM_SHUFFLE (3, 3, 3, 3));
    }

    // Then their whole positions behind, weights and reaches, each group on its own. A read's reach from its whole
    // position behind is behind + 1 - start forwards, and start + 1 - behind backwards; exact, as both are whole.
    constexpr int towardsBehind = (direction > 0 ? _MM_FROUND_TO_NEG_INF : _MM_FROUND_TO_POS_INF) | _MM_FROUND_NO_EXC;
    const auto fromStart =
        _mm256_set1_pd (direction > 0 ? 1.0 - static_cast<double> (start) : 1.0 + static_cast<double> (start));
    const auto at = _mm256_set1_pd (position);
    const auto furthest = _mm_set1_epi32 (static_cast<juce::int32> (highest));
    // Each read must reach further than the one before, the first further than the scan has and at least `lowest`.
    auto reachesBefore = _mm_set1_epi32 (static_cast<juce::int32> (std::max (reached, lowest - 1)));

    for (size_t group = 0; group < numKept; ++group)
    {
        const auto groupStart = group * lanes;
        const auto positions = at + _mm256_load_pd (distances.data() + groupStart);
        const auto behind = _mm256_round_pd (positions, towardsBehind);
        const auto weights = _mm256_cvtpd_ps (direction > 0 ? positions - behind : behind - positions);
        const auto reaches = _mm256_cvttpd_epi32 (direction > 0 ? behind + fromStart : fromStart - behind);
        _mm_storeu_ps (stretch.weights.data() + groupStart, weights);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (stretch.reaches.data() + groupStart), reaches);

        const auto previous = _mm_alignr_epi8 (reaches, reachesBefore, 3 * sizeof (juce::int32));
        const auto fits = _mm_andnot_si128 (_mm_cmpgt_epi32 (reaches, furthest), _mm_cmpgt_epi32 (reaches, previous));

        if (const auto passing = static_cast<unsigned> (_mm_movemask_ps (_mm_castsi128_ps (fits))); passing != allLanes)
        {
            // scanReads() takes the first read that fails one at a time, and finds out why.
            const auto passed = static_cast<size_t> (std::countr_one (passing));

            if (groupStart + passed > 0)
            {
                travelled = distances[groupStart + passed];
                reached = stretch.reaches[groupStart + passed - 1];
            }

            return groupStart + passed;
        }

        reachesBefore = reaches;
    }

    if (numKept > 0)
    {
        travelled = _mm256_cvtsd_f64 (total);
        reached = stretch.reaches[numKept * lanes - 1];
    }

    return numKept * lanes;
}
#endif

template <bool isFast, bool isLoop, int direction, bool rounds, typename SpeedAt>
forcedinline SimpleResampler::ReadHead::Scan SimpleResampler::ReadHead::scanReads (
    const Source* sourceToRead, SpeedAt speedAt, size_t from, size_t numReads, double position, double distance,
    juce::int64 start, std::pair<float, float> design, float above, float below, Stretch* stretch) noexcept
{
    const auto& source = *sourceToRead;
    Scan scan;
    // In locals for the length of the scan, which the compiler keeps in registers: each read waits on the distance
    // of the one before.
    auto travelled = distance;
    juce::int64 reached = 0, lastBehind = 0;
    size_t count = 0;

#if SPINROLL_FUSED_BUILD
    if constexpr (isFast && rounds)
        count = findFastReadsInFours<isLoop, direction> (source, speedAt, from, numReads, position, travelled, start,
                                                         reached, design, *stretch);
#endif

    for (; count < numReads; ++count)
    {
        const auto next = speedAt (from + count);

        if (scan.leaving.at (next * direction, design, above, below))
            break;

        const auto at = position + travelled;
        // The whole position behind, as indexBehind() finds it; in one instruction where the processor rounds.
        const auto behind = rounds ? (direction > 0 ? std::floor (at) : std::ceil (at))
                                   : static_cast<double> (indexBehind (at, direction));
        const auto wholePosition = static_cast<juce::int64> (behind);
        const auto ahead = wholePosition + direction;
        const auto weight = static_cast<float> (std::abs (at - behind));

        if (! source.holdsPairFrom<isLoop> (std::min (wholePosition, ahead)))
        {
            scan.leaving.ends = true;
            break;
        }

        if constexpr (isFast)
        {
            const auto reach = (ahead - start) * direction;

            // A pre-filter that stands at or beyond a read's sample ahead is left to readAt().
            if (reach <= reached)
            {
                scan.leaving.ends = true;
                break;
            }

            if (reach > static_cast<juce::int64> (Stretch::maxSamples))
            {
                scan.isFull = true;
                break;
            }

            stretch->reaches[count] = static_cast<juce::int32> (reach);
            stretch->weights[count] = weight;
            reached = reach;
        }
        else
        {
            const auto frame = blend (source.read<isLoop> (wholePosition), source.read<isLoop> (ahead), weight);
            storeFrame (stretch->at (count + 1), frame);
            lastBehind = wholePosition;
        }

        travelled += next;
    }

    scan.distance = travelled;
    scan.count = count;
    scan.reached = reached;
    scan.lastBehind = lastBehind;
    return scan;
}

template <bool isFast, bool isLoop, int direction, bool rounds, typename SpeedAt>
forcedinline size_t SimpleResampler::ReadHead::readOn (std::array<float*, 2> destination, size_t from,
                                                       size_t numSamples, const Source& source, double position,
                                                       double& distance, float& speed, SpeedAt& speedAt,
                                                       Stretch& stretch) noexcept
{
    if (! isFast && ! lowPass.isDesigned())
        return from;

    // Fast: neither a speed that is not a number nor one without end is fast here. Slow: slow enough to be filtered
    // after the blend, and not so slow as to fade.
    const auto above = isFast ? preFilterAboveSpeed : std::nextafter (standstillSpeed, 0.0f);
    const auto below = isFast ? std::numeric_limits<float>::max() : std::nextafter (preFilterAboveSpeed, 2.0f);

    // The reads of a stretch are found first, then filtered in one run, so that the filter runs on its own, two
    // samples at a step (LowPass::processRun()); fast reads are then blended from the filtered source. A fast read
    // blends the two filtered samples before the one it reaches.
    auto i = from;

    while (i < numSamples)
    {
        const auto design = speedsThatKeepTheDesign (above, below);
        const auto start = lastFilteredIndex;
        const auto numReads = std::min (Stretch::maxReads, numSamples - i);
        // By value, so that nothing of the read's own has to be kept in memory for the scan.
        const auto scan = inFrameOfItsOwn<rounds> (
            [] (auto... values) { return scanReads<isFast, isLoop, direction, rounds> (values...); }, &source, speedAt,
            i, numReads, position, distance, start, design, above, below, &stretch);
        distance = scan.distance;
        const auto count = scan.count;
        const auto reached = scan.reached;

        if (count > 0)
            speed = speedAt (i + count - 1);

        if (isFast && scan.isFull && count == 0)
        {
            // A read that alone would overfill a stretch is read as readAt() reads it.
            const auto at = position + distance;
            const auto wholePosition = indexBehind (at, direction);
            const auto weight = static_cast<float> (std::abs (at - static_cast<double> (wholePosition)));
            advancePreFilter<isLoop> (wholePosition + direction, source, direction);
            const auto frame = blend (prevSample, nextSample, weight);
            destination[0][i] = frame[0];
            destination[1][i] = frame[1];
            speed = speedAt (i);
            distance += speed;
            ++i;
        }

        if (! isFast && count > 0)
        {
            // The pair of the last read, as readAt() leaves it.
            lastFilteredIndex = std::min (scan.lastBehind, scan.lastBehind + direction);
            prevSample = source.read<isLoop> (scan.lastBehind);
            nextSample = source.read<isLoop> (scan.lastBehind + direction);
        }

        if constexpr (isFast)
        {
            if (count > 0)
                readFastStretch<isLoop, direction> (destination, i, count, source, start, reached, stretch);
        }
        else
        {
            filterSlowStretch (destination, i, count, stretch);
        }

        i += count;

        if (! readsOnAfter (scan.leaving, above, below))
            break;
    }

    return i;
}

template <bool isLoop, int direction>
forcedinline void SimpleResampler::ReadHead::readFastStretch (std::array<float*, 2> destination, size_t from,
                                                              size_t count, const Source& source, juce::int64 start,
                                                              juce::int64 reached, Stretch& stretch) noexcept
{
    const auto pairAt = [&stretch] (juce::int64 sample)
    {
        StereoFrame pair;
        std::memcpy (&pair, stretch.at (static_cast<size_t> (sample)), sizeof (pair));
        return pair;
    };
    const auto frameAt = [&stretch] (juce::int64 sample)
    { return loadFrame (stretch.at (static_cast<size_t> (sample))); };

    // The run gives twice each filtered sample, and so the stretch keeps them; halving is exact.
    storeFrame (stretch.at (0), nextSample * 2.0f);
    lowPass.processRun (
        [&] (size_t pair)
        { return source.readPair<isLoop, direction> (start + (2 * static_cast<juce::int64> (pair) + 1) * direction); },
        [&] (size_t step) { return source.read<isLoop> (start + (static_cast<juce::int64> (step) + 1) * direction); },
        stretch.at (1), static_cast<size_t> (reached));

    prevSample = frameAt (reached - 1) * 0.5f;
    nextSample = frameAt (reached) * 0.5f;
    lastFilteredIndex = start + reached * direction;

    // A fast read blends the filtered sample before the one it reaches with that one, which lie side by side.
    const auto& [pairs, reaches, weights] = stretch;
    const std::array write { destination[0] + from, destination[1] + from };
    size_t read = 0;

    // Four reads at a time, their pairs turned into four lefts and four rights behind and ahead, are two blends and
    // two stores.
    for (; read + 4 <= count; read += 4)
    {
        const auto aroundRead = [&] (size_t offset) { return pairAt (reaches[read + offset] - 1); };
        const auto first = aroundRead (0), second = aroundRead (1), third = aroundRead (2), fourth = aroundRead (3);
        const auto lowFirst = __builtin_shufflevector (first, second, 0, 4, 1, 5),
                   highFirst = __builtin_shufflevector (first, second, 2, 6, 3, 7),
                   lowSecond = __builtin_shufflevector (third, fourth, 0, 4, 1, 5),
                   highSecond = __builtin_shufflevector (third, fourth, 2, 6, 3, 7);
        StereoFrame weight;
        std::memcpy (&weight, weights.data() + read, sizeof (weight));

        const auto blendAll = [weight] (StereoFrame behind, StereoFrame ahead)
        { return (behind * (1.0f - weight) + ahead * weight) * 0.5f; };
        const auto lefts = blendAll (__builtin_shufflevector (lowFirst, lowSecond, 0, 1, 4, 5),
                                     __builtin_shufflevector (highFirst, highSecond, 0, 1, 4, 5));
        const auto rights = blendAll (__builtin_shufflevector (lowFirst, lowSecond, 2, 3, 6, 7),
                                      __builtin_shufflevector (highFirst, highSecond, 2, 3, 6, 7));
        std::memcpy (write[0] + read, &lefts, sizeof (lefts));
        std::memcpy (write[1] + read, &rights, sizeof (rights));
    }

    for (; read < count; ++read)
    {
        const auto reach = reaches[read];
        const auto frame = blend (frameAt (reach - 1), frameAt (reach), weights[read]) * 0.5f;
        write[0][read] = frame[0];
        write[1][read] = frame[1];
    }
}

forcedinline void SimpleResampler::ReadHead::filterSlowStretch (std::array<float*, 2> destination, size_t from,
                                                                size_t count, Stretch& stretch) noexcept
{
    // The blends are filtered where they are, from the stretch's second sample on.
    auto* blends = stretch.at (1);
    lowPass.processRun (
        [blends] (size_t pair)
        {
            StereoFrame inputs;
            std::memcpy (&inputs, blends + 4 * pair, sizeof (inputs));
            return inputs;
        },
        [blends] (size_t read) { return loadFrame (blends + 2 * read); }, blends, count);

    // Four outputs at a time, turned into four lefts and four rights.
    size_t read = 0;

    for (; read + 4 <= count; read += 4)
    {
        StereoFrame first, second;
        std::memcpy (&first, blends + 2 * read, sizeof (first));
        std::memcpy (&second, blends + 2 * read + 4, sizeof (second));
        const auto lefts = __builtin_shufflevector (first, second, 0, 2, 4, 6) * 0.5f;
        const auto rights = __builtin_shufflevector (first, second, 1, 3, 5, 7) * 0.5f;
        std::memcpy (destination[0] + from + read, &lefts, sizeof (lefts));
        std::memcpy (destination[1] + from + read, &rights, sizeof (rights));
    }

    for (; read < count; ++read)
    {
        destination[0][from + read] = blends[2 * read] * 0.5f;
        destination[1][from + read] = blends[2 * read + 1] * 0.5f;
    }
}

forcedinline bool SimpleResampler::ReadHead::Leaving::at (float magnitude, std::pair<float, float> design, float above,
                                                          float below) noexcept
{
    if (magnitude > design.first && magnitude < design.second)
        return false;

    if (magnitude > above && magnitude < below)
        redesignFor = magnitude;
    else
        ends = true;

    return true;
}

forcedinline bool SimpleResampler::ReadHead::readsOnAfter (const Leaving& leaving, float above, float below) noexcept
{
    if (leaving.ends)
        return false;

    if (leaving.redesignFor == 0.0f)
        return true;

    // As readAt() does first for a read whose speed is no longer close to the design. The loop goes on from that read
    // unless the new design would still fail it, which the exact test can tell apart from the bounds near standstill.
    refreshCoefficients (leaving.redesignFor);
    return ! Leaving().at (leaving.redesignFor, speedsThatKeepTheDesign (above, below), above, below);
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

void SimpleResampler::setStretchLoopsAllowed (bool isAllowed) noexcept
{
    stretchLoopsAllowed.store (isAllowed, std::memory_order_relaxed);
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
    if (processor::hasAvx2AndFma && fusedBuildAllowed.load (std::memory_order_relaxed))
        return source.wraps() ? renderFused<true> (destination, numSamples, source, position, speedAt)
                              : renderFused<false> (destination, numSamples, source, position, speedAt);
#endif

    return source.wraps() ? renderFrom<true, false> (destination, numSamples, source, position, speedAt)
                          : renderFrom<false, false> (destination, numSamples, source, position, speedAt);
}

#if SPINROLL_FUSED_BUILD
// renderFrom() and all that it calls are inlined here, so they are compiled for this target; nothing of it is left
// behind where the build for every processor could call it.
template <bool isLoop, typename SpeedAt>
SPINROLL_FUSED_TARGET double SimpleResampler::renderFused (std::array<float*, 2> destination, size_t numSamples,
                                                           const Source& source, double position,
                                                           SpeedAt&& speedAt) noexcept
{
    return renderFrom<isLoop, true> (destination, numSamples, source, position, speedAt);
}
#endif

template <bool isLoop, bool rounds, typename SpeedAt>
forcedinline double SimpleResampler::renderFrom (std::array<float*, 2> destination, size_t numSamples,
                                                 const Source& source, double position, SpeedAt&& speedAt) noexcept
{
    auto moving = head;
    Stretch stretch;
    double distance = 0.0;
    float speed = 0.0f;
    moving.lastFilteredIndex = source.limit<isLoop> (indexAhead (position, directionOf (speedAt (0))));
    const auto readsOn = moving.filteringEnabled && stretchLoopsAllowed.load (std::memory_order_relaxed);

    for (size_t i = 0; i < numSamples;)
    {
        // Most of a scratch goes on in one direction, fast or slow, where each read is the same few steps.
        if (readsOn && std::abs (speed) >= standstillSpeed)
        {
            const auto fast = std::abs (speed) > preFilterAboveSpeed;
            const auto end =
                speed > 0.0f
                    ? (fast ? moving.readOn<true, isLoop, 1, rounds> (destination, i, numSamples, source, position,
                                                                      distance, speed, speedAt, stretch)
                            : moving.readOn<false, isLoop, 1, rounds> (destination, i, numSamples, source, position,
                                                                       distance, speed, speedAt, stretch))
                    : (fast ? moving.readOn<true, isLoop, -1, rounds> (destination, i, numSamples, source, position,
                                                                       distance, speed, speedAt, stretch)
                            : moving.readOn<false, isLoop, -1, rounds> (destination, i, numSamples, source, position,
                                                                        distance, speed, speedAt, stretch));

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
        nominalRate * cutOffFor (head.filterSpeed), nominalRate, ellipticTransitionWidth, ellipticPassbandDb,
        ellipticStopbandDb);

    for (auto* section : ellipticCoefficients)
    {
        juce::dsp::IIR::Filter<float> filter (section);

        for (auto& sample : samples)
            sample = filter.processSample (sample);
    }
}

} // namespace spinroll
