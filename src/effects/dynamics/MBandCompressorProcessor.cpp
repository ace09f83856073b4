/*
 * Compresses three bands separately and keeps them in time with each other and with an
 * uncompressed copy. Each block is split, and every band is added to the dry sum, compressed,
 * delayed to match the longest look-ahead and added to the wet sum. The two sums are then blended
 * by one smoothed share. That longest look-ahead is also the latency reported to the host.
 */
#include "effects/dynamics/MBandCompressorProcessor.h"

#include "core/DryBlend.h"

namespace spinroll
{
namespace
{
using C = CompressorProcessor;
using Band = MBandCompressorProcessor::Band;

constexpr double mixRampSeconds = 0.005;

constexpr std::pair<const char*, Band> namedBands[] { { "Lo ", Band::lo }, { "Mid ", Band::mid }, { "Hi ", Band::hi } };

// The order here and in namedBands has to match BandParam and Param, since it sets the indices:
// "Mid Attack" is 3 + 7 + 2 = 12.
constexpr std::pair<const char*, C::Param> bandParams[] {
    { "Threshold", C::threshold }, { "Ratio", C::ratio },   { "Attack", C::attack }, { "Release", C::release },
    { "Lookahead", C::lookahead }, { "Gain", C::postGain }, { "Knee", C::knee },
};
} // namespace

MBandCompressorProcessor::MBandCompressorProcessor() : InternalEffect (INTERNAL_PLUGIN_TYPE::multibandCompressor)
{
    embed ({ &getCompressor (hi), &getCompressor (mid), &getCompressor (lo), &splitter });

    // The members' ids repeat from band to band, so the names serve as ids.
    const auto expose = [this] (const juce::String& name, MidiParam& source) { addNamedAlias (name, source, name); };

    for (const auto& [prefix, band] : namedBands)
        expose (juce::String (prefix) + "Mix", splitter.mix);

    for (const auto& [prefix, band] : namedBands)
        for (const auto& [name, index] : bandParams)
            expose (juce::String (prefix) + name, getCompressor (band).param (index));

    initParams();
}

MBandCompressorProcessor::~MBandCompressorProcessor()
{
    stopLoadThreads();
}

int MBandCompressorProcessor::getLongestLookahead() const noexcept
{
    int longest = 0;

    for (const auto& band : bands)
        longest = std::max (longest, band.compressor.getLookaheadSamples());

    return longest;
}

void MBandCompressorProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    // The range's end is in milliseconds, and a fraction of a sample is rounded up: 5 ms at 44100
    // Hz is 220.5, so 221.
    const auto longestDelay =
        (int) std::ceil (getCompressor (lo).param (C::lookahead).getMaxRange().end * sampleRate / 1000.0);

    for (auto* line : { &bands[hi].alignment, &bands[mid].alignment, &bands[lo].alignment, &dryAlignment })
    {
        line->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        line->setMaximumDelayInSamples (longestDelay);
    }

    for (auto* buffer : { &bands[hi].signal, &bands[mid].signal, &bands[lo].signal, &dry, &wet })
        buffer->prepare (blockSize);

    wetShare.reset (sampleRate, mixRampSeconds);
    prepareMembers (sampleRate, blockSize);
    reportLatency (getLongestLookahead());
}

void MBandCompressorProcessor::delay (WorkBuffer& signal, Delay& line, int numSamples) noexcept
{
    juce::dsp::AudioBlock<float> block (signal);
    // The look-ahead is read again after the latency was, so a change in between could make the
    // difference negative.
    line.setDelay ((float) std::max (0, numSamples));
    line.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void MBandCompressorProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();
    const auto latency = getLongestLookahead();
    splitter.split (buffer, { &bands[lo].signal, &bands[mid].signal, &bands[mid].signal, &bands[hi].signal });

    for (auto* sum : { &dry, &wet })
    {
        sum->setLength (numSamples);
        sum->clear();
    }

    for (auto& [compressor, signal, alignment] : bands)
    {
        // Added before the compressor overwrites the signal in place. Summing the bands, not the
        // incoming buffer, gives the dry signal the same splitting filters as the wet one.
        dry.add (signal);
        compressor.processBlock (signal, midi);
        // With look-aheads of 441, 100 and 0 samples the extra delays are 0, 341 and 441, so each
        // band ends up 441 late, like the dry sum.
        delay (signal, alignment, latency - compressor.getLookaheadSamples());
        wet.add (signal);
    }

    delay (dry, dryAlignment, latency);
    wetShare.setTargetValue (splitter.mix.getParamValueProp());
    // Read in a statement of its own, because skip moves the current value and the order in which
    // arguments are evaluated is unspecified.
    const auto startShare = wetShare.getCurrentValue();
    blendWithDry (wet, dry, startShare, wetShare.skip (numSamples));
    wet.giveTo (buffer);
}

} // namespace spinroll
