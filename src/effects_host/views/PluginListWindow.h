#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
class MySharedData;

/** The "Available Plugins" window, where external plug-ins are scanned and removed. Message thread only. */
class PluginListWindow : public juce::DocumentWindow
{
public:
    /** Opens a new window, which deletes itself when closed. */
    static PluginListWindow* open();

    /** For the last master processor to call, so that no window outlives the product's code. */
    static void closeAll();

    /** Where a scan notes the plug-in that it is about to try, so that the next scan skips one that crashed. */
    static juce::File getCrashListFile();

    ~PluginListWindow() override;

    void closeButtonPressed() override;

private:
    PluginListWindow();

    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginListWindow)
};
} // namespace spinroll
