/*
 * Loads a wavetable and its transients, then plays them as a bank of voices. Loading cuts the file
 * into frames, replaces the level list and appends the duller copies. Rendering runs from
 * getNextBlock() through addVoice() to the two read functions, which choose by pitch among the
 * levels and blend two neighbouring frames. Rendering stores nothing in the object: phases come
 * from the context, so the caller has to advance them from block to block.
 */
#include "dsp/WaveTableProcessor.h"

#include "dsp/AudioFiles.h"
#include "dsp/Interpolation.h"
#include "dsp/SpectrumTransform.h"

namespace spinroll
{

namespace
{
constexpr int numDullerLevels = 10;
constexpr float transientGain = 0.25f;

// A mono buffer receives the left value only, and channels past the second are left alone.
void addStereo (juce::AudioBuffer<float>& buffer, int index, float left, float right) noexcept
{
    for (int channel = 0; channel < std::min (buffer.getNumChannels(), 2); ++channel)
        buffer.addSample (channel, index, channel == 0 ? left : right);
}
} // namespace

float WaveTableProcessor::MipMapNode::read (double phaseInSamples, float position) const noexcept
{
    if (data.empty())
        return 0.0f;

    // Written so that a NaN position fails the comparison and counts as 0. With 256 frames, a
    // position of 0.5 gives 127.5, an equal mix of frames 127 and 128.
    const float exactFrame = (position > 0.0f ? std::min (position, 1.0f) : 0.0f) * static_cast<float> (numFrames - 1);
    const auto frame = static_cast<int> (exactFrame);

    const auto readFrame = [&] (int index)
    {
        return readCycle (std::span (data).subspan (static_cast<size_t> (index * frameLength), frameLength),
                          phaseInSamples);
    };

    // At position 1 the frame is already the last, and the limit keeps the second read inside the
    // data.
    return std::lerp (readFrame (frame), readFrame (std::min (frame + 1, numFrames - 1)),
                      exactFrame - std::floor (exactFrame));
}

void WaveTableProcessor::loadFromFile (const juce::File& file)
{
    const auto audio = readStereoFile (file);
    // Only whole frames count: 5000 samples give two frames, and the last 904 are dropped. An
    // unreadable file gives 0, which leaves the object as it was.
    const int numFrames = audio.has_value() ? std::min (audio->samples.getNumSamples() / frameLength, maxFrames) : 0;

    if (numFrames == 0)
        return;

    const auto* samples = audio->samples.getReadPointer (0);
    // Assigning a single level also discards the old duller ones, which generateMipmaps() relies
    // on, because it only appends.
    levels.assign (1, { numFrames, std::vector<float> (samples, samples + numFrames * frameLength) });

    auto transientFiles = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*Transient*");
    // Sorted so that the same files land in the same slots whatever order the file system lists
    // them in.
    transientFiles.sort();

    for (size_t i = 0; i < std::min (transients.size(), static_cast<size_t> (transientFiles.size())); ++i)
        readTransient (i, transientFiles[static_cast<int> (i)]);

    generateMipmaps();
}

void WaveTableProcessor::loadTransient (const juce::File& file)
{
    for (size_t i = 0; i < transients.size(); ++i)
        readTransient (i, file.getSiblingFile ("Transient_" + juce::String (i) + ".wav"));
}

void WaveTableProcessor::readTransient (size_t index, const juce::File& file)
{
    // A failed read leaves both the slot and the sample rate unchanged.
    if (const auto audio = readStereoFile (file))
    {
        const auto* samples = audio->samples.getReadPointer (0);
        transients[index].assign (samples, samples + audio->samples.getNumSamples());
        sampleRate = audio->sampleRate;
    }
}

void WaveTableProcessor::generateMipmaps()
{
    SpectrumTransform transform (frameLength);

    for (int octave = 1; octave <= numDullerLevels; ++octave)
    {
        // Each level is cut from the full-range one, frame by frame because every frame is a cycle
        // of its own. Octave 1 keeps 512 harmonics, octave 10 keeps 1.
        auto level = levels.front();

        for (size_t start = 0; start < level.data.size(); start += frameLength)
            transform.keepHarmonics (std::span (level.data).subspan (start, frameLength),
                                     std::max (frameLength / 2 >> octave, 1));

        levels.push_back (std::move (level));
    }
}

float WaveTableProcessor::read (double phaseInSamples, float position, float increment) const noexcept
{
    return readBandLimited (getNumLevels(), increment,
                            [&] (int level)
                            { return levels[static_cast<size_t> (level)].read (phaseInSamples, position); });
}

float WaveTableProcessor::getSample (float phase, float position, float increment) const noexcept
{
    return read (phase / juce::MathConstants<double>::twoPi * frameLength, position, increment);
}

void WaveTableProcessor::getNextBlock (juce::AudioBuffer<float>& buffer,
                                       const UnisonRenderContext& context) const noexcept
{
    addTransient (buffer, context);

    for (int voice = 0; voice < context.numVoices; ++voice)
        addVoice (buffer, context, voice);
}

void WaveTableProcessor::addTransient (juce::AudioBuffer<float>& buffer,
                                       const UnisonRenderContext& context) const noexcept
{
    // Out-of-range indices take the nearest slot: -1 plays the first transient and 9 the fourth.
    const auto& transient =
        transients[std::min (static_cast<size_t> (std::max (context.transientIndex, 0)), transients.size() - 1)];

    if (context.transientStart < 0.0 || transient.size() < 2)
        return;

    // Silence surrounds the transient, so the last sample is interpolated towards 0 and a block
    // may run past the end.
    const auto sampleAt = [&] (double index)
    {
        return index >= 0.0 && index < static_cast<double> (transient.size()) ? transient[static_cast<size_t> (index)]
                                                                              : 0.0f;
    };

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double position = context.transientStart + i * context.transientRate;
        const double index = std::floor (position);
        float value = std::lerp (sampleAt (index), sampleAt (index + 1.0), static_cast<float> (position - index));

        // The state belongs to the caller and carries the smoother over to the next block. From 0,
        // with a coefficient of 0.25 and an input of 1, it goes to 0.25 and then 0.4375.
        if (auto* state = context.smoothingState)
        {
            *state += context.smoothing * (value - *state);
            value = static_cast<float> (*state);
        }

        addStereo (buffer, i, transientGain * value, transientGain * value);
    }
}

void WaveTableProcessor::addVoice (juce::AudioBuffer<float>& buffer, const UnisonRenderContext& context,
                                   int voice) const noexcept
{
    // Frequencies and pans are read unchecked, so both arrays need numVoices entries;
    // framePositions, when given, needs one for each sample of the buffer.
    const double frequency = context.voiceFrequencies[voice];
    const double increment = frequency * context.incrementScale;
    const double offsetCycles = context.voicePhaseOffsets != nullptr ? context.voicePhaseOffsets[voice] : 0.0;
    // A quarter-cycle offset moves the start by 512 samples.
    const double start = frequency * context.phaseScale + offsetCycles * frameLength;
    // The root keeps the power of unrelated voices about level as their number grows: four voices
    // get 0.25 each. Panning shifts gain between the channels with a constant sum, so a pan of 1
    // doubles the right and silences the left.
    const float halfGain = 0.5f / std::sqrt (static_cast<float> (context.numVoices));
    const float pan = context.voicePans[voice];

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float position = context.framePositions != nullptr ? context.framePositions[i] : context.framePosition;
        const float value = halfGain * read (start + increment * i, position, static_cast<float> (increment));
        addStereo (buffer, i, value * (1.0f - pan), value * (1.0f + pan));
    }
}

} // namespace spinroll
