#include "core/DryBlend.h"
#include "core/InternalPlugin.h"
#include "core/ModulatorList.h"
#include "core/PlugLoadSave.h"
#include "effects_host/EffectsHost.h"
#include "support/AudioThreadScope.h"
#include "support/BlockCopy.h"
#include "support/JuceCompat.h"
#include "support/MidiCopy.h"
#include "support/PluginMessageThread.h"
#include "support/ProcessorFeatures.h"

#include <bit>

namespace spinroll
{
namespace
{
constexpr double lowestSampleRate = 44100.0;
constexpr double loadFadeSeconds = 0.05;
constexpr double mixRampSeconds = 0.005;
constexpr float fadedOutDb = -100.0f;
constexpr float largestSaneSample = 100.0f;
constexpr int shortestMeasuredBlock = 65;
constexpr int secondsUntilLoadIsUnmeasured = 2;

#if SPINROLL_X86_BUILDS
#define SPINROLL_WIDE_BUILD 1
#define SPINROLL_WIDE_TARGET __attribute__ ((target ("avx2")))

// The checks and the clip below have a second build, eight samples at a step, for processors with AVX2: they are
// integer and bit work, with the same arithmetic in each, so both builds agree bit for bit.
#else
#define SPINROLL_WIDE_BUILD 0
#endif

/** False for what is not a number, too. */
[[gnu::always_inline]] inline bool staysWithinInEitherBuild (const float* samples, int numSamples, float limit) noexcept
{
    // Without their signs, the bit patterns of floats sort as their sizes do, and integers compare in vector code.
    const auto limitBits = std::bit_cast<int> (limit);
    int numOutside = 0;

    for (int i = 0; i < numSamples; ++i)
        numOutside += (std::bit_cast<int> (samples[i]) & INT_MAX) > limitBits;

    return numOutside == 0;
}

/** Leaves samples up to 1 alone, and bends the rest towards 1.25; what is not a number becomes 0.

    It is worked out on the bit patterns, and picks its result with masks rather than branches, so that a block clips in
    vector code: a floating-point comparison may trap, which keeps the compiler from vectorising one.
*/
[[gnu::always_inline]] inline float softClip (float sample) noexcept
{
    const auto bits = std::bit_cast<int> (sample);
    const auto sizeBits = bits & INT_MAX;
    const auto level = std::bit_cast<float> (std::min (sizeBits, std::bit_cast<int> (1.5f)));
    const auto bentBits = std::bit_cast<int> (level - juce::square (level - 1.0f)) | (bits & INT_MIN);
    const auto isNumber = -static_cast<int> (sizeBits <= std::bit_cast<int> (std::numeric_limits<float>::infinity()));
    const auto isBent = isNumber & -static_cast<int> (sizeBits > std::bit_cast<int> (1.0f));
    return std::bit_cast<float> ((bentBits & isBent) | (bits & isNumber & ~isBent));
}

[[gnu::always_inline]] inline void softClipInEitherBuild (float* samples, int numSamples) noexcept
{
    for (auto& sample : std::span (samples, (size_t) numSamples))
        sample = softClip (sample);
}

#if SPINROLL_WIDE_BUILD
SPINROLL_WIDE_TARGET bool staysWithinWide (const float* samples, int numSamples, float limit) noexcept
{
    return staysWithinInEitherBuild (samples, numSamples, limit);
}

SPINROLL_WIDE_TARGET void softClipWide (float* samples, int numSamples) noexcept
{
    softClipInEitherBuild (samples, numSamples);
}
#endif

bool staysWithin (const float* samples, int numSamples, float limit) noexcept
{
#if SPINROLL_WIDE_BUILD
    if (processor::hasAvx2)
        return staysWithinWide (samples, numSamples, limit);
#endif

    return staysWithinInEitherBuild (samples, numSamples, limit);
}

void softClip (float* samples, int numSamples) noexcept
{
#if SPINROLL_WIDE_BUILD
    if (processor::hasAvx2)
        return softClipWide (samples, numSamples);
#endif

    softClipInEitherBuild (samples, numSamples);
}

void silenceWildChannels (juce::AudioBuffer<float>& buffer) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels() && ! buffer.hasBeenCleared(); ++channel)
        if (! staysWithin (buffer.getReadPointer (channel), buffer.getNumSamples(), largestSaneSample))
            buffer.clear (channel, 0, buffer.getNumSamples());
}

