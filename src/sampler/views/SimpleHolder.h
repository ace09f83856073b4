#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** A plain frame that owns one component, and starts at that component's size. */
class SimpleHolder : public juce::Component
{
public:
    explicit SimpleHolder (std::unique_ptr<juce::Component> componentToHold) : held (std::move (componentToHold))
    {
        addAndMakeVisible (*held);
        setSize (held->getWidth(), held->getHeight());
    }

    void resized() override { held->setBounds (getLocalBounds().reduced (4)); }

private:
    const std::unique_ptr<juce::Component> held;
};
} // namespace spinroll
