#pragma once

#include "core/params/MidiParam.h"
#include "core/params/ObjectWithParamArray.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
/** Keeps a list of parameters in step with those of an external plug-in, so that knobs and MIDI learn can reach them.
    The list and the plug-in must outlive it. Message thread, but the plug-in may report its changes on any thread. */
class ParameterMirrors : private juce::AudioProcessorListener,
                         private juce::ChangeListener
{
public:
    /** Grows the list to the plug-in's length and gives each mirror its parameter's name, range and value. */
    ParameterMirrors (ObjectWithParamArray& list, juce::AudioPluginInstance& pluginToMirror);
    ~ParameterMirrors() override;

    /** Takes over the plug-in's values, after it has been given a state. */
    void readFromPlugin();

private:
    struct Link
    {
        MidiParam& mirror;
        float agreedValue; ///< what the mirror held when the two last agreed
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { catchUp.trigger(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { writeToPlugin(); }
    void writeToPlugin();

    juce::AudioPluginInstance& plugin;
    std::vector<Link> links;

    /** A plug-in that changes its program need not report each value. */
    DeferredCall catchUp { [this]
                           {
                               writeToPlugin();
                               readFromPlugin();
                           } };
};
} // namespace spinroll
