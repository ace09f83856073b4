#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class InternalPlugin;

/** A translucent notice over its parent while the processor uploads, saves or has something to say. It takes no clicks.
 */
class NotificationScreen : public ColorShiftingComponent,
                           private juce::Timer
{
public:
    /** With a null processor it never shows. */
    explicit NotificationScreen (InternalPlugin* source);
    ~NotificationScreen() override;

    /** Empty while there is nothing to show. */
    juce::String getMessage() const;

    void paint (juce::Graphics&) override;
    void parentSizeChanged() override { setSize (getParentWidth(), getParentHeight()); }

private:
    void timerCallback() override;
    void paintProgress (juce::Graphics&, juce::Rectangle<float> box, float proportion) const;

    juce::WeakReference<InternalPlugin> processor;
    int dotCount = 0;
};
} // namespace spinroll
