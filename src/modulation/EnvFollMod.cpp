/*
 * Turns input samples into an envelope in three steps: the magnitude is placed in the decibel
 * window, peaks are held, and the held level is approached at the attack or release rate. The held
 * level, its counter and the envelope live in the caller's state, so they run on from block to
 * block.
 */
#include "modulation/EnvFollMod.h"

#include "modulation/EnvelopeParams.h"
#include "modulation/ModMath.h"

namespace spinroll
{
namespace
{
const juce::Identifier windowLowKey { "envRange_min" };
const juce::Identifier windowHighKey { "envRange_max" };

// The share of the remaining distance covered per sample, which reaches about 63% after the given
// time. For 10 ms at 48000 Hz it is 1 - exp(-1/480), about 0.0021. Very short times give 1, an
// immediate jump, and avoid dividing by zero.
double getSmoothingCoefficient (double milliseconds, double sampleRate) noexcept
{
    constexpr double instantMs = 0.01;
    return milliseconds > instantMs ? 1.0 - std::exp (-1000.0 / (milliseconds * sampleRate)) : 1.0;
}

float getPlaceInWindow (float magnitude, float low, float high) noexcept
{
    const auto decibels = juce::Decibels::gainToDecibels (magnitude);

    // Testing the low end first means that a window without width never gets to the division. In a
    // window from -60 to 0, a magnitude of 0.1 is -20 dB and gives 40 / 60, about 0.67.
    if (decibels <= low)
        return 0.0f;

    return decibels < high ? (decibels - low) / (high - low) : 1.0f;
}

void holdPeaks (AutoMod::ModState& state, float level, int holdSamples) noexcept
{
    // An equal level also restarts the hold. With two hold samples, the levels 1, 0.2, 0.2, 0.2
    // are held as 1, 1, 1, 0.2.
    if (level >= state.heldLevel)
    {
        state.heldLevel = level;
        state.holdCounter = holdSamples;
    }
    else if (state.holdCounter > 0)
    {
        --state.holdCounter;
    }
    else
    {
        state.heldLevel = level;
    }
}
} // namespace

EnvFollMod::EnvFollMod()
    : AutoMod (MOD_TYPE::envelopeFollower),
      attack (envelopeParams::attack()),
      release (envelopeParams::release()),
      attackSlope (envelopeParams::attackSlope),
      releaseSlope (envelopeParams::releaseSlope),
      hold (envelopeParams::time ("Hold", 0.1f, 100.0f, 0.05f))
{
    attack.setName ("A");
    release.setName ("R");
    attackSlope.setName ("slope");
    releaseSlope.setName ("slope");
    hold.setName ("hold");
}

void EnvFollMod::setWindow (float lowDecibels, float highDecibels) noexcept
{
    windowLow = std::min (lowDecibels, highDecibels);
    windowHigh = highDecibels;
}

void EnvFollMod::processAutomation (const ModState::Ptr& statePointer)
{
    const auto sampleRate = getSharedSampleRate();

    if (! isActive() || sampleRate <= 0.0)
        return;

    auto& state = *statePointer;
    const auto rise = getSmoothingCoefficient (attack.getParamValue(), sampleRate);
    const auto fall = getSmoothingCoefficient (release.getParamValue(), sampleRate);
    const auto holdSamples = static_cast<int> (hold.getParamValue() * sampleRate / 1000.0);
    // Read once, so that the whole block uses the same two ends even if the editor moves them.
    const float low = windowLow, high = windowHigh;
    // This stands in for samples beyond the end of the input, and is worked out once to spare a
    // logarithm per sample.
    const auto levelOfBlock = getPlaceInWindow (std::abs (state.inputLevel), low, high);

    const auto values = state.beginBlock();
    auto& envelope = state.carriedValue;

    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto hasSample = i < state.inputSamples.size();
        const auto magnitude = std::abs (hasSample ? state.inputSamples[i] : state.inputLevel);
        holdPeaks (state, hasSample ? getPlaceInWindow (magnitude, low, high) : levelOfBlock, holdSamples);

        envelope =
            std::clamp (envelope + (state.heldLevel > envelope ? rise : fall) * (state.heldLevel - envelope), 0.0, 1.0);
        values[i] = static_cast<float> (envelope);
        // The peak records the plain magnitude, before window, hold and smoothing.
        state.peak = std::max (state.peak, magnitude);
    }

    updateQueue (state);
}

std::array<MidiParam*, 7> EnvFollMod::getSavedParams() noexcept
{
    return { &attack, &release, &attackSlope, &releaseSlope, &hold, &getRangeParam(), &getSyncParam() };
}

void EnvFollMod::loadScene (juce::ValueTree scene)
{
    loadParams (getSavedParams(), scene);
    setWindow (toFiniteFloat (scene[windowLowKey], lowestDecibels),
               toFiniteFloat (scene[windowHighKey], highestDecibels));
}

void EnvFollMod::saveScene (juce::ValueTree scene)
{
    saveParams (getSavedParams(), scene);
    scene.setProperty (windowLowKey, getWindowLow(), nullptr);
    scene.setProperty (windowHighKey, getWindowHigh(), nullptr);
}
} // namespace spinroll
