/*
 * Edits hot cues through a single pick, which is either an existing cue or a place for a new one,
 * never both. A press on a marker arrives through the cue-click callback and a press elsewhere
 * through mouseDown(), which also moves the play position when no cue is near. A drag then moves
 * whatever is picked. Every change of the pick goes through pick(), which keeps the two buttons
 * and the drawing in step with it.
 */
#include "sampler/views/CueWaveform.h"

#include "ui/style/Palette.h"

namespace spinroll
{
CueWaveform::CueWaveform (SamplePlayer* playerToShow) : WaveformViewer (playerToShow)
{
    setName ("Cues");
    setWantsKeyboardFocus (true);

    // It paints from more than the waveform's player, so every frame is drawn.
    setFrameContent (nullptr);
    addButton.onClick = [this] { addCueAtPos(); };
    removeButton.onClick = [this] { removeSelectedCue(); };

    // The markers lie over the view and take the presses that would pick their cues.
    setCueClick ([this] (int cue) { pick (cue, {}); });

    for (auto* button : { &addButton, &removeButton })
    {
        button->setColour (juce::TextButton::buttonColourId, findColour (Palette::text));
        button->setColour (juce::TextButton::buttonOnColourId, findColour (Palette::text));
        // Added hidden: the buttons appear with the first pick, if the view is tall enough.
        addChildComponent (button);
    }
}

void CueWaveform::resized()
{
    WaveformViewer::resized();
    getLoadButton().setVisible (false);
    // Two 20 px buttons side by side leave 4 px at the right edge: in a view 350 px wide they
    // start at 306 and 326 and end at 346.
    addButton.setBounds (getWidth() - 44, 4, 20, 20);
    removeButton.setBounds (addButton.getBounds().withX (addButton.getRight()));
}

void CueWaveform::paint (juce::Graphics& g)
{
    if (getWidth() < narrowestPainted)
        return;

    refreshColors();
    g.fillAll (findColour (Palette::backgroundDark));
    g.setColour (findColour (Palette::panelLight).withMultipliedAlpha (0.5f));
    g.fillPath (getOutline());
    g.setColour (findColour (Palette::panelLight));
    g.strokePath (getOutline(), juce::PathStrokeType (1.2f));

    if (pendingX.has_value())
    {
        g.setColour (juce::Colours::grey);
        g.drawVerticalLine (*pendingX, 2.0f, (float) getHeight() - 2.0f);
    }

    if (addButton.isVisible())
    {
        // Children are painted after their parent, so this backing lies over the waveform but
        // under the buttons.
        g.setColour (findColour (Palette::background));
        g.fillRect (addButton.getBounds().getUnion (removeButton.getBounds()).expanded (1));
    }

    paintEdges (g);
}

// Counts down, so the highest-numbered cue wins where several are in reach. In a view 400 px wide,
// cues at 0.5 and 0.51 lie at 200 and 204, and a press at 202 picks the later one. The player is
// used unchecked, so callers test hasClip() first.
std::optional<int> CueWaveform::findCueAt (float x) const
{
    constexpr float reach = 10.0f;

    for (int cue = SamplePlayer::numCues; --cue >= 0;)
        if (std::abs (x - getSamplePlayer()->getCuePoint (cue) * (float) getWidth()) < reach)
            return cue;

    return {};
}

void CueWaveform::pick (std::optional<int> cue, std::optional<int> x)
{
    selectedCue = cue;
    pendingX = x;
    addButton.setEnabled (pendingX.has_value());
    removeButton.setEnabled (selectedCue.has_value());
    addButton.setVisible (getHeight() > tallestCompact);
    removeButton.setVisible (getHeight() > tallestCompact);
    repaint();
}

void CueWaveform::mouseMove (const juce::MouseEvent& event)
{
    if (hasClip())
        setMouseCursor (findCueAt (event.position.x) ? juce::MouseCursor::DraggingHandCursor
                                                     : juce::MouseCursor::NormalCursor);
}

void CueWaveform::mouseDown (const juce::MouseEvent& event)
{
    if (! hasClip())
        return;

    if (const auto cue = findCueAt (event.position.x))
        return pick (cue, {});

    pick ({}, event.x);
    // The cast prevents an integer division, which would give 0 everywhere left of the right edge.
    getSamplePlayer()->movePlayPosition ((double) event.x / getWidth() * getSamplePlayer()->getClipLength());
}

void CueWaveform::mouseDrag (const juce::MouseEvent& event)
{
    if (! hasClip())
        return;

    // A drag can run past the view's edges, so x is held between 0 and the width before it becomes
    // a fraction.
    const auto x = juce::jlimit (0, getWidth(), event.x);

    if (selectedCue.has_value())
        getSamplePlayer()->setCuePoint (*selectedCue, getFractionAt (x));
    else
        pick ({}, x);
}

float CueWaveform::getCurrentPosition() const noexcept
{
    return pendingX.has_value() ? getFractionAt (*pendingX) : -1.0f;
}

void CueWaveform::addCueAtPos()
{
    if (! hasClip() || ! pendingX.has_value())
        return;

    // The new cue becomes the pick, so the remove button can clear it straight away. With no unset
    // cue left, nothing changes and the place stays picked.
    for (int cue = 0; cue < SamplePlayer::numCues; ++cue)
    {
        if (getSamplePlayer()->getCuePoint (cue) == SamplePlayer::unsetCue)
        {
            getSamplePlayer()->setCuePoint (cue, getCurrentPosition());
            return pick (cue, {});
        }
    }
}

void CueWaveform::removeSelectedCue()
{
    if (getSamplePlayer() == nullptr || ! selectedCue.has_value())
        return;

    // The cue must be cleared before pick() empties selectedCue, which supplies its index.
    getSamplePlayer()->setCuePoint (*selectedCue, SamplePlayer::unsetCue);
    pick ({}, {});
}
} // namespace spinroll
