#pragma once

#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/QM_Button.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** The mixing controls of a channel strip, under a caption. It is always 100 pixels wide. The strip must outlive it. */
class AudioNodeUI : public juce::Component,
                    public juce::TooltipClient,
                    private juce::Timer
{
public:
    static constexpr int fixedWidth = 100;

    AudioNodeUI (AudioNode* node, const juce::String& name);

    juce::String getTooltip() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;

    AudioLevelIndicator meter;
    QM_Slider pan;
    QM_Button mute;
    QM_Button solo;
};
} // namespace spinroll
