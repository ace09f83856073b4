#include "dsp/LiveResampler.h"

#include "dsp/ChunkedInterpolation.h"
#include "dsp/Interpolation.h"
#include "support/SteadyValues.h"

#include <bit>

namespace spinroll
{

namespace
{
constexpr float unitSpeedTolerance = 1.0e-4f;
constexpr float redesignStep = 0.005f;
constexpr float slowestDesignSpeed = 0.01f;
constexpr float runawayLevel = 100.0f;
constexpr double resumeTolerance = 1.0e-3;

constexpr float largestSmoothIncrement = 64.0f;
constexpr float jumpGainStep = 0.001f;
constexpr int maxJumpsPerBlock = 256;

constexpr size_t lagrangeChunk = 2048;
constexpr size_t sincChunk = 4096;

constexpr std::array riaaCornersHz { 50.0f, 500.0f, 2122.0f };
constexpr float riaaQ = 0.70710677f;
constexpr float riaaShelfGain = 0.5f;
constexpr float riaaStageMakeUp = 1.4125376f;

float readRing (std::span<const float> ring, double position, float increment) noexcept
{
    const auto index = static_cast<int> (position);
    const auto fraction = static_cast<float> (position - index);
    const float current = ring[static_cast<size_t> (index)];

    if (fraction <= 0.0f)
        return current;

    const bool forward = increment > 0.0f;
    const int neighbour = wrapIndex (index + (forward ? 1 : -1), static_cast<int> (ring.size()));
    return std::lerp (current, ring[static_cast<size_t> (neighbour)], forward ? fraction : 1.0f - fraction);
}

/** The positions before and after the last of so many steps of 1 from a position, as adding 1 at each step gives them.

    Between 1 and 2^52 each step is exact while the position stays within one power of two: the spacing of doubles
    there divides 1, so the sum is the position plus the count, which is what one addition gives too. Elsewhere, where
    a step may round, the steps are taken one by one.
*/
std::pair<double, double> stepByOnes (double position, size_t count) noexcept
{
    constexpr double exactUpTo = 4503599627370496.0; // 2^52
    constexpr int exponentShift = 52;
    const auto end = position + static_cast<double> (count);
    const auto exponentOf = [] (double x) { return std::bit_cast<juce::uint64> (x) >> exponentShift; };

    if (count > 0 && position >= 1.0 && end < exactUpTo && exponentOf (position) == exponentOf (end))
        return { end - 1.0, end };

    auto before = position;

    for (size_t step = 0; step < count; ++step)
        before = std::exchange (position, position + 1.0);

    return { before, position };
}

void convertLinearly (std::span<const float> input, std::span<float> output, double ratio)
{
    for (size_t i = 0; i < output.size() && ! juce::Thread::currentThreadShouldExit(); ++i)
    {
        const double position = ratio * static_cast<double> (i);
        const auto below = static_cast<size_t> (position);
        const auto above = static_cast<size_t> (std::ceil (position));

        if (above >= input.size())
            return;

        output[i] = std::lerp (input[below], input[above], static_cast<float> (position - std::floor (position)));
    }
}
} // namespace

/** The buffer under a speed-driven read. Indices run on past its ends, and are only folded when a sample is read. */
class LiveResampler::Source
{
public:
    Source (const juce::AudioBuffer<float>& buffer, int channelsWanted, Ends ends) noexcept
        : channels (buffer.getArrayOfReadPointers()),
          numChannels (static_cast<size_t> (std::min ({ channelsWanted, buffer.getNumChannels(), maxChannels }))),
          length (buffer.getNumSamples()),
          isRing (ends == Ends::wrap && length > 0)
    {
    }

    size_t getNumChannels() const noexcept { return numChannels; }
    bool contains (juce::int64 index) const noexcept { return isRing || (index >= 0 && index < length); }
    double fold (double position) const noexcept { return isRing ? wrapPosition (position, length) : position; }

