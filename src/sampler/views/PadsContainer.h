#pragma once

#include "effects_host/views/DynamicControl.h"
#include "sampler/views/SamplerPad.h"

namespace spinroll
{
/** A grid of square pads, one for each sample player. It grows when they do not fit. */
class PadsContainer : public DynamicControl
{
public:
    PadsContainer (const juce::Array<SamplePlayer*>& players, int rows);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override { repaint(); }

private:
    const int numRows;
    juce::OwnedArray<SamplerPad> pads;
};
} // namespace spinroll
