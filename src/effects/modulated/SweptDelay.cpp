/*
 * Writes the input into a ring and reads it back at a speed that follows the wave: a change of
 * delay becomes a longer or shorter step of the read position. Each part is written, has its steps
 * computed, is resampled, and then gets fades where the read jumped. The write position, the
 * present delay and the last half-depth link one part and block to the next.
 */
#include "effects/modulated/SweptDelay.h"

#include "dsp/CircularBuffer.h"
#include "dsp/Interpolation.h"

#include <numeric>

namespace spinroll
{

void SweptDelay::prepare (int lineLength, int blockSize)
{
    // The line must hold the longest delay plus a part of up to 4096 samples, since a part is
    // written in full before it is read.
    line.setSize (2, lineLength);
    line.clear();
    wetBlock.prepare (blockSize);
    writePosition = 0;
    shownLength = lineLength;
}

WorkBuffer& SweptDelay::process (juce::AudioBuffer<float>& input, const float* wave, float halfDepth)
{
    auto& wet = wetBlock.makeSilent (input.getNumSamples());
    const double firstHalfDepth = std::exchange (previousHalfDepth, halfDepth);
    // From 600 to 664 over 64 samples the step is 1: the last sample gets 663 and the next block
    // starts at 664.
    const double halfDepthStep = (halfDepth - firstHalfDepth) / input.getNumSamples();

    forEachPart (wet, longestPart,
                 [&] (juce::AudioBuffer<float>& part, int offset)
                 {
                     const int numSamples = part.getNumSamples();
                     const auto incoming = partOf (input, offset, numSamples);
                     // Where the read left off, taken before writePosition moves on. A write
                     // position of 1000 and a delay of 1200 in a line of 48000 give -201, which
                     // wraps to 47799.
                     const double start = wrapPosition (writePosition - 1 - delay, line.getNumSamples());

                     // Comes before the read, because a delay shorter than the part reaches
                     // samples of this same part.
                     CopyToCircularBuffer (&line, writePosition, &incoming);
                     writePosition = wrapIndex (writePosition + numSamples, line.getNumSamples());

                     computeIncrements (wave + offset, numSamples, firstHalfDepth + offset * halfDepthStep,
                                        halfDepthStep);
                     resampler.resampleFromCircularBuffer (line, part, increments.data(), start, numSamples);
                     fadeJumps (part, start);
                 });

    shownDelay.store (static_cast<float> (delay), std::memory_order_relaxed);
    return wet;
}

void SweptDelay::computeIncrements (const float* wave, int numSamples, double firstHalfDepth,
                                    double halfDepthStep) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        // Band-limited waves overshoot 1, which must not take the read past what has been written.
        const double next = std::max (0.0, fixedDelay + (firstHalfDepth + i * halfDepthStep) * (1.0 - wave[i]));
        // A steady delay gives 1, and one that grows by 0.25 gives 0.75, a slower read. With no
        // fixed delay and a half-depth of 600, a wave that drops from 1 to -1 gives -1199, a jump.
        increments[static_cast<size_t> (i)] = static_cast<float> (1.0 + std::exchange (delay, next) - next);
    }
}

void SweptDelay::fadeJumps (juce::AudioBuffer<float>& wet, double position) noexcept
{
    const juce::dsp::AudioBlock<float> block (wet);
    size_t done = 0;

    // Each jump hands the path that it leaves to the fader, from where that path had got to, at its last speed.
    for (const int jump : resampler.getJumpPositions())
    {
        const auto index = static_cast<size_t> (jump);
        position = std::accumulate (increments.begin() + done, increments.begin() + index, position);
        // Earlier fades are run up to the jump before the new one is added, so that one starts at
        // the jump itself.
        jumpFader.processFades (block.getSubBlock (done, index - done));

        // A jump on the first sample has no step before it in this part, so it adds no fade.
        if (index > 0)
            jumpFader.addFade (std::floor (wrapPosition (position, line.getNumSamples())), line, 1.0f,
                               increments[index - 1], 0);

        done = index;
    }

    jumpFader.processFades (block.getSubBlock (done));
}

} // namespace spinroll
