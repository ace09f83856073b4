/*
 * Reads audio files into stereo float buffers and writes buffers out as WAV or FLAC. A read opens
 * the file through a stream that notes when its bytes run out, checks the header's rate and length
 * against limits and the file's size, then decodes block by block into one buffer; the stream's
 * note helps the decoding loop find where compressed audio stops. A write goes to a temporary
 * file, which is reopened and compared with the samples before it may replace the target.
 */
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

constexpr juce::int64 heldBytesPerFileByte = 4096;
constexpr juce::int64 heldBytesPerSample = 2 * sizeof (float);

/** Passes a file's bytes to a decoder, and notes when the decoder has asked for more than there is. */
class WatchedStream : public juce::InputStream
{
public:
    explicit WatchedStream (std::unique_ptr<juce::InputStream> sourceStream) : source (std::move (sourceStream)) {}

    /** True once a read has come back short, or the decoder has moved to the end: any audio after that is what the
        decoder still held.
    */
    bool hasReachedEnd() { return reachedEnd || source->isExhausted(); }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }

    bool setPosition (juce::int64 position) override
    {
        // A decoder that seeks back has bytes to read again, so the mark is dropped. A seek to the
        // very end still counts, through isExhausted() in hasReachedEnd().
        reachedEnd = false;
        return source->setPosition (position);
    }

    int read (void* destination, int numBytes) override
    {
        const auto got = source->read (destination, numBytes);
        reachedEnd = reachedEnd || got < numBytes;
        return got;
    }

private:
    std::unique_ptr<juce::InputStream> source;
    bool reachedEnd = false;
};

struct OpenedFile
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    WatchedStream* stream = nullptr; ///< owned by the reader
};

OpenedFile openAs (juce::AudioFormat& format, const juce::File& file)
{
    auto source = file.createInputStream();

    if (source == nullptr)
        return {};

    auto stream = std::make_unique<WatchedStream> (std::move (source));
    auto* watched = stream.get();
    // createReaderFor() takes over the raw stream and, with true as its second argument, deletes
    // it when it makes no reader. `watched` would then dangle, so it is handed out only together
    // with a reader that keeps the stream alive.
    auto reader = juce::rawToUniquePtr (format.createReaderFor (stream.release(), true));

    if (reader == nullptr)
        return {};

    return { std::move (reader), watched };
}

/** The format that the name suggests, then WAV and FLAC: what writeAudioFile() puts under a name need not be that
    format.
*/
OpenedFile openReader (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (auto* format : formats)
        if (format->canHandleFile (file))
            if (auto opened = openAs (*format, file); opened.reader != nullptr)
                return opened;

    // A file that writeAudioFile() has named take.aif holds WAV data, which the AIFF format turns
    // down and this second round opens.
    juce::WavAudioFormat wav;
    juce::FlacAudioFormat flac;

    for (auto* format : { static_cast<juce::AudioFormat*> (&wav), static_cast<juce::AudioFormat*> (&flac) })
        if (auto opened = openAs (*format, file); opened.reader != nullptr)
            return opened;

    return {};
}

bool isUncompressed (const juce::AudioFormatReader& reader)
{
    const auto& format = reader.getFormatName();
    return format == juce::WavAudioFormat().getFormatName() || format == juce::AiffAudioFormat().getFormatName();
}

bool isUsable (const juce::AudioFormatReader* reader) noexcept
{
    return reader != nullptr && reader->numChannels > 0 && reader->sampleRate > 0.0 && reader->lengthInSamples >= 0
           && reader->lengthInSamples <= maxDecodedSamples;
}

/** The header's length, but for uncompressed audio no more than the file has room for. */
juce::int64 findUsableLength (const juce::AudioFormatReader& reader, const juce::File& file)
{
    auto length = reader.lengthInSamples;
    // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes, so a file of 400,000 bytes whose header
    // claims 1,000,000 frames is cut to 100,000. One 4-bit channel gives 0, and the test below
    // then avoids a division by zero.
    const auto bytesPerFrame = static_cast<juce::int64> (reader.numChannels) * reader.bitsPerSample / 8;

    if (bytesPerFrame > 0 && isUncompressed (reader))
        length = std::min (length, file.getSize() / bytesPerFrame);

    return length;
}

void silenceNonFinite (juce::AudioBuffer<float>& buffer) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto& sample : std::span (buffer.getWritePointer (channel), static_cast<size_t> (buffer.getNumSamples())))
            if (! std::isfinite (sample))
                sample = 0.0f;
}

bool isSilent (const juce::AudioBuffer<float>& block) noexcept
{
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        if (block.findMinMax (channel, 0, block.getNumSamples()) != juce::Range<float>())
            return false;

    return true;
}

