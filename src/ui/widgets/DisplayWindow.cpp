/*
 * Shows a short notice that removes itself. displayMessageWindow() moves to the message thread and
 * creates the window, whose timer then drives everything: the first tick puts it on the desktop
 * and starts the animation, later ones advance the colours, and the one that finds the animation
 * over deletes it.
 */
#include "ui/widgets/DisplayWindow.h"

#include "support/JuceCompat.h"
#include "ui/widgets/FloatingWindows.h"

namespace spinroll
{
namespace
{
constexpr int widthPerCharacter = 15, extraWidth = 80, noticeHeight = 60;
constexpr int tickMs = 50;
constexpr int lifeMs = 2000;
constexpr float ticksToDarken = 15.0f;
} // namespace

DisplayWindow::DisplayWindow (const juce::String& text) : message (text)
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
    // A message of 5 characters gives a window 155 by 60.
    setSize (widthPerCharacter * message.length() + extraWidth, noticeHeight);
    setVisible (true);

    if (hasDisplay())
        centreWithSize (getWidth(), getHeight());

    startTimer (tickMs);
}

void DisplayWindow::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // Runs from 1 to 0 in 15 ticks, about 750 ms, and then below 0. The brightness is clamped and
    // stays black from there, while the hue goes on turning.
    const auto freshness = 1.0f - ticks / ticksToDarken;
    const auto colour = [&] (int id) { return findColour (id).withRotatedHue (0.2f * freshness); };
    const auto radial = [&] (juce::Colour inner, juce::Colour outer)
    { return juce::ColourGradient (inner, area.getBottomRight() / 3.0f, outer, area.getBottomRight(), true); };
    const auto brightness = std::max (0.0f, freshness);

    g.setGradientFill (radial (colour (Palette::panelLight).withMultipliedBrightness (0.8f * brightness),
                               colour (Palette::panelLight).withMultipliedBrightness (0.5f * brightness)));
    g.fillAll();
    g.setGradientFill (
        radial (colour (Palette::highlight), colour (Palette::highlight).withMultipliedBrightness (1.6f)));
    g.drawRect (area);

    g.setColour (colour (Palette::text));
    g.setFont (compat::makeFont (area.getHeight() * 0.5f, juce::Font::bold));
    g.drawFittedText (message, getLocalBounds(), juce::Justification::centred, 1, 0.1f);
}

void DisplayWindow::timerCallback()
{
    // Without a display this is skipped, no animation is running, and the first tick deletes the
    // window.
    if (! isOnDesktop() && hasDisplay())
    {
        addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses
                      | juce::ComponentPeer::windowIgnoresMouseClicks);
        // Shrinks to about half the size around the same centre while fading to nothing. The false
        // makes the animator work on the window itself instead of a snapshot, so the colour
        // changes stay visible.
        animator.animateComponent (this, getBounds().reduced (getWidth() / 4, getHeight() / 4), 0.0f, lifeMs, false,
                                   0.1, 1.0);
        return;
    }

    ticks += 1.0f;

    // Nothing may follow the delete, since the timer and the animator are part of this object.
    if (! animator.isAnimating (this))
        delete this;
}

void displayMessageWindow (const juce::String& text)
{
    // The text is captured by value, because the caller's string may be gone when the message
    // thread gets to it.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        juce::MessageManager::callAsync ([text] { displayMessageWindow (text); });
    else if (hasDisplay())
        new DisplayWindow (text);
}
} // namespace spinroll
