/*
 * Draws a deck's diagnostic queues as scrolling traces, one sample to a pixel column. Painting is
 * also what empties the queues: paint() drains them into ring buffers as long as the view is wide,
 * which share one write position, and then draws the buffers oldest sample first.
 */
#include "turntable/views/TurntableDebugView.h"

#include "turntable/Turntable.h"
#include "turntable/VinylAdaptor.h"
#include "ui/style/Palette.h"

namespace spinroll
{
TurntableDebugView::TurntableDebugView (Turntable* deckToShow) : deck (deckToShow)
{
    setAlwaysOnTop (true);
    setOpaque (true);
    setBounds (10, 10, 700, 300);
}

// The buffers must stay as long as the view is wide, because drainQueues() wraps the write
// position at the width.
void TurntableDebugView::resized()
{
    writePosition = 0;

    for (auto& trace : traces)
        trace.resize (getWidth());
}

void TurntableDebugView::drainQueues()
{
    if (deck == nullptr || getWidth() <= 0)
        return;

    auto numRead = 0;

    for (size_t i = 0; i < traces.size(); ++i)
        numRead = deck->getVinylAdaptor().getDiagnosticQueue (i).readToArray (&traces[i], writePosition);

    // The count from the last queue moves the position for all traces, which relies on the queues
    // filling in step.
    writePosition = (writePosition + numRead) % getWidth();
}

void TurntableDebugView::paint (juce::Graphics& g)
{
    refreshColors();

    if (! isMouseOver())
        drainQueues();

    const auto area = getLocalBounds().toFloat();
    g.fillAll (findColour (Palette::backgroundDark));
    g.setColour (findColour (Palette::highlight));
    g.drawRect (area);

    for (size_t i = 0; i < traces.size(); ++i)
    {
        g.setColour (juce::Colours::orange.withRotatedHue (0.2f * (float) i));
        // The last trace gets the lower half to itself. Its zero lies at three quarters of the
        // height, where the faint line is drawn below.
        paintTrace (g, traces[i], i + 1 < traces.size() ? area : area.withTop (area.getCentreY()));
        g.drawText (juce::String (i), 10, 10 + 22 * (int) i, 20, 20, juce::Justification::centredLeft);
    }

    g.setColour (findColour (Palette::text).withAlpha (0.2f));
    g.drawHorizontalLine (3 * getHeight() / 4, 0.0f, area.getWidth());
}

void TurntableDebugView::paintTrace (juce::Graphics& g, const juce::Array<float>& trace,
                                     juce::Rectangle<float> area) const
{
    // The write position is the oldest sample: at 100 in a buffer of 700, x = 0 reads 100 and x =
    // 600 reads 0. The minimum of 1 avoids a modulo by zero for an empty trace, for which the JUCE
    // array returns 0.
    const auto yAt = [&] (int x)
    { return area.getCentreY() - trace[(writePosition + x) % std::max (1, trace.size())] * area.getHeight() / 2.0f; };

    juce::Path path;
    path.startNewSubPath (0.0f, yAt (0));

    for (int x = 1; x < trace.size(); ++x)
        path.lineTo ((float) x, yAt (x));

    g.strokePath (path, juce::PathStrokeType (1.5f));
}
} // namespace spinroll
