#include "dsp/AudioClip.h"
#include "dsp/AudioFiles.h"
#include "support/JuceCompat.h"
#include "support/TestRig.h"

#include <thread>

namespace spinroll::test
{
namespace
{
using Bytes = std::vector<juce::uint8>;

Bytes contentOf (const juce::File& file)
{
    juce::MemoryBlock content;
    file.loadFileAsData (content);
    return { content.begin(), content.end() };
}

juce::File writeBytes (const juce::String& name, const Bytes& bytes)
{
    const auto file = homeFolder().getChildFile (name);
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

size_t find (const Bytes& bytes, std::string_view text, bool last = false)
{
    const auto match = [&] (size_t at) { return std::equal (text.begin(), text.end(), bytes.begin() + (long) at); };

    for (size_t i = 0; i + text.size() <= bytes.size(); ++i)
        if (const auto at = last ? bytes.size() - text.size() - i : i; match (at))
            return at;

    ADD_FAILURE() << "no " << text;
    return 0;
}

void putLittleEndian (Bytes& bytes, size_t at, juce::uint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + (size_t) i] = (juce::uint8) (value >> (8 * i));
}

/** An Ogg page carries a CRC-32 (polynomial 0x04c11db7, not reflected) of itself with the field zeroed. */
void resealOggPage (Bytes& bytes, size_t page)
{
    const size_t segments = bytes[page + 26];
    size_t length = 27 + segments;

    for (size_t i = 0; i < segments; ++i)
        length += bytes[page + 27 + i];

    putLittleEndian (bytes, page + 22, 0, 4);
    juce::uint32 crc = 0;

    for (size_t i = page; i < page + length; ++i)
    {
        crc ^= (juce::uint32) bytes[i] << 24;

        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }

    putLittleEndian (bytes, page + 22, crc, 4);
}

/** Ogg's length is the difference of the last page's and the first's, so a forged length needs more than one page. */
Bytes encode (juce::AudioFormat&& format, int bits, double seconds = 0.1)
{
    const auto file = homeFolder().getChildFile ("source" + format.getFileExtensions()[0]);
    file.deleteFile();
    const auto audio = stereo (sine (440.0, seconds, 44100.0));

    if (auto writer = compat::makeAudioWriter (format, file.createOutputStream(), 44100.0, 2, bits))
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());

