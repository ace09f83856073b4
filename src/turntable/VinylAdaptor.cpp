/*
 * Feeds one channel pair of a deck's audio through a gain strip into a timecode decoder, and keeps
 * the decoder in step with its parameters and settings. On the audio thread, processBlock() copies
 * the pair, applies the strip and decodes in place. Other threads reach it by two routes: atomics
 * that the next block picks up, and setters that take decoderLock. Until prepareToPlay() has run,
 * blocks are ignored.
 */
#include "turntable/VinylAdaptor.h"

namespace spinroll
{
namespace
{
// The rows follow the order of the Param enum, which indexes them: counted from 0, row 3 is "RMS
// Size" and rmsSize is 3. Change both together.
const ParamSpec paramSpecs[] {
    { "Bend", 50.0f, 200.0f, 100.0f, 100.0f, "%", 100.0 }, { "Cutoff", -80.0f, -20.0f, -50.0f, -50.0f, "dB" },
    { "Sharpness", 0.0f, 100.0f, 0.0f, 70.0f, "%" },       { "RMS Size", 1.0f, 20.0f, 6.0f, 6.0f, "ms", 6.0 },
    { "Avg Size", 1.0f, 10.0f, 2.0f, 2.0f, "ms", 5.0 },    { "Threshold", 0.01f, 0.05f, 0.01f, 0.02f },
    { "Freq", 10.0f, 200.0f, 50.0f, 105.0f, "Hz", 15.0 },  { "BW", 0.0f, 100.0f, 50.0f, 50.0f, "%" },
};

constexpr int sideInputChannel = 2;

const juce::Identifier settingsType { "VinylAdaptor" }, enabledKey { "enabled" }, typeKey { "Vtype" },
    channelKey { "channel" }, noiseFilterKey { "useNoiseF" }, controlFilterKey { "useControlFilter" };
} // namespace

VinylAdaptor::VinylAdaptor (Turntable& owner) : deck (owner)
{
    addParams (paramSpecs);
    getInputGain().setMaxRange (-60.0f, 20.0f);
    getInputGain().setParamValue (6.0f, false);
    getInputGain().setSaveMode (MidiParam::SaveMode::settingsOnly);

    // Change listeners may be registered off the message thread only while that thread is held, so
    // the lock lasts to the end of the constructor.
    const juce::MessageManagerLock forListeners;
    shared->addDeviceListener (this);

    for (auto* parameter : getParams())
    {
        parameter->setSaveMode (MidiParam::SaveMode::settingsOnly);
        parameter->addChangeListener (this);
    }
}

VinylAdaptor::~VinylAdaptor()
{
    const juce::MessageManagerLock forListeners;
    shared->removeDeviceListener (this);

    for (auto* parameter : getParams())
        parameter->removeChangeListener (this);
}

void VinylAdaptor::setType (TimecodeReader::VinylType type)
{
    const juce::ScopedLock guard (decoderLock);
    decoder.setType (type);
}

void VinylAdaptor::setUsesNoiseFilter (bool shouldFilter)
{
    useNoiseF = shouldFilter;
    rebuildFilters();
}

void VinylAdaptor::rebuildFilters()
{
    const juce::ScopedLock guard (decoderLock);
    decoder.rebuildFilters();
}

void VinylAdaptor::rebuildControlFilter()
{
    // The lock is re-entrant, so prepareToPlay() and changeListenerCallback() can call this while
    // they hold it.
    const juce::ScopedLock guard (decoderLock);
    decoder.rebuildControlFilter (valueOf (freq), param (bandwidth).getParamValueProp());
}

void VinylAdaptor::prepareToPlay (double sampleRate, int blockSize)
{
    const juce::ScopedLock guard (decoderLock);
    decoder.prepareToPlay (sampleRate, blockSize);
    rebuildControlFilter();
    input.setSize (2, blockSize);
    inputStrip.refreshIfNeeded();
    // Set last and under the lock, so processBlock() finds the decoder and buffer either fully
    // prepared or not at all.
    isPrepared = true;
}

void VinylAdaptor::processBlock (const juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    const juce::ScopedLock guard (decoderLock);

    if (! isPrepared)
        return;

    inputStrip.processMidi (midi, midi);

    // A block without MIDI moves no control, and a control's position is not worth working out for it.
    if (! midi.isEmpty())
        for (const auto index : { cutoff, sharpness, bend })
            param (index).processMidi (midi, midi, {}, param (index).getValue());

    // MIDI is handled before this point, so the mapped controls still follow it while decoding is
    // off.
    if (! enabled)
        return;

    copyInputPair (block);
    inputStrip.processAudio (input);
    decoder.setOptions ({ valueOf (cutoff), 0.0f, useNoiseF, useControlFilter });
    decoder.processBlock (input.getArrayOfWritePointers(), input.getNumSamples());
}

// Reads the channel once, so the value checked is the value used. Both channels must exist: with
// first at 2, a block of four channels passes (2 < 3), while one of three fails (2 < 2) and gives
// silence, as -1 does.
void VinylAdaptor::copyInputPair (const juce::AudioBuffer<float>& block)
{
    // Reuses the storage while the block fits what was allocated before, which spares the audio
    // thread an allocation.
    input.setSize (2, block.getNumSamples(), false, false, true);

    // A copy overwrites all of the pair, and marks it as cleared exactly when a cleared block leaves it so.
    if (const int first = channel; first >= 0 && first < block.getNumChannels() - 1 && ! block.hasBeenCleared())
        for (int side = 0; side < 2; ++side)
            input.copyFrom (side, 0, block, first + side, 0, block.getNumSamples());
    else
        input.clear();
}

void VinylAdaptor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A device change sends both window sizes again although no parameter moved. The cutoff needs
    // no branch, as processBlock() passes it on with each decoded block.
    const auto deviceChanged = shared->isDeviceManager (source);
    const auto isFrom = [&] (Param index) { return source == &param (index); };
    const juce::ScopedLock guard (decoderLock);

