/*
 * Registers the hosted formats and creates instances from descriptions. External plug-ins go
 * through JUCE's format manager with the shared sample rate and block size; internal effects are
 * built by the static method instead.
 */
#include "effects_host/QM_PluginFormatManager.h"

#include "core/InternalPlugin.h"
#include "support/JuceCompat.h"

namespace spinroll
{
QM_PluginFormatManager::QM_PluginFormatManager()
{
    compat::addPluginFormat (*this, std::make_unique<juce::VST3PluginFormat>());

#if JUCE_MAC && JUCE_PLUGINHOST_AU
    compat::addPluginFormat (*this, std::make_unique<juce::AudioUnitPluginFormat>());
#endif
}

QM_PluginFormatManager::~QM_PluginFormatManager() = default;

std::unique_ptr<juce::AudioPluginInstance>
QM_PluginFormatManager::createPluginInstance (const juce::PluginDescription& description,
                                              juce::String& errorMessage) const
{
    if (isThisProduct (description))
    {
        errorMessage = juce::String (productName) + " cannot run inside itself.";
        return nullptr;
    }

    // The class name is needed, as this method hides the base's overloads.
    return AudioPluginFormatManager::createPluginInstance (description, sharedData->getSampleRate(),
                                                           sharedData->getBlockSize(), errorMessage);
}

std::unique_ptr<juce::AudioPluginInstance>
QM_PluginFormatManager::buildNativePlugin (const juce::PluginDescription& description)
{
    // Takes the unique id as the type unchecked, so pass only descriptions of internal effects.
    return InternalPlugin::CreatePluginInstance (static_cast<INTERNAL_PLUGIN_TYPE> (description.uniqueId));
}
} // namespace spinroll
