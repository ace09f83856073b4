#pragma once

#include "ui/style/ColorShiftingComponent.h"

/** The measures and the look that the preset and account panels share. */
namespace spinroll::panelStyle
{

inline constexpr int margin = 8;
inline constexpr int rowHeight = 24;
inline constexpr float fontHeight = 14.0f;

void paintBackground (juce::Graphics& g, ColorShiftingComponent& panel);

/** The dark field behind a list or a block of text. */
void paintWell (juce::Graphics& g, const juce::Component& panel, juce::Rectangle<int> area);

void paintText (juce::Graphics& g, const juce::Component& panel, const juce::String& text, juce::Rectangle<int> area,
                juce::Justification justification = juce::Justification::centredLeft);

/** Dimmer, for captions and hints. */
void paintCaption (juce::Graphics& g, const juce::Component& panel, const juce::String& text, juce::Rectangle<int> area,
                   juce::Justification justification = juce::Justification::centredLeft);

void setUpTextField (juce::TextEditor& field, const juce::String& hint);

} // namespace spinroll::panelStyle
