#pragma once

#include "ui/style/ColorShiftingComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
class InternalPlugin;

/** A row of the processor's favourite presets, one click each. It keeps no copy of them. */
class PresetQuickLaunch : public ColorShiftingComponent,
                          private juce::AudioProcessorListener,
                          private juce::AsyncUpdater
{
public:
    /** One favourite. A click stores the current preset in a free slot, loads a set one, or on its "x" frees it. */
    class PresetButton : public ColorShiftingComponent
    {
    public:
        PresetButton (InternalPlugin& owner, int favouriteSlot);

        void mouseDown (const juce::MouseEvent&) override;
        void mouseMove (const juce::MouseEvent&) override { repaint(); }
        void paint (juce::Graphics&) override;

    private:
        bool isOnClearMark (int x) const noexcept { return x >= getWidth() - 25; }

        InternalPlugin& processor;
        const int slot;
    };

    explicit PresetQuickLaunch (InternalPlugin& owner);
    ~PresetQuickLaunch() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override { repaint(); }

    InternalPlugin& processor;
    juce::OwnedArray<PresetButton> buttons;
};
} // namespace spinroll
