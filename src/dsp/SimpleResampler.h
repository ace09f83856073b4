#pragma once

#include "dsp/StereoFrame.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <span>
#include <vector>

namespace spinroll
{

/** Reads a clip at a speed that changes from sample to sample.

    Positions and speeds are in source samples; a negative speed reads backwards. A four-pole low-pass follows the
    speed: it filters the source before the interpolation above unit speed, and the output after it otherwise. Towards
    standstill the output fades out.

    An instance belongs to one thread at a time. Only resampleBuffer() allocates.
*/
class SimpleResampler
{
public:
    /** Moves the low-pass to suit the magnitude of a speed, unless that is within 5 % of the last design. */
    void refreshCoefficients (float speed) noexcept;

    /** Forgets the audio that has passed, and starts again from a constant value. */
    void reset (float value = 0.0f) noexcept;

    void setFilteringEnabled (bool shouldFilter) noexcept { head.filteringEnabled = shouldFilter; }

    /** Lets reads take the build for processors with fused multiply-adds, where this one has them, as they do unless
        told otherwise; for every instance at once. The two builds agree to float rounding.
    */
    static void setFusedBuildAllowed (bool isAllowed) noexcept;

    /** Lets reads go through the loops that read on in one direction, as they do unless told otherwise; for every
        instance at once. Without them every read takes the general path, which the loops match to float rounding.
    */
    static void setStretchLoopsAllowed (bool isAllowed) noexcept;

    /** The speed that the low-pass was last set for; 0 before the first design. */
    double getFilterSpeed() const noexcept { return head.filterSpeed; }

    /** Overwrites `destination` with one sample per speed, read from `position` on, and returns the distance moved.

        With `wrap` the source is a loop; without, its first and last samples go on for ever. The pre-filter finds its
        own start from the position, so a caller may jump between calls.
    */
    double resample (float* destination, const float* source, int sourceLength, double position,
                     std::span<const float> speeds, bool wrap) noexcept;

    /** As resample(), for two channels at once. */
    double resample (std::array<float*, 2> destination, std::array<const float*, 2> source, int sourceLength,
                     double position, std::span<const float> speeds, bool wrap) noexcept;

    /** As resample(), with one speed throughout. */
    double resampleConstantRate (float* destination, const float* source, int sourceLength, double position,
                                 int numSamples, float speed, bool wrap) noexcept;

    /** One sample through the low-pass; unchanged while filtering is off, or before the first design. */
    float filterSample (float input) noexcept;

    /** Resamples one period of a wave to the size of `output`, without its mean. Returns that size, or 0 for an empty
        input.
    */
    double resampleBuffer (juce::Array<float>& output, const juce::Array<float>& input);

private:
    class Source;

    /** Two Butterworth state-variable sections in series. */
    struct LowPass
    {
        /** For a cut-off as a fraction of the rate. */
        void design (float cutOff) noexcept;
        StereoFrame process (StereoFrame input) noexcept;
        /** As process() for `count` inputs in turn, two at a step: `pairAt (step)` gives inputs 2 step and 2 step + 1
            as { left, right, left, right }, and `oneAt (count - 1)` the last one of an odd count in lanes 0 and 1. Each
            result goes to `twiceOutput` as twice its value, a left and a right for each input. */
        template <typename PairAt, typename OneAt>
        void processRun (PairAt&& pairAt, OneAt&& oneAt, float* twiceOutput, size_t count) noexcept;
        bool isDesigned() const noexcept { return lowGain[0] > 0.0f; }

        struct Section
        {
            StereoFrame band {}, low {};
        };

        // In every lane, so that a read does not spread them out again for each stretch it filters.
        StereoFrame bandFeedback {}, coupling {}, lowGain {};
        std::array<Section, 2> sections;

        /** One section's step as a matrix on its low and band outputs, packed as { low, low, band, band } in a
            register: what each keeps of itself, what it takes of the other, and of the input. */
        struct Steps
        {
            StereoFrame keep {}, cross {}, feed {};
        };

        /** Two steps at once from a state packed as for Steps, with the two inputs packed as { first, second } and
            the other way round: to the state after both, or to the sums of the low output before and after each step,
            packed as { first, second }. */
        struct PairSteps
        {
            StereoFrame keep {}, cross {}, feed {}, feedAcross {};
        };

        Steps one;
        PairSteps twoStates, twoSums;
    };

    /** Room for the reads of a stretch in one direction, which are found, filtered and blended in turn: the source
        samples filtered for fast reads, or the blends of slow ones, and for fast reads the sample that each reaches
        and its weight. On the stack of one read, so that every instance works in the same memory. */
    struct Stretch
    {
        static constexpr size_t maxReads = 64, maxSamples = 256;

        /** A left and a right in `pairs` for each of `maxSamples + 1` samples, from the second pair on, so that the
            samples from 1 on fall in whole registers two at a time. */
        float* at (size_t sample) noexcept { return pairs.data() + 2 * (sample + 1); }

        alignas (16) std::array<float, 2 * (maxSamples + 2)> pairs;
        std::array<juce::int32, maxReads> reaches;
        std::array<float, maxReads> weights;
    };

