/*
 * Multiplies the input by a generated carrier and runs up to three embedded effects around that
 * product. The carrier and the product each have a work buffer, and the caller's buffer is written
 * just once, at the end. Most parameters are aliases of the members' own, so the members read
 * their settings themselves. Scenes pass through the carrier, the flanger and the chorus in turn.
 */
#include "effects/modulated/RingModProcessor.h"

namespace spinroll
{
namespace
{
constexpr float carrierHarmonics = 8.0f;
// For a sine carrier of amplitude 1, 2 sin a sin b = cos (a - b) - cos (a + b): an input at 440 Hz
// and a carrier at 100 Hz give 340 and 540 Hz, each at the input's level instead of half of it.
constexpr float productGain = 2.0f;

void runIfEnabled (InternalPlugin& member, juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    if (! member.enabled.isOn())
        return;

    // The members have ownerMixes set, so their dry and wet signals are blended here, after the
    // processing. A member that is off leaves the block as it was.
    member.processBlock (block, midi);
    member.mixToBuffer (block);
}
} // namespace

RingModProcessor::RingModProcessor() : InternalEffect (INTERNAL_PLUGIN_TYPE::ringMod)
{
    embed ({ &carrier, &stereoiser, &flanger, &chorus });
    // The order of these calls gives the parameters their indices: 0 and 1 here, 2 to 6 for the
    // carrier, 7 to 19 for the members. setUpMembers comes later because it switches the members
    // off through those aliases.
    addEnabledAndMix();
    addCarrierParams();
    addMemberParams();
    setUpMembers();
    initParams();
}

RingModProcessor::~RingModProcessor()
{
    // Called in this destructor because the members declared in this class are destroyed before a
    // base destructor runs.
    stopLoadThreads();
}

void RingModProcessor::addCarrierParams()
{
    using Carrier = WaveGenProcessor;

    carrier.getWaveGenerator()->setStereo (true);
    carrier.getWaveGenerator()->setBlepOvertoneDepth (carrierHarmonics);
    carrier.setBWLimited (true);

    // In step with Param from freq to toneDepth; warp lands on the index called skew there.
    for (const auto index : { Carrier::freq, Carrier::warp, Carrier::phase, Carrier::tone, Carrier::toneDepth })
        addAlias ({}, carrier.param (index));

    MidiParam::Range measures (1.0f / 256.0f, 2.0f);
    measures.setSkewForCentre (0.25f);
    param (freq).setQProps (QuantizeType::beat, measures, 0, true);
    param (freq).setBeatQuant (BeatQuantizations::straight);
}

void RingModProcessor::addMemberParams()
{
    // In step with Param from flangerEnable to stereoMax. A row put in between would shift the
    // index of each one after it.
    const std::pair<const char*, MidiParam&> aliases[] {
        { "Flanger Enable", flanger.enabled },
        { "Flanger Mix", flanger.mix },
        { "Flanger F", flanger.param (FlangerProcessor::freq) },
        { "Flanger Feedback", flanger.param (FlangerProcessor::feedback) },
        { "Chorus Enable", chorus.enabled },
        { "Chorus Mix", chorus.mix },
        { "Chorus F", chorus.param (ChorusProcessor::freq) },
        { "Chorus Depth", chorus.param (ChorusProcessor::depth) },
        { "Stereo Enable", stereoiser.enabled },
        { "Stereo Mix", stereoiser.mix },
        { "Stereo Width", stereoiser.param (StereoizerProcessor::width) },
        { "Stereo Min", stereoiser.param (StereoizerProcessor::minFreq) },
        { "Stereo Max", stereoiser.param (StereoizerProcessor::maxFreq) },
    };

    // An "Enabled" is normally kept out of presets, but here the members' switches are part of the sound.
    for (const auto& [name, source] : aliases)
        addNamedAlias (name, source, name).setSaveMode (MidiParam::SaveMode::scene);

    param (flangerFreq).setBeatQuant (BeatQuantizations::straight);
}

void RingModProcessor::setUpMembers()
{
    flanger.param (FlangerProcessor::feedback).updateValue (0.2f, true);
    flanger.param (FlangerProcessor::depth).updateValue (0.03f, true);
    flanger.param (FlangerProcessor::spread).setParamValue (1.0f);
    flanger.processesMods = true;
    stereoiser.param (StereoizerProcessor::width).setParamValue (0.5f);
    chorus.param (ChorusProcessor::stereo).setParamValue (1.0f);
    chorus.param (ChorusProcessor::depth).setValue (0.66f);

    for (auto* member : std::initializer_list<InternalPlugin*> { &stereoiser, &flanger, &chorus })
        member->ownerMixes = true;

    for (const auto index : { flangerEnable, chorusEnable, stereoEnable })
        param (index).setParamValue (0.0f);
}

bool RingModProcessor::isLoading() const
{
    return InternalPlugin::isLoading() || carrier.isLoading() || stereoiser.isLoading() || flanger.isLoading()
           || chorus.isLoading();
}

void RingModProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    prepareMembers (sampleRate, blockSize);
    carrierBuffer.prepare (blockSize);
    workBuffer.prepare (blockSize);
}

void RingModProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();

    // The carrier is finished, widening included, before it multiplies the input, so the
    // stereoiser never works on the input itself.
    carrier.processBlock (carrierBuffer.makeSilent (numSamples), midi);
    runIfEnabled (stereoiser, carrierBuffer, midi);

    workBuffer.takeFrom (buffer);
    workBuffer.applyGain (productGain);

    for (int channel = 0; channel < workBuffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::multiply (workBuffer.getWritePointer (channel),
                                               carrierBuffer.getReadPointer (channel), numSamples);

    // The order is audible: the chorus works on what the flanger leaves.
    runIfEnabled (flanger, workBuffer, midi);
    runIfEnabled (chorus, workBuffer, midi);

    // 512 values at one per 16 samples span 8192 samples, about 0.17 s at 48 kHz. The carrier is
    // taken as it is after the stereoiser.
    scopeDecimator.pick (numSamples, [this] (int index)
                         { scopeQueue->push (carrierBuffer.getSample (0, index) + workBuffer.getSample (0, index)); });
    workBuffer.giveTo (buffer);
}

// The flanger and the chorus keep their waves in the same child, so both come back with the chorus's.
void RingModProcessor::saveScene (juce::ValueTree scene)
{
    carrier.saveToTree (scene);
    flanger.saveScene (scene);
    chorus.saveScene (scene);
}

void RingModProcessor::loadScene (juce::ValueTree scene)
{
    carrier.loadFromTree (scene);
    // The shared child holds the chorus's amplitude, which is its "Depth". The flanger's loadScene
    // pins its own LFO back to 1 after reading it.
    flanger.loadScene (scene);
    chorus.loadScene (scene);

    for (const auto index : { flangerFreq, chorusFreq })
    {
        // Whatever range the scene brought, both rates can again be set over their full width.
        const auto widest = param (index).getMaxRange();
        param (index).setRange (widest.start, widest.end);
    }

    sendChangeMessageSoon();
}

} // namespace spinroll
