#pragma once

#include "ui/style/ColorShiftingComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
class InternalPlugin;
class MySharedData;
class PluginReferencer;

/** Shows a processor's current preset and offers the others by pack; for a hosted plug-in, its programs. */
class PresetsComboBox : public ColorShiftingComponent,
                        private juce::AudioProcessorListener,
                        private juce::AsyncUpdater
{
public:
    /** The processor, which may be null, must outlive the box. */
    explicit PresetsComboBox (juce::AudioPluginInstance* processor);

    /** Follows whatever effect the slot holds. */
    explicit PresetsComboBox (PluginReferencer* effectSlot);
    ~PresetsComboBox() override;

    void setPlugRef (PluginReferencer* effectSlot);
    void setPlugin (juce::AudioPluginInstance* processor);
    juce::AudioPluginInstance* getPluginInstance() const;

    /** Rebuilds the name and the menu. The box is disabled while it has no processor. */
    void refreshUI();

    /** Between asterisks once the state differs from the preset. */
    const juce::String& getShownName() const noexcept { return shownName; }
    const juce::PopupMenu& getMenu() const noexcept { return menu; }

    /** Loads the preset or program that a menu item stands for. */
    void chooseItem (int itemId);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override { refreshUI(); }

    void listPresets (InternalPlugin&);
    void listPrograms (juce::AudioPluginInstance&);

    juce::PopupMenu menu;
    juce::AudioPluginInstance* plugin = nullptr;
    juce::ReferenceCountedObjectPtr<PluginReferencer> slot;
    juce::String shownName;
    juce::SharedResourcePointer<MySharedData> sharedData;
};
} // namespace spinroll
