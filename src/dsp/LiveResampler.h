#pragma once

#include "dsp/StereoFrame.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <optional>
#include <span>

namespace spinroll
{

/** The read head of everything that is scratched or bent in time: reads one or two channels at a speed that changes
    from sample to sample.

    Positions and speeds are in source samples; a negative speed reads backwards. A first-order low-pass follows the
    speed: it filters the source before the interpolation above unit speed, and the output after it otherwise.

    An instance belongs to one thread at a time. The per-block operations allocate nothing.
*/
class LiveResampler
{
public:
    /** What lies beyond the ends of the source. */
    enum class Ends
    {
        stop, ///< nothing: the position runs on, but no sample is read there
        wrap  ///< the other end, in both directions
    };

    static constexpr int maxChannels = 2;

    LiveResampler();

    /** Call before audio starts, and when the rate changes. */
    void prepareToPlay (int newSampleRate);

    /** Designs the anti-alias filter for the magnitude of a speed. At unit speed it is transparent. */
    void refreshCoefficients (float speed) noexcept;

    /** Forgets the audio that has passed. */
    void resetFilters() noexcept;

    void setAntiAliasEnabled (bool shouldFilter) noexcept { head.antiAliasEnabled = shouldFilter; }
    void setRiaaEnabled (bool shouldApplyCurve) noexcept { riaaEnabled = shouldApplyCurve; }

    /** Has the speed-driven read fade out below a speed of 0.01, so that a record held still is silent. Off as
        constructed.
    */
    void setFadesAtStandstill (bool shouldFade) noexcept { head.fadesAtStandstill = shouldFade; }

    /** The speed that the anti-alias filter was last designed for. */
    float getFilterSpeed() const noexcept { return head.filterSpeed; }

    /** Reads `source` from `position`, one output sample per speed, and adds the result into `destination`.

        Returns the position reached, inside the source with Ends::wrap. Pass it to the next call for a seamless read.
    */
    double resample_Using_Freq_Array (const juce::AudioBuffer<float>* source, juce::AudioBuffer<float>& destination,
                                      std::span<const float> speeds, double position, Ends ends = Ends::stop) noexcept;

    /** For a read that nobody hears: leaves the resampler and returns the position as resample_Using_Freq_Array()
        would. A ring read at unit speed is put off: only its length is kept, and the filter
        catches up on it from the ring before the next read, over as much of it as still counts within float rounding.
        Any other ring read only follows the speeds, and reads the samples at the end of the block that the filter
        still remembers within float rounding, once a read needs the filter: an unheard read that forgets them first
        never does. `destination` is left as it is. A read off a source with ends is made,
        into `destination`.
    */
    double skip_Using_Freq_Array (const juce::AudioBuffer<float>* source, juce::AudioBuffer<float>& destination,
                                  std::span<const float> speeds, double position, Ends ends = Ends::stop) noexcept;

    /** The read of a swept delay line: overwrites `destination` with the ring at a position that moves by one
        increment per sample.

        A move of more than 64 samples is a jump: it is listed in getJumpPositions(), and the output fades back in over
        the next 1000 samples, as it does after construction.
    */
    void resampleFromCircularBuffer (const juce::AudioBuffer<float>& ring, juce::AudioBuffer<float>& destination,
                                     const float* increments, double position, int numSamples) noexcept;

    /** Where in its block the last resampleFromCircularBuffer() jumped. */
    const juce::Array<int>& getJumpPositions() const noexcept { return jumpPositions; }

    /** Worker thread. Each converts the whole source, which it may filter in place, to the destination's length, and
        stops early when the calling thread is asked to exit.
    */
    void resampleUsingLagrange (juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination);
    void resampleUsingWindowedSinc (juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination);
    void resampleBufferNewPlaySpeed (juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination);

    /** The vinyl curves, in place from startSample on. They do nothing unless setRiaaEnabled (true). */
    void apply_RIAA_Recording (juce::AudioBuffer<float>& buffer, int startSample) noexcept;
    void apply_RIAA_Playback (juce::AudioBuffer<float>& buffer, int startSample) noexcept;

private:
    class Source;

