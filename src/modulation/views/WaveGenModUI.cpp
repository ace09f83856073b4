/*
 * Lays out an LFO's editor, with the wave graph in the upper 60 percent and the knobs below. Knobs
 * and graph work on the same parameters, so the editor passes no values between them.
 */
#include "modulation/views/WaveGenModUI.h"

#include "modulation/views/GraphPainting.h"
#include "ui/style/Painting.h"

namespace spinroll
{
WaveGenModUI::WaveGenModUI (WaveGenMod* lfo)
    : AutoModUI (lfo),
      freq (&lfo->getFreqParam()),
      amp (&lfo->getAmpParam()),
      skew (&lfo->getSkewParam()),
      phase (&lfo->getPhaseParam()),
      sync (&lfo->getSyncParam()),
      range (&lfo->getRangeParam()),
      graph (lfo->getWaveGenerator())
{
    addKnob (freq, "Frequency: Adjust the speed of the LFO.");
    addKnob (amp, "Amplitude: Adjust the depth of the modulation.");
    addKnob (skew, "Skew: Adjust the symmetry of the waveform.");
    addKnob (phase, "Phase: Adjust the starting point of the waveform.");
    addKnob (sync, "Sync: Lock the LFO to host tempo.");
    addKnob (range, "Range: Adjust the vertical range of the modulation.");

    for (auto* knob : { &freq, &amp, &skew, &phase, &sync, &range })
        knob->setDisplayName ({});

    // Frequency is linked across and amplitude upwards; the graph also scales its drawn wave by
    // the latter.
    graph.linkXY (&lfo->getFreqParam(), &lfo->getAmpParam());
    addAndMakeVisible (graph);
}

void WaveGenModUI::resized()
{
    constexpr float narrowestColumn = 10.0f;

    const auto [width, height] = getSizeOf (*this);
    graph.setBounds (truncated (0.0f, 0.0f, width, 0.6f * height));

    // Four knob columns and a half one for the switches: a width of 450 gives columns of 100.
    const auto column = width / 4.5f;

    // Under 45 pixels of width the knobs keep their former bounds.
    if (column < narrowestColumn)
        return;

    const auto top = static_cast<float> (graph.getBottom() + 4);
    auto x = 0.0f;

    for (auto* knob : { &freq, &amp, &skew, &phase })
    {
        knob->setBounds (truncated (x, top, column, height - top));
        x += column;
    }

    const auto halfHeight = 0.5f * (height - top);
    sync.setBounds (truncated (x + 2.0f, top, 0.5f * column - 2.0f, halfHeight));
    // Takes everything but its height on screen from the sync switch, so that has to be placed
    // first.
    range.setBounds (sync.getBounds().withY (static_cast<int> (top + halfHeight)));
}

std::unique_ptr<juce::Component> WaveGenMod::getEditor()
{
    return std::make_unique<WaveGenModUI> (this);
}
} // namespace spinroll
