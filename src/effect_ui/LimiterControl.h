#pragma once

#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
class MySharedData;
class SimpleLimiter;

/** A narrow panel for a limiter: its switch, a threshold bar that also shows the gain reduction and, when the panel is
    wider than 50 pixels, knobs for attack and release. Only a user's move writes to the limiter, which must outlive it.
*/
class LimiterControl : public SyncRepaintComponent,
                       private juce::ChangeListener
{
public:
    explicit LimiterControl (SimpleLimiter& limiterToShow);
    ~LimiterControl() override;

    void refreshUI();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    double getSamplesPerMillisecond() const;
    void paintGainReduction (juce::Graphics&) const;

    SimpleLimiter& limiter;
    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::DrawableButton enableButton { "enable", juce::DrawableButton::ImageFitted };
    juce::Slider threshold { "threshold" }, attack { "attack" }, release { "release" };
};

} // namespace spinroll
