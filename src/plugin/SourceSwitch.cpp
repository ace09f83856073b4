/*
 * Mixes three sources through smoothed gains that head for one at the chosen source and for zero
 * at the others. A block is mixed sample by sample while a gain still moves, and its remainder is
 * copied.
 */
#include "plugin/SourceSwitch.h"

namespace spinroll
{

void SourceSwitch::prepare (double sampleRate) noexcept
{
    for (size_t source = 0; source < gains.size(); ++source)
    {
        gains[source].reset (sampleRate, fadeSeconds);
        gains[source].setCurrentAndTargetValue (source == liveInput ? 1.0f : 0.0f);
    }
}

void SourceSwitch::process (Source chosen, juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& scratched,
                            const juce::AudioBuffer<float>& live) noexcept
{
    // Setting an unchanged target does not restart its ramp, so a steady choice can be repeated in
    // each block.
    for (size_t source = 0; source < gains.size(); ++source)
        gains[source].setTargetValue (source == chosen ? 1.0f : 0.0f);

    const auto numChannels = juce::jmin (2, block.getNumChannels());
    const auto numSamples = block.getNumSamples();
    auto* const* out = block.getArrayOfWritePointers();
    int done = 0;

    for (; done < numSamples && std::ranges::any_of (gains, &juce::SmoothedValue<float>::isSmoothing); ++done)
    {
        const auto decksGain = gains[decks].getNextValue();
        const auto scratchedGain = gains[scratchedInput].getNextValue();
        const auto liveGain = gains[liveInput].getNextValue();

        for (int channel = 0; channel < numChannels; ++channel)
            out[channel][done] = out[channel][done] * decksGain + scratched.getSample (channel, done) * scratchedGain
                                 + live.getSample (channel, done) * liveGain;
    }

    // The gains have settled here, and the decks' mix is already in place. At 48 kHz a fade takes
    // 240 samples: a block of 512 mixes 240 and copies 272.
    for (int channel = 0; channel < numChannels && chosen != decks && done < numSamples; ++channel)
        block.copyFrom (channel, done, chosen == liveInput ? live : scratched, channel, done, numSamples - done);
}

} // namespace spinroll