    /** All that changes from sample to sample. A read works on a copy, which the compiler can keep in registers. */
    struct ReadHead
    {
        void design (float speed) noexcept;
        void followSpeed (float speed) noexcept;
        bool isPreFiltering() const noexcept;
        bool wouldRedesign (float speed) const noexcept;
        StereoFrame filter (StereoFrame input) noexcept;
        void preFilter (const Source&, juce::int64 first, juce::int64 last, int direction) noexcept;
        bool loadPair (const Source&, juce::int64 behindIndex, juce::int64 aheadIndex) noexcept;
        StereoFrame interpolate (float fraction, float speed) noexcept;

        // A first-order Butterworth low-pass; transparent as constructed.
        float b0 = 1.0f, b1 = 0.0f, a1 = 0.0f;
        StereoFrame filterState {};
        float filterSpeed = 1.0f;
        bool antiAliasEnabled = true;
        bool fadesAtStandstill = false;

        // The two samples between which the head stands, named for the direction of travel.
        StereoFrame behind {}, ahead {};
    };

    /** Unit-speed reads that were put off, from `start` in the ring on. */
    struct Skipped
    {
        const juce::AudioBuffer<float>* ring = nullptr;
        int numChannels = 0;
        double start = 0.0;
        size_t count = 0;
        juce::int64 walkStart = 0;
        ReadHead before;
        double end = 0.0;
    };

    /** The end of an unheard ring read, which only leaves the filter holding what it passed over: its walk is put off
        until a read needs the filter, and is left out where the next unheard read forgets what it holds anyway. A
        count of 0 leaves nothing to walk.
    */
    struct Unwalked
    {
        static constexpr size_t capacity = 256;

        const juce::AudioBuffer<float>* ring = nullptr;
        int numChannels = 0;
        double start = 0.0;
        juce::int64 walkStart = 0;
        ReadHead before;
        size_t count = 0;
        std::array<float, capacity> speeds {};
    };

    /** Where a speed-driven read ended, so that the next one can take up the pre-filter's walk. */
    struct Resume
    {
        double position = 0.0;
        juce::int64 nextIndexOffset = 0;
    };

    static constexpr size_t numRiaaStages = 3;
    using RiaaFilters = std::array<std::array<juce::dsp::IIR::Filter<float>, numRiaaStages>, maxChannels>;
    using ConvertChannel = void (*) (std::span<const float>, std::span<float>, double ratio);

    juce::int64 findWalkStart (double position, float firstSpeed) const noexcept;
    bool canPutOff (const juce::AudioBuffer<float>* source, const juce::AudioBuffer<float>& destination,
                    std::span<const float> speeds, Ends ends) const noexcept;

    template <typename SpeedAt, typename Write>
    double walk (const Source&, size_t numSamples, SpeedAt&&, double position, juce::int64& nextIndex,
                 Write&&) noexcept;
    void catchUp() noexcept;
    void walkUnwalked() noexcept;
    static size_t rememberedLength (std::span<const float> speeds) noexcept;
    static bool canRead (const juce::AudioBuffer<float>* source, const juce::AudioBuffer<float>& destination,
                         std::span<const float> speeds) noexcept;
    double readUnheard (const juce::AudioBuffer<float>& ring, int numChannels, std::span<const float> speeds,
                        double position) noexcept;
    double coast (std::span<const float> speeds, double position, juce::int64& nextIndex) noexcept;

    void convert (juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination, int span, ConvertChannel);
    void filterInPlace (juce::AudioBuffer<float>&) noexcept;
    void applyRiaa (RiaaFilters&, juce::AudioBuffer<float>&, int startSample) const noexcept;

    ReadHead head;
    int sampleRate = 0;
    float jumpGain = 0.0f;
    juce::Array<int> jumpPositions;
    bool riaaEnabled = false;
    std::optional<Resume> resume;
    std::optional<Skipped> skipped;
    Unwalked unwalked;
    RiaaFilters riaaRecordFilters, riaaPlaybackFilters;
};

} // namespace spinroll
