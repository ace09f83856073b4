/*
 * Turns the detector signal into one gain per sample. calculateGainArray() copies the signal into
 * the gains buffer, links the channels, and then works through each channel in short chunks:
 * measure a level, smooth it into an envelope, send that through the Curve and write the gain over
 * the signal. The envelope and the measuring window live in the detectors and carry on from block
 * to block. The getGainTarget methods use the same Curve, so a view that asks them agrees with the
 * sound.
 */
#include "effects/dynamics/CompressorProcessor.h"
#include "effects/dynamics/Envelope.h"

namespace spinroll
{
namespace
{
using Mode = CompressorProcessor::CompressorMode;

constexpr size_t chunkLength = 16;
// The knee parameter runs from 0 to 1, so 0.5 reaches 12 dB to either side of the threshold.
constexpr float widestHalfKneeDb = 24.0f;
constexpr float kneeMarginDb = 0.1f;

bool actsAboveThreshold (Mode mode) noexcept
{
    return mode == Mode::compressDown || mode == Mode::expandUp;
}
} // namespace

/** The gain computer. Everything is in decibels, and a positive reduction attenuates. */
struct CompressorProcessor::Curve
{
    Mode mode;
    float threshold, slope, halfKnee;
    float kneeStartPoint = 0.0f, kneeEndPoint = 0.0f;

    float getHardReduction (float level) const noexcept
    {
        // The distance counts in the direction in which the mode acts. With a threshold of -12 and
        // a slope of 0.5, compressDown at -4 dB gives 0.5 * 8 = 4, so -8 dB comes out; compressUp
        // at -20 dB gives -4, so -16 dB comes out.
        const auto distance = actsAboveThreshold (mode) ? level - threshold : threshold - level;
        const auto attenuates = mode == Mode::compressDown || mode == Mode::expandDown;
        return distance > 0.0f ? (attenuates ? slope : -slope) * distance : 0.0f;
    }

