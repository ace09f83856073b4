#pragma once

#include "core/params/MidiParam.h"

namespace spinroll
{

/** The delay in front of a reverb. A new time takes effect at once, without a crossfade. */
class PreDelay
{
public:
    /** The parameter that sets it, with its value and its default in milliseconds. */
    static ParamSpec describeParam (float milliseconds);

    /** Allocates, and empties the line. */
    void prepare (double sampleRate);

    /** Audio thread. Delays two channels in place. */
    void process (juce::AudioBuffer<float>& block, float milliseconds, double sampleRate) noexcept;

private:
    juce::AudioBuffer<float> ring;
    int writePosition = 0;
};

} // namespace spinroll