    /** A mono source gives its one channel twice. */
    StereoFrame read (juce::int64 index) const noexcept
    {
        const auto folded = wrapIndex (index, length);
        return StereoFrame { channels[0][folded], channels[numChannels - 1][folded] };
    }

private:
    const float* const* channels;
    size_t numChannels;
    int length;
    bool isRing;
};

forcedinline void LiveResampler::ReadHead::design (float speed) noexcept
{
    filterSpeed = speed;

    // A cut-off at Nyquist would put the pole on the unit circle, where it rings for ever.
    if (std::abs (speed - 1.0f) <= unitSpeedTolerance)
    {
        b0 = 1.0f;
        b1 = a1 = 0.0f;
        filterState = StereoFrame {};
        return;
    }

    const float cutOffOverNyquist = speed > 1.0f ? 1.0f / speed : speed;
    const auto [rise, run] = tangentOf (juce::MathConstants<float>::halfPi * cutOffOverNyquist);

    // With the tangent as w: b = w / (w + 1) and a = (w - 1) / (w + 1), in one division.
    const auto scale = 1.0 / (rise + run);
    b0 = b1 = (float) (rise * scale);
    a1 = (float) ((rise - run) * scale);
}

forcedinline bool LiveResampler::ReadHead::wouldRedesign (float speed) const noexcept
{
    const float magnitude = std::abs (speed);
    return std::abs (filterSpeed - magnitude) >= redesignStep && magnitude >= slowestDesignSpeed;
}

forcedinline void LiveResampler::ReadHead::followSpeed (float speed) noexcept
{
    if (wouldRedesign (speed))
        design (std::abs (speed));
}

forcedinline bool LiveResampler::ReadHead::isPreFiltering() const noexcept
{
    return filterSpeed > 1.0f + unitSpeedTolerance;
}

forcedinline StereoFrame LiveResampler::ReadHead::filter (StereoFrame input) noexcept
{
    if (! antiAliasEnabled)
        return input;

    const auto output = input * b0 + filterState;
    filterState = input * b1 - output * a1;
    return output;
}

forcedinline void LiveResampler::ReadHead::preFilter (const Source& input, juce::int64 first, juce::int64 last,
                                                      int direction) noexcept
{
    for (auto index = first; index != last + direction; index += direction)
    {
        if (input.contains (index))
        {
            behind = ahead;
            ahead = filter (input.read (index));
        }
    }
}

forcedinline bool LiveResampler::ReadHead::loadPair (const Source& input, juce::int64 behindIndex,
                                                     juce::int64 aheadIndex) noexcept
{
    if (! input.contains (behindIndex) || ! input.contains (aheadIndex))
        return false;

    behind = input.read (behindIndex);
    ahead = input.read (aheadIndex);
    return true;
}

forcedinline StereoFrame LiveResampler::ReadHead::interpolate (float fraction, float speed) noexcept
{
    auto value = blend (behind, ahead, fraction);

    // Faded before the post-filter, which smooths the fade where the speed passes through zero. The fade goes with the
    // sixth power of the speed: a hand that stops the record brings it to rest along the deck's speed filter, whose
    // slow pole takes some 15 ms for each factor of e, and a linear fade would leave a held record audible for a fifth
    // of a second after the touch.
    if (const auto magnitude = std::abs (speed); fadesAtStandstill && magnitude < slowestDesignSpeed)
    {
        const auto share = juce::square (magnitude / slowestDesignSpeed);
        value = value * (share * share * share);
    }

    if (! isPreFiltering())
        value = filter (value);

    // Written so that it also catches what is not a number.
    if (! (std::abs (value[0]) <= runawayLevel && std::abs (value[1]) <= runawayLevel))
        value = filterState = StereoFrame {};

    return value;
}

//==============================================================================
LiveResampler::LiveResampler()
{
    jumpPositions.ensureStorageAllocated (maxJumpsPerBlock);
}

void LiveResampler::prepareToPlay (int newSampleRate)
{
    if (newSampleRate <= 0)
        return;

    unwalked.count = 0;

    if (std::exchange (sampleRate, newSampleRate) != newSampleRate)
    {
        using Design = juce::dsp::IIR::Coefficients<float>;

        for (size_t stage = 0; stage < numRiaaStages; ++stage)
        {
            const auto lowShelf = Design::makeLowShelf (sampleRate, riaaCornersHz[stage], riaaQ, riaaShelfGain);
            const auto highShelf = Design::makeHighShelf (sampleRate, riaaCornersHz[stage], riaaQ, riaaShelfGain);

            for (size_t channel = 0; channel < maxChannels; ++channel)
            {
                riaaRecordFilters[channel][stage].coefficients = lowShelf;
                riaaPlaybackFilters[channel][stage].coefficients = highShelf;
            }
        }
    }

    refreshCoefficients (1.0f);
    resetFilters();
}

void LiveResampler::refreshCoefficients (float speed) noexcept
{
    catchUp();
    head.design (speed);
}

void LiveResampler::resetFilters() noexcept
{
    resume.reset();
    skipped.reset();
    unwalked.count = 0;
    head.behind = head.ahead = head.filterState = StereoFrame {};

    for (auto* curve : { &riaaRecordFilters, &riaaPlaybackFilters })
        for (auto& stages : *curve)
            for (auto& filter : stages)
                filter.reset();
}

/** The read itself, for a source index to walk on from and one speed per output sample. What each sample gives goes
    to `write`, which a read that is only catching up leaves out.
*/
template <typename SpeedAt, typename Write>
forcedinline double LiveResampler::walk (const Source& input, size_t numSamples, SpeedAt&& speedAt, double position,
                                         juce::int64& nextIndex, Write&& write) noexcept
{
    auto moving = head;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const float speed = std::isfinite (speedAt (i)) ? speedAt (i) : 0.0f;
        const int direction = directionOf (speed);

        // A whole-number position is its own sample ahead, so it reads that sample unblended in either direction.
        const auto ahead = indexAhead (position, direction);
        const auto fraction = static_cast<float> (1.0 - std::abs (static_cast<double> (ahead) - position));
        bool isAudible = true;

        moving.followSpeed (speed);

        if (! moving.isPreFiltering())
        {
            isAudible = moving.loadPair (input, indexBehind (position, direction), ahead);
            nextIndex = ahead + direction;
        }
        else if ((ahead - nextIndex) * direction >= 0)
        {
            moving.preFilter (input, nextIndex, ahead, direction);
            nextIndex = ahead + direction;
        }

        if (isAudible)
            write (i, moving.interpolate (fraction, speed));

        position += speed;
    }

