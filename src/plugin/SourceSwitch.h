#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace spinroll
{

/** Chooses what the instrument puts out, and crossfades briefly from one choice to the next so that it never clicks. */
class SourceSwitch
{
public:
    enum Source
    {
        decks,
        scratchedInput,
        liveInput
    };

    /** Starts on the live input. */
    void prepare (double sampleRate) noexcept;

    /** Audio thread. Whether a source reaches the output of a block that chooses `chosen`, fading in or out. */
    bool isHeard (Source source, Source chosen) const noexcept
    {
        return source == chosen || gains[(size_t) source].getCurrentValue() != 0.0f;
    }

    /** Audio thread. The block holds the decks' mix, and its first two channels become the output. */
    void process (Source chosen, juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& scratched,
                  const juce::AudioBuffer<float>& live) noexcept;

private:
    // A choice that changed from one block to the next would click: 5 ms carry the output across.
    static constexpr double fadeSeconds = 0.005;

    std::array<juce::SmoothedValue<float>, 3> gains;
};

} // namespace spinroll
