#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <span>
#include <vector>

namespace spinroll
{

/** What WaveTableProcessor::getNextBlock() is to render. */
struct UnisonRenderContext
{
    float framePosition = 0.0f;  ///< in the stack, 0...1; used when there are no framePositions
    double phaseScale = 0.0;     ///< times a voice's frequency: its start phase in samples
    double incrementScale = 0.0; ///< times a voice's frequency: its table samples per output sample
    int numVoices = 0;
    const double* voiceFrequencies = nullptr;
    const float* voicePans = nullptr;          ///< -1 (left) to 1
    const double* voicePhaseOffsets = nullptr; ///< in cycles; optional
    const float* framePositions = nullptr;     ///< one per output sample; optional
    double transientStart = -1.0;              ///< in the transient's samples; negative for none
    double transientRate = 1.0;
    float smoothing = 1.0f;           ///< the coefficient of the transient's one-pole smoother
    double* smoothingState = nullptr; ///< without one, nothing is smoothed
    int transientIndex = 0;
};

/** A wavetable oscillator: a stack of single-cycle frames from an audio file, band-limited copies for higher pitches,
    up to four one-shot transients, and a renderer of detuned voices. Loading must not overlap rendering.
*/
class WaveTableProcessor
{
public:
    static constexpr int frameLength = 2048;
    static constexpr int maxFrames = 256;

    /** Loads the whole frames of the first channel, and the files beside it with "Transient" in their names. A file
        shorter than one frame changes nothing.
    */
    void loadFromFile (const juce::File& file);

    /** Loads those of "Transient_0.wav" to "Transient_3.wav" that lie beside the file. */
    void loadTransient (const juce::File& file);

    /** Appends ten levels, each with half the harmonics of the one before. */
    void generateMipmaps();

    float getWaveLength() const noexcept { return frameLength; }
    int getStackSize() const noexcept { return levels.front().numFrames; }
    int getNumLevels() const noexcept { return static_cast<int> (levels.size()); }

    /** The rate of the transient that was read last. */
    double getSampleRate() const noexcept { return sampleRate; }

    /** The stack at a phase in radians and a position 0...1, for a player that moves `increment` samples at a time. */
    float getSample (float phase, float position, float increment) const noexcept;

    /** Adds the voices and the transient to the first two channels. */
    void getNextBlock (juce::AudioBuffer<float>& buffer, const UnisonRenderContext& context) const noexcept;

private:
    /** The stack at one band limit. */
    struct MipMapNode
    {
        float read (double phaseInSamples, float position) const noexcept;

        int numFrames = maxFrames;
        std::vector<float> data; ///< frame after frame; a silent stack needs none
    };

    float read (double phaseInSamples, float position, float increment) const noexcept;
    void readTransient (size_t index, const juce::File& file);
    void addTransient (juce::AudioBuffer<float>& buffer, const UnisonRenderContext& context) const noexcept;
    void addVoice (juce::AudioBuffer<float>& buffer, const UnisonRenderContext& context, int voice) const noexcept;

    std::array<std::vector<float>, 4> transients;
    double sampleRate = 44100.0;
    std::vector<MipMapNode> levels = std::vector<MipMapNode> (1);
};

} // namespace spinroll