    head = moving;
    return position;
}

double LiveResampler::resample_Using_Freq_Array (const juce::AudioBuffer<float>* source,
                                                 juce::AudioBuffer<float>& destination, std::span<const float> speeds,
                                                 double position, Ends ends) noexcept
{
    speeds = speeds.first (std::min (speeds.size(), static_cast<size_t> (destination.getNumSamples())));

    if (! canRead (source, destination, speeds))
        return position;

    catchUp();

    const Source input (*source, destination.getNumChannels(), ends);
    auto* const* output = destination.getArrayOfWritePointers();
    auto nextIndex = findWalkStart (position, speeds.front());

    position = walk (
        input, speeds.size(), [speeds] (size_t i) { return speeds[i]; }, position, nextIndex,
        [output, stereo = input.getNumChannels() > 1] (size_t i, StereoFrame frame)
        {
            output[0][i] += frame[0];

            if (stereo)
                output[1][i] += frame[1];
        });

    resume = Resume { input.fold (position), nextIndex - static_cast<juce::int64> (std::floor (position)) };
    return resume->position;
}

bool LiveResampler::canRead (const juce::AudioBuffer<float>* source, const juce::AudioBuffer<float>& destination,
                             std::span<const float> speeds) noexcept
{
    return source != nullptr && ! speeds.empty() && source->getNumChannels() > 0 && destination.getNumChannels() > 0;
}

bool LiveResampler::canPutOff (const juce::AudioBuffer<float>* source, const juce::AudioBuffer<float>& destination,
                               std::span<const float> speeds, Ends ends) const noexcept
{
    return source != nullptr && ends == Ends::wrap && source->getNumSamples() > 0 && source->getNumChannels() > 0
           && destination.getNumChannels() > 0 && ! speeds.empty() && ! head.wouldRedesign (1.0f)
           && speeds.front() == 1.0f && holdsOneValue (speeds) && (! skipped.has_value() || skipped->ring == source);
}

