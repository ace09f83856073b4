/*
 * Shows the processor's current activity or notice as a box with moving dots. The timer asks
 * getMessage() ten times a second and sets the visibility from the answer; it keeps running while
 * the component is hidden, which is how the notice comes back. Painting asks again, since the
 * state may have changed since the last tick.
 */
#include "ui/frame/NotificationScreen.h"

#include "core/InternalPlugin.h"
#include "ui/style/Painting.h"

namespace spinroll
{
NotificationScreen::NotificationScreen (InternalPlugin* source) : processor (source)
{
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (false, false);
    startTimer (100);
}

NotificationScreen::~NotificationScreen() = default;

juce::String NotificationScreen::getMessage() const
{
    // The order sets the priority: a download silences everything, an upload outranks loading, and
    // loading hides both saving and the notification's text.
    if (processor == nullptr || processor->api.isDownloading())
        return {};

    if (processor->api.isUploading())
        return "Uploading";

    if (processor->isLoading())
        return {};

    return processor->isSaving() ? "Saving" : processor->notification.text;
}

void NotificationScreen::paint (juce::Graphics& g)
{
    const auto message = getMessage();

    // A message implies that the processor still exists, so the code below may use the weak
    // reference unchecked.
    if (message.isEmpty())
        return;

    refreshColors();

    // Half of the parent, up to 210 by 90: a parent of 300 by 200 gets a box of 150 by 90.
    const auto box = getLocalBounds()
                         .withSizeKeepingCentre (std::min (getWidth() / 2, 210), std::min (getHeight() / 2, 90))
                         .toFloat();
    const auto dots = juce::String::repeatedString (".", 1 + dotCount);
    // Progress arrives in percent. At 0 or below there is no bar, and the text moves down to the
    // middle of the box.
    const auto progress = juce::jlimit (0.0f, 1.0f, processor->notification.progress / 100.0f);

    g.fillAll (findColour (Palette::background).withAlpha (0.5f));
    paintBevelledPanel (g, box, findColour (Palette::panel), InnerRim::swapped);

    g.setColour (findColour (Palette::text));
    g.drawText (dots + " " + message + " " + dots,
                box.withY (box.getCentreY() - (progress > 0.0f ? 25.0f : 10.0f)).withHeight (20.0f),
                juce::Justification::centred);

    if (progress > 0.0f)
        paintProgress (g, box, progress);
}

void NotificationScreen::paintProgress (juce::Graphics& g, juce::Rectangle<float> box, float proportion) const
{
    const auto outline = box.reduced (10.0f, 0.0f).withY (box.getCentreY() + 13.0f).withHeight (20.0f);
    const auto bar = outline.reduced (4.0f);

    g.setColour (findColour (Palette::text).interpolatedWith (findColour (Palette::accent), proportion));
    g.drawRect (outline, 2.0f);
    g.fillRect (bar.withWidth (bar.getWidth() * proportion));
}

void NotificationScreen::timerCallback()
{
    constexpr int numDotSteps = 4;

    setVisible (getMessage().isNotEmpty());

    if (isVisible())
    {
        // Runs through 0 to 3, which paint() turns into one to four dots on either side.
        dotCount = (dotCount + 1) % numDotSteps;
        repaint();
    }
}
} // namespace spinroll