    /** The knee is a quadratic Bezier curve, with the threshold as its middle control point. */
    float getReduction (float level) const noexcept
    {
        // The margin also covers a knee of zero width, which would otherwise divide by zero below.
        if (std::abs (level - threshold) >= halfKnee - kneeMarginDb)
            return getHardReduction (level);

        const auto t = (level - threshold + halfKnee) / (2.0f * halfKnee);
        // The curve yields level plus reduction, hence the subtraction. With a threshold of -12, a
        // slope of 0.5 and a half knee of 12, the outer points are -24 and 6. At -12 dB, t is 0.5,
        // the inner values are -18 and -3, their middle is -10.5, and the reduction is 1.5 dB.
        return juce::jmap (t, juce::jmap (t, kneeStartPoint, threshold), juce::jmap (t, threshold, kneeEndPoint))
               - level;
    }
};

struct CompressorProcessor::Ballistics
{
    double attack, release;
    bool releasesAutomatically, followsPeaks;
};

CompressorProcessor::Curve CompressorProcessor::getCurve() const noexcept
{
    // The mode and settings are read once here, so a whole block keeps to one curve even if
    // another thread changes them meanwhile.
    Curve curve { mode, valueOf (threshold), valueOf (ratio), valueOf (knee) * widestHalfKneeDb };
    const auto start = curve.threshold - curve.halfKnee, end = curve.threshold + curve.halfKnee;
    curve.kneeStartPoint = start + curve.getHardReduction (start);
    curve.kneeEndPoint = end + curve.getHardReduction (end);
    return curve;
}

float CompressorProcessor::getGainTargetFor (float level) const noexcept
{
    return getCurve().getReduction (envelope::toDecibels (level));
}

float CompressorProcessor::getGainTargetFast (float levelDb, float thresholdDb, float slope, float kneeHalfWidth,
                                              float kneeStartPoint, float kneeEndPoint) const noexcept
{
    // The arguments fill Curve by position, so they must follow the order of its fields.
    return Curve { mode, thresholdDb, slope, kneeHalfWidth, kneeStartPoint, kneeEndPoint }.getReduction (levelDb);
}

float CompressorProcessor::getSaturationGain() const noexcept
{
    return valueOf (ratio) * (1.0f - param (threshold).getParamValueProp());
}

//==============================================================================
void CompressorProcessor::calculateGainArray (const juce::AudioBuffer<float>& detector)
{
    const auto curve = getCurve();
    const auto attacksOnRise = actsAboveThreshold (curve.mode);
    Ballistics ballistics { envelope::coefficientFor (valueOf (attack), getWorkingSampleRate()),
                            envelope::coefficientFor (valueOf (release), getWorkingSampleRate()),
                            param (autoRelease).isOn(), param (usePeak).isOn() };

    // Each chunk of the signal is replaced by its gains once it has been measured.
    gains.takeFrom (detector);
    // Linking needs both channels as signal, so it comes before the loop starts to overwrite them
    // with gains.
    linkChannels (gains);

    for (int channel = 0; channel < (int) detectors.size(); ++channel)
    {
        auto& state = detectors[(size_t) channel];

        for (auto rest = samplesOf (gains, channel); ! rest.empty();)
        {
            const auto chunk = rest.first (std::min (chunkLength, rest.size()));
            const auto level = measureChunk (state, chunk, ballistics);
            // Modes that act below the threshold attack when the level falls. One decision holds
            // for the chunk, because the envelope approaches the level without crossing it.
            const auto attacks = attacksOnRise ? level > state.level : level < state.level;
            const auto coefficient = attacks ? ballistics.attack : ballistics.release;

            for (auto& gain : chunk)
            {
                // The coefficient is the share of the distance that remains: about 0.979 for 1 ms
                // at 48 kHz, while 0 jumps straight to the level.
                state.level = level + coefficient * (state.level - level);
                const auto reduction = curve.getReduction (envelope::toDecibels ((float) state.level));
                gain = reduction != 0.0f ? envelope::toGain (-reduction) : 1.0f;

                if (channel == 0)
                    recordHistory (level, (float) state.level, gain);
            }

            rest = rest.subspan (chunk.size());
        }
    }
}

void CompressorProcessor::linkChannels (juce::AudioBuffer<float>& signal) const noexcept
{
    const auto link = param (stereoLink).getParamValueProp();

    if (link <= 0.0f || useMidSideMode)
        return;

    const auto left = samplesOf (signal, 0), right = samplesOf (signal, 1);

    for (size_t i = 0; i < left.size(); ++i)
    {
        // Taken before either sample is written, as both results depend on it.
        const auto louder = std::max (std::abs (left[i]), std::abs (right[i]));
        left[i] = juce::jmap (link, left[i], louder);
        right[i] = juce::jmap (link, right[i], louder);
    }
}

float CompressorProcessor::measureChunk (Detector& detector, std::span<const float> chunk,
                                         Ballistics& ballistics) const noexcept
{
    detector.window.addSamples (chunk.data(), (int) chunk.size());
    const auto rms = detector.window.getCurrentRMS();
    const auto peak = detector.window.getCurrentPeak();

    // Silence has no crest factor, so the last release stays in force. A steady sine, with a peak
    // of 1.41 times its RMS, gets about 28 ms.
    if (ballistics.releasesAutomatically && rms > 0.0)
        ballistics.release = envelope::coefficientFor (envelope::automaticRelease (peak, rms), getWorkingSampleRate());

    return ballistics.followsPeaks ? peak : (float) rms;
}

void CompressorProcessor::recordHistory (float chunkLevel, float envelopeLevel, float gain) noexcept
{
    // Each follows its peaks at once, and falls back over about one point of the history.
    const auto share = 1.0f / (float) history.getPeriod();
    const auto output = chunkLevel * gain;
    shownLevel = chunkLevel > shownLevel ? envelopeLevel : juce::jmap (share, shownLevel, chunkLevel);
    shownOutput = output > shownOutput ? output : juce::jmap (share, shownOutput, output);
    // For the gain a peak is a dip, so the comparison is reversed.
    shownGain = gain < shownGain ? gain : juce::jmap (share, shownGain, gain);

    if (history.pushGain (shownGain, shownLevel, gain * envelopeLevel))
    {
        detectorLevelQueue->push (LevelHistory::toDecibels (shownLevel, 0.0f));
        detectorOutputQueue->push (LevelHistory::toDecibels (shownOutput, 0.0f));
    }
}

} // namespace spinroll
