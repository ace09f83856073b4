#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** A tab with a text and an optional icon. It is selected while its toggle state is on. */
class QM_TabButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    /** The icon's colour while the tab is selected. Transparent stands for the text colour. */
    void setTabColour (juce::Colour colour);
    void setIcon (const juce::Path& path);

    void paint (juce::Graphics&) override;

private:
    void paintCaption (juce::Graphics&, juce::Colour textColour) const;

    juce::Colour tabColour;
    juce::Path icon;
};
} // namespace spinroll
