#pragma once

#include "modulation/ADSRMod.h"
#include "ui/style/SyncRepaintComponent.h"
#include "ui/widgets/HeldGesture.h"

namespace spinroll
{
/** An envelope's shape and its running position. Dragging up or down in a segment bends it, or moves the sustain
    level. The envelope, which may be null, must outlive the graph. */
class ADSR_GenGraph : public SyncRepaintComponent,
                      private juce::ChangeListener
{
public:
    /** The share of the width that each segment takes. */
    struct Widths
    {
        float attack = 0.0f, decay = 0.0f, sustain = 0.0f, release = 0.0f;

        /** Where a segment lies, from 0 to 1. */
        juce::Range<float> getSpan (ADSRMod::EnvPhase segment) const noexcept;
    };

    explicit ADSR_GenGraph (ADSRMod* envelopeToShow);
    ~ADSR_GenGraph() override;

    void setADSR (ADSRMod* envelopeToShow);

    /** All 0 when there is nothing to draw. */
    Widths getSegmentWidths() const;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { gesture.end(); }

private:
    struct Outline;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    Outline buildOutline (const Widths&) const;
    void paintPosition (juce::Graphics&, const Outline&, const Widths&, const juce::AffineTransform&);
    void paintHoveredSegment (juce::Graphics&, const Widths&);
    MidiParam* getHoveredParam() const;

    ADSRMod* envelope = nullptr;
    ADSRMod::EnvPhase hoveredSegment = ADSRMod::EnvPhase::idle;
    float dragStartValue = 0.0f;
    HeldGesture gesture;
};
} // namespace spinroll