/** The channels that spreadOutputs() spreads. */
constexpr int numOutputSources = 2;

/** Only the channels that become the output: the others are left as they are, since nobody hears them. */
void softClip (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    for (int channel = 0; channel < juce::jmin (numOutputSources, buffer.getNumChannels()); ++channel)
        if (! staysWithin (buffer.getReadPointer (channel), numSamples, 1.0f))
            softClip (buffer.getWritePointer (channel), numSamples);
}

using KeysHeld = std::array<std::bitset<MidiBlockDigest::Summary::numKeys>, MidiBlockDigest::Summary::numChannels>;

/** What the keyboard holds, for a block after it was changed by something other than the block's MIDI. */
void readKeys (const juce::MidiKeyboardState& keyboard, KeysHeld& keysHeld) noexcept
{
    constexpr int allChannels = 0xffff;
    keysHeld = {};

    for (int key = 0; key < MidiBlockDigest::Summary::numKeys; ++key)
        if (keyboard.isNoteOnForChannels (allChannels, key))
            for (int channel = 0; channel < MidiBlockDigest::Summary::numChannels; ++channel)
                keysHeld[(size_t) channel].set ((size_t) key, keyboard.isNoteOn (channel + 1, key));
}

/** Leaves the keyboard holding what it would after each of the block's events in turn, telling it of each key that
    the block changes once, by the key's last event: its listeners look at the keys, and a flood brings thousands of
    events to every processor's keyboard, most of which leave their keys as they were. */
void applyKeys (juce::MidiKeyboardState& keyboard, KeysHeld& keysHeld, const MidiBlockDigest::Summary& block)
{
    for (size_t channel = 0; channel < keysHeld.size(); ++channel)
    {
        const auto changed = block.touched[channel] & (keysHeld[channel] ^ block.held[channel]);

        if (changed.none())
            continue;

        for (int key = 0; key < MidiBlockDigest::Summary::numKeys; ++key)
            if (changed[(size_t) key])
                keyboard.processNextMidiEvent (
                    block.held[channel][(size_t) key]
                        ? juce::MidiMessage::noteOn ((int) channel + 1, key, block.velocity[channel][(size_t) key])
                        : juce::MidiMessage::noteOff ((int) channel + 1, key));

        keysHeld[channel] = (keysHeld[channel] & ~block.touched[channel]) | block.held[channel];
    }
}

/** What MidiKeyboardState::processNextMidiBuffer() does, without its heap copy of every System Exclusive message.
    Its lock is taken only when the keyboard may hold notes of its own to inject, after a change that the watch saw. */
void mergeKeyboard (juce::MidiKeyboardState& keyboard, KeysHeld& keysHeld, bool keyboardChanged, juce::MidiBuffer& midi,
                    juce::MidiBuffer& scratch, int numSamples)
{
    if (keyboardChanged)
        readKeys (keyboard, keysHeld);

    if (! midi.isEmpty())
    {
        MidiBlockDigest::Summary spare;
        applyKeys (keyboard, keysHeld, MidiBlockDigest::summarise (midi, spare));
    }

    if (! keyboardChanged)
        return;

    scratch.clear();
    keyboard.processNextMidiBuffer (scratch, 0, numSamples, true);
    midi.addEvents (scratch, 0, -1, 0);
}