/** Stops where a compressed file's data ends: once the decoder has run out of bytes, a block of pure silence is what
    it gives for a length that the header claimed and the file does not hold.
*/
std::optional<DecodedAudio> decode (OpenedFile& opened, int length, const std::function<bool()>& shouldStop)
{
    auto& reader = *opened.reader;
    DecodedAudio audio { juce::AudioBuffer<float> (2, length), reader.sampleRate };
    // Uncompressed audio has had its length bounded by findUsableLength(), and a silent last block
    // there is recorded silence that must be kept.
    const bool mayEndEarly = ! isUncompressed (reader);

    for (int start = 0; start < length; start += samplesPerRead)
    {
        if (shouldStop != nullptr && shouldStop())
            return std::nullopt;

        // A window onto audio.samples, so what is read lands in place without a copy. With a
        // length of 100,000 the fourth block starts at 98,304 and holds 1,696 samples.
        juce::AudioBuffer<float> block (audio.samples.getArrayOfWritePointers(), 2, start,
                                        std::min (samplesPerRead, length - start));
        // The new buffer's memory is not initialised: whatever the reader left unwritten would be
        // noise, and isSilent() could not recognise the end.
        block.clear();
        reader.read (&block, 0, block.getNumSamples(), start, true, true);
        silenceNonFinite (block);

        // Both signs are needed: a decoder may read ahead and use up the file while it still holds
        // audio, and a silent passage in mid-file has bytes after it.
        if (mayEndEarly && opened.stream->hasReachedEnd() && isSilent (block))
        {
            audio.samples.setSize (2, start, true);
            break;
        }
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

    const auto reader = openAs (format, file).reader;
    const int last = samples.getNumSamples() - 1;

    if (reader == nullptr || reader->lengthInSamples != samples.getNumSamples())
        return false;

    if (last < 0)
        return true;

    juce::AudioBuffer<float> readBack (1, 1);
    reader->read (&readBack, 0, 1, last, true, false);

    // FLAC holds integers, so a sample of 1.5 comes back near 1.0, and limiting both sides makes
    // them agree. The comparison is negated so that a NaN as the last sample passes, since
    // comparing with NaN gives false.
    const auto limited = [] (float sample) { return std::clamp (sample, -1.0f, 1.0f); };
    return ! (std::abs (limited (readBack.getSample (0, 0)) - limited (samples.getSample (0, last)))
              > quantisationTolerance);
}
} // namespace

int getLongestClipFor (juce::int64 fileBytes) noexcept
{
    // This comes to 4096 / 8 = 512 samples per byte: 1 KiB allows 524,288, and from 1 MiB upwards
    // the cap of 2^29 applies. A negative size counts as zero, and capping before the cast keeps
    // the result within an int.
    const auto samples = std::max (juce::int64 { 0 }, fileBytes) * heldBytesPerFileByte / heldBytesPerSample;
    return static_cast<int> (std::min (samples, static_cast<juce::int64> (maxDecodedSamples)));
}

std::optional<DecodedAudio> readStereoFile (const juce::File& file, const std::function<bool()>& shouldStop,
                                            juce::String* refusal)
{
    const auto refuse = [&] (const juce::String& reason) -> std::optional<DecodedAudio>
    {
        if (refusal != nullptr)
            *refusal = file.getFileName() + " " + reason;

        return std::nullopt;
    };

    try
    {
        auto opened = isRegularFile (file) ? openReader (file) : OpenedFile();
        const auto* reader = opened.reader.get();

        if (reader == nullptr || reader->numChannels == 0 || reader->lengthInSamples < 0)
            return refuse ("is not audio that can be read");

        if (! (reader->sampleRate >= lowestFileRate))
            return refuse ("states a sample rate that no recording has");

        const auto length = findUsableLength (*reader, file);

        // The header's own claim is held to the overall cap even where findUsableLength() has
        // shortened it, and the shortened length is held to what the file's size allows. Past both
        // tests the length is at most 2^29, so the cast to int below cannot overflow.
        if (reader->lengthInSamples > maxDecodedSamples || length > getLongestClipFor (file.getSize()))
            return refuse ("claims more audio than it holds");

        return decode (opened, static_cast<int> (length), shouldStop);
    }
    catch (const std::bad_alloc&)
    {
        return refuse ("does not fit in memory");
    }
}

bool isReadableAudio (const juce::File& file)
{
    try
    {
        return isRegularFile (file) && isUsable (openReader (file).reader.get());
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
                                     // The order matters: encode() destroys its writer as it
                                     // returns, which finishes the file, and endsCompletely() can
                                     // reopen it only after that.
                                     return encode (temporary, format, isWav ? wavBitDepth : flacBitDepth, samples,
                                                    sampleRate)
                                            && endsCompletely (temporary, format, samples);
                                 });
}

} // namespace spinroll
