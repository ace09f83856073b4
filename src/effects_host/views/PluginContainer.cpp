/*
 * Frames a component with a border and a corner for resizing, taking its first size from the
 * content.
 */
#include "effects_host/views/PluginContainer.h"

#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int border = 10;
} // namespace

PluginContainer::PluginContainer (juce::Component* contentToFrame) : content (*contentToFrame)
{
    constrainer.setSizeLimits (300, 200, 1200, 1000);
    addAndMakeVisible (content);
    addAndMakeVisible (corner);
    // Content of 400 by 300 makes a frame of 420 by 320, from which resized takes the same border
    // off again.
    setSize (content.getWidth() + 2 * border, content.getHeight() + 2 * border);
}

void PluginContainer::paint (juce::Graphics& g)
{
    paintBoxBackground (g, *this);
}

void PluginContainer::resized()
{
    content.setBounds (getLocalBounds().reduced (border));
    corner.setBounds (getLocalBounds().removeFromRight (2 * border).removeFromBottom (2 * border));
}
} // namespace spinroll
