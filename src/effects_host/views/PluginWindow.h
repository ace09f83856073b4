#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
/** A desktop window with the editor of one hosted plug-in. It deletes itself when closed. Message thread only. */
class PluginWindow : public juce::DocumentWindow
{
public:
    /** Raises the plug-in's window, or opens one. A plug-in without an editor gets the generic one. */
    static PluginWindow* getWindowFor (juce::AudioPluginInstance* instance, bool useGenericView);

    static void closeCurrentlyOpenWindowsFor (juce::AudioPluginInstance* instance);
    static void closeAllCurrentlyOpenWindows();
    static int getNumOpenWindows();

    ~PluginWindow() override;

    void closeButtonPressed() override;

private:
    PluginWindow (juce::AudioProcessorEditor* editorToOwn, juce::AudioPluginInstance& instance, bool isGeneric);

    juce::AudioPluginInstance& plugin;
    const bool generic;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindow)
};
} // namespace spinroll
