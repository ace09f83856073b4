#pragma once

#include "online/API_Adaptor.h"

namespace spinroll
{
class SamplePlayer;

/** An administrator's tool: publishes every audio file in the desktop's folder "Sample Player" as a store clip, each
    with a preset that plays it. It starts at once, works through the player on a thread of its own, reports in message
    windows and sends a change message after the last file.
*/
class ScannerPresetUploader : public juce::ChangeBroadcaster,
                              private juce::Thread
{
public:
    explicit ScannerPresetUploader (SamplePlayer&);

    /** Gives up the files that are left. */
    ~ScannerPresetUploader() override;

    using juce::Thread::isThreadRunning;

private:
    void run() override;
    void publish (const juce::File&);
    void publishPreset (const juce::String& name, const juce::var& clipId);
    void waitForPlayer();

    SamplePlayer& player;
    API_Adaptor api;
};
} // namespace spinroll
