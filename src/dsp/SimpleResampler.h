#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <span>
#include <vector>

namespace spinroll
{

/** Reads one channel of a clip at a speed that changes from sample to sample.

    Positions and speeds are in source samples; a negative speed reads backwards. A four-pole low-pass follows the
    speed: it filters the source before the interpolation above unit speed, and the output after it otherwise. Towards
    standstill the output fades out.

    An instance belongs to one thread at a time. Only resampleBuffer() allocates.
*/
class SimpleResampler
{
public:
    SimpleResampler();

    /** Moves the low-pass to suit the magnitude of a speed, unless that is within 5 % of the last design. */
    void refreshCoefficients (float speed) noexcept;

    /** Forgets the audio that has passed, and starts again from a constant value. */
    void reset (float value = 0.0f) noexcept;

    void setFilteringEnabled (bool shouldFilter) noexcept { filteringEnabled = shouldFilter; }

    /** The speed that the low-pass was last set for; 0 before the first design. */
    double getFilterSpeed() const noexcept { return filterSpeed; }

    /** Overwrites `destination` with one sample per speed, read from `position` on, and returns the distance moved.

        With `wrap` the source is a loop; without, its first and last samples go on for ever. The pre-filter finds its
        own start from the position, so a caller may jump between calls.
    */
    double resample (float* destination, const float* source, int sourceLength, double position,
                     std::span<const float> speeds, bool wrap) noexcept;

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

    template <typename SpeedAt>
    double render (std::span<float> destination, const Source&, double position, SpeedAt&&) noexcept;

    float readAt (const Source&, double position, float speed) noexcept;
    void preFilterUntil (juce::int64 target, const Source&, int direction) noexcept;
    void applyEllipticFilter (std::span<float> samples) const;

    double filterSpeed = 0.0;
    juce::int64 lastFilteredIndex = 0;
    bool filteringEnabled = true;
    bool isDesigned = false;
    float prevSample = 0.0f, nextSample = 0.0f;
    std::array<juce::dsp::StateVariableTPTFilter<float>, 2> lowPassFilters;
    std::vector<float> periodicInput, periodicOutput;
};

} // namespace spinroll