    if (deviceChanged || isFrom (averageSize))
        decoder.setAvergingWindowSize (valueOf (averageSize));

    if (deviceChanged || isFrom (rmsSize))
        decoder.setRmsWindowSize (valueOf (rmsSize));

    if (isFrom (freq) || isFrom (bandwidth))
        rebuildControlFilter();
    else if (isFrom (sharpness))
        decoder.setFilterSharpness (param (sharpness).getParamValueProp());
    else if (isFrom (threshold))
        decoder.setThreshold (valueOf (threshold));
}

void VinylAdaptor::loadSettings (juce::ValueTree deckSettings)
{
    const auto own = deckSettings.getOrCreateChildWithName (settingsType, nullptr);
    setType ((TimecodeReader::VinylType) (int) own[typeKey]);
    enabled = true;
    channel = (int) own.getProperty (channelKey, sideInputChannel);
    useNoiseF = (bool) own.getProperty (noiseFilterKey, true);
    useControlFilter = (bool) own.getProperty (controlFilterKey, true);

    for (const auto index : { cutoff, sharpness, bend, threshold, freq, bandwidth })
        param (index).loadSettings (own);

    auto& gain = getInputGain();
    // The range is replaced before the value is loaded, so a saved gain meets 0 to 40 and not the
    // constructor's -60 to 20.
    gain.setMaxRange (0.0f, 40.0f);
    gain.setSkewFactor (1.0);
    gain.setDefaultValue (0.0f, true);
    gain.loadSettings (own);

    param (freq).setMaxRange (10.0f, 40.0f);
    rebuildControlFilter();
}

void VinylAdaptor::saveSettings (juce::ValueTree deckSettings)
{
    auto own = deckSettings.getOrCreateChildWithName (settingsType, nullptr);
    own.setProperty (enabledKey, isEnabled(), nullptr)
        .setProperty (typeKey, (int) getType(), nullptr)
        .setProperty (channelKey, getChannel(), nullptr)
        .setProperty (noiseFilterKey, usesNoiseFilter(), nullptr)
        .setProperty (controlFilterKey, usesControlFilter(), nullptr);

    // The base class must be named: a plain saveSettings (own) would call this very method again,
    // without end.
    ObjectWithParamArray::saveSettings (own);
    getInputGain().saveSettings (own);
}
} // namespace spinroll
