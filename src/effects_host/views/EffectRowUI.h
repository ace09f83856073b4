#pragma once

#include "effects_host/views/PluginRow.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/PresetsComboBox.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** One slot of a chain as a cell: buttons to load, unload and open its plug-in, its presets, and either an internal
    effect's own editor or knobs for an external plug-in's parameters. */
class EffectRowUI : public PluginRow
{
public:
    explicit EffectRowUI (PluginReferencer* slotToShow);
    ~EffectRowUI() override;

    /** Makes every row let go of the plug-in, which is about to be deleted. Message thread. */
    static void clearEffectRowsFor (juce::AudioPluginInstance* instance);

    void unloadEffect();
    juce::Component* getEmbeddedEditor() const noexcept { return editor.get(); }

    void refreshUI() override;
    juce::String getTooltip() override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using PluginRow::keyPressed;
    void resized() override;

private:
    void setUpButtons();
    void loadClicked();
    void automationClicked();
    void dropEditor();
    void embedEditorOf (InternalPlugin& effect);
    void layOutPresetStrip();
    void layOutKnobs();
    void layOutButtons();

    AudioLevelIndicator meter;
    PresetsComboBox presetsBox;
    QM_Slider mixKnob;
    juce::DrawableButton loadButton { "load", juce::DrawableButton::ImageFitted };
    juce::DrawableButton viewButton { "view", juce::DrawableButton::ImageFitted };
    juce::DrawableButton automationButton { "automation", juce::DrawableButton::ImageFitted };
    juce::DrawableButton saveButton { "save", juce::DrawableButton::ImageFitted };
    juce::DrawableButton browseButton { "browse presets", juce::DrawableButton::ImageFitted };
    juce::OwnedArray<QM_Slider> knobs;
    std::unique_ptr<juce::Component> editor;
    const juce::AudioPluginInstance* editedPlugin = nullptr;
};
} // namespace spinroll
