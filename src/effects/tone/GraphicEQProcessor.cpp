/*
 * Splits a stereo signal at shared edge frequencies, with a low-pass for the band below each edge
 * and a high-pass for the band above. A block first lets Q glide and redesigns the edges if it
 * moved, then adds each band that is not silent into a sum, which replaces the buffer and goes to
 * the analyser. The response curve is worked out from the same sections, so it is renewed after
 * they are designed.
 */
#include "effects/tone/GraphicEQProcessor.h"

#include "effects/tone/FilterTools.h"

namespace spinroll
{
namespace
{
using Designer = juce::dsp::IIR::ArrayCoefficients<double>;
using Section = BiquadCascade::Section;

constexpr double gainRampSeconds = 0.01;

// Evaluates the biquad's transfer function, with delay standing for z^-1 on the unit circle.
std::complex<double> responseOf (const Section& s, std::complex<double> delay)
{
    return (s.b0 + delay * (s.b1 + delay * s.b2)) / (1.0 + delay * (s.a1 + delay * s.a2));
}
} // namespace

// The bands are sized from upperEdges, which works because upperEdges is declared first and so is
// built first.
GraphicEQProcessor::GraphicEQProcessor (int numBands)
    : InternalEffect (INTERNAL_PLUGIN_TYPE::graphicEq),
      upperEdges (filterTools::melSteps (numBands)),
      bands (upperEdges.size())
{
    using filterTools::butterworthQ;

    embed ({ &analyser });
    // Parameters are added in the order of Param: the mix, Q, then the bands, so band 0 is
    // parameter 2 and band 5 is parameter 7.
    addAlias ({}, mix);
    addParam ({ "Q", 0.1f, 20.0f, butterworthQ, butterworthQ, "", butterworthQ });

    for (size_t band = 0; band < bands.size(); ++band)
    {
        const juce::String hertz ((int) (band + 1 < bands.size() ? upperEdges[band] : melRangeMaxHz));
        // The band's index keeps the ids apart even where two edges truncate to the same whole
        // number of hertz.
        const auto id = juce::String ((float) band) + "Band " + hertz;
        addParam ({ id.toRawUTF8(), -100.0f, 20.0f, 0.0f, 0.0f, "dB", 0.0 }).setName ("Freq " + hertz);
    }

    initParams();
}

GraphicEQProcessor::~GraphicEQProcessor()
{
    // The destructor's body runs while the bands and buffers still exist, which would no longer
    // hold after it.
    stopLoadThreads();
}

void GraphicEQProcessor::setGain (int band, float decibels)
{
    if (juce::isPositiveAndBelow (band, getNumBands()))
        param (firstBand + band).setParamValue (decibels);
}

void GraphicEQProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    // The target goes in before reset(), which makes the current value jump to the target. The
    // design below reads the current value and would otherwise use an outdated Q.
    smoothedQ.setTargetValue (valueOf (q));
    smoothedQ.reset (sampleRate, gainRampSeconds);
    rebuildAllBands();

    for (auto& band : bands)
        band.gain.reset (sampleRate, gainRampSeconds);

    input.prepare (blockSize);
    sum.prepare (blockSize);
    prepareMembers (sampleRate, blockSize);
}

void GraphicEQProcessor::rebuildAllBands() noexcept
{
    designEdges (bands, smoothedQ.getCurrentValue());
    refreshReponseCurve();
}

void GraphicEQProcessor::designEdges (std::span<EQBand> designed, float edgeQ) const noexcept
{
    // Q is a divisor in the design, so it is kept away from zero.
    const double rate = getWorkingSampleRate(), safeQ = std::clamp (edgeQ, 0.01f, 20.0f);

    // Each edge serves two neighbours, so 31 bands have 30 edges. The lowest band gets no
    // high-pass and the highest no low-pass; those sections keep their initial state.
    for (size_t edge = 0; edge + 1 < designed.size(); ++edge)
    {
        designed[edge].lowPass.section = Section::normalised (Designer::makeLowPass (rate, upperEdges[edge], safeQ));
        designed[edge + 1].highPass.section =
            Section::normalised (Designer::makeHighPass (rate, upperEdges[edge], safeQ));
    }
}

void GraphicEQProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();

    // "Q" glides here over the gain ramp and the edges are redesigned in place, so a turn of it never clicks.
    smoothedQ.setTargetValue (valueOf (q));

    if (smoothedQ.isSmoothing())
    {
        // The design uses the Q reached at the end of the block. With blocks of 128 at 44.1 kHz,
        // the 441 steps of the ramp take four redesigns.
        smoothedQ.skip (numSamples);
        rebuildAllBands();
    }

    input.takeFrom (buffer);
    sum.setLength (numSamples);
    sum.clear();

    for (int index = firstBand; auto& band : bands)
    {
        band.gain.setTargetValue (gainOf (index++));
        // Read before skip() moves the ramp on. A band is left out only if both ends are zero, so
        // a fade to silence is still heard to its end.
        const auto startGain = band.gain.getCurrentValue();

        if (const auto endGain = band.gain.skip (numSamples); startGain != 0.0f || endGain != 0.0f)
            addBandToSum (band, startGain, endGain);
    }

    sum.giveTo (buffer);
    analyser.processBlock (buffer, midi);
}

// A transposed direct form II biquad on both channels at once. The first state needs the old
// second one, so the two updates must stay in this order.
inline GraphicEQProcessor::Frame GraphicEQProcessor::Edge::process (Frame x) noexcept
{
    const auto y = section.b0 * x + first;
    first = section.b1 * x + second - section.a1 * y;
    second = section.b2 * x - section.a2 * y;
    return y;
}

void GraphicEQProcessor::addBandToSum (EQBand& band, float startGain, float endGain) noexcept
{
    const auto numSamples = input.getNumSamples();
    const auto *left = input.getReadPointer (0), *right = input.getReadPointer (1);
    auto *leftSum = sum.getWritePointer (0), *rightSum = sum.getWritePointer (1);
    // Spreads the change over the whole block: from 0 to 1 in four samples gives 0, 0.25, 0.5 and
    // 0.75, and the next block starts at 1.
    const auto gainStep = (double) (endGain - startGain) / numSamples;
    double gain = startGain;

    for (int i = 0; i < numSamples; ++i, gain += gainStep)
    {
        const auto weighted = gain * band.highPass.process (band.lowPass.process (Frame { left[i], right[i] }));
        leftSum[i] += (float) weighted[0];
        rightSum[i] += (float) weighted[1];
    }

    // One bad sample must not stay for ever.
    for (auto* edge : { &band.lowPass, &band.highPass })
        if (! std::isfinite (edge->first[0] + edge->first[1]))
            edge->first = edge->second = Frame {};
}

// Preparation comes through here as well, so the table of frequencies, built on first use, is
// there before the blocks need it.
void GraphicEQProcessor::refreshReponseCurve() noexcept
{
    const auto getMagnitude = [&] (double hertz)
    {
        const auto delay = std::polar (1.0, -juce::MathConstants<double>::twoPi * hertz / getWorkingSampleRate());
        // The bands are summed as complex numbers and the magnitude is taken last, since
        // neighbours overlap with different phases and may partly cancel.
        std::complex<double> total;

        for (int index = firstBand; const auto& band : bands)
            total += responseOf (band.lowPass.section, delay) * responseOf (band.highPass.section, delay)
                     * (double) gainOf (index++);

        return (float) std::abs (total);
    };

    std::ranges::transform (filterTools::melStepArray<numResponsePoints>(), response.begin(), getMagnitude);
}

} // namespace spinroll