double LiveResampler::skip_Using_Freq_Array (const juce::AudioBuffer<float>* source,
                                             juce::AudioBuffer<float>& destination, std::span<const float> speeds,
                                             double position, Ends ends) noexcept
{
    speeds = speeds.first (std::min (speeds.size(), static_cast<size_t> (destination.getNumSamples())));

    if (skipped.has_value() && skipped->end != position)
        catchUp();

    if (! canPutOff (source, destination, speeds, ends))
        return ends == Ends::wrap && canRead (source, destination, speeds)
                   ? readUnheard (*source, destination.getNumChannels(), speeds, position)
                   : resample_Using_Freq_Array (source, destination, speeds, position, ends);

    const Source input (*source, destination.getNumChannels(), ends);

    if (! skipped.has_value())
    {
        walkUnwalked();
        skipped = Skipped { source, destination.getNumChannels(), position, 0, findWalkStart (position, 1.0f), head };
    }

    const auto [lastPosition, end] = stepByOnes (position, speeds.size());
    position = end;
    const auto nextIndex = indexAhead (lastPosition, 1) + 1;
    skipped->count += speeds.size();
    resume = Resume { input.fold (position), nextIndex - static_cast<juce::int64> (std::floor (position)) };
    skipped->end = resume->position;
    return resume->position;
}

double LiveResampler::readUnheard (const juce::AudioBuffer<float>& ring, int numChannels, std::span<const float> speeds,
                                   double position) noexcept
{
    const auto tail = speeds.last (rememberedLength (speeds));
    const auto forgetsBefore = tail.size() < speeds.size();

    // A read that coasts forgets what the filter held, which the last one's tail then never needs.
    if (forgetsBefore)
        unwalked.count = 0;

    catchUp();
    const Source input (ring, numChannels, Ends::wrap);
    auto nextIndex = findWalkStart (position, speeds.front());

    if (forgetsBefore)
        position = coast (speeds.first (speeds.size() - tail.size()), position, nextIndex);

    // The tail is only walked once a read needs the filter: coasting along it leaves the head where the walk would,
    // without what the filter holds, which only the walk gives.
    if (forgetsBefore && tail.size() <= Unwalked::capacity)
    {
        unwalked.ring = &ring;
        unwalked.numChannels = numChannels;
        unwalked.start = position;
        unwalked.walkStart = nextIndex;
        unwalked.before = head;
        unwalked.count = tail.size();
        std::ranges::copy (tail, unwalked.speeds.begin());
        position = coast (tail, position, nextIndex);
    }
    else
    {
        position = walk (
            input, tail.size(), [tail] (size_t i) { return tail[i]; }, position, nextIndex,
            [] (size_t, StereoFrame) {});
    }

    resume = Resume { input.fold (position), nextIndex - static_cast<juce::int64> (std::floor (position)) };
    return resume->position;
}

void LiveResampler::walkUnwalked() noexcept
{
    if (unwalked.count == 0)
        return;

    // The walk goes from the head as it stood, and leaves the filter's settings as they are now.
    const auto [antiAliasEnabled, fadesAtStandstill] = std::pair (head.antiAliasEnabled, head.fadesAtStandstill);
    const Source input (*unwalked.ring, unwalked.numChannels, Ends::wrap);
    auto nextIndex = unwalked.walkStart;
    head = unwalked.before;
    walk (
        input, unwalked.count, [this] (size_t i) { return unwalked.speeds[i]; }, unwalked.start, nextIndex,
        [] (size_t, StereoFrame) {});
    head.antiAliasEnabled = antiAliasEnabled;
    head.fadesAtStandstill = fadesAtStandstill;
    unwalked.count = 0;
}

