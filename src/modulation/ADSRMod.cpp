/*
 * Computes an envelope level from a phase and the milliseconds spent in it. Two paths share that
 * calculation: processAutomation() fills a ModState for a processor and lets the input level start
 * and release it, while the direct functions run the member voice under voiceLock. Both first take
 * a Shape, a snapshot of the settings, so that one block is computed with unchanging times and
 * slopes. The level last reached is kept in lastValue, from which a release, or an attack not told
 * to begin at zero, continues.
 */
#include "modulation/ADSRMod.h"

#include "modulation/EnvelopeParams.h"
#include "modulation/ModMath.h"

namespace spinroll
{
namespace
{
using Phase = ADSRMod::EnvPhase;

const juce::Identifier triggerLevelKey { "triggerLevel" };

constexpr float nearlySilent = 0.001f;
constexpr float nearlyFull = 0.999f;
constexpr int searchSteps = 100;

// The lower limit also keeps getLevel() from dividing by zero.
float limitTime (float milliseconds) noexcept
{
    return std::clamp (milliseconds, 0.1f, 10000.0f);
}

Phase phaseOf (const AutoMod::ModState& state) noexcept
{
    return static_cast<Phase> (state.phase);
}

// Keeps playing in step with the phase. The time counts from the start of the phase, so a caller
// that is already some way into it passes that offset.
void enter (AutoMod::ModState& state, Phase phase, double time = 0.0) noexcept
{
    state.phase = static_cast<int> (phase);
    state.playing = phase != Phase::idle;
    state.time = time;
}
} // namespace

struct ADSRMod::Shape
{
    float attackMs, decayMs, sustainLevel, releaseMs;
    float attackSlope, decaySlope, releaseSlope;
    bool hasDecay;

    // The release scales down from releaseStart, the level at which it began, so letting go during
    // the attack causes no jump up to the sustain level. The decay covers the distance from 1 to
    // the sustain: with a sustain of 0.4 and a bend result of 0.5 it gives 0.4 + 0.6 * 0.5 = 0.7.
    float getLevel (Phase phase, double time, float releaseStart) const noexcept
    {
        const auto through = [time] (float length)
        { return std::clamp (static_cast<float> (time) / length, 0.0f, 1.0f); };

        switch (phase)
        {
            case Phase::attack: return bend (1.0f - attackSlope, through (attackMs));
            case Phase::decay:
                return sustainLevel + (1.0f - sustainLevel) * (1.0f - bend (decaySlope, through (decayMs)));
            case Phase::sustain: return sustainLevel;
            case Phase::release: return releaseStart * (1.0f - bend (releaseSlope, through (releaseMs)));
            case Phase::idle: break;
        }

        return 0.0f;
    }

    float getLevel (const ModState& state) const noexcept
    {
        return getLevel (phaseOf (state), state.time, state.startLevel);
    }

    /** Moves on to the next phase when the present one is over, and says whether it did. */
    bool leaveFinishedPhase (ModState& state) const noexcept
    {
        const auto phase = phaseOf (state);

        // The time beyond the end is carried over, so phase lengths do not depend on the step
        // size: at 12 ms into a 10 ms attack, the decay starts at 2 ms. Sustain and idle have no
        // end of their own.
        if (phase == Phase::attack && state.time >= attackMs)
            enter (state, hasDecay ? Phase::decay : Phase::sustain, state.time - attackMs);
        else if (phase == Phase::decay && state.time >= decayMs)
            enter (state, Phase::sustain, state.time - decayMs);
        else if (phase == Phase::release && state.time >= releaseMs)
            enter (state, Phase::idle);

        return phaseOf (state) != phase;
    }

