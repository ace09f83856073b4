#pragma once

#include "ui/style/SyncRepaintComponent.h"
#include "ui/widgets/QM_Slider.h"

#include <array>

namespace spinroll
{
class AudioNode;

/** A two-channel level meter of a channel strip, with the strip's volume fader laid over it.
    The strip must outlive the meter. With a null strip it draws nothing and ignores the mouse. It repaints only while
    its levels move: a subclass that paints from more gives setFrameContent a description of its own.
*/
class AudioLevelIndicator : public SyncRepaintComponent
{
public:
    explicit AudioLevelIndicator (AudioNode* strip, const juce::String& name = {});

    void setAudioNode (AudioNode* strip);
    AudioNode* getAudioNode() const noexcept { return node; }

    /** Replaces the fader by one on another parameter, whose default becomes 0. With `takeRange` the meter's scale
        becomes that parameter's range.
    */
    void addSliderParam (MidiParam* param, bool takeRange);

    /** The fader also hides itself on a meter too small for it. */
    void setSliderVisible (bool shouldBeVisible);

    /** Null while there is no parameter to set. */
    QM_Slider* getSlider() const noexcept { return slider.get(); }

    /** The levels at the bottom and at the top, in decibels. */
    juce::Range<float> getRange() const noexcept { return range; }
    void setRange (juce::Range<float> decibels) noexcept { range = decibels; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** How far up the meter a linear gain lies, from 0 to 1. */
    float getProportionOf (float gain) const noexcept;
    const juce::ColourGradient& getGradient() const noexcept { return gradient; }

private:
    void describeFrame (FrameContent&) const;
    void paintChannel (juce::Graphics&, int channel, float centreX);

    juce::Range<float> range { -80.0f, 0.0f };
    AudioNode* node = nullptr;
    juce::ColourGradient gradient;
    std::unique_ptr<QM_Slider> slider;
    bool sliderVisible = true;
    std::array<float, 2> peakHold {};
};
} // namespace spinroll