/** Moves the read head along the speeds as walk() would, but reads and filters nothing. The filter is designed for the
    speed that the walk would have left it at, and forgets what it held.
*/
double LiveResampler::coast (std::span<const float> speeds, double position, juce::int64& nextIndex) noexcept
{
    auto filterSpeed = head.filterSpeed;

    // After a post-filtered sample the walk goes on from the index beyond the one that it read ahead, which is only
    // worked out where a pre-filtered sample or the end needs it.
    auto lastRead = position;
    auto lastDirection = 1;
    auto isIndexDue = false;
    const auto takeUpIndex = [&]
    {
        if (std::exchange (isIndexDue, false))
            nextIndex = indexAhead (lastRead, lastDirection) + lastDirection;
    };

    // Along a stretch of pre-filtered samples in one direction the position moves only that way, and so does the index
    // ahead of it: the walk's next index is the one beyond the stretch's last sample, unless it lies further on
    // already. It is worked out once, where the stretch ends.
    auto stretchDirection = 0;
    auto stretchEnd = position;
    const auto endStretch = [&]
    {
        if (const auto direction = std::exchange (stretchDirection, 0); direction != 0)
            if (const auto ahead = indexAhead (stretchEnd, direction); (ahead - nextIndex) * direction >= 0)
                nextIndex = ahead + direction;
    };

    for (const auto given : speeds)
    {
        const float speed = std::isfinite (given) ? given : 0.0f;
        const auto magnitude = std::abs (speed);

        if (std::abs (filterSpeed - magnitude) >= redesignStep && magnitude >= slowestDesignSpeed)
            filterSpeed = magnitude;

        if (filterSpeed <= 1.0f + unitSpeedTolerance)
        {
            endStretch();
            lastRead = position;
            lastDirection = directionOf (speed);
            isIndexDue = true;
        }
        else
        {
            takeUpIndex();

            if (const int direction = directionOf (speed); direction != stretchDirection)
            {
                endStretch();
                stretchDirection = direction;
            }

            stretchEnd = position;
        }

        position += speed;
    }

    endStretch();
    takeUpIndex();

    if (filterSpeed != head.filterSpeed)
        head.design (filterSpeed);

    head.behind = head.ahead = head.filterState = StereoFrame {};
    return position;
}

/** How many samples at the end of a ring read the filter still remembers within float rounding, from a bound of its
    pole at each speed: an error in what the filter holds shrinks by at least the pole's magnitude at each sample after
    it. The filter follows the speed to within redesignStep; at a cut-off of c times Nyquist its pole is
    tan (pi c / 2 - pi / 4), which lies within |2 c - 1|. Below slowestDesignSpeed, or where the filter may stand near
    unit speed, nothing is taken as forgotten. The last two samples count for nothing: a pre-filtered read
    interpolates between them.
*/
size_t LiveResampler::rememberedLength (std::span<const float> speeds) noexcept
{
    // Well below the rounding of a full-scale float, since the filter may hold twice the level of what it reads.
    constexpr double rounding = 1.0e-8;
    constexpr size_t uncounted = 2;
    const auto cutOffShare = [] (float speed) { return speed > 1.0f ? 1.0f / speed : speed; };
    double remembered = 1.0;

    for (auto sample = std::max (speeds.size(), uncounted) - uncounted; sample-- > 0;)
    {
        const auto magnitude = std::isfinite (speeds[sample]) ? std::abs (speeds[sample]) : 0.0f;

        if (magnitude >= slowestDesignSpeed)
        {
            const auto lowest = magnitude - redesignStep, highest = magnitude + redesignStep;
            const auto pole = lowest <= 1.0f && highest >= 1.0f
                                  ? 1.0f
                                  : std::max (std::abs (2.0f * cutOffShare (lowest) - 1.0f),
                                              std::abs (2.0f * cutOffShare (highest) - 1.0f));
            remembered *= (double) pole;
        }

        if (remembered <= rounding)
            return speeds.size() - sample;
    }

    return speeds.size();
}

void LiveResampler::catchUp() noexcept
{
    walkUnwalked();

    if (! skipped.has_value())
        return;

    // What the filter held before the skip is forgotten within float rounding after this many samples.
    constexpr double rounding = 1.0e-7;
    constexpr size_t longestCatchUp = 65536;
    const auto decay = std::abs ((double) head.a1);
    const auto remembered = decay >= 1.0 ? longestCatchUp : (size_t) std::ceil (std::log (rounding) / std::log (decay));
    const auto length = std::min ({ skipped->count, std::max<size_t> (remembered, 2), longestCatchUp });
    const Source input (*skipped->ring, skipped->numChannels, Ends::wrap);
    auto position = skipped->start;
    auto nextIndex = skipped->walkStart;

    if (length == skipped->count)
    {
        head = skipped->before;
    }
    else
    {
        position += (double) (skipped->count - length);
        nextIndex = indexAhead (position, 1);
        head.behind = head.ahead = head.filterState = StereoFrame {};
    }

    walk (
        input, length, [] (size_t) { return 1.0f; }, position, nextIndex, [] (size_t, StereoFrame) {});
    skipped.reset();
}

// The samples between two blocks are filtered when the second one starts, not when the first one ends: on a live ring
// they may not have been recorded until then.
juce::int64 LiveResampler::findWalkStart (double position, float firstSpeed) const noexcept
{
    if (resume.has_value() && std::abs (resume->position - position) < resumeTolerance)
        return static_cast<juce::int64> (std::floor (resume->position)) + resume->nextIndexOffset;

    return indexAhead (position, directionOf (firstSpeed));
}

