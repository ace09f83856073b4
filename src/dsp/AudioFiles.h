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

/** No audio file is recorded below this rate; a header that says so is forged, and its audio would grow a
    thousandfold on conversion to the processing rate.
*/
inline constexpr double lowestFileRate = 1000.0;

/** The most stereo samples that a clip may hold for a file of this many bytes, before and after conversion to the
    processing rate. It is some thousand times what the file takes, more than even a low-rate, low-bit-rate recording
    gives at the highest processing rate, so that what a clip takes follows what its file holds, and a small forged
    file cannot take gigabytes.
*/
int getLongestClipFor (juce::int64 fileBytes) noexcept;

/** Reads a file in one of JUCE's basic formats as stereo: a mono file fills both channels, and of more than two the
    first two are read. Values that are not numbers become silence. Compressed audio ends where its data ends, whatever
    the header claims. Only a regular file is opened, so that a FIFO cannot hold the reader up.

    Empty when the file is unreadable, states a rate below lowestFileRate or a length beyond getLongestClipFor(), or
    does not fit in memory, and when shouldStop(), which is asked between blocks, returns true. Then `refusal`, where
    given, tells the user why, unless the read was stopped.
*/
std::optional<DecodedAudio> readStereoFile (const juce::File& file, const std::function<bool()>& shouldStop = {},
                                            juce::String* refusal = nullptr);

/** True when readStereoFile() would find a file's header usable. It reads no more than the header. */
bool isReadableAudio (const juce::File& file);

/** Writes 32-bit WAV when the extension is exactly ".wav", ".aif" or ".aiff", and 24-bit FLAC otherwise. An existing
    file is replaced only on success.
*/
bool writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate);

} // namespace spinroll
