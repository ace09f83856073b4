#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** A resizable frame around an editor, which must outlive it. */
class PluginContainer : public juce::Component
{
public:
    explicit PluginContainer (juce::Component* contentToFrame);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Component& content;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ResizableCornerComponent corner { this, &constrainer };
};
} // namespace spinroll
