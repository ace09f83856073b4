#include "effects/spectral/SpacefetchProcessor.h"

#include "core/StateKeys.h"
#include "support/SafeFiles.h"

namespace spinroll
{
namespace
{
const juce::Identifier impulseFileKey { "convFile" };

constexpr float defaultMixProportion = 0.85f;
} // namespace

SpacefetchProcessor::SpacefetchProcessor() : InternalEffect (INTERNAL_PLUGIN_TYPE::spacefetch)
{
    embed ({ &convolver, &compressor, &eq });
    setUpCompressor();

    addAlias ({}, mix).setDefaultValue (defaultMixProportion, true);
    addNamedAlias ({}, compressor.param (CompressorProcessor::preGain), "Push");
    addParam (PreDelay::describeParam (0.0f));
    addNamedAlias ({}, eq.param (MultiBandEQProcessor::hi), "Hi");
    addNamedAlias ({}, eq.param (MultiBandEQProcessor::midHi), "Mid Hi");
    addNamedAlias ({}, eq.param (MultiBandEQProcessor::mid), "Mid");
    addNamedAlias ({}, eq.param (MultiBandEQProcessor::low), "Lo");
    addNamedAlias ({}, outNode.volume, "Out");
    initParams();

    requestDefaultPreset = false;
    loadPreset (factoryPresetName, false);
}

SpacefetchProcessor::~SpacefetchProcessor()
{
    stopLoadThreads();
}

void SpacefetchProcessor::setUpCompressor()
{
    compressor.param (CompressorProcessor::threshold).setParamValue (-16.0f);
    compressor.param (CompressorProcessor::ratio).updateValue (0.75f, true);
    compressor.param (CompressorProcessor::autoRelease).setParamValue (1.0f);
    compressor.param (CompressorProcessor::softClip).setParamValue (1.0f);
    compressor.param (CompressorProcessor::postGain).setParamValue (0.0f);
}

//==============================================================================
void SpacefetchProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    wetBuffer.prepare (blockSize);
    prepareMembers (sampleRate, blockSize);
    preDelayLine.prepare (sampleRate);
    setLatencySamples (convolver.getLatencySamples());
}

void SpacefetchProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (feedbackDetected)
    {
        previousDryGain = previousWetGain = 0.0f;
        return buffer.clear();
    }

    addBlock (wetBuffer.makeSilent (buffer.getNumSamples()), buffer);
    convolver.processBlock (wetBuffer, midi);
    preDelayLine.process (wetBuffer, valueOf (preDelay), shared->getSampleRate());
    eq.processBlock (wetBuffer, midi);
    compressor.param (CompressorProcessor::postGain).setParamValue (0.0f);
    compressor.processBlock (wetBuffer, midi);
    mixInWet (buffer);

    if (std::isnan (rmsOf (buffer, 0)))
        buffer.clear();
}

void SpacefetchProcessor::mixInWet (juce::AudioBuffer<float>& buffer) noexcept
{
    const float share = mix.getParamValueProp();
    const float dryGain = gainOf (out) * (1.0f - share);
    const float wetGain = gainOf (out) * (isLoadingOrSaving() ? 0.0f : share);

    buffer.applyGainRamp (0, buffer.getNumSamples(), std::exchange (previousDryGain, dryGain), dryGain);
    wetBuffer.applyGainRamp (0, buffer.getNumSamples(), std::exchange (previousWetGain, wetGain), wetGain);
    addBlock (buffer, wetBuffer);
}

//==============================================================================
bool SpacefetchProcessor::startPresetWithImpulse (const juce::File& file)
{
    if (! loadImpulseFromFile (file))
        return false;

    newProgram();
    editMetadata (
        [&] (juce::ValueTree& description)
        {
            description.setProperty (stateKeys::productName, getName(), nullptr)
                .setProperty (stateKeys::productVersion, getPlugVersion(), nullptr)
                .setProperty (stateKeys::name, file.getFileNameWithoutExtension(), nullptr)
                .setProperty (stateKeys::presetName, file.getFileNameWithoutExtension(), nullptr);
        });

    return true;
}

void SpacefetchProcessor::uploadAssets (bool)
{
    if (const auto file = getImpulseFile(); file.existsAsFile())
        addAssetMetaData (api.uploadAudio (file, ConvolutionProcessor::storePack, true), false);
}

void SpacefetchProcessor::loadScene (juce::ValueTree scene)
{
    convolver.reset();
    loadImpulseOfScene (scene);

    // The EQ would take this scene's properties for its own, and hand them back to every save, however outdated.
    eq.loadFromTree (scene);
    eq.setMetadata (juce::ValueTree (stateKeys::presetType));

    mix.getParam()->setInteger (true);
    editMetadata ([] (juce::ValueTree& description)
                  { description.getOrCreateChildWithName (stateKeys::asset, nullptr); });
    sendChangeMessageSoon();
}

void SpacefetchProcessor::loadImpulseOfScene (const juce::ValueTree& scene)
{
    const auto path = cleanFilePath (scene[impulseFileKey].toString());
    const auto savedFile = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

    // A scene that belongs to no installed preset leaves the description of the one before, and that one's asset.
    const bool describesAnother =
        scene[stateKeys::loadedPreset].toString() != getMetaProperty (stateKeys::name).toString();

    if (describesAnother && loadImpulseFromFile (savedFile))
        setMetadata (juce::ValueTree (stateKeys::presetType));
    else if (! loadImpulseFromFile (getAssetFile()))
        loadImpulseFromFile (savedFile);
}

void SpacefetchProcessor::saveScene (juce::ValueTree scene)
{
    eq.saveToTree (scene);

    if (const auto file = getImpulseFile(); file.existsAsFile())
        scene.setProperty (impulseFileKey, file.getFullPathName(), nullptr);
}

} // namespace spinroll