void LiveResampler::resampleFromCircularBuffer (const juce::AudioBuffer<float>& ring,
                                                juce::AudioBuffer<float>& destination, const float* increments,
                                                double position, int numSamples) noexcept
{
    jumpPositions.clearQuick();

    const int length = ring.getNumSamples();
    const int numChannels = std::min (ring.getNumChannels(), destination.getNumChannels());
    const auto* const* input = ring.getArrayOfReadPointers();
    auto* const* output = destination.getArrayOfWritePointers();

    if (length == 0)
        return;

    for (int i = 0; i < std::min (numSamples, destination.getNumSamples()); ++i)
    {
        const float increment = increments[i];
        const bool isJump = std::abs (increment) > largestSmoothIncrement;
        jumpGain = isJump ? 0.0f : std::min (jumpGain + jumpGainStep, 1.0f);

        if (isJump && jumpPositions.size() < maxJumpsPerBlock)
            jumpPositions.add (i);

        if (position >= 0.0 && position < length)
            for (int channel = 0; channel < numChannels; ++channel)
                output[channel][i] =
                    jumpGain * readRing ({ input[channel], static_cast<size_t> (length) }, position, increment);

        position = wrapPosition (position + increment, length);
    }
}

void LiveResampler::resampleUsingLagrange (juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination)
{
    convert (source, destination, source.getNumSamples(),
             [] (std::span<const float> input, std::span<float> output, double ratio)
             { interpolateInChunks<juce::LagrangeInterpolator> (input, output, ratio, lagrangeChunk); });
}

void LiveResampler::resampleUsingWindowedSinc (juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination)
{
    convert (source, destination, source.getNumSamples(),
             [] (std::span<const float> input, std::span<float> output, double ratio)
             { interpolateInChunks<juce::WindowedSincInterpolator> (input, output, ratio, sincChunk); });
}

void LiveResampler::resampleBufferNewPlaySpeed (juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination)
{
    convert (source, destination, source.getNumSamples() - 1, convertLinearly);
}

void LiveResampler::convert (juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination, int span,
                             ConvertChannel convertChannel)
{
    if (span <= 0 || destination.getNumSamples() == 0)
        return;

    const double ratio = static_cast<double> (span) / destination.getNumSamples();
    refreshCoefficients (static_cast<float> (ratio));
    resetFilters();

    if (head.isPreFiltering())
        filterInPlace (source);

    for (int channel = 0; channel < std::min (source.getNumChannels(), destination.getNumChannels()); ++channel)
        convertChannel ({ source.getReadPointer (channel), static_cast<size_t> (source.getNumSamples()) },
                        { destination.getWritePointer (channel), static_cast<size_t> (destination.getNumSamples()) },
                        ratio);

    if (! head.isPreFiltering())
        filterInPlace (destination);
}

void LiveResampler::filterInPlace (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() == 0 || juce::Thread::currentThreadShouldExit())
        return;

    const juce::ScopedNoDenormals noDenormals;
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (std::min (1, buffer.getNumChannels() - 1));

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto frame = head.filter (StereoFrame { left[i], right[i] });
        left[i] = frame[0];
        right[i] = frame[1];
    }
}

void LiveResampler::apply_RIAA_Recording (juce::AudioBuffer<float>& buffer, int startSample) noexcept
{
    applyRiaa (riaaRecordFilters, buffer, startSample);
}

void LiveResampler::apply_RIAA_Playback (juce::AudioBuffer<float>& buffer, int startSample) noexcept
{
    applyRiaa (riaaPlaybackFilters, buffer, startSample);
}

void LiveResampler::applyRiaa (RiaaFilters& curve, juce::AudioBuffer<float>& buffer, int startSample) const noexcept
{
    if (! riaaEnabled)
        return;

    for (int channel = 0; channel < std::min (buffer.getNumChannels(), maxChannels); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (auto& stage : curve[static_cast<size_t> (channel)])
            for (int i = std::max (startSample, 0); i < buffer.getNumSamples(); ++i)
                samples[i] = riaaStageMakeUp * stage.processSample (samples[i]);
    }
}

} // namespace spinroll
