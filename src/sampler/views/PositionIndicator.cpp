/*
 * Draws one cue's marker over a waveform and lets it be dragged. The cue's place is kept in the
 * player, while the marker remembers only the last window it was given. Placing turns the cue's
 * fraction into bounds through that window, and a drag turns parent pixels back into a fraction,
 * stores it and places the marker anew.
 */
#include "sampler/views/PositionIndicator.h"

#include "ui/style/Palette.h"

namespace spinroll
{
PositionIndicator::PositionIndicator (int cueIndex) : cue (cueIndex)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setWantsKeyboardFocus (true);
}

void PositionIndicator::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    repaint();
}

void PositionIndicator::checkLocation (ClipWindow newWindow)
{
    constexpr int markerWidth = 20, waveformInset = 4;
    window = newWindow;

    // Without samples the cue counts as unset, whatever place the player holds for it.
    const auto fraction =
        player != nullptr && player->hasSamples() ? player->getCuePoint (cue) : SamplePlayer::unsetCue;
    const auto proportion = window.getProportionOf (fraction);
    setVisible (proportion >= 0.0f && proportion <= 1.0f);

    if (isVisible())
        setBounds ((int) (proportion * (float) (getParentWidth() - 2 * waveformInset)) + waveformInset
                       - markerWidth / 2,
                   1, markerWidth, std::max (0, getParentHeight() - 2));
}

void PositionIndicator::paint (juce::Graphics& g)
{
    const auto colour = findColour (Palette::accent, true).withRotatedHue ((float) cue * 0.03f);
    // A marker of 30 px or less has no room for its number, so the line takes the full height.
    const auto numberHeight = getHeight() > 30 ? 15 : 0;

    g.setColour (selected ? colour.withBrightness (1.0f).withMultipliedLightness (1.3f)
                          : colour.withBrightness (isMouseOver() ? 0.72f : 0.6f));
    g.drawText (juce::String (cue + 1), 0, 0, getWidth(), numberHeight, juce::Justification::centred, true);
    g.drawVerticalLine (getWidth() / 2, (float) numberHeight, (float) getHeight());
}

void PositionIndicator::mouseDown (const juce::MouseEvent&)
{
    if (onClick != nullptr)
        onClick();
}

void PositionIndicator::mouseDrag (const juce::MouseEvent& event)
{
    if (player == nullptr || getParentComponent() == nullptr)
        return;

    // The event's own x is relative to the marker, which moves during the drag, so the parent's
    // coordinates are used.
    const auto x = juce::jlimit (0, getParentWidth(), event.getEventRelativeTo (getParentComponent()).x);
    player->setCuePoint (cue, window.getFractionAt ((float) x, getParentWidth()));
    checkLocation (window);
}

bool PositionIndicator::keyPressed (const juce::KeyPress& key)
{
    if (player != nullptr && (key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey))
        player->setCuePoint (cue, SamplePlayer::unsetCue);

    // False even after a cue was cleared, so the key press goes on to the parent components.
    return false;
}
} // namespace spinroll
