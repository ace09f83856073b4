#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** Fills the component with a graph of the path, whose y grows downwards. At least valueRange is shown, and the area
    between the path and y = 0 is shaded. Returns the transform that fitted the path into the component. */
juce::AffineTransform paintAsGraph (juce::Graphics& g, juce::Component* component, juce::Path path,
                                    juce::Range<float> valueRange);

/** The same for a path that is shown as far as it reaches, with the shaded area ending at `baseline`. */
juce::AffineTransform paintAsGraph (juce::Graphics& g, juce::Component& component, juce::Path path, float baseline);

/** Shrinks a component's drawing about its centre, by four pixels on every side. */
juce::AffineTransform getGraphInset (const juce::Component& component);

/** How far up a meter from -60 dB to 0 dB a linear level lies, 0 to 1. */
float getMeterProportion (float level) noexcept;
float getMeterLevel (float proportion) noexcept;

/** Fills the component with a bar of the level on that scale. */
void paintMeterBar (juce::Graphics& g, juce::Component& component, float level);

/** The rounded background of a panel. It brightens under the mouse, and as a window of its own. */
void paintAsSmallContainer (juce::Graphics& g, juce::Component* component);

/** Bounds cut down to whole pixels, and never of a negative size. */
juce::Rectangle<int> truncated (float x, float y, float width, float height) noexcept;
} // namespace spinroll
