#include "dsp/AudioFiles.h"

#include "support/JuceCompat.h"
#include "support/SafeFiles.h"

#include <span>

namespace spinroll
{

namespace
{
constexpr int samplesPerRead = 32768;
constexpr int samplesPerWrite = 2048;
constexpr int wavBitDepth = 32;
constexpr int flacBitDepth = 24;

std::unique_ptr<juce::AudioFormatReader> openAs (juce::AudioFormat& format, const juce::File& file)
{
    auto stream = file.createInputStream();
    return juce::rawToUniquePtr (stream != nullptr ? format.createReaderFor (stream.release(), true) : nullptr);
}

std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    if (auto* reader = formats.createReaderFor (file))
        return juce::rawToUniquePtr (reader);

    // The manager goes by the name, and what writeAudioFile() puts under a name need not be that format.
    juce::WavAudioFormat wav;
    juce::FlacAudioFormat flac;
    auto reader = openAs (wav, file);
    return reader != nullptr ? std::move (reader) : openAs (flac, file);
}

bool isUsable (const juce::AudioFormatReader* reader) noexcept
{
    return reader != nullptr && reader->numChannels > 0 && reader->sampleRate > 0.0 && reader->lengthInSamples >= 0
           && reader->lengthInSamples <= maxDecodedSamples;
}

/** The header's length, but for uncompressed audio no more than the file has room for. */
int findUsableLength (const juce::AudioFormatReader& reader, const juce::File& file)
{
    auto length = reader.lengthInSamples;
    const auto bytesPerFrame = static_cast<juce::int64> (reader.numChannels) * reader.bitsPerSample / 8;
    const auto& format = reader.getFormatName();

    if (bytesPerFrame > 0
        && (format == juce::WavAudioFormat().getFormatName() || format == juce::AiffAudioFormat().getFormatName()))
        length = std::min (length, file.getSize() / bytesPerFrame);

    return static_cast<int> (length);
}

void silenceNonFinite (juce::AudioBuffer<float>& buffer) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto& sample : std::span (buffer.getWritePointer (channel), static_cast<size_t> (buffer.getNumSamples())))
            if (! std::isfinite (sample))
                sample = 0.0f;
}

std::optional<DecodedAudio> decode (juce::AudioFormatReader& reader, int length,
                                    const std::function<bool()>& shouldStop)
{
    DecodedAudio audio { juce::AudioBuffer<float> (2, length), reader.sampleRate };

    for (int start = 0; start < length; start += samplesPerRead)
    {
        if (shouldStop != nullptr && shouldStop())
            return std::nullopt;

        juce::AudioBuffer<float> block (audio.samples.getArrayOfWritePointers(), 2, start,
                                        std::min (samplesPerRead, length - start));
        block.clear();
        reader.read (&block, 0, block.getNumSamples(), start, true, true);
        silenceNonFinite (block);
    }

    return audio;
}

bool encode (const juce::File& file, juce::AudioFormat& format, int bitDepth, const juce::AudioBuffer<float>& samples,
             double sampleRate)
{
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return false;

    auto writer = compat::makeAudioWriter (format, std::move (stream), sampleRate, samples.getNumChannels(), bitDepth);

    if (writer == nullptr)
        return false;

    for (int start = 0; start < samples.getNumSamples(); start += samplesPerWrite)
        if (! writer->writeFromAudioSampleBuffer (samples, start,
                                                  std::min (samplesPerWrite, samples.getNumSamples() - start)))
            return false;

    return true;
}

/** A writer finishes its file as it is destroyed, and has no way to tell of a disk that is full by then. */
bool endsCompletely (const juce::File& file, juce::AudioFormat& format, const juce::AudioBuffer<float>& samples)
{
    constexpr float quantisationTolerance = 1.0e-4f;

    const auto reader = openAs (format, file);
    const int last = samples.getNumSamples() - 1;

    if (reader == nullptr || reader->lengthInSamples != samples.getNumSamples())
        return false;

    if (last < 0)
        return true;

    juce::AudioBuffer<float> readBack (1, 1);
    reader->read (&readBack, 0, 1, last, true, false);

    const auto limited = [] (float sample) { return std::clamp (sample, -1.0f, 1.0f); };
    return ! (std::abs (limited (readBack.getSample (0, 0)) - limited (samples.getSample (0, last)))
              > quantisationTolerance);
}
} // namespace

std::optional<DecodedAudio> readStereoFile (const juce::File& file, const std::function<bool()>& shouldStop)
{
    try
    {
        const auto reader = openReader (file);

        if (! isUsable (reader.get()))
            return std::nullopt;

        return decode (*reader, findUsableLength (*reader, file), shouldStop);
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
}

bool isReadableAudio (const juce::File& file)
{
    try
    {
        return isUsable (openReader (file).get());
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate)
{
    juce::WavAudioFormat wav;
    juce::FlacAudioFormat flac;

    const bool isWav = juce::StringArray { ".wav", ".aif", ".aiff" }.contains (file.getFileExtension());
    auto& format = isWav ? static_cast<juce::AudioFormat&> (wav) : flac;

    return sampleRate > 0.0
           && replaceFileSafely (file,
                                 [&] (const juce::File& temporary)
                                 {
                                     return encode (temporary, format, isWav ? wavBitDepth : flacBitDepth, samples,
                                                    sampleRate)
                                            && endsCompletely (temporary, format, samples);
                                 });
}

} // namespace spinroll
