#pragma once

#include "support/ClickThrough.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** A one-line notice in the middle of the screen. It takes no clicks, shrinks and fades over two seconds and then
    deletes itself. Raise one with displayMessageWindow().
*/
class DisplayWindow : public ColorShiftingComponent,
                      private juce::Timer,
                      public juce::DeletedAtShutdown
{
public:
    /** Create it with `new` on the message thread and keep no pointer. */
    explicit DisplayWindow (const juce::String& text);

    const juce::String& getMessage() const noexcept { return message; }

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    juce::String message;
    float ticks = 0.0f;
    juce::ComponentAnimator animator;
    ClickThrough clickThrough { *this };
};

/** Tells the user something. Any thread but the audio thread; it never waits. Without a display it does nothing. */
void displayMessageWindow (const juce::String& text);
} // namespace spinroll
