#pragma once

#include "modulation/views/AutoModUI.h"

namespace spinroll
{
/** The editor of an empty modulator: a button for each kind that it can become. They only work inside a ModRow. */
class BlankModUI : public AutoModUI
{
public:
    class ModTypeSelector : public juce::TextButton
    {
    public:
        ModTypeSelector (const juce::String& label, Icon iconToShow);
        void paint (juce::Graphics&) override;

    private:
        const std::unique_ptr<juce::DrawablePath> icon;
    };

    explicit BlankModUI (AutoMod::Ptr emptyModulator);

    void resized() override;

private:
    void choose (ModType kind);

    juce::OwnedArray<ModTypeSelector> buttons;
};
} // namespace spinroll
