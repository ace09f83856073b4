#pragma once

#include "turntable/TimecodeReader.h"
#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
class Turntable;

/** Traces the diagnostic queues of a deck's timecode decoder. It stands still under the mouse. */
class TurntableDebugView : public SyncRepaintComponent
{
public:
    /** The deck may be null. */
    explicit TurntableDebugView (Turntable*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void drainQueues();
    void paintTrace (juce::Graphics&, const juce::Array<float>& trace, juce::Rectangle<float> area) const;

    Turntable* const deck;
    std::array<juce::Array<float>, TimecodeReader::numDiagnosticQueues> traces;
    int writePosition = 0;
};
} // namespace spinroll
