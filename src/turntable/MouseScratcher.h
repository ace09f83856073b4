#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

namespace spinroll
{
class Turntable;

/** Turns a mouse drag into a deck's scratch amount, spreading each move over six ticks of 5 ms. Message thread only. */
class MouseScratcher : public juce::Timer
{
public:
    /** Without a deck it does nothing. */
    explicit MouseScratcher (Turntable* deckToScratch);

    /** Lets go of the deck if a drag is still running. */
    ~MouseScratcher() override;

    /** Distances are in pixels from the press; more is forwards. */
    void startScratching (float distance);
    void adjustMouseDistance (float distance);
    void stopScratching();

    void timerCallback() override;

private:
    Turntable* const deck;
    juce::SmoothedValue<float> distanceRamp;
};
} // namespace spinroll
