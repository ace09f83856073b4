#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class MySharedData;

/** Lists the MIDI messages received last, newest first. A click selects one and marks all from the same control. */
class MidiMonitor : public juce::Component,
                    private juce::Timer
{
public:
    MidiMonitor();
    ~MidiMonitor() override;

    /** An empty system-exclusive message until a row has been clicked. */
    const juce::MidiMessage& getSelectedMessage() const noexcept { return selected; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void timerCallback() override { repaint(); }

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::MidiMessage selected;
};
} // namespace spinroll
