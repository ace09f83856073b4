#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
class SamplePlayer;

/** Turns changes of a sample player's parameters into its actions, whichever control made them. "Launch" and "Play"
    are not handled here: the player's block takes them with their exact timing. Message thread.
*/
class SamplePlayerMidiAdaptor : private juce::AudioProcessorParameter::Listener
{
public:
    explicit SamplePlayerMidiAdaptor (SamplePlayer& owner);
    ~SamplePlayerMidiAdaptor() override;

private:
    void parameterValueChanged (int index, float) override;
    void parameterGestureChanged (int, bool) override {}
    void syncLockChanged (bool isOn);
    void recordChanged (bool isOn);
    void cueButtonPressed (int index);

    SamplePlayer& player;
};
} // namespace spinroll
