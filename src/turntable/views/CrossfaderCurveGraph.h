#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class MidiParam;
class TurntableManager;

/** Shows how strongly each deck is cut over the crossfader's travel. A vertical drag sets the curve's steepness and a
    horizontal one its offset. The parameters must outlive it.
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
    void paintCurve (juce::Graphics&, int deckIndex, juce::Colour) const;
    void paintPosition (juce::Graphics&) const;

    MidiParam &crossfade, &curve, &offset;
};
} // namespace spinroll
