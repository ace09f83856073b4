#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
class MySharedData;

/** Creates plug-ins in the formats that the product hosts: VST3, and on macOS also AudioUnit. */
class QM_PluginFormatManager : public juce::AudioPluginFormatManager
{
public:
    QM_PluginFormatManager();
    ~QM_PluginFormatManager();

    /** Message thread. Starts the instance at the shared sample rate and block size; null, with a reason, on failure.
     */
    std::unique_ptr<juce::AudioPluginInstance> createPluginInstance (const juce::PluginDescription& description,
                                                                     juce::String& errorMessage) const;

    /** The internal effect whose type id is the description's unique id, or null. */
    static std::unique_ptr<juce::AudioPluginInstance> buildNativePlugin (const juce::PluginDescription& description);

private:
    juce::SharedResourcePointer<MySharedData> sharedData;
};
} // namespace spinroll
