/*
 * Paints a bar from the view's middle to the point that getBarEnd gives as a fraction of the
 * width. The repaint timer asks getBarEnd too, so it repaints only when that point moves.
 */
#include "turntable/views/PhaseMonitor.h"

#include "turntable/Turntable.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
float PhaseMonitor::getBarEnd() const
{
    constexpr float inPhase = 0.01f;
    // A negative lead wraps round by one: a deck at 0.1 and a host at 0.9 give -0.8, hence 0.2.
    // Equal phases give 1, which the tolerance at both ends of the range turns into 0.5, a bar
    // without length.
    const auto lead = deck.getMeasurePosition() - deck.getHostPhase();
    const auto offset = lead > 0.0f ? lead : lead + 1.0f;
    return offset < inPhase || offset > 1.0f - inPhase ? 0.5f : offset;
}

void PhaseMonitor::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (Palette::panel));

    const auto width = (float) getWidth(), height = (float) getHeight();
    const auto end = getBarEnd();
    const auto drift = hueDrift ((float) getBounds().getCentreX());
    const auto colour = findColour (Palette::text)
                            .withBrightness (0.45f - 0.2f * (end - 0.5f))
                            .withRotatedHue (5.0f * drift * (end - 0.5f));

    g.setGradientFill (
        juce::ColourGradient::horizontal (colour.withMultipliedBrightness (0.5f), width / 2.0f, colour, end * width));
    g.drawLine (width / 2.0f, height / 2.0f, end * width, height / 2.0f, height / 2.0f);

    g.setColour (findColour (Palette::panelLight).withRotatedHue (drift));

    for (int quarter = 1; quarter < 4; ++quarter)
        g.drawVerticalLine (quarter * getWidth() / 4, 4.0f, height - 4.0f);

    paintFocusOutline (g, *this);
}
} // namespace spinroll
