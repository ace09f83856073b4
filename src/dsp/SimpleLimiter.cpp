/*
 * Turns each sample's level into a gain and applies it to that same sample. holdPeak() updates the
 * held level first, then moveGain() steps a ramp towards the gain which that level asks for. The
 * level is measured before the gain, so reductions don't feed back into it. lastGain carries the
 * gain from one block to the next.
 */
#include "dsp/SimpleLimiter.h"

namespace spinroll
{

namespace
{
const juce::Identifier enabledKey { "useLimiter" };
const juce::Identifier thresholdKey { "limThreshold" };
const juce::Identifier attackKey { "limAtt" };
const juce::Identifier releaseKey { "limRel" };

constexpr float attackWhenAbsent = 250.0f;
constexpr float silentLevel = 1.0e-7f;
constexpr float decibelsPerDoubling = 6.0206f;

/** A stored time can be anything; this keeps its conversion defined. */
int toSampleCount (float samples) noexcept
{
    constexpr float longest = 1.0e9f;
    return samples > 0.0f ? static_cast<int> (std::min (samples, longest)) : 0;
}
} // namespace

void SimpleLimiter::setAttack (float samples) noexcept
{
    attack = samples;
    setHold (0.5f * samples);
}

void SimpleLimiter::setHold (float samples) noexcept
{
    hold = toSampleCount (samples);
}

float SimpleLimiter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! enabled || buffer.getNumSamples() == 0 || buffer.getNumChannels() == 0)
        return 0.0f;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    float gain = getLastGain();

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Rectified before summing, so that opposite channels don't cancel: 0.8 and -0.8 give 0.8,
        // not 0.
        holdPeak (right != nullptr ? 0.5f * (std::abs (left[i]) + std::abs (right[i])) : std::abs (left[i]));
        gain = moveGain (gain);
        left[i] *= gain;

        if (right != nullptr)
            right[i] *= gain;
    }

    lastGain.store (gain, std::memory_order_relaxed);
    return gain;
}

void SimpleLimiter::holdPeak (float level) noexcept
{
    const float levelDb = level > silentLevel ? 20.0f * std::log10 (level) : silenceDb;

    // A louder level takes over at once. Otherwise the counter runs, and with a hold of 50 the
    // fiftieth such sample replaces the held level, however quiet it is.
    if (levelDb > heldLevel || ++holdCounter >= hold)
    {
        heldLevel = levelDb;
        holdCounter = 0;
    }
}

float SimpleLimiter::moveGain (float currentGain) noexcept
{
    const float excess = heldLevel - threshold;
    // An excess of 12.0412 dB gives 2^-2, a gain of 0.25.
    const float target = excess > 0.0f ? std::exp2 (-excess / decibelsPerDoubling) : 1.0f;

    if (const bool mustFall = target < currentGain; mustFall != attacking)
    {
        attacking = mustFall;
        gainRamp.reset (toSampleCount (attacking ? attack : release));
        // reset() jumps to the ramp's old target, so the current gain must be put back after it.
        gainRamp.setCurrentAndTargetValue (currentGain);
    }

    gainRamp.setTargetValue (target);
    return gainRamp.getNextValue();
}

void SimpleLimiter::loadScene (const juce::ValueTree& tree)
{
    // Each missing property falls back to a constant, so none of these four settings survives from
    // before the load.
    enabled = static_cast<bool> (tree.getProperty (enabledKey, true));
    threshold = static_cast<float> (tree.getProperty (thresholdKey, defaultThreshold));
    attack = static_cast<float> (tree.getProperty (attackKey, attackWhenAbsent));
    release = static_cast<float> (tree.getProperty (releaseKey, defaultRelease));
    sendChangeMessage();
}

void SimpleLimiter::saveScene (juce::ValueTree tree) const
{
    // The tree is a reference to shared data, so the caller's own tree is changed.
    tree.setProperty (enabledKey, isEnabled(), nullptr);
    tree.setProperty (thresholdKey, getThreshold(), nullptr);
    tree.setProperty (attackKey, getAttack(), nullptr);
    tree.setProperty (releaseKey, getRelease(), nullptr);
}

} // namespace spinroll
