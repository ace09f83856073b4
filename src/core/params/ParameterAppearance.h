#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{

/** The colour and the two icons that widgets show a value with. Any thread but the audio thread. */
class ParameterAppearance
{
public:
    void setIconPath (const juce::Path& path);
    void setOnIconPath (const juce::Path& path);

    /** The same icon for both states. */
    void setIconPaths (const juce::Path& path);

    /** Without `fullStroke` the off icon is dimmed. */
    void setColor (juce::Colour newColour, bool fullStroke);

    /** Strokes the two icons in colours of their own, at one thickness; the parameter's colour stays. */
    void setIconStrokes (juce::Colour offStroke, juce::Colour onStroke, float thickness);

    /** Always opaque. */
    juce::Colour getColor() const;

    /** False until a colour that is not fully transparent has been set. */
    bool hasColor() const;

    juce::Path getIconPath() const;
    juce::Path getOnIconPath() const;

    /** Message thread. */
    std::unique_ptr<juce::DrawablePath> getIcon() const;
    std::unique_ptr<juce::DrawablePath> getOnIcon() const;

private:
    struct Look
    {
        juce::Path path;
        juce::Colour stroke = juce::Colours::white;
        float thickness = 1.75f;
    };

    std::unique_ptr<juce::DrawablePath> makeDrawable (const Look& look) const;

    juce::SpinLock lock;
    Look off, on;
    juce::Colour colour = juce::Colours::transparentWhite;
};

} // namespace spinroll