    /** The first time into the attack or the release at which it has passed the level. */
    double findTime (Phase phase, float level) const noexcept
    {
        // Inverts the curve by trying 100 evenly spaced times, 2 ms apart for a length of 200 ms,
        // so the result is only as fine as that step. For a release, the level is both the start
        // of the curve and the value to fall below.
        const auto isRising = phase == Phase::attack;
        const auto length = isRising ? attackMs : releaseMs;

        // A silent release is placed at its end, so the next advance makes it idle.
        if (level <= nearlySilent)
            return isRising ? 0.0 : length;

        if (isRising && level >= nearlyFull)
            return length;

        for (int step = 0; step < searchSteps; ++step)
        {
            const auto time = static_cast<double> (length) * step / searchSteps;

            if (const auto reached = getLevel (phase, time, level); isRising ? reached > level : reached < level)
                return time;
        }

        return length;
    }
};

// The parameter wins only when it differs from what it last gave. With the parameter at 200 and 50
// set by hand, the result stays 50 until the parameter gives something other than 200.
float ADSRMod::Setting::follow (float fromParameter) noexcept
{
    if (lastFromParameter != fromParameter)
        value = lastFromParameter = fromParameter;

    return value;
}

ADSRMod::ADSRMod()
    : AutoMod (MOD_TYPE::adsr),
      attack (envelopeParams::attack()),
      decay (envelopeParams::time ("Decay", 0.1f, 5000.0f, 0.1f)),
      sustain (ParamSpec { "Sustain", 0.0f, 100.0f, 50.0f, 50.0f, "%" }),
      release (envelopeParams::release()),
      attackSlope (envelopeParams::attackSlope),
      decaySlope (envelopeParams::decaySlope),
      releaseSlope (envelopeParams::releaseSlope)
{
    // Lets the settings take in the initial parameter values now. Otherwise the first block would
    // see them as a change and overwrite anything set by hand before it.
    getShape();
    paramListener.listenTo ({ &attack, &decay, &sustain, &release, &attackSlope, &decaySlope, &releaseSlope });
}

void ADSRMod::setDecayEnabled (bool shouldDecay)
{
    if (decayEnabled.exchange (shouldDecay) != shouldDecay)
        sendChangeMessage();
}

void ADSRMod::setAttack (float milliseconds) noexcept
{
    attackMs.set (limitTime (milliseconds));
}

void ADSRMod::setDecay (float milliseconds) noexcept
{
    decayMs.set (limitTime (milliseconds));
}

void ADSRMod::setSustain (float level) noexcept
{
    sustainLevel.set (std::clamp (level, 0.0f, 1.0f));
}

void ADSRMod::setRelease (float milliseconds) noexcept
{
    releaseMs.set (limitTime (milliseconds));
}

void ADSRMod::setSampleRate (int newSampleRate) noexcept
{
    if (newSampleRate >= 1)
        sampleRate = newSampleRate;
}

// A time in measures is converted at the present tempo, so a tempo change counts as a parameter
// change and replaces a value set by hand. With any other unit the last value stands.
float ADSRMod::followTime (Setting& setting, const MidiParam& param) noexcept
{
    if (param.hasUnits ("ms"))
        return setting.follow (limitTime (param.getParamValue()));

    if (param.hasUnits ("meas"))
        return setting.follow (
            limitTime (param.getParamValue() * static_cast<float> (getSecondsPerMeasure() * 1000.0)));

    return setting.get();
}

// Brings either unit to a linear level: 50 % gives 0.5 and -6 dB about 0.5. Decibels above 0 are
// held at 1.
float ADSRMod::followSustain() noexcept
{
    auto level = sustain.getParamValue();

    if (sustain.hasUnits ("%"))
        level /= 100.0f;
    else if (sustain.hasUnits ("dB"))
        level = juce::Decibels::decibelsToGain (level);

    return sustainLevel.follow (std::clamp (level, 0.0f, 1.0f));
}

ADSRMod::Shape ADSRMod::getShape() noexcept
{
    return { followTime (attackMs, attack),
             followTime (decayMs, decay),
             followSustain(),
             followTime (releaseMs, release),
             attackSlope.getValue(),
             decaySlope.getValue(),
             releaseSlope.getValue(),
             decayEnabled };
}

// Compares once per block. A level equal to the trigger changes nothing, and a new trigger during
// the release starts the attack from zero. It must run before updateQueue(), because the release
// begins at the lastValue of the previous block.
void ADSRMod::followInputLevel (ModState& state) const noexcept
{
    const auto isHeld = state.playing && phaseOf (state) != Phase::idle && phaseOf (state) != Phase::release;

    if (! isHeld && state.inputLevel > triggerLevel)
    {
        state.lastValue = 0.0f;
        enter (state, Phase::attack);
    }
    else if (isHeld && state.inputLevel < triggerLevel)
    {
        state.startLevel = state.lastValue;
        enter (state, Phase::release);
    }
}

void ADSRMod::processAutomation (const ModState::Ptr& state)
{
    if (! isActive())
        return;

    followInputLevel (*state);

    // Needed even when nothing plays, since it sets how many values the record reports for this
    // block.
    const auto values = state->beginBlock();

    if (const auto rate = getSharedSampleRate(); state->playing && rate > 0.0)
    {
        lastInputLevel = state->inputLevel;

        const auto shape = getShape();

        for (auto& value : values)
        {
            // One check per sample is enough here: a sample lasts about 0.02 ms at 44.1 kHz, and
            // no phase is shorter than 0.1 ms.
            state->time += 1000.0 / rate;
            shape.leaveFinishedPhase (*state);
            value = shape.getLevel (*state);
        }
    }
    else
    {
        std::ranges::fill (values, 0.0f);
    }

    updateQueue (*state);
}

void ADSRMod::startPlaying (bool fromZero) noexcept
{
    const auto shape = getShape();
    const juce::SpinLock::ScopedLockType scope (voiceLock);

    if (fromZero)
        voice.lastValue = 0.0f;

    // Enters the attack at the point where its curve passes the present level, so a restart does
    // not drop to zero. After fromZero that level is 0 and the whole attack runs.
    enter (voice, Phase::attack, shape.findTime (Phase::attack, voice.lastValue));
    publishDisplayState (voice);
}

void ADSRMod::stopPlaying (bool withRelease) noexcept
{
    const auto shape = getShape();
    const juce::SpinLock::ScopedLockType scope (voiceLock);

    if (! withRelease)
    {
        voice.lastValue = 0.0f;
        enter (voice, Phase::idle);
    }
    else if (voice.playing && phaseOf (voice) != Phase::release)
    {
        voice.startLevel = voice.lastValue;
        enter (voice, Phase::release, shape.findTime (Phase::release, voice.lastValue));
    }

    publishDisplayState (voice);
}

void ADSRMod::reset()
{
    stopPlaying (false);
    changeMessage.trigger();
}

float ADSRMod::advanceVoice (const Shape& shape, double milliseconds) noexcept
{
    if (voice.playing)
    {
        voice.time += milliseconds;

        // A large step can cross several phases. With a 10 ms attack and a 20 ms decay, 35 ms from
        // the start leads to the decay at 25 ms and then to the sustain at 5 ms.
        while (shape.leaveFinishedPhase (voice))
            continue;

        voice.lastValue = shape.getLevel (voice);
    }

    return voice.lastValue;
}

float ADSRMod::getValueAfter (int numSamples) noexcept
{
    const auto shape = getShape();
    const juce::SpinLock::ScopedLockType scope (voiceLock);

    // 441 samples at 44100 Hz are 10 ms.
    const auto level = advanceVoice (shape, numSamples * 1000.0 / sampleRate);
    publishDisplayState (voice);
    return level;
}

void ADSRMod::getNextValues (std::span<float> levels) noexcept
{
    // The settings and the lock are taken once for the whole span, and editors are shown just the
    // state after its last sample.
    const auto shape = getShape();
    const auto step = 1000.0 / sampleRate;
    const juce::SpinLock::ScopedLockType scope (voiceLock);

    for (auto& level : levels)
        level = advanceVoice (shape, step);

    publishDisplayState (voice);
}

void ADSRMod::applyToBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! isPlaying())
    {
        buffer.clear();
        return;
    }

    // Works in parts so that the levels fit on the stack and nothing is allocated: 600 samples
    // become 256, 256 and 88. The levels are fetched outside the channel loop, so the envelope
    // advances once and both channels get the same gain. If it ends midway, the remaining levels
    // are 0.
    constexpr int partLength = 256;
    std::array<float, partLength> levels;

    for (int start = 0; start < buffer.getNumSamples(); start += partLength)
    {
        const auto length = std::min (partLength, buffer.getNumSamples() - start);
        getNextValues ({ levels.data(), static_cast<size_t> (length) });

        for (int channel = 0; channel < std::min (2, buffer.getNumChannels()); ++channel)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel, start), levels.data(), length);
    }
}