/** The block is processed in place, and its channels beyond the two outputs are given copies of them. */
void spreadOutputs (juce::AudioBuffer<float>& block) noexcept
{
    static_assert (numOutputSources == 2, "the source below is picked for two");
    const auto numSources = juce::jmin (numOutputSources, block.getNumChannels());

    // A stereo block alternates its two outputs, picked without a division.
    for (int channel = numSources; channel < block.getNumChannels(); ++channel)
        block.copyFrom (channel, 0, block, channel & 1, 0, block.getNumSamples());
}
} // namespace

InternalPlugin::KeyboardWatch::KeyboardWatch (juce::MidiKeyboardState& state) : keyboard (state)
{
    compat::addKeyboardListener (keyboard, *this);
}

void InternalPlugin::prepareToPlay (double sampleRate, int blockSize)
{
    const PlugLoadSave::ScopedAccess noLoadIsRunning (*loadSave);
    const juce::ScopedLock noBlockIsRunning (getCallbackLock());

    sampleRate = juce::jmax (lowestSampleRate, sampleRate);
    blockSize = juce::jmax (1, blockSize);
    workingSampleRate = (float) sampleRate;
    setRateAndBufferSizeDetails (sampleRate, blockSize);

    dryBuffer.setSize (juce::jmax (2, getTotalNumInputChannels(), getTotalNumOutputChannels()),
                       blockHeadroom * blockSize);
    dryBuffer.clear();
    blockMidi.ensureSize (reservedMidiBytes);
    loadFade.reset (sampleRate, loadFadeSeconds);
    loadFade.setCurrentAndTargetValue (0.0f);
    mixRamp.reset (sampleRate, mixRampSeconds);

    if (isMaster)
    {
        if (juce::PluginHostType().isBitwigStudio())
            DawSupportsSyncAutomation = false;

        shared->setRateAndBlockSize (sampleRate, blockSize);
    }

    inNode.refreshIfNeeded();
    outNode.refreshIfNeeded();
    mods->prepare (blockHeadroom * blockSize);

    if (effectsHost != nullptr)
        effectsHost->prepareToPlay (sampleRate, blockSize);

    prepareToPlay_internal (sampleRate, blockSize);
    keyboardState.reset();
    keysHeld = {};

    if (isMaster && blockDigest == nullptr)
        blockDigest = std::make_unique<MidiBlockDigest>();

    if (blockDigest != nullptr)
        blockDigest->prepare();
    setHostListening (true);
}

void InternalPlugin::releaseResources()
{
    setHostListening (false);
}

void InternalPlugin::setHostListening (bool isListening)
{
    if (! isMaster)
        return;

    hostListening = isListening;

    for (auto* parameter : getParams())
        parameter->setHostListening (isListening);

    // Only a plug-in's wrapper turns the message loop on a thread of its own. Elsewhere the message thread may itself
    // be waiting for the thread that stops the audio (a sound server's, say).
    const auto isWrapped = wrapperType != wrapperType_Standalone && wrapperType != wrapperType_Undefined;

    if (! isListening && isWrapped)
        waitForPluginsOwnMessageThread();
    else if (isListening && announcementHeld.exchange (false))
        loadAnnouncement.trigger();
}

void InternalPlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A member's block runs inside its master's, whose flags hold already; setting them costs a wait on the pipeline.
    const auto isOutermost = ! AudioThreadScope::isActive();
    std::optional<juce::ScopedNoDenormals> noDenormals;

    if (isOutermost)
        noDenormals.emplace();

    const AudioThreadScope audioThread;
    const auto numSamples = buffer.getNumSamples();
    std::optional<MidiBlockDigest::Scope> sharedDigest;

    if (isOutermost && blockDigest != nullptr)
        sharedDigest.emplace (blockDigest.get());

    if (shared->noAudioProcessing)
    {
        midi.clear();
        buffer.clear();
        return;
    }

    if (getSampleRate() <= 0.0 || numSamples == 0 || buffer.getNumChannels() == 0)
        return;

    // A block whose load is not measured takes the time at which the outermost block began: a member's runs inside its
    // master's, which has read the clock already, and the outermost one has just read it.
    const auto measuresLoad = measuresCpuLoad (numSamples);
    const auto startTicks =
        measuresLoad && ! isOutermost ? juce::Time::getHighResolutionTicks() : AudioThreadScope::getStartTicks();
    loadSave->noteBlock (startTicks, numSamples / getSampleRate());
    const auto keyboardChanged = keyboardWatch.takeChange();

    if (! keyboardChanged && restsThrough (buffer, midi))
    {
        if (measuresLoad)
            measureCpuLoad (startTicks, numSamples);

        return;
    }

    mergeKeyboard (keyboardState, keysHeld, keyboardChanged, midi, blockMidi, numSamples);

    if (isMaster)
    {
        silenceWildChannels (buffer);
        beginMasterBlock (numSamples);
    }

    inNode.processAudio (buffer);
    const auto fadeOut = loadSave->isFadingOut();

    if ((blockHasDryCopy = needsDryCopy (fadeOut, midi)))
        copyBlock (dryBuffer, buffer);

    // processBlock_internal() works on a copy only where the block's MIDI is read again after it, by the effects or
    // in the output to the host. Elsewhere it is handed on as it came: our processors only ever add to it.
    const auto keepsMidiApart = isMaster || effectsHost != nullptr;

    if (keepsMidiApart)
        copyMidi (midi, blockMidi);

    applyLoadFade (buffer, fadeOut, processUnlessLoading (buffer, midi, keepsMidiApart ? blockMidi : midi));

    if (effectsHost != nullptr)
    {
        effectsHost->processMidi (midi, unusedMidi);
        effectsHost->applyEffects (buffer, midi);
    }

    outNode.processAudio (buffer);

    if (isMaster)
    {
        softClip (buffer);
        processMidiOut (midi, blockMidi, numSamples);

        for (auto* parameter : getParams())
            parameter->getParam()->commitVisualModulation (numSamples);
    }

    spreadOutputs (buffer);

    if (measuresLoad)
        measureCpuLoad (startTicks, numSamples);
}

void InternalPlugin::beginMasterBlock (int numSamples)
{
    for (auto* parameter : getParams())
        parameter->getParam()->clearModBuffer (numSamples);

    if (requestDefaultPreset && ! presetOrStateLoaded && ! isBusy())
        defaultPresetRequest.trigger();

    if (auto* host = getPlayHead(); host != nullptr)
    {
        if (wrapperType == wrapperType_Standalone || ! syncToHost)
            shared->getTransport().moveMarkers (numSamples, (float) getSampleRate());
        else
            shared->getTransport().updateFromDAW (host);
    }
}

bool InternalPlugin::processUnlessLoading (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                           juce::MidiBuffer& ownMidi)
{
    if (isLoading() || ! loadSave->tryBeginProcessing())
        return false;

    processMods (buffer, midi);
    processBlock_internal (buffer, ownMidi);

    // Without a dry copy the mix was all wet as the block began, and a change that came since is taken by the next
    // block, as it would be had it come a moment later.
    if ((isMaster || appliesOwnMix) && blockHasDryCopy)
        mixToBuffer (buffer);

    loadSave->endProcessing();
    return true;
}

