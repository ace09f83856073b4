#pragma once

#include "turntable/views/RepaintTimer.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class MidiParam;
class TurntableManager;

/** Shows how strongly each deck is cut over the crossfader's travel. A vertical drag sets the curve's steepness and a
    horizontal one its offset. The marker stands at the crossfader's host-side value. A host's change sends no change
    message, and the deck beneath skips the frames that show nothing new, so it polls what it draws from as a slider
    does, bypassed or not. The parameters must outlive it. Message thread only.
*/
class CrossfaderCurveGraph : public ColorShiftingComponent,
                             private juce::ChangeListener
{
public:
    CrossfaderCurveGraph (MidiParam& crossfade, MidiParam& curve, MidiParam& offset);
    explicit CrossfaderCurveGraph (TurntableManager&);
    ~CrossfaderCurveGraph() override;

    void paint (juce::Graphics&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    void describeFrame (RepaintTimer::FrameContent&) const;
    float getMarkedPosition() const;
    void paintCurve (juce::Graphics&, int deckIndex, juce::Colour) const;
    void paintPosition (juce::Graphics&) const;

    MidiParam &crossfade, &curve, &offset;
    RepaintTimer poll { *this, 33, [this] (auto& frame) { describeFrame (frame); } };
};
} // namespace spinroll
