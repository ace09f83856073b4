#pragma once

#include <juce_graphics/juce_graphics.h>

namespace spinroll
{

/** The halo and tint of a widget whose parameter is waiting for MIDI. */
class MidiGlowEffect : public juce::GlowEffect
{
public:
    void setGlow (float newRadius, juce::Colour newColour) noexcept;
    void applyEffect (juce::Image& image, juce::Graphics& g, float scaleFactor, float alpha) override;

private:
    float glowRadius = 2.0f;
    juce::Colour glowColour = juce::Colours::transparentBlack;
};

} // namespace spinroll
