/*
 * Delays a block in place by writing it to a half-second ring and reading it back from an earlier
 * position.
 */
#include "effects/time/PreDelay.h"

#include "dsp/CircularBuffer.h"
#include "dsp/Interpolation.h"
#include "effects/BlockTools.h"

namespace spinroll
{
namespace
{
constexpr double ringSeconds = 0.5;
}

ParamSpec PreDelay::describeParam (float milliseconds)
{
    return { .id = "PreDelay",
             .end = 200.0f,
             .value = milliseconds,
             .defaultValue = milliseconds,
             .units = "ms",
             .midPoint = 15.0 };
}

void PreDelay::prepare (double sampleRate)
{
    ring.setSize (2, static_cast<int> (ringSeconds * sampleRate));
    ring.clear();
    writePosition = 0;
}

void PreDelay::process (juce::AudioBuffer<float>& block, float milliseconds, double sampleRate) noexcept
{
    const int length = ring.getNumSamples();
    // Rounds up to whole samples: 15 ms at 44100 Hz is 661.5, so 662. The cap at half the ring
    // leaves the other half as room for each part.
    const int delay = std::min (static_cast<int> (std::ceil (milliseconds * sampleRate / 1000.0)), length / 2);

    // A longer part would overwrite what it has yet to read.
    forEachPart (block, length - delay,
                 [&] (juce::AudioBuffer<float>& part, int)
                 {
                     // Written before it is read, so a part longer than the delay finds its own
                     // first samples, and a delay of 0 returns it unchanged.
                     CopyToCircularBuffer (&ring, writePosition, &part);
                     CopyFromCircularBuffer (&part, &ring, wrapIndex (writePosition - delay, length));
                     writePosition = (writePosition + part.getNumSamples()) % length;
                 });
}

} // namespace spinroll
