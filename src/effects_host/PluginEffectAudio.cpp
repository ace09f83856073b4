/*
 * Takes each block through the plug-in on a copy and blends the result back into the caller's
 * buffer. The audio thread holds effectLock for the whole block, so other threads take it just to
 * raise the pause count, swap buffers or exchange the instance, and do slow work such as preparing
 * a plug-in with the lock free. Whenever the plug-in is missing or paused, the block goes on dry
 * and the wet gain starts again from zero.
 */
#include "core/DryBlend.h"
#include "core/InternalPlugin.h"
#include "effects_host/PluginEffect.h"
#include "support/MidiCopy.h"

namespace spinroll
{
namespace
{
constexpr double lowestInternalSampleRate = 44100.0;

int getNumChannelsOf (const juce::AudioProcessor& plugin) noexcept
{
    // One buffer serves for input and output, so it needs the larger count: 4 in and 2 out give 4.
    // With neither, it still has one channel.
    return std::max ({ 1, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels() });
}
} // namespace

PluginEffect::ScopedPause::ScopedPause (PluginEffect& effectToPause) : effect (effectToPause)
{
    // Once the lock is gained no block is running, and the next one sees the raised count, which
    // it checks under the same lock.
    const juce::ScopedLock untilBlockHasEnded (effect.effectLock);
    ++effect.numPauses;
}

PluginEffect::PlaySettings PluginEffect::getPlaySettings() const
{
    const juce::ScopedLock scope (infoLock);
    // A sample rate of 0 means that prepareToPlay() has not been called yet. The block size is at
    // least 1, as the loop in runInstance() advances by it.
    return playSettings.sampleRate > 0.0
               ? playSettings
               : PlaySettings { sharedData->getSampleRate(), std::max (1, sharedData->getBlockSize()) };
}

void PluginEffect::prepareToPlay (double sampleRate, int blockSize)
{
    const PlaySettings settings { sampleRate, std::max (1, blockSize) };

    {
        // Stored before the instance is looked up. hold() reads the settings again after its
        // exchange, so either this call finds the new plug-in or hold() finds the new settings.
        const juce::ScopedLock scope (infoLock);
        playSettings = settings;
    }

    if (const auto plugin = getSharedInstance())
    {
        const ScopedPause pause (*this);
        prepareInstance (*plugin, settings);
        sizeBuffersFor (*plugin, settings);
    }
}

void PluginEffect::prepareInstance (juce::AudioPluginInstance& plugin, PlaySettings settings)
{
    // At 22050 Hz an internal effect is prepared for 44100, while an external one is told 22050.
    if (dynamic_cast<InternalPlugin*> (&plugin) != nullptr)
        settings.sampleRate = std::max (settings.sampleRate, lowestInternalSampleRate);

    plugin.prepareToPlay (settings.sampleRate, settings.blockSize);
}

void PluginEffect::sizeBuffersFor (const juce::AudioPluginInstance& plugin, PlaySettings settings)
{
    // Sized as setSize() counts, which the block's setSize() then finds enough: the constructor counts a little less.
    juce::AudioBuffer<float> sized;
    sized.setSize (getNumChannelsOf (plugin), InternalPlugin::blockHeadroom * settings.blockSize);

    const juce::ScopedLock scope (effectLock);
    // Memory is allocated before the lock and the old block freed after it, so the audio thread
    // waits for neither.
    std::swap (workBuffer, sized);
    instanceBlockSize = settings.blockSize;
    midiOfPart.ensureSize (reservedMidiBytes);
    refreshIfNeeded();
}

void PluginEffect::setPlayHead (juce::AudioPlayHead* playHead)
{
    const juce::ScopedLock scope (effectLock);
    playHeadOfChain = playHead;

    if (instance != nullptr)
        instance->setPlayHead (playHead != nullptr ? playHead : &sharedData->getTransport());
}

void PluginEffect::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // restsEmpty belongs to the audio thread and loaded is atomic, so an idle slot costs no lock.
    // The first block after loaded is set goes on.
    if (buffer.getNumSamples() == 0 || buffer.getNumChannels() == 0 || (restsEmpty && ! loaded.load()))
        return;

    const juce::ScopedLock scope (effectLock);

    // Also done during a pause, so that a knob moved meanwhile is not missed.
    if (instance != nullptr)
        learnFrom (midi);

