/*
 * Keeps an LFO's settings in atomics and answers reads from the last finished set of wave tables.
 * A setter that affects the shape stores its value and requests a render; the renderer's thread
 * picks the settings up, builds new tables and hands them to refreshWave(), which swaps them in
 * and tells the listeners. Until then getValueAt() goes on with the old set. The ramped values
 * stand apart from this: rampLock guards them, and setCurrentFreq() reads an atomic copy of the
 * frequency scale instead of waiting for it.
 */
#include "dsp/WaveGenerator.h"

#include "dsp/Interpolation.h"

namespace spinroll
{

namespace
{
const juce::Identifier waveTypeKey { "waveType" };
const juce::Identifier volumeKey { "volume" };
const juce::Identifier panKey { "pan" };
const juce::Identifier skewKey { "skew" };
const juce::Identifier overtoneDepthKey { "blepOvertoneDepth" };
const juce::Identifier phaseTargetKey { "phaseAngleTarget" };
const juce::Identifier stereoKey { "stereo" };
const juce::Identifier hardSyncKey { "hardSync" };
const juce::Identifier toneOffsetKey { "toneOffset" };

constexpr double phaseRampSeconds = 0.05;
constexpr double levelRampSeconds = 0.1;
constexpr float overtoneDepthWhenAbsent = 64.0f;
constexpr float semitonesPerOctave = 12.0f;

/** Ten octaves up, a cycle is down to four table samples. */
constexpr float largestToneOffset = 120.0f;

WaveType toKnownType (int number) noexcept
{
    return juce::isPositiveAndBelow (number, numWaveTypes) ? static_cast<WaveType> (number) : WaveType::sine;
}

// Twelve semitones double the ratio: 12 gives 2, -12 gives 0.5, and anything from 120 up gives
// 1024.
float toToneRatio (float semitones) noexcept
{
    return std::exp2 (std::clamp (semitones, -largestToneOffset, largestToneOffset) / semitonesPerOctave);
}

// A missing property yields the fallback, and so does a stored infinity or NaN, which would
// otherwise reach the tables and the ramps.
float readNumber (const juce::ValueTree& tree, const juce::Identifier& key, float fallback)
{
    const float value = tree.getProperty (key, fallback);
    return std::isfinite (value) ? value : fallback;
}
} // namespace

WaveGenerator::WaveGenerator() = default;
WaveGenerator::~WaveGenerator() = default;

void WaveGenerator::prepareToPlay (float newSampleRate) noexcept
{
    const juce::ScopedLock guard (rampLock);
    phaseOffset.reset (static_cast<int> (phaseRampSeconds * newSampleRate));

    for (auto* ramp : { &freqScale, &levelA, &levelB })
        ramp->reset (static_cast<int> (levelRampSeconds * newSampleRate));

    // reset() has just moved the ramp to its target, so the copy has to be taken after it.
    currentFreqScale = freqScale.getCurrentValue();

    sampleRate = newSampleRate;
    prepared = true;
}

float WaveGenerator::getValueAt (float phase, float bandLimit) const noexcept
{
    const auto rendered = tables.read();

    if (! rendered)
        return 0.0f;

    // The type comes from the tables and not from waveType, which may already name a shape whose
    // render is still to come.
    const auto& levels = rendered->levels[static_cast<size_t> (rendered->liveType)];
    // Half a cycle, pi, lands on sample 2048 of a 4096-sample table.
    const double position = phase / juce::MathConstants<double>::twoPi * static_cast<double> (levels.front().size());

    return readBandLimited (static_cast<int> (levels.size()), bandLimit,
                            [&] (int level) { return readCycle (levels[static_cast<size_t> (level)], position); });
}

std::vector<float> WaveGenerator::getTable (WaveType type) const
{
    const auto rendered = tables.read();
    return rendered ? rendered->levels[static_cast<size_t> (toKnownType (static_cast<int> (type)))].front()
                    : MipMapNode();
}

void WaveGenerator::refreshWave (std::unique_ptr<Tables> rendered)
{
    // The swap comes first, so that a listener who reacts to the message finds the new tables.
    tables.replace (std::move (rendered));
    sendChangeMessage();
}

void WaveGenerator::setWaveType (WaveType newType)
{
    newType = toKnownType (static_cast<int> (newType));

    if (waveType.exchange (newType) != newType)
        triggerRefresh();
}

void WaveGenerator::setSkew (float newSkew)
{
    if (skew.exchange (newSkew) != newSkew)
        triggerRefresh();
}

void WaveGenerator::setToneOffset (float semitones)
{
    if (const float ratio = toToneRatio (semitones); toneRatio.exchange (ratio) != ratio)
        triggerRefresh();
}

float WaveGenerator::getToneOffset() const noexcept
{
    // Worked back from the clamped ratio, so an offset set to 200 semitones reads as 120.
    return semitonesPerOctave * std::log2 (getToneRatio());
}

void WaveGenerator::setBlepOvertoneDepth (float newDepth)
{
    blepOvertoneDepth = newDepth;
    triggerRefresh();
}

void WaveGenerator::setCurrentFreq (float anglePerSample) noexcept
{
    angleDelta = toneRatio * anglePerSample;
    scaledAngleDelta = angleDelta * currentFreqScale;
}

void WaveGenerator::setPhase (float radians) noexcept
{
    const juce::ScopedLock guard (rampLock);
    phaseOffset.setTargetValue (radians);
}

float WaveGenerator::getPhaseTarget() const noexcept
{
    const juce::ScopedLock guard (rampLock);
    return phaseOffset.getTargetValue();
}

bool WaveGenerator::isMute() const noexcept
{
    const juce::ScopedLock guard (rampLock);
    // Current values count here, not targets: a level that is still ramping down to zero is not
    // yet mute.
    return volume == 0.0f && levelA.getCurrentValue() == 0.0f && levelB.getCurrentValue() == 0.0f;
}

void WaveGenerator::clear() noexcept
{
    const juce::ScopedLock guard (rampLock);
    displayPhase = phaseOffset.getTargetValue();
    phaseOffset.setCurrentAndTargetValue (phaseOffset.getTargetValue());
    levelA.setCurrentAndTargetValue (0.0f);
    levelB.setCurrentAndTargetValue (0.0f);
}

void WaveGenerator::loadScene (const juce::ValueTree& tree)
{
    // The atomics are written directly and not through the setters, so that the whole scene costs
    // one request, made last. A missing wave type reads as 0, a sine. Volume, pan, skew and phase
    // keep their present values when absent, while the overtone depth falls back to 64 and the
    // tone offset to 0.
    waveType = toKnownType (tree[waveTypeKey]);
    volume = readNumber (tree, volumeKey, volume);
    pan = readNumber (tree, panKey, pan);
    skew = readNumber (tree, skewKey, skew);
    blepOvertoneDepth = readNumber (tree, overtoneDepthKey, overtoneDepthWhenAbsent);
    setPhase (readNumber (tree, phaseTargetKey, getPhaseTarget()));
    stereo = static_cast<bool> (tree[stereoKey]);
    hardSync = true;
    toneRatio = toToneRatio (readNumber (tree, toneOffsetKey, 0.0f));
    triggerRefresh();
}

// A ValueTree is a handle to shared data, so what is set on this by-value argument appears in the
// caller's tree.
void WaveGenerator::saveScene (juce::ValueTree tree) const
{
    tree.setProperty (waveTypeKey, static_cast<int> (getWaveType()), nullptr);
    tree.setProperty (volumeKey, getVolume(), nullptr);
    tree.setProperty (panKey, getPan(), nullptr);
    tree.setProperty (skewKey, getSkew(), nullptr);
    tree.setProperty (overtoneDepthKey, getBlepOvertoneDepth(), nullptr);
    tree.setProperty (phaseTargetKey, getPhaseTarget(), nullptr);
    tree.setProperty (stereoKey, isStereo(), nullptr);
    tree.setProperty (hardSyncKey, isHardSync(), nullptr);
    tree.setProperty (toneOffsetKey, getToneOffset(), nullptr);
}

} // namespace spinroll