float ADSRMod::getEnvelopeAtTime (EnvPhase phase, float milliseconds) noexcept
{
    const auto shape = getShape();
    const juce::SpinLock::ScopedLockType scope (voiceLock);
    // For the release this uses the level at which the voice last began one, which is 0 before the
    // first; hence the lock.
    return shape.getLevel (phase, milliseconds, voice.startLevel);
}

// Loading and saving share this list, so a parameter missing here is neither stored nor restored.
std::array<MidiParam*, 9> ADSRMod::getSavedParams() noexcept
{
    return { &attack,     &decay,        &sustain,         &release,       &attackSlope,
             &decaySlope, &releaseSlope, &getRangeParam(), &getSyncParam() };
}

void ADSRMod::loadScene (juce::ValueTree scene)
{
    loadParams (getSavedParams(), scene);

    // A scene may hold the sustain in decibels.
    sustain.setUnits ("%");
    sustain.setMaxRange (0.0f, 100.0f);
    sustain.setRange (0.0f, 100.0f);

    triggerLevel = toFiniteFloat (scene[triggerLevelKey], triggerLevel);
}

void ADSRMod::saveScene (juce::ValueTree scene)
{
    saveParams (getSavedParams(), scene);
    scene.setProperty (triggerLevelKey, getTriggerLevel(), nullptr);
}
} // namespace spinroll
