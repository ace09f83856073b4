#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <optional>

namespace spinroll
{

struct DecodedAudio
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
};

/** The longest audio that is held in memory: about three hours at 48 kHz. */
inline constexpr int maxDecodedSamples = 1 << 29;

/** Reads a file in one of JUCE's basic formats as stereo: a mono file fills both channels, and of more than two the
    first two are read. Values that are not numbers become silence.

    Empty when the file is unreadable, states an impossible length or rate, or does not fit in memory, and when
    shouldStop(), which is asked between blocks, returns true.
*/
std::optional<DecodedAudio> readStereoFile (const juce::File& file, const std::function<bool()>& shouldStop = {});

/** True when readStereoFile() would find a file's header usable. It reads no more than the header. */
bool isReadableAudio (const juce::File& file);

/** Writes 32-bit WAV when the extension is exactly ".wav", ".aif" or ".aiff", and 24-bit FLAC otherwise. An existing
    file is replaced only on success.
*/
bool writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate);

} // namespace spinroll