    if (instance != nullptr && numPauses == 0)
    {
        copyToWorkBuffer (buffer);
        calculateCurrentVolume();
        runInstance (midi);
        mixInto (buffer);
        processAudio (workBuffer);
    }
    else
    {
        // A swap or a state that is being given never holds the audio up: the block goes on dry, and the wet signal
        // comes back with a ramp that the step fader smooths.
        cutWetSignal();
    }

    stepFader.process (buffer);
    restsEmpty = instance == nullptr && stepFader.isIdle() && wetRamp.getGain() == 0.0f;
}

void PluginEffect::learnFrom (juce::MidiBuffer& midi)
{
    if (midi.isEmpty())
        return;

    for (auto* control : { &mix, &enabled })
        control->processMidi (midi, midi, {}, control->getValue());

    processParamMidi (midi);
}

void PluginEffect::cutWetSignal() noexcept
{
    wetRamp.jumpTo (0.0f);
    stepFader.start();
}

void PluginEffect::copyToWorkBuffer (const juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    // The last argument keeps the memory when it is large enough, which avoids allocating on the
    // audio thread.
    workBuffer.setSize (getNumChannelsOf (*instance), numSamples, false, false, true);

    // Every channel of the block that the plug-in has room for goes in, a side chain's included.
    const auto numCopied = std::min (buffer.getNumChannels(), workBuffer.getNumChannels());

    for (int channel = 0; channel < workBuffer.getNumChannels(); ++channel)
    {
        // With a stereo block and a plug-in of 4 channels, 0 and 1 are copied and 2 and 3 cleared,
        // as they still hold the previous block.
        if (channel < numCopied)
            workBuffer.copyFrom (channel, 0, buffer.getReadPointer (channel), numSamples);
        else
            workBuffer.clear (channel, 0, numSamples);
    }
}

void PluginEffect::runInstance (juce::MidiBuffer& midi)
{
    const auto numSamples = workBuffer.getNumSamples();
    midiWentToOtherMaker = internalInstance == nullptr;

    if (internalInstance != nullptr || numSamples <= instanceBlockSize)
    {
        instance->processBlock (workBuffer, midi);
        return;
    }

    // Other makers' plug-ins may rely on the block size that they were promised.
    for (int start = 0; start < numSamples; start += instanceBlockSize)
    {
        // With 1000 samples and a promised size of 512, the parts are 512 and 488 long. Each part
        // points into workBuffer, so the plug-in's output needs no copying back.
        const auto length = std::min (instanceBlockSize, numSamples - start);
        juce::AudioBuffer<float> part (workBuffer.getArrayOfWritePointers(), workBuffer.getNumChannels(), start,
                                       length);

        // Times become relative to the part: in the one that starts at 512, an event at 600 moves
        // to 88.
        copyMidi (midi, midiOfPart, start, length, -start);
        instance->processBlock (part, midiOfPart);
    }
}

void PluginEffect::mixInto (juce::AudioBuffer<float>& buffer)
{
    // The plug-in has run even when it is not heard; the ramp just heads for 0, so switching off
    // fades out.
    const auto isHeard = enabled.isOn() && (internalInstance == nullptr || ! internalInstance->isLoading());
    const auto numSamples = buffer.getNumSamples();
    const auto wet = wetRamp.advance (isHeard ? mix.getParamValueProp() : 0.0f, numSamples);

    // With fewer wet channels than output channels, a mono plug-in is heard on both sides.
    const auto numChannels = std::min (StepFader::numChannels, buffer.getNumChannels());
    // The clamp needs numChannels to be at least 1, which the early return in processBlock()
    // ensures.
    const auto numWetChannels = std::clamp (instance->getMainBusNumOutputChannels(), 1, numChannels);
    juce::AudioBuffer<float> output (buffer.getArrayOfWritePointers(), numChannels, numSamples);
    const juce::AudioBuffer<float> processed (workBuffer.getArrayOfWritePointers(), numWetChannels, numSamples);

    // Has to see the input before the blend overwrites it in place.
    stepFader.noteInput (output);
    // The gains add up to 1: a wet ramp from 0 to 0.5 takes the dry signal from 1 to 0.5.
    blendWithDry (output, processed, 1.0f - wet.start, 1.0f - wet.end);
    stepFader.noteOutput (output);
}
} // namespace spinroll
