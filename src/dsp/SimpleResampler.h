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
        void design (float cutOffHz) noexcept;
        StereoFrame process (StereoFrame input) noexcept;
        bool isDesigned() const noexcept { return lowGain[0] > 0.0f; }

        struct Section
        {
            StereoFrame band {}, low {};
        };

        // In every lane, so that a read does not spread them out again for each stretch it filters.
        StereoFrame bandFeedback {}, coupling {}, lowGain {};
        std::array<Section, 2> sections;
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
            (pre-filtered) or slow (filtered after the blend, and not fading) as asked, away from the ends, and keeps
            the low-pass's design; with filtering on. Returns the output at which it stopped. */
        template <bool isFast, bool isLoop, int direction, typename SpeedAt>
        size_t readOn (std::array<float*, 2> destination, size_t from, size_t numSamples, const Source&,
                       double position, double& distance, float& speed, SpeedAt&) noexcept;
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

    /** render() for a source that is or is not a loop, which decides how an index is kept inside it. */
    template <bool isLoop, typename SpeedAt>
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
