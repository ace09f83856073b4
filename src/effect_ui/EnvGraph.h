#pragma once

#include "ui/style/ColorShiftingComponent.h"

#include "support/LockFreeQueue.h"

namespace spinroll
{
class EnvFollowerProcessor;
class MidiParam;

/** The envelope follower's recent past: its envelope in the upper third, and the input level in decibels below.
    It repaints on a timer. A linked parameter, if there is one, sets the floor of the level scale and follows the
    mouse up and down. The processor must outlive it. Message thread.
*/
class EnvGraph : public ColorShiftingComponent,
                 private juce::Timer
{
public:
    static constexpr int ringLength = 300;

    EnvGraph (EnvFollowerProcessor& processorToShow, MidiParam* linked = nullptr);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent& event) override { mouseDrag (event); }
    void mouseDrag (const juce::MouseEvent&) override;

private:
    struct Ring
    {
        juce::Array<float> values;
        int writePosition = 0;

        Ring() { values.insertMultiple (0, 0.0f, ringLength); }
        void drain (LockFreeQueue* queue);
        float oldestPlus (int steps, int from) const { return values[(from + steps) % ringLength]; }
    };

    void timerCallback() override { repaint(); }
    float getFloorDb() const;
    juce::Path makeLevelPath (float floorDb) const;
    juce::Path makeEnvelopePath() const;

    EnvFollowerProcessor& processor;
    MidiParam* linkedParam;
    Ring levels, envelope;
};
} // namespace spinroll