/** A member with nothing to do hands the block to processBlockAtRest(). What it would have done otherwise leaves all
    as it stands: each check below is of something that the pipeline changes, or that changes the block. The strips'
    gain targets are worked out all the same, so that a change of volume meanwhile ramps as it would have.
*/
bool InternalPlugin::restsThrough (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
{
    if (! mayBeAtRest() || isMaster || appliesOwnMix || processesMods || ! midi.isEmpty()
        || midiInActivity.getLevel() != 0.0f)
        return false;

    if (loadFade.getCurrentValue() != 0.0f || loadFade.isSmoothing() || loadSave->isFadingOut())
        return false;

    const auto inputRests = inNode.isAtRest();

    if (! (outNode.isAtRest() && inputRests) || (effectsHost != nullptr && ! effectsHost->restsOnSilence()))
        return false;

    if (isLoading() || ! loadSave->tryBeginProcessing())
        return false;

    const auto rested = processBlockAtRest (buffer);
    loadSave->endProcessing();
    return rested;
}

/** The dry copy serves the mix, the processors that apply a mix of their own or whose owner mixes them, and the fade
    around a load. A master whose own work reads no dry copy goes without one while its mix stays all wet.
*/
bool InternalPlugin::needsDryCopy (bool fadeOut, const juce::MidiBuffer& midi) const noexcept
{
    if (appliesOwnMix || ownerMixes || fadeOut || loadFade.getCurrentValue() != 0.0f)
        return true;

    return isMaster && ! (ownWorkReadsNoDryCopy && mixStaysWet (midi));
}

/** Inside a block the mix and the switch move only by the block's MIDI or by a modulator, through a parameter that
    shares their value. */
bool InternalPlugin::mixStaysWet (const juce::MidiBuffer& midi) const noexcept
{
    return midi.isEmpty() && ! mixRamp.isSmoothing() && mixRamp.getCurrentValue() == 1.0f && enabled.isOn()
           && mix.getParamValue() / 100.0f == 1.0f && mix.getParam()->getNumModScalars() == 0
           && enabled.getParam()->getNumModScalars() == 0;
}

void InternalPlugin::applyLoadFade (juce::AudioBuffer<float>& buffer, bool fadeOut, bool wasProcessed)
{
    if (! wasProcessed)
        return loadFade.setCurrentAndTargetValue (fadedOutDb);

    loadFade.setTargetValue (fadeOut ? fadedOutDb : 0.0f);

    if (! fadeOut && ! loadFade.isSmoothing())
        return;

    const auto startLevel = loadFade.getCurrentValue();
    const auto endLevel = loadFade.skip (buffer.getNumSamples());
    blendWithDry (buffer, dryBuffer, juce::Decibels::decibelsToGain (startLevel, fadedOutDb),
                  juce::Decibels::decibelsToGain (endLevel, fadedOutDb));

    if (fadeOut && startLevel <= fadedOutDb)
        loadSave->noteFadedOut();
}

void InternalPlugin::mixToBuffer (juce::AudioBuffer<float>& buffer)
{
    // The mix goes on while a preset is saved beside the audio: going dry for a save would be heard as a dropout.
    if (isLoading())
        return;

    mixRamp.setTargetValue (enabled.isOn() ? mix.getParamValue() / 100.0f : 0.0f);
    const auto startGain = mixRamp.getCurrentValue();
    blendWithDry (buffer, dryBuffer, startGain, mixRamp.skip (buffer.getNumSamples()));
}

void InternalPlugin::processMidiOut (juce::MidiBuffer& out, const juce::MidiBuffer& source, int numSamples)
{
    copyMidi (source, out, 0, numSamples);
    midiOutActivity.update (out);
}

/** A block too short to be timed keeps the load that was measured last. */
bool InternalPlugin::measuresCpuLoad (int numSamples) noexcept
{
    const auto limit = secondsUntilLoadIsUnmeasured * (int) getSampleRate();

    if (cpuLoadWasRead.load (std::memory_order_relaxed))
    {
        cpuLoadWasRead.store (false, std::memory_order_relaxed);
        samplesSinceLoadWasRead = 0;
    }
    else if (samplesSinceLoadWasRead >= limit)
    {
        return false;
    }
    else if ((samplesSinceLoadWasRead += numSamples) >= limit)
    {
        // What it holds would be out of date by the time that it is read again.
        cpuLoad.store (std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);
        return false;
    }

    return numSamples >= shortestMeasuredBlock;
}

void InternalPlugin::measureCpuLoad (juce::int64 startTicks, int numSamples)
{
    const auto seconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
    cpuLoad.store ((float) (seconds * getSampleRate() / numSamples), std::memory_order_relaxed);
}

} // namespace spinroll
