#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** A section's title in capitals on a rounded strip, in the component's colours. */
void paintHeader (juce::Graphics& g, juce::Component* component, const juce::String& text, juce::Rectangle<float> area);

/** The same on a glowing strip with a line beneath. */
void paintHeader2 (juce::Graphics& g, juce::Component* component, const juce::String& text,
                   juce::Rectangle<float> area);

/** The strip that lies along a child's top edge, for its title. */
juce::Rectangle<float> getStripAbove (const juce::Component& child, float height);
} // namespace spinroll