    /** All that changes from sample to sample. A read works on a copy, which the compiler can keep in registers. */
    struct ReadHead
    {
        /** Whether a speed's magnitude is close enough to the last design for the low-pass to stay as it is. */
        bool keepsDesignFor (float speed) const noexcept;
        void refreshCoefficients (float speed) noexcept;
        StereoFrame filter (StereoFrame input) noexcept;
        template <bool isLoop>
        StereoFrame readAt (const Source&, double position, float speed) noexcept;
        /** Goes on reading from output `from`, as readAt() would, for as long as each read is in `direction`, fast
            (pre-filtered) or slow (filtered after the blend, and not fading) as asked, and away from the ends; with
            filtering on. Where a speed moves away from the low-pass's design, designs it anew, as readAt() would.
            Returns the output at which it stopped. */
        template <bool isFast, bool isLoop, int direction, bool rounds, typename SpeedAt>
        size_t readOn (std::array<float*, 2> destination, size_t from, size_t numSamples, const Source&,
                       double position, double& distance, float& speed, SpeedAt&, Stretch&) noexcept;
        /** Filters the source samples that `count` fast reads of a stretch pass, from the one after `start` to
            `reached` samples on in `direction`, and blends the reads into `destination` from output `from` on. */
        template <bool isLoop, int direction>
        void readFastStretch (std::array<float*, 2> destination, size_t from, size_t count, const Source&,
                              juce::int64 start, juce::int64 reached, Stretch&) noexcept;
        /** Filters the blends of `count` slow reads of a stretch into `destination` from output `from` on. */
        void filterSlowStretch (std::array<float*, 2> destination, size_t from, size_t count, Stretch&) noexcept;
        /** How a loop that reads on left its stretch: at its end, or at a speed that asks for a new design. */
        struct Leaving
        {
            /** Whether a read's magnitude of speed is outside a design's bounds, and how it leaves if so: for a new
                design where it is still between `above` and `below`. */
            bool at (float magnitude, std::pair<float, float> design, float above, float below) noexcept;

            bool ends = false;
            float redesignFor = 0.0f;
        };

        /** What a loop that reads on found of a stretch's reads: how many, how far the fast ones reach past the
            pre-filter, the whole position behind the last slow one, and why it stopped, where a fast read that
            would overfill the stretch stops it as full. */
        struct Scan
        {
            double distance = 0.0;
            size_t count = 0;
            juce::int64 reached = 0, lastBehind = 0;
            Leaving leaving;
            bool isFull = false;
        };

        /** Finds the reads of a stretch from output `from` on, at most `numReads`, from `distance` on: for fast
            reads their reaches and weights, for slow ones their blends. */
        template <bool isFast, bool isLoop, int direction, bool rounds, typename SpeedAt>
        static Scan scanReads (const Source*, SpeedAt, size_t from, size_t numReads, double position, double distance,
                               juce::int64 start, std::pair<float, float> design, float above, float below,
                               Stretch*) noexcept;

        /** For scanReads() in the build for processors with AVX2: finds fast reads four at a time from the first on,
            for as long as all four keep the design and would pass scanReads()'s own checks, and where every sum of
            the speeds is exact, so that adding them in another order finds what adding them one at a time finds.
            Returns the read from which scanReads() goes on one at a time, with `travelled` and `reached` as it would
            have found them there. */
        template <bool isLoop, int direction, typename SpeedAt>
        static size_t findFastReadsInFours (const Source&, SpeedAt&, size_t from, size_t numReads, double position,
                                            double& travelled, juce::int64 start, juce::int64& reached,
                                            std::pair<float, float> design, Stretch&) noexcept;

        /** Whether a loop that reads on goes on after leaving a stretch, having designed the low-pass anew where
            the read asked for that. */
        bool readsOnAfter (const Leaving&, float above, float below) noexcept;
        /** The magnitudes of speed strictly between which the low-pass keeps its design, and that are strictly
            between `above` and `below`. */
        std::pair<float, float> speedsThatKeepTheDesign (float above, float below) const noexcept;
        template <bool isLoop>
        void preFilterUntil (juce::int64 target, const Source&, int direction) noexcept;
        /** preFilterUntil() for a source that is not empty, with filtering on. */
        template <bool isLoop>
        void advancePreFilter (juce::int64 target, const Source&, int direction) noexcept;

        LowPass lowPass;
        StereoFrame prevSample {}, nextSample {};
        juce::int64 lastFilteredIndex = 0;
        float filterSpeed = 0.0f;
        bool filteringEnabled = true;
    };

    template <typename SpeedAt>
    double render (std::array<float*, 2> destination, size_t numSamples, const Source&, double position,
                   SpeedAt&&) noexcept;

    /** render() for a source that is or is not a loop, which decides how an index is kept inside it, and for a
        processor that rounds to whole numbers in one instruction or not. */
    template <bool isLoop, bool rounds, typename SpeedAt>
    double renderFrom (std::array<float*, 2> destination, size_t numSamples, const Source&, double position,
                       SpeedAt&&) noexcept;

    /** renderFrom() built for processors that have AVX2 and fused multiply-adds, where render() finds them. */
    template <bool isLoop, typename SpeedAt>
    double renderFused (std::array<float*, 2> destination, size_t numSamples, const Source&, double position,
                        SpeedAt&&) noexcept;

    void applyEllipticFilter (std::span<float> samples) const;

    ReadHead head;
    std::vector<float> periodicInput, periodicOutput;
};

} // namespace spinroll
