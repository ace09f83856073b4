#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
/** Asks an external plug-in for its state on the message thread, as the plug-in formats demand, from whichever thread
    is saving.

    The message thread may itself be waiting for that save. So the wait has an end, and then gives the last state
    that the plug-in was known to have.
*/
class PluginStateReader
{
public:
    /** Any thread but the audio thread. */
    juce::MemoryBlock read (const std::shared_ptr<juce::AudioPluginInstance>& plugin);

    /** Notes a state that the plug-in has been given. */
    void remember (const std::shared_ptr<juce::AudioPluginInstance>& plugin, const juce::MemoryBlock& state);

private:
    juce::CriticalSection lock;
    std::weak_ptr<juce::AudioPluginInstance> ownerOfLastState;
    juce::MemoryBlock lastState;
};
} // namespace spinroll
