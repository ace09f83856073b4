#pragma once

#include <juce_dsp/juce_dsp.h>

namespace spinroll
{

/** Hides the click of a jump in a playback position: a tail of the old material fades out while the new material
    fades in, both in straight lines of decibels.

    Per block, call addFade() for each jump and then processFades() once over every sample. Audio thread only, apart
    from setFadeLength(). One or two channels.
*/
class SkipFader
{
public:
    SkipFader();

    /** In samples. Allocates, and drops the fades under way: call before audio starts. */
    void setFadeLength (int length);
    int getFadeLength() const noexcept { return fadeLength; }

    /** Restarts the fade-in at the next sample that is processed, and renders the old material's tail.

        @param start   the position in `source` that the old material had reached; the tail begins one step after it
        @param gain    the old material's linear gain
        @param rate    its speed, in source samples per output sample
        @param offset  how many samples into the next processFades() the tail begins
    */
    void addFade (double start, const juce::AudioBuffer<float>& source, float gain, float rate, int offset) noexcept;

    /** Applies the fade-in to a block and adds the pending tail. */
    void processFades (juce::dsp::AudioBlock<float> block) noexcept;
    void processFades (juce::AudioBuffer<float>& buffer) noexcept;

    /** False once the fade-in and the tail are over, when processFades() leaves a block as it is. */
    bool isFading() const noexcept { return fadeInRemaining > 0 || tailRemaining > 0; }

private:
    void renderTail (double start, const juce::AudioBuffer<float>& source, float gain, float rate, int offset) noexcept;
    float nextFadeInGain() noexcept;

    juce::AudioBuffer<float> tailRing;
    int ringPosition = 0;
    int tailRemaining = 0;
    int fadeLength = 0;
    int fadeInRemaining = 0;
};

} // namespace spinroll