    return contentOf (file);
}

/** What the files claim is what the header says: no more than some hundred milliseconds of audio is in any. */
struct Forgery
{
    const char* name;
    std::function<Bytes()> make;
};

const std::vector<Forgery>& forgeries()
{
    static const std::vector<Forgery> all {
        { "one hertz.wav",
          []
          {
              auto bytes = encode (juce::WavAudioFormat(), 16);
              putLittleEndian (bytes, find (bytes, "fmt ") + 12, 1, 4);
              return bytes;
          } },
        { "one hertz.aiff",
          []
          {
              auto bytes = encode (juce::AiffAudioFormat(), 16);
              const auto rate = find (bytes, "COMM") + 16; // an 80-bit float, 1.0 here
              std::ranges::copy (Bytes { 0x3f, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0 }, bytes.begin() + (long) rate);
              return bytes;
          } },
        { "one hertz.flac",
          []
          {
              auto bytes = encode (juce::FlacAudioFormat(), 16);
              bytes[18] = bytes[19] = 0; // twenty bits of rate, then channels, depth and length
              bytes[20] = (juce::uint8) (0x10 | (bytes[20] & 0x0f));
              return bytes;
          } },
        { "a quarter of a billion samples.flac",
          []
          {
              auto bytes = encode (juce::FlacAudioFormat(), 16);
              bytes[21] &= 0xf0; // 36 bits of length, the last four of byte 21 first
              putLittleEndian (bytes, 22, 0x10, 4);
              return bytes;
          } },
        { "one hertz.ogg",
          []
          {
              auto bytes = encode (juce::OggVorbisAudioFormat(), 16);
              putLittleEndian (bytes, find (bytes, "\x01vorbis") + 12, 1, 4);
              resealOggPage (bytes, 0);
              return bytes;
          } },
        { "half a billion samples.ogg",
          []
          {
              auto bytes = encode (juce::OggVorbisAudioFormat(), 16, 4.0);
              const auto lastPage = find (bytes, "OggS", true);
              putLittleEndian (bytes, lastPage + 6, juce::uint64 { 1 } << 29, 8);
              resealOggPage (bytes, lastPage);
              return bytes;
          } },
        { "half a billion samples.mp3",
          []
          {
              // A frame like the file's first, which holds only a count of 466000 frames of 1152 samples.
              auto audio = contentOf (juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                          .getSiblingFile ("fixtures")
                                          .getChildFile ("tones.mp3"));
              constexpr size_t frameBytes = 313, countAt = 36 + 8;
              Bytes bytes (audio.begin(), audio.begin() + 4);
              bytes.resize (frameBytes);
              std::ranges::copy (std::string_view ("Xing\0\0\0\1", 8), bytes.begin() + 36);

              for (int i = 0; i < 4; ++i)
                  bytes[countAt + (size_t) i] = (juce::uint8) (466000 >> (24 - 8 * i));

              bytes.insert (bytes.end(), audio.begin(), audio.end());
              return bytes;
          } },
    };
    return all;
}

/** The most that the heap grew by while `work` ran, sampled as it ran. */
long long heapGrowthDuring (const std::function<void()>& work)
{
    const auto start = AllocationCounter::getBytesInUse();
    std::atomic<long long> most { 0 };
    std::atomic<bool> done { false };

    std::thread watcher (
        [&]
        {
            while (! done)
            {
                most = std::max (most.load(), AllocationCounter::getBytesInUse() - start);
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

    work();
    done = true;
    watcher.join();
    return std::max (most.load(), AllocationCounter::getBytesInUse() - start);
}
} // namespace

TEST (ForgedAudio, AFileThatClaimsAnAbsurdRateOrLengthCostsAFewMegabytesAndLoadsNothing)
{
    const ScopedAllowAssertions corruptData;
    constexpr long long fewMegabytes = 8 << 20;

    for (const auto& forgery : forgeries())
    {
        SCOPED_TRACE (forgery.name);
        const auto bytes = forgery.make();
        ASSERT_LT (bytes.size(), 40000u);
        const auto file = writeBytes (forgery.name, bytes);

        AudioClip clip;
        clip.setSampleRate (defaultRate);
        clip.setBuffer (stereo (sine (440.0, 0.1)));
        const auto growth = heapGrowthDuring ([&] { clip.loadFileToClip (file, true); });

        EXPECT_EQ (clip.getNumSamples(), 0);
        EXPECT_TRUE (clip.takeRefusal().startsWith (forgery.name));
        EXPECT_TRUE (clip.takeRefusal().isEmpty());

        if (AllocationCounter::canCountBytes())
        {
            EXPECT_LT (growth, fewMegabytes);
        }

        EXPECT_EQ (contentOf (file), bytes);
    }
}

TEST (ForgedAudio, CompressedAudioEndsWhereItsDataEnds)
{
    const ScopedAllowAssertions corruptData;
    constexpr double seconds = 4.0;
    constexpr juce::uint64 claimedSamples = 800000; // eighteen seconds
    constexpr int realSamples = (int) (seconds * 44100.0), oneRead = 32768;

    const auto longerOgg = []
    {
        auto bytes = encode (juce::OggVorbisAudioFormat(), 16, seconds);
        const auto lastPage = find (bytes, "OggS", true);
        putLittleEndian (bytes, lastPage + 6, claimedSamples, 8);
        resealOggPage (bytes, lastPage);
        return bytes;
    };

    const auto longerFlac = []
    {
        auto bytes = encode (juce::FlacAudioFormat(), 16, seconds);
        bytes[21] &= 0xf0;
        putLittleEndian (bytes, 22, juce::ByteOrder::swap ((juce::uint32) claimedSamples), 4);
        return bytes;
    };

    for (const auto& [name, make] : { Forgery { "longer.ogg", longerOgg }, Forgery { "longer.flac", longerFlac } })
    {
        SCOPED_TRACE (name);
        const auto audio = readStereoFile (writeBytes (name, make()));
        ASSERT_TRUE (audio.has_value());

        EXPECT_GE (audio->samples.getNumSamples(), realSamples);
        EXPECT_LE (audio->samples.getNumSamples(), realSamples + 2 * oneRead);
        EXPECT_NEAR (dominantFrequency (channel (audio->samples, 0), 44100.0), 440.0, 5.0);
        EXPECT_TRUE (allFinite (channel (audio->samples, 1)));
    }
}

} // namespace spinroll::test
