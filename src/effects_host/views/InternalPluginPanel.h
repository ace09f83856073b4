#pragma once

#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class InternalPlugin;

/** A column of knobs for as many of a processor's first parameters as fit. The processor must outlive it. */
class InternalPluginPanel : public ColorShiftingComponent
{
public:
    explicit InternalPluginPanel (InternalPlugin* processorToShow) : processor (*processorToShow) {}

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    InternalPlugin& processor;
    juce::OwnedArray<QM_Slider> knobs;
};
} // namespace spinroll
